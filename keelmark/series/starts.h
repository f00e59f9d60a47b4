#pragma once

// The starts of a race. A race keeps its starts in one text, RACQ:STARTS: one record per start,
// records separated by "~", the fields of a record separated by "|". Everything that needs the
// starts of a race reads that text into a start list, works on the list and writes it back; nothing
// else parses the text.
//
// A field text that holds "|" or "~" is stored with those characters written as codes
// (seriesrecords/joined_parts.h), so that it cannot split the record; reading turns them back. A
// program that does not know this form reads the start whole, with the codes in its texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keelmark/series/comexpr.h"
#include "platform/tables/table.h"

namespace km::series {

// ---- The start record --------------------------------------------------------------------------

// X(LABEL, TYPE, WIDTH, TEXT_PLACE): TEXT_PLACE is the field's place in a record of the starts text
// (0: not stored; COMEXPR is only the display text of PACKED).
#define KM_SQ_FIELDS(X)                                                                                                \
    X(NAME, STRING, 100, 4)                                                                                            \
    X(COMEXPR, STRING, 500, 0)                                                                                         \
    X(STARTTIME, STRING, 20, 2)                                                                                        \
    X(FINISHES, STRING, 20, 3)                                                                                         \
    X(WINDSTRENGTH, STRING, 20, 6)                                                                                     \
    X(DISTANCE, STRING, 20, 5)                                                                                         \
    X(AUTOSCORE, LONG, 0, 7)                                                                                           \
    X(AUTOLIST, STRING, 100, 8)                                                                                        \
    X(ALWAYSDISCARD, LONG, 0, 9)                                                                                       \
    X(NOTDISCARDABLE, LONG, 0, 10)                                                                                     \
    X(COURSE, STRING, 100, 11)                                                                                         \
    X(AVEWIND, STRING, 100, 12)                                                                                        \
    X(WINDDIR, STRING, 100, 13)                                                                                        \
    X(WEIGHT, REAL, 0, 14)                                                                                             \
    X(PACKED, STRING, 500, 1)

struct StartRecord {
    KM_SQ_FIELDS(TABLE_DECLARE_FIELD)
};

// A start list: the starts of one race in order, read and written by position (from 1). Each user
// keeps its own.
using StartList = platform::tables::Table<StartRecord>;

inline constexpr std::size_t kStartsTextWidth = 10000; // RACQ:STARTS
inline constexpr std::size_t kStartRecordWidth = 1000; // a record is read from its first 1000
inline constexpr int kStartTextFields = 14;

// ---- Starts text -------------------------------------------------------------------------------

// The starts text of the list. Each start's record is cut as FitStartTexts cuts it. A start that
// does not fit whole into 10000 characters is left out with every start after it, each with the
// message "Start buffer overflow. ...".
std::string WriteStarts(const StartList& list);
// Cuts a start's texts so that its record, written with its texts encoded, fits the
// kStartRecordWidth characters that a record is read from (seriesrecords/joined_parts.h): the longest
// of its name and its notes on the course and the wind, at a whole character and only as far as
// needed; the other texts give way only when those cannot make room. A start stored so reads back as
// it is held.
void FitStartTexts(StartRecord& start);
// Empties the list and fills it with one start per record of the text. Missing fields read blank
// or 0; FINISHES other than "Place", "Elapsed time", "Finish time" and "Code" becomes "Place"; a
// blank NAME becomes "Start <n>"; a WEIGHT of 0 becomes 1.
void ReadStarts(StartList& list, std::string_view text);
// Light form: only PACKED and STARTTIME of each start, no defaults.
void ReadStartTimes(StartList& list, std::string_view text);
// Light form: only PACKED and NAME (a blank name becomes "Start <n>").
void ReadStartNames(StartList& list, std::string_view text);
// As ReadStarts, keeping only the starts that hold a competitor of SORTQ whose field `key` equals
// `value` (trimmed, any case); a blank key keeps the starts that hold any competitor of SORTQ.
void ReadStartsOfCompetitors(StartList& list, std::string_view value, std::string_view key, std::string_view text);

// ---- The current competitor's start ------------------------------------------------------------
//
// The current competitor is COMQ.rec. Each look-up first sets its FLIGHT (not stored) to the
// competitor's flight in the race, so that a selection on the flight matches the flight it sails in
// that race; then the first start whose selection holds the competitor decides.

// Number of that start, 0 when none.
int CompetitorStartIndex(StartList& list, std::int32_t raceHandle);
// Its STARTTIME; blank when none.
std::string CompetitorStartTime(StartList& list, std::int32_t raceHandle);
// Its WINDSTRENGTH; blank when none.
std::string CompetitorStartWindStrength(StartList& list, std::int32_t raceHandle);
// Its NAME; blank when none. With markMultiple 1, the name has "++" in front when the competitor
// also matches a later start.
std::string CompetitorStartName(StartList& list, std::int32_t raceHandle, int markMultiple);

// ---- The starts of a race for many competitors ------------------------------------------------
//
// The grid shows the start of every competitor in every race: each race's starts are read once, with
// their selections parsed, and each competitor is tested with the flight the caller already holds
// (its RESQ:RACEFLIGHT in the race) instead of a look-up. The answers are those of the routines
// above; a selection's messages are shown once per RaceStarts (once in all within a message
// operation).
class RaceStarts {
public:
    // Reads PACKED, STARTTIME and NAME of each start (a blank name becomes "Start <n>").
    explicit RaceStarts(std::string_view startsText);
    // As CompetitorStartTime and CompetitorStartName, for the competitor in COMQ.rec sailing in `flight`.
    std::string StartTime(std::string_view flight);
    std::string StartName(std::string_view flight, int markMultiple);
    // The same for a competitor entry that the caller holds, read in place.
    std::string StartTime(const ComRecord& com, std::string_view flight);
    std::string StartName(const ComRecord& com, std::string_view flight, int markMultiple);

private:
    std::pair<long, long> Matching(const ComRecord& com, std::string_view flight, bool wantSecond);
    StartList list_;
    std::vector<ComExprList> selections_;
};

// ---- Editing a start list ----------------------------------------------------------------------

// One line that describes start n: "Start: Juniors, Finishes: Elapsed time, Time: 10:30, ...".
// Blank when there is no start n.
std::string StartSummary(StartList& list, long n);
// n = 0 appends a new start ("Start <count+1>", the last start's FINISHES or "Place", weight 1) and
// returns its number; n > 0 inserts a copy of start n, named "Start <count+1>", after it and returns
// n + 1. Any other n changes nothing and returns 0.
long NewStart(StartList& list, long n);
// Swap start n with the start before / after it; nothing unless that start exists.
void MoveStartUp(StartList& list, long n);
void MoveStartDown(StartList& list, long n);

// ---- Texts --------------------------------------------------------------------------------------

// The address that the overflow message names.
inline constexpr std::string_view kSupportEmail = "support@keelmark.net";

} // namespace km::series
