#pragma once

// Operations on the series tables: adding, deleting, moving, copying, ranking and repairing
// competitors, races, results and prizes, and the small look-ups many windows share. The operations
// that add, delete or move entries set SeriesChanged; RenumberRaces sets it only when a rank
// changes; RepairSeries and the include/exclude commands leave it alone. None of them rescores.

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/series/tables.h"

namespace km::series {

// ---- A new series --------------------------------------------------------------------------------

// Empties the competitors, races, results, prizes, scoring systems, codes and interface switches
// (not the extra records nor the options), builds the default columns, adds `races` races and
// `competitors` competitors; with numberTally the competitors' tallies become 1, 2, ... and the
// Tally column is shown. Ends by merging the columns.
void InitSeriesData(long races, long competitors, bool numberTally);

// ---- Rank order -----------------------------------------------------------------------------------

// Rebuilds SORTQ in the order of the grid's two sort columns (series options sersortcol,
// sersortcol2, sersortdir, sersortdir2).
void SortCompetitors();
// The sort text of one column for the competitor in COMQ.rec (kind 1 a field, kind 2 a race whose
// handle is the code); at most 1000 characters.
std::string SortKeyText(std::int32_t what, std::string_view spec);

// ---- Small look-ups ------------------------------------------------------------------------------

// 16 digits: today's day number (6), the time of day in hundredths plus one (7) and a random number
// from 1 to 999 (3), each with leading zeros.
std::string MakeUniqueId();
// RESQ:RACEFLIGHT of that result (blank when there is none); the result stays in RESQ.rec.
std::string GetResultFlight(std::int32_t comHandle, std::int32_t racHandle);
// 1 when some result of the competitor records anything (RESTYPE other than 0).
int CompetitorHasResults(std::int32_t comHandle);
// 1 when no result of the competitor records anything but "dnc".
int HasNotSailed(std::int32_t comHandle);
void IncludeSailedCompetitors();
void ExcludeUnsailedCompetitors();
// The RESTYPE of a kind name ("Place" 1, "Elapsed time" 2, "Finish time" 4, "Code" 3); 0 otherwise.
std::int32_t ResultKindOfName(std::string_view name);

// What a result window starts with for a competitor (in COMQ.rec) in a race.
struct ResultDefaults {
    std::int32_t kind = 1;
    std::int32_t recordedPlace = 1;
    std::string code;
    std::int32_t laps = 0;
    std::string startTime;
};
// codeSize and startTimeSize: the lengths the caller keeps.
ResultDefaults GetResultDefaults(std::int32_t comHandle, std::int32_t racHandle, std::size_t codeSize = 10,
                                 std::size_t startTimeSize = 20);

// ---- Copies of whole tables -----------------------------------------------------------------------

void CopyRaceQueue(const Table<RacRecord>& source, Table<RacRecord>& target);
void CopyResultQueue(const Table<ResRecord>& source, Table<ResRecord>& target);
void CopyCompetitorQueue(const Table<ComRecord>& source, Table<ComRecord>& target);

// ---- Prizes ---------------------------------------------------------------------------------------

// n = 0: a new prize "Description of prize" for 1; otherwise a copy of prize n named "New " + its
// category (cut as FitPrizeTexts cuts it).
void AddPrize(long n);
// The series file's "prize" value: NUM "|" CATEGORY "|" PACKED, the texts encoded
// (seriesrecords/joined_parts.h), cut as FitPrizeTexts cuts them.
std::string PrizeValue(const PrizeRecord& prize);
// Cuts the prize's texts as its value is written, so that the value fits its record: the category
// at a whole character, as far as the number and the selection after it need; the selection gives
// way only when the category cannot make room. Every store of a prize's texts takes them so: the
// series then holds what its saved file gives back.
void FitPrizeTexts(PrizeRecord& prize);
// Deletes prize n; 0 only beeps.
void DeletePrize(long n);

// ---- Keeping one result per competitor and race ---------------------------------------------------

// Adds the missing result of every competitor in every race (telling the user once) and drops the
// results of competitors or races that no longer exist.
void RepairSeries();

// ---- Races ---------------------------------------------------------------------------------------

// Exchanges the race's rank with its left (toLeft) or right neighbour's; beeps at either end.
void MoveRace(std::int32_t racHandle, bool toLeft);
// Appends a race made like the race of the highest rank (date, time, starts, notes), with a blank
// result for every competitor; returns its handle, or 0 (a beep) when the series has 250 races.
std::int32_t AddRace();
// Makes the ranks run 1..n in their present order.
void RenumberRaces();
// Deletes the race and its results, then renumbers.
void DeleteRace(std::int32_t racHandle);

// ---- Competitors ---------------------------------------------------------------------------------

// Appends a competitor (a copy of `like` with copy), with a blank result in every race. Returns the
// new handle.
std::int32_t AddCompetitor(std::int32_t like, bool copy);
// The two halves of AddCompetitor, for the New competitor commands, which open Edit competitor on
// the new competitor before it has any result: the competitor alone (the handle), and then its
// blank result in every race.
std::int32_t AddCompetitorRecord(std::int32_t like, bool copy);
void AddBlankResults(std::int32_t comHandle);
// Deletes the competitor and its results.
void DeleteCompetitor(std::int32_t comHandle);

} // namespace km::series
