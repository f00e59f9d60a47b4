#pragma once

// What older series files stored under keys that no longer exist. The key readers only add to these
// tables and values; FixUpLoadedSeries (load_fixups.h) turns them into current data after a full
// load and empties the tables. ResetLegacyData clears tables and values alike; every load runs it
// first, so one file's leftovers are never converted again with the next file.

#include <cstdint>
#include <string>

#include "keelmark/series/scrq.h"
#include "platform/tables/table.h"

namespace km::series_file {

// An old scoring code ("sercode").
#define KM_LSERCODEQ_FIELDS(X)                                                                                         \
    X(CODE, STRING, 10)                                                                                                \
    X(METHOD, STRING, 40)                                                                                              \
    X(VALUE, STRING, 10)                                                                                               \
    X(DISCARDABLE, STRING, 10)                                                                                         \
    X(CAMETOSTARTAREA, STRING, 10)                                                                                     \
    X(STARTED, STRING, 10)                                                                                             \
    X(FINISHED, STRING, 10)                                                                                            \
    X(PENALTY, STRING, 10)                                                                                             \
    X(EXAMPLE, STRING, 20)                                                                                             \
    X(STR1, STRING, 10)                                                                                                \
    X(DATA1, LONG, 0)                                                                                                  \
    X(STR2, STRING, 10)                                                                                                \
    X(DATA2, LONG, 0)                                                                                                  \
    X(STR3, STRING, 10)
struct LSerCodeRecord {
    KM_LSERCODEQ_FIELDS(TABLE_DECLARE_FIELD)
};

// An old scoring rule ("serrules").
#define KM_LSERRULESQ_FIELDS(X)                                                                                        \
    X(FIELD, STRING, 40)                                                                                               \
    X(VALUE, STRING, 100)                                                                                              \
    X(VALUE2, STRING, 100)                                                                                             \
    X(DISCARDS, STRING, 100)                                                                                           \
    X(RATINGSYSTEM, STRING, 100)
struct LSerRulesRecord {
    KM_LSERRULESQ_FIELDS(TABLE_DECLARE_FIELD)
};

// An old fleet ("serfleet"); DISTANCE lists one distance per race, separated by ",".
#define KM_LSERFLEETQ_FIELDS(X)                                                                                        \
    X(FLEET, STRING, 40)                                                                                               \
    X(DISTANCE, STRING, 100)                                                                                           \
    X(DISCARDS, STRING, 100)                                                                                           \
    X(RATINGSYSTEM, STRING, 100)
struct LSerFleetRecord {
    KM_LSERFLEETQ_FIELDS(TABLE_DECLARE_FIELD)
};

// Old race settings, by race handle.
#define KM_LRACQ_FIELDS(X)                                                                                             \
    X(HANDLE, LONG, 0)                                                                                                 \
    X(DISTANCE, STRING, 20)                                                                                            \
    X(NOTDISCARDABLE, LONG, 0)                                                                                         \
    X(ALWAYSDISCARD, LONG, 0)                                                                                          \
    X(WINDSTRENGTH, STRING, 20)                                                                                        \
    X(WINDDIR, STRING, 20)                                                                                             \
    X(AUTOSCORE, LONG, 0)                                                                                              \
    X(AUTOLIST, STRING, 100)                                                                                           \
    X(COURSE, STRING, 40)                                                                                              \
    X(AVEWIND, STRING, 40)                                                                                             \
    X(FINALS, LONG, 0)                                                                                                 \
    X(STARTS, STRING, 10000)
struct LRacRecord {
    KM_LRACQ_FIELDS(TABLE_DECLARE_FIELD)
};

// Old result data, by competitor and race handle: elapsed and corrected hours, minutes and
// seconds, USF 2 for a result timed by start and finish, the flight and whether it holds on.
#define KM_LRESQ_FIELDS(X)                                                                                             \
    X(COMHANDLE, LONG, 0)                                                                                              \
    X(RACHANDLE, LONG, 0)                                                                                              \
    X(REH, LONG, 0)                                                                                                    \
    X(REM, LONG, 0)                                                                                                    \
    X(RES, LONG, 0)                                                                                                    \
    X(RCH, LONG, 0)                                                                                                    \
    X(RCM, LONG, 0)                                                                                                    \
    X(RCS, LONG, 0)                                                                                                    \
    X(USF, LONG, 0)                                                                                                    \
    X(FLIGHT, STRING, 40)                                                                                              \
    X(FLIGHT2, STRING, 40)                                                                                             \
    X(STICKYFLIGHT, LONG, 0)
struct LResRecord {
    KM_LRESQ_FIELDS(TABLE_DECLARE_FIELD)
};

inline const platform::tables::Key<LRacRecord> LRacByHandle{platform::tables::Asc<&LRacRecord::HANDLE>};
inline const platform::tables::Key<LResRecord> LResByHandles{platform::tables::Asc<&LResRecord::COMHANDLE>,
                                                             platform::tables::Asc<&LResRecord::RACHANDLE>};

extern platform::tables::Table<LSerCodeRecord> LSERCODEQ;
extern platform::tables::Table<LSerRulesRecord> LSERRULESQ;
extern platform::tables::Table<LSerFleetRecord> LSERFLEETQ;
extern platform::tables::Table<LRacRecord> LRACQ;
extern platform::tables::Table<LResRecord> LRESQ;

// The old series-wide values.
struct LegacyValues {
    std::int32_t finals = 0;          // "serfinals"
    std::int32_t finalsFirst = 0;     // "serfinalsfirst"
    std::int32_t finalsNameRaces = 0; // "serfinalsnameraces"
    std::int32_t fleetScored = 0;     // "serfleetscored"
    std::string windStrengths;        // "serwindstrengths" (100)
    std::string scoringSystemName;    // "serscoringsystem", "sergroupscored" (100)
    bool scoringFlag = false;         // one of the 25 old scoring keys was read
    // The scoring settings that the 25 old series keys stored. Kept apart from SCRQ's current
    // record, so that a scoring-system record read in between cannot wipe them.
    km::series::ScrRecord scoring{};
};
extern LegacyValues Legacy;

// Empties the legacy tables and clears the legacy values.
void ResetLegacyData();
// Empties the legacy tables only (the values are kept).
void FreeLegacyTables();

} // namespace km::series_file
