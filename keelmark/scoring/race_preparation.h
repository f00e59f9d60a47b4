#pragma once

// Putting the results in order before a series is scored, and gathering at the start of each run
// what every later step needs: the group's competitors, the races sailed, the counts of races that
// count, discard and qualify, each competitor's start in each race, derived elapsed times.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

// ---- The starts of a race, as scoring reads them ----------------------------------------------

// One start of a race: the fields of the start record that scoring uses.
struct ScoringStart {
    std::string NAME;
    std::string PACKED; // the packed competitor selection
    std::string DISTANCE;
    std::string WINDSTRENGTH;
    std::int32_t AUTOSCORE = 0;
    std::string AUTOLIST;
    std::int32_t ALWAYSDISCARD = 0;
    std::int32_t NOTDISCARDABLE = 0;
    double WEIGHT = 1;
};
// Fills the list with the starts of a race's starts text, in order.
void ReadScoringStarts(std::vector<ScoringStart>& starts, std::string_view startsText);

// ---- Series-wide preparations -----------------------------------------------------------------

// Blanks the calculated fields (points kept in CACHEPOINTS first), removes the automatic DNCs that
// the user has not replaced, shows finishes and marks the series changed.
void ClearScores();
// Empties every inconsistent result (a negative kind, a code result without code, a place result
// without a place or with place 0, an elapsed result without time, a times result without times).
void TidyResults();
// RATING2 of every result: the race's own rating, or the last sticky rating before it.
void CarryRatingsForward();
// Makes the next CarryRatingsForward walk through every result, whatever it carried before.
void ForgetCarriedRatings();
// ClearScores, TidyResults and CarryRatingsForward in turn, in one walk through the results; keeps
// what it found of each result (prepared_results.h) when given where.
void PrepareResultsForScoring(PreparedResults* prepared = nullptr);
// An alias competitor takes the results of the competitor it stands for (copyAll 0: only the races
// where that one has a result).
void CopyAliasResults(std::int32_t copyAll);

// ---- Counts -------------------------------------------------------------------------------------

// A competitor belongs to the group (value, field): not excluded, and its field equals the value (a
// blank field: every competitor that is not excluded). Reads COMQ.rec.
bool InGroup(std::string_view value, std::string_view field);
// InGroup for competitor c of COMQ; loads it into COMQ.rec only when the group has a field to compare.
bool InGroupAt(long c, std::string_view value, std::string_view field);
std::int32_t CountGroupCompetitors(std::string_view value, std::string_view field);
// Sets RACQ:SAILED of every race for the group; returns the races sailed and gives the finals sailed.
std::int32_t SetSailedRaces(std::string_view value, std::string_view field, std::int32_t& finalsSailed);
RaceCountsOfGroup GetRaceCounts(std::string_view value, std::string_view field);
// The same under a given system (the one a scoring run holds) rather than the current one.
std::int32_t SetSailedRaces(const series::ScrRecord& system, std::string_view value, std::string_view field,
                            std::int32_t& finalsSailed);
RaceCountsOfGroup GetRaceCounts(const series::ScrRecord& system, std::string_view value, std::string_view field);
// 1 when the text has more than one ","-field and its first two fields are numbers.
std::int32_t IsProfileList(std::string_view text);
// The number a profile gives for n races sailed (never negative).
std::int32_t DiscardProfileValue(std::string_view profile, std::int32_t racesSailed);
std::int32_t QualProfileValue(std::string_view profile, std::int32_t racesSailed);
std::int32_t CountRaceEntrants(std::int32_t racHandle, std::string_view value, std::string_view field);

// ---- Steps --------------------------------------------------------------------------------------

bool CacheCompetitors(ScoringRun& run);
bool AccumulatedElapsed(ScoringRun& run);
bool GetRaceData(ScoringRun& run);
bool BuildCache(ScoringRun& run);
bool ClearLaps(ScoringRun& run);
bool AutoSetDNC(ScoringRun& run);
bool SetElapsedTimes(ScoringRun& run);
bool CalcMaxBoatsThatCameToStartArea(ScoringRun& run);

// The label of a competitor in scoring messages (the series' one-line label); "Ambiguous" for a
// handle that names no competitor.
std::string ScoringCompetitorLabel(std::int32_t comHandle);

} // namespace km::scoring
