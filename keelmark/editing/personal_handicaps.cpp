/*
 * Works out a competitor's handicap for one race by evaluating an expression over values taken
 * from its earlier races. RaceHandlesByRank fixes the order of the races, SetHandicapContext walks
 * back through that order to find the values and binds them as variables, and PersonalHandicap
 * evaluates the expression. The variables and the tables' current records are shared state, so the
 * context has to be set again before evaluating for another competitor or race.
 */
#include "keelmark/editing/personal_handicaps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::editing {

namespace se = km::series;
namespace sv = km::services;

std::vector<std::int32_t> RaceHandlesByRank()
{
    std::vector<const se::RacRecord*> races;
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        races.push_back(&se::RACQ.at(i));
    }
    // Races of equal rank keep their table order. Only pointers are sorted, so the table itself is
    // not rearranged.
    std::stable_sort(races.begin(), races.end(),
                     [](const se::RacRecord* a, const se::RacRecord* b) { return a->RANK < b->RANK; });
    std::vector<std::int32_t> handles;
    for (const se::RacRecord* race : races) {
        handles.push_back(race->HANDLE);
    }
    return handles;
}

namespace {

// The competitor's effective rating in a race: its race rating, else the wind rating of its start's
// wind strength, else its rating.
std::string EffectiveRatingIn(std::int32_t comHandle, std::int32_t raceHandle)
{
    // These look-ups make the race and the result current for the reads below, while COMQ.rec must
    // already hold the competitor. An empty answer makes the caller keep the default.
    if (!se::GetRace(raceHandle) || !se::GetResult(comHandle, raceHandle)) {
        return {};
    }
    se::StartList starts;
    se::ReadStarts(starts, se::RACQ.rec.STARTS.str());
    const std::string wind = se::CompetitorStartWindStrength(starts, raceHandle);
    return km::scoring::EffectiveRating(se::RESQ.rec.RATING2.str(), wind, se::COMQ.rec.WINDRATS.str(),
                                        se::COMQ.rec.RATING.str());
}

} // namespace

void SetHandicapContext(std::int32_t comHandle, const std::vector<std::int32_t>& racesByRank, int rank)
{
    se::GetCompetitor(comHandle);
    const double fallback = sv::TextToReal(se::COMQ.rec.RATING.str());
    double prevbcr = fallback;
    double prevrac = fallback;
    // The rank of the race before, capped at the number of races: with 5 races, rank 3 gives 2 and
    // rank 9 gives 5. Rank 1 gives 0, so both values stay at the competitor's own rating.
    const int last = std::min(rank, static_cast<int>(racesByRank.size()) + 1) - 1;
    // Goes back past races without a result or with a blank RWIN: if ranks 4 and 3 have none, rank
    // 2 supplies the value.
    for (int r = last; r >= 1; --r) {
        if (se::GetResult(comHandle, racesByRank[static_cast<std::size_t>(r - 1)]) &&
            !sv::IsBlank(se::RESQ.rec.RWIN.str())) {
            prevbcr = sv::TextToReal(se::RESQ.rec.RWIN.str());
            break;
        }
    }
    // Unlike prevbcr, this looks at the one race directly before and searches no further back.
    if (last >= 1) {
        const std::string effective = EffectiveRatingIn(comHandle, racesByRank[static_cast<std::size_t>(last - 1)]);
        if (!sv::IsBlank(effective)) {
            prevrac = sv::TextToReal(effective);
        }
    }
    // The look-ups above moved the current race and result, so this step has to come after them.
    if (rank >= 1 && rank <= static_cast<int>(racesByRank.size())) {
        const std::int32_t race = racesByRank[static_cast<std::size_t>(rank - 1)];
        se::GetRace(race);
        se::GetResult(comHandle, race);
    }
    km::scoring::ClearExprVariables();
    km::scoring::BindRealVariable("prevbcr", prevbcr);
    km::scoring::BindRealVariable("default", fallback);
    km::scoring::BindRealVariable("prevrac", prevrac);
}

double PersonalHandicap(std::string_view expression)
{
    if (km::scoring::EvaluateExpression(expression) != 0) {
        return 1;
    }
    // Rounds at the third decimal: 1.23456 becomes 1234.56, then 1235, then 1.235.
    return std::round(km::scoring::ExprResultReal() * 1000) / 1000;
}

} // namespace km::editing
