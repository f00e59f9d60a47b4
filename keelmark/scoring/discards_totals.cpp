/*
 * Turns race points into series totals, in numbered steps that share one ScoringRun and return
 * false on every path. RaceWeights rewrites run.points in place, MarkDiscards compares those
 * weighted points and marks the ones to drop, and AccumulatePoints sums them around the marks and
 * writes NETT and TOTAL to COMQ. Run out of order, they would choose discards or build totals from
 * unfinished figures. Qualification looks at the results instead of the points and overwrites
 * RANK. Races count from 1, competitors from 0.
 */
#include "keelmark/scoring/discards_totals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "keelmark/scoring/place_points.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/text.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::COMQ;
using se::RACQ;
using se::RESQ;

bool IsMedalist(const se::ComRecord& com)
{
    return !sv::IsBlank(com.MEDALIST);
}

namespace {

// Position 0 means the competitor has no row in COMQ; a default record stands in, so callers can
// ask about the medal without testing for it.
const se::ComRecord& CompetitorOf(const ScoringRun& run, long i)
{
    static const se::ComRecord kEmpty{};
    const long pos = run.comPos(i);
    return pos == 0 ? kEmpty : COMQ.at(pos);
}

} // namespace

// ---- Step 17 ------------------------------------------------------------------------------------

bool RaceWeights(ScoringRun& run)
{
    const bool high = run.highPoint != 0;
    // High points are multiplied by the weight and low points divided by it, unless LOWWEIGHT
    // turns both round. With weight 2, a score of 6 becomes 12 under high point and 3 under low
    // point; with LOWWEIGHT set, 3 and 12.
    const bool multiply = IsYesText(run.system.LOWWEIGHT) ? !high : high;
    const bool medalistsDouble = IsYesText(run.system.MEDALYESMULTIPLY);
    const bool othersDouble = IsYesText(run.system.MEDALNOMULTIPLY);
    const PointsRule rule = PointsRule::Of(run.system);
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        sv::SpinBusyCursor();
        const bool medalRace = run.medalRace != 0 && RACQ.at(r).HANDLE == run.medalRace;
        for (long i = 0; i < run.size(); ++i) {
            double w = run.start(i, r).WEIGHT;
            // A weight of 0 counts as 1, which also keeps the division below from dividing by
            // zero.
            if (w == 0) {
                w = 1;
            }
            // The medal doubling comes on top of the start's own weight: 1.5 becomes 3.
            if (medalRace && (IsMedalist(CompetitorOf(run, i)) ? medalistsDouble : othersDouble)) {
                w *= 2;
            }
            // Weight 1 skips the rounding too, so a formula's unrounded points stay as they were.
            if (w == 1 || run.resPos(i, r) == 0) {
                continue;
            }
            const double points = run.points.at(i, r);
            // The result replaces the points it was made from, so a second pass over them would
            // apply the weight twice.
            run.points.set(i, r, rule.round(multiply ? points * w : points / w));
        }
    }
    return false;
}

// ---- Step 18 ------------------------------------------------------------------------------------

bool MarkDiscards(ScoringRun& run)
{
    const std::int32_t d = run.counts.discards;
    if (d == 0) {
        return false;
    }
    // The race counts are the group's: the same for every competitor, so they are read once.
    const std::int32_t fd = run.counts.finalsDiscards;
    // Of d discards, at most fd may be finals races and at most d - fm qualifying ones. With d =
    // 3, fd = 1 and fm = 1, a competitor can drop one finals race and two qualifying races.
    const std::int32_t fm = run.counts.finalsDiscardMin;
    const bool high = run.highPoint != 0;
    const bool medalistsKeep = IsYesText(run.system.MEDALYESNOTDISCARDABLE);
    const bool othersKeep = IsYesText(run.system.MEDALNONOTDISCARDABLE);

    struct Candidate {
        std::int32_t always;
        std::int32_t rank;
        double points;
        long race;
        bool finals;
    };
    // What each race gives every competitor's candidates, read once: whether it is sailed, whether
    // it is the medal race, its rank and whether it is a finals race.
    struct Race {
        bool sailed;
        bool medal;
        std::int32_t rank;
        bool finals;
    };
    std::vector<Race> races(static_cast<std::size_t>(run.races()) + 1);
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        races[static_cast<std::size_t>(r)] = {race.SAILED == 1, run.medalRace != 0 && race.HANDLE == run.medalRace,
                                              race.RANK, race.SAILED == 1 && IsFinalsRace(run, r)};
    }
    auto before = [high](const Candidate& a, const Candidate& b) {
        // ALWAYSDISCARD races go ahead of any score, then the worst points: lowest under high
        // point, highest under low point. Between equal points the lower race rank goes first.
        if (a.always != b.always) {
            return a.always > b.always;
        }
        if (a.points != b.points) {
            return high ? a.points < b.points : a.points > b.points;
        }
        return a.rank < b.rank;
    };
    std::vector<Candidate> candidates;
    for (long i = 0; i < run.size(); ++i) {
        sv::SpinBusyCursor();
        const bool medalist = IsMedalist(CompetitorOf(run, i));
        candidates.clear();
        bool orderable = true;
        for (long r = 1; r <= run.races(); ++r) {
            const Race& race = races[static_cast<std::size_t>(r)];
            if (!race.sailed) {
                continue;
            }
            if (race.medal && (medalist ? medalistsKeep : othersKeep)) {
                continue;
            }
            const StartCacheRow& start = run.start(i, r);
            if (start.NOTDISCARDABLE != 0) {
                continue;
            }
            const ResultRow& row = run.row(i, r);
            // A code stays out if it is not discardable, and also if it is but has
            // averageExceptDiscards set.
            if (row.kind == se::kResCode &&
                (!run.rows.code(row).discardable || run.rows.code(row).averageExceptDiscards)) {
                continue;
            }
            const double points = run.points.at(i, r);
            orderable = orderable && !std::isnan(points);
            candidates.push_back({start.ALWAYSDISCARD != 0 ? 1 : 0, race.rank, points, r, race.finals});
        }
        // The first candidates in the order a stable sort gives, as many as are needed: with a few
        // discards, picking the next best from those left is quicker than sorting every race. Points
        // that are not numbers order no candidates, and are left to the sort as they always were.
        const bool pick = orderable && d <= 4 && candidates.size() <= 256;
        if (!pick) {
            std::stable_sort(candidates.begin(), candidates.end(), before);
        }
        std::int32_t finalsUsed = 0;
        std::int32_t qualifyingUsed = 0;
        std::int32_t used = 0;
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            if (used >= d) {
                break;
            }
            if (pick) {
                // The best of those left, the first of equals; moved to j, keeping the order of the rest.
                std::size_t best = j;
                for (std::size_t k = j + 1; k < candidates.size(); ++k) {
                    if (before(candidates[k], candidates[best])) {
                        best = k;
                    }
                }
                // A rotation, not a swap: with the best in third place, A B C becomes C A B. A
                // swap would give C B A and could change which of two equal candidates is met
                // first.
                std::rotate(candidates.begin() + static_cast<std::ptrdiff_t>(j),
                            candidates.begin() + static_cast<std::ptrdiff_t>(best),
                            candidates.begin() + static_cast<std::ptrdiff_t>(best) + 1);
            }
            const Candidate& c = candidates[j];
            // A candidate whose group is full is passed over and the next one tried, so fewer than
            // d may be dropped and even an ALWAYSDISCARD race can stay counted.
            if (c.finals ? finalsUsed >= fd : qualifyingUsed >= d - fm) {
                continue;
            }
            run.points.markDiscarded(i, c.race); // the result's mark is set when the run ends
            (c.finals ? finalsUsed : qualifyingUsed) += 1;
            ++used;
        }
    }
    return false;
}

// ---- Step 21 ------------------------------------------------------------------------------------

bool AccumulatePoints(ScoringRun& run)
{
    const bool average = LowerTrim(run.system.POINTSACCUMULATION) == "average";
    const PointsRule rule = PointsRule::Of(run.system);
    for (long i = 0; i < run.size(); ++i) {
        sv::SpinBusyCursor();
        if (run.comPos(i) == 0) {
            continue;
        }
        const auto& com = COMQ.at(run.comPos(i));
        // Carried points and penalties enter both sums, so no discard removes them. With 2 carried
        // and races of 4, 6 and a discarded 9, the total is 21 and the nett 12; averaging divides
        // the nett by the two counted races, giving 6, and leaves the total alone.
        double total = NumberOf(com.CARRIEDFWD.str()) + NumberOf(com.PENALTIES.str());
        double nett = total;
        long counted = 0;
        for (long r = 1; r <= run.races(); ++r) {
            if (RACQ.at(r).SAILED != 1) {
                continue;
            }
            const double points = run.points.at(i, r);
            total += points;
            if (!run.points.discarded(i, r)) {
                nett += points;
                ++counted;
            }
        }
        // An average over no counted race is no average: the nett is what was carried in.
        COMQ.change(run.comPos(i), [&](se::ComRecord& changed) {
            changed.NETT = PointsText(rule.round(average && counted > 0 ? nett / static_cast<double>(counted) : nett));
            changed.TOTAL = PointsText(rule.round(total));
        });
    }
    return false;
}

// ---- Step 22 ------------------------------------------------------------------------------------

bool Qualification(ScoringRun& run)
{
    for (long i = 0; i < run.size(); ++i) {
        sv::SpinBusyCursor();
        std::int32_t sailed = 0;
        for (long r = 1; r <= run.races(); ++r) {
            if (RACQ.at(r).SAILED != 1) {
                continue;
            }
            const ResultRow& row = run.row(i, r);
            // Discards play no part here: a dropped race still counts towards qualifying.
            if (row.kind > 0 && !run.rows.isDnc(row)) {
                ++sailed;
            }
        }
        // With racesToQualify at 0 nobody falls short. Those with enough races keep the RANK they
        // have; a rank written after this step would replace the DNQ.
        if (sailed < run.counts.racesToQualify && run.comPos(i) != 0) {
            COMQ.change(run.comPos(i), [](se::ComRecord& com) { com.RANK = "DNQ"; });
        }
    }
    return false;
}

} // namespace km::scoring
