#pragma once

// The open series: its global tables, the handle counter and the series-changed flag.
//
// Each table is a platform::tables::Table: an ordered list of records plus the current record
// `rec` that all code shares (`COMQ.rec.SAILNO`). Entries count from 1. Their order at rest:
//   COMQ       ascending HANDLE (competitors are added in key order, ComByHandle)
//   RACQ       ascending HANDLE; RANK gives the series order (sort by RacByRank, then back)
//   RESQ       ascending (COMHANDLE, RACHANDLE); exactly one entry per competitor and race
//   SORTQ      rank order, rebuilt whenever a list in rank order is needed
//   SERPRIZEQ  entry order (SERPRIZEQ2: the Prizes window's working copy)
//   UIQ        one entry of interface switches
//   XTRAQ      ascending CONTENTTYPE, at most one entry per type
//   HANDLEQ    chosen competitors; never saved
// The column tables are in col.h, the series options in options.h.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "keelmark/series/comq_fields.h"
#include "platform/tables/table.h"

namespace km::series {

using platform::tables::Asc;
using platform::tables::Desc;
using platform::tables::FieldDesc;
using platform::tables::Found;
using platform::tables::Key;
using platform::tables::Table;
using platform::tables::Text;

// ---- Records ------------------------------------------------------------------------------------

inline constexpr unsigned kComKeyless = 1;
inline constexpr unsigned kComMultiLine = 2;

// A competitor (one boat and its crew); the field list is in comq_fields.h.
struct ComRecord {
    KM_COMQ_FIELDS(TABLE_DECLARE_FIELD)
};
inline constexpr int kComFieldCount = 213;
// The number of the person field of role r (1..15) and attribute a (1..11).
constexpr int PersonFieldNumber(int role, int attribute)
{
    return 48 + 11 * (role - 1) + attribute;
}

// A race. STARTS holds the race's starts text; NOTES may hold several lines.
#define KM_RACQ_FIELDS(X)                                                                                              \
    X(HANDLE, LONG, 0)                                                                                                 \
    X(RANK, LONG, 0)                                                                                                   \
    X(SAILED, LONG, 0)                                                                                                 \
    X(DATE, STRING, 20)                                                                                                \
    X(TIME, STRING, 20)                                                                                                \
    X(NAME, STRING, 100)                                                                                               \
    X(STARTS, STRING, 10000)                                                                                           \
    X(NOTES, STRING, 1000)
struct RacRecord {
    KM_RACQ_FIELDS(TABLE_DECLARE_FIELD)
};

// The result of one competitor in one race.
#define KM_RESQ_FIELDS(X)                                                                                              \
    X(COMHANDLE, LONG, 0)                                                                                              \
    X(RACHANDLE, LONG, 0)                                                                                              \
    X(CODE, STRING, 10)                                                                                                \
    X(POSITION, STRING, 10)                                                                                            \
    X(POINTS, STRING, 10)                                                                                              \
    X(CACHEPOINTS, STRING, 10)                                                                                         \
    X(CODEPOINTS, STRING, 10)                                                                                          \
    X(DISCARD, LONG, 0)                                                                                                \
    X(STARTTIME, STRING, 20)                                                                                           \
    X(FINISHTIME, STRING, 20)                                                                                          \
    X(ELAPSED, STRING, 20)                                                                                             \
    X(CORRECTED, STRING, 20)                                                                                           \
    X(LAPS, STRING, 10)                                                                                                \
    X(RECORDEDPOS, STRING, 10)                                                                                         \
    X(RESTYPE, LONG, 0)                                                                                                \
    X(RATING, STRING, 10)                                                                                              \
    X(STICKYRAT, LONG, 0)                                                                                              \
    X(RATING2, STRING, 10)                                                                                             \
    X(EWIN, STRING, 10)                                                                                                \
    X(RWIN, STRING, 10)                                                                                                \
    X(AVESPEED, STRING, 20)                                                                                            \
    X(RACEFLIGHT, STRING, 40)                                                                                          \
    X(RESET, LONG, 0)
struct ResRecord {
    KM_RESQ_FIELDS(TABLE_DECLARE_FIELD)
};

// The kinds of recorded result (RESQ:RESTYPE).
inline constexpr std::int32_t kResNone = 0;
inline constexpr std::int32_t kResPlace = 1;
inline constexpr std::int32_t kResElapsed = 2;
inline constexpr std::int32_t kResCode = 3;
inline constexpr std::int32_t kResFinish = 4;
// "Place", "Elapsed time", "Code", "Finish time"; empty for any other kind.
std::string_view ResultTypeName(std::int32_t restype);

// The text a field of a series record is stored as: a whole number in digits, a real number by
// NumberText, a text as it is.
std::string StoredFieldText(const platform::tables::FieldRef& ref);
// The order in which windows list the kinds: Place, Elapsed time, Finish time, Code.
inline constexpr std::int32_t kResultTypeListOrder[] = {kResPlace, kResElapsed, kResFinish, kResCode};

// One competitor in rank order.
#define KM_SORTQ_FIELDS(X)                                                                                             \
    X(HANDLE, LONG, 0)                                                                                                 \
    X(RANK, REAL, 0)                                                                                                   \
    X(STR, STRING, 100)                                                                                                \
    X(RANK2, REAL, 0)                                                                                                  \
    X(STR2, STRING, 100)
struct SortRecord {
    KM_SORTQ_FIELDS(TABLE_DECLARE_FIELD)
};

// One prize category. COMEXPR is the display text of PACKED and is never stored.
#define KM_SERPRIZEQ_FIELDS(X)                                                                                         \
    X(CATEGORY, STRING, 500)                                                                                           \
    X(COMEXPR, STRING, 500)                                                                                            \
    X(NUM, LONG, 0)                                                                                                    \
    X(PACKED, STRING, 500)
struct PrizeRecord {
    KM_SERPRIZEQ_FIELDS(TABLE_DECLARE_FIELD)
};

// The interface switches, 0 off or 1 on. While LITE is set every other switch reads as off (uiProp).
#define KM_UIQ_FIELDS(X)                                                                                               \
    X(LITE, LONG, 0)                                                                                                   \
    X(MULTIPLESS, LONG, 0)                                                                                             \
    X(SPLITSTARTS, LONG, 0)                                                                                            \
    X(QUALPROFILE, LONG, 0)                                                                                            \
    X(RACEWEIGHTS, LONG, 0)                                                                                            \
    X(MEDALRACE, LONG, 0)                                                                                              \
    X(APPLE, LONG, 0)                                                                                                  \
    X(NONSTDRACETIES, LONG, 0)                                                                                         \
    X(NONSTDSERIESTIES, LONG, 0)                                                                                       \
    X(NONSTDSERIESSUM, LONG, 0)                                                                                        \
    X(WINDRATINGS, LONG, 0)                                                                                            \
    X(HIGHPOINT, LONG, 0)                                                                                              \
    X(COMPFIELDS, LONG, 0)                                                                                             \
    X(COMPALIAS, LONG, 0)                                                                                              \
    X(NATPUB, LONG, 0)
struct UiRecord {
    KM_UIQ_FIELDS(TABLE_DECLARE_FIELD)
};

// A value that the federation interface program keeps in the series; never interpreted here.
#define KM_XTRAQ_FIELDS(X)                                                                                             \
    X(CONTENT, STRING, 256)                                                                                            \
    X(CONTENTTYPE, LONG, 0)
struct XtraRecord {
    KM_XTRAQ_FIELDS(TABLE_DECLARE_FIELD)
};

#define KM_HANDLEQ_FIELDS(X) X(HANDLE, LONG, 0)
struct HandleRecord {
    KM_HANDLEQ_FIELDS(TABLE_DECLARE_FIELD)
};

// ---- Keys ---------------------------------------------------------------------------------------

inline const Key<ComRecord> ComByHandle{Asc<&ComRecord::HANDLE>};
inline const Key<RacRecord> RacByHandle{Asc<&RacRecord::HANDLE>};
inline const Key<RacRecord> RacByRank{Asc<&RacRecord::RANK>};
inline const Key<ResRecord> ResByHandles{Asc<&ResRecord::COMHANDLE>, Asc<&ResRecord::RACHANDLE>};
inline const Key<XtraRecord> XtraByType{Asc<&XtraRecord::CONTENTTYPE>};
inline const Key<HandleRecord> HandleByHandle{Asc<&HandleRecord::HANDLE>};

// ---- The tables of the open series --------------------------------------------------------------

extern Table<ComRecord> COMQ;
extern Table<RacRecord> RACQ;
extern Table<ResRecord> RESQ;
extern Table<SortRecord> SORTQ;
extern Table<PrizeRecord> SERPRIZEQ;
extern Table<PrizeRecord> SERPRIZEQ2;
extern Table<UiRecord> UIQ;
extern Table<XtraRecord> XTRAQ;
extern Table<HandleRecord> HANDLEQ;

// At most this many races in a series.
inline constexpr long kMaxRaces = 250;

// Field descriptions of the tables, in record order (for the series file and access by name).
std::span<const FieldDesc<ComRecord>> ComFieldDescs();
std::span<const FieldDesc<RacRecord>> RacFieldDescs();
std::span<const FieldDesc<ResRecord>> ResFieldDescs();
std::span<const FieldDesc<PrizeRecord>> PrizeFieldDescs();
std::span<const FieldDesc<UiRecord>> UiFieldDescs();
std::span<const FieldDesc<XtraRecord>> XtraFieldDescs();

// ---- Fetching by handle -------------------------------------------------------------------------

// Each blanks the table's current record, then fetches the entry with these handles into it; false
// when there is none (the current record then holds only the handles sought).
bool GetCompetitor(std::int32_t comHandle);
bool GetRace(std::int32_t racHandle);
bool GetResult(std::int32_t comHandle, std::int32_t racHandle);
// The position in COMQ of the competitor with this handle; 0 when there is none. The current record
// is left as it is.
long CompetitorPosition(std::int32_t comHandle);

// ---- Series-changed flag ------------------------------------------------------------------------

// True while the open series has changes that are not saved ("Save needed").
extern bool SeriesChanged;

// ---- Handle counter -----------------------------------------------------------------------------
//
// Competitors, races and scoring systems take their handles from one counter per process. It starts
// at 0 and is never reset, so handles keep growing while the program runs and are never reused.

// Adds 1 to the counter and returns it; the first call of a run returns 1. Once the counter has
// reached the largest 32-bit number it stays there, and the result is the lowest handle that no
// competitor, race, result, scoring system or code in memory names. The caller adds its entry before
// asking again.
std::int32_t NextId();
// Raises the counter to n when n is greater. A number beyond 32 bits (as a damaged file may hold) is
// refused: the counter stays and the result is false.
bool RaiseIdCounter(std::int64_t n);
// The counter's present value.
std::int32_t IdCounter();

// ---- Interface switches -------------------------------------------------------------------------

// Switch n (1 MULTIPLESS ... 14 NATPUB) of UIQ's current record (the series' one entry); 0 while
// LITE is set and for n of 0 or less. A number above 14 shows "uiProp needs updating!" in the plain
// message box and gives 0.
std::int32_t uiProp(std::int32_t n);

// ---- Starting clean -----------------------------------------------------------------------------

// Empties every table of the series, blanks their current records, resets every series option and
// the column tables and clears SeriesChanged. The handle counter is left alone. The program's one
// reset (ResetAll, with the wiring) calls it with every other module's.
void ResetSeriesTables();
// When a series is closed: empties KOLQ and SERPRIZEQ and resets every series option, so that the
// next series, new or opened, inherits nothing of this one (its event ID included).
void ClearSeriesGlobals();

} // namespace km::series
