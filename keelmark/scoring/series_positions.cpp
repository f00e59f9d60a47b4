#include "keelmark/scoring/series_positions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "keelmark/scoring/discards_totals.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/text.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::COMQ;
using se::RACQ;

void AppendTieKeyScore(std::string& key, double points, int places)
{
    // Offset so that every score is a non-negative number of 19 digits: byte order = numeric order.
    constexpr long double kOffset = 4611686018427387904.0L; // 2^62
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scale = places >= 0 && places <= 9 ? kScale[places] : std::pow(10.0, places);
    const long double units = static_cast<long double>(std::llround(RoundDecimal(points, places) * scale));
    const auto shifted = static_cast<unsigned long long>(std::clamp(units + kOffset, 0.0L, 2 * kOffset - 1));
    char digits[20];
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, shifted).ptr - digits);
    key.append(19 - std::min<std::size_t>(length, 19), '0');
    key.append(digits, length);
}

std::string TieKeyScore(double points, int places)
{
    std::string key;
    AppendTieKeyScore(key, points, places);
    return key;
}

// ---- Step 23 ------------------------------------------------------------------------------------

bool SeriesPositions(ScoringRun& run)
{
    run.ties = 0;
    struct Entry {
        long pos;
        double points;
        std::int32_t medal;
    };
    std::vector<Entry> eq;
    for (long c = 1; c <= COMQ.records(); ++c) {
        const auto& com = COMQ.at(c);
        if (com.EXCLUDE != 0) {
            COMQ.change(c, [](se::ComRecord& excluded) {
                excluded.RANK = "";
                excluded.NETT = "";
                excluded.TOTAL = "";
            });
            continue;
        }
        if (!InGroupAt(c, run.groupValue, run.groupField) || sv::SameText(com.RANK.str(), "DNQ")) {
            continue;
        }
        const std::int32_t medal = (run.medalRace != 0 && IsMedalist(com)) ? 0 : 1;
        eq.push_back({c, NumberOf(com.NETT.str()), medal});
    }
    const bool high = run.highPoint != 0;
    std::stable_sort(eq.begin(), eq.end(), [high](const Entry& a, const Entry& b) {
        if (a.medal != b.medal) {
            return a.medal < b.medal;
        }
        return high ? a.points > b.points : a.points < b.points;
    });
    long rank = 0;
    for (std::size_t j = 0; j < eq.size(); ++j) {
        if (j > 0 && eq[j].medal == eq[j - 1].medal && PointsEqual(eq[j].points, eq[j - 1].points)) {
            ++run.ties;
        } else {
            rank = static_cast<long>(j) + 1;
        }
        COMQ.change(eq[j].pos, [rank](se::ComRecord& com) { com.RANK = std::to_string(rank); });
    }
    return false;
}

// ---- Step 24 ------------------------------------------------------------------------------------

namespace {

struct TieEntry {
    long competitor; // index in the run's list
    double points;
    std::int32_t medal = 1;
    std::string key0, key1, key2;
    long position = 0;
};

} // namespace

bool ResolveTies(ScoringRun& run)
{
    const bool high = run.highPoint != 0;
    const int places = WholeOf(SCRQ.rec.POINTSPLACES);
    const bool onlyFinals = run.finalsSailedInSeries > 0 && IsYesText(SCRQ.rec.TIEFINALS);
    const std::int32_t firstFinals = WholeOf(SCRQ.rec.FINALSFIRST);
    const bool tie0 = IsYesText(SCRQ.rec.TIE0);
    const bool tie1 = IsYesText(SCRQ.rec.TIE1);
    const bool includeDiscards = IsYesText(SCRQ.rec.INCLUDEDISCARDS);
    const bool tie2 = IsYesText(SCRQ.rec.TIE2);
    const bool tie2Back = IsYesText(SCRQ.rec.TIE2BACK);
    const bool tie2Starts = IsYesText(SCRQ.rec.TIE2STARTS);

    // The tie-break races in rank order.
    std::vector<long> races;
    long medalPos = 0;
    for (long r = 1; r <= run.races(); ++r) {
        const auto& race = RACQ.at(r);
        if (race.HANDLE == run.medalRace && run.medalRace != 0) {
            medalPos = r;
        }
        if (race.SAILED == 1 && (!onlyFinals || race.RANK >= firstFinals)) {
            races.push_back(r);
        }
    }
    std::stable_sort(races.begin(), races.end(), [](long a, long b) { return RACQ.at(a).RANK < RACQ.at(b).RANK; });

    auto bestFirst = [high](std::vector<double>& scores) {
        std::sort(scores.begin(), scores.end(), [high](double a, double b) { return high ? a > b : a < b; });
    };
    auto joined = [places](const std::vector<double>& scores) {
        std::string key;
        key.reserve(scores.size() * 19);
        for (double s : scores) {
            AppendTieKeyScore(key, s, places);
        }
        return key;
    };

    std::vector<TieEntry> tieq;
    std::vector<double> scores;
    std::vector<double> points;
    for (long i = 0; i < run.size(); ++i) {
        const long pos = run.comPos(i);
        if (pos == 0 || sv::SameText(COMQ.at(pos).RANK.str(), "DNQ")) {
            continue;
        }
        sv::SpinBusyCursor();
        TieEntry e;
        e.competitor = i;
        e.points = NumberOf(COMQ.at(pos).NETT.str());
        // Each race's score is read once for the three keys.
        points.clear();
        for (long r : races) {
            points.push_back(NumberOf(run.resultOf(i, r).POINTS.str()));
        }
        if (tie0) {
            scores.clear();
            for (std::size_t k = 0; k < races.size(); ++k) {
                if (run.resultOf(i, races[k]).DISCARD != 0) {
                    scores.push_back(points[k]);
                }
            }
            bestFirst(scores);
            e.key0 = joined(scores);
        }
        if (tie1) {
            scores.clear();
            for (std::size_t k = 0; k < races.size(); ++k) {
                if (includeDiscards || run.resultOf(i, races[k]).DISCARD == 0) {
                    scores.push_back(points[k]);
                }
            }
            bestFirst(scores);
            e.key1 = joined(scores);
        }
        if (tie2) {
            e.key2 = "0";
            for (std::size_t k = 0; k < races.size(); ++k) {
                const std::size_t at = tie2Back ? k : races.size() - 1 - k;
                if (tie2Starts) {
                    char start[16];
                    std::snprintf(start, sizeof start, "%03d", std::clamp(run.start(i, races[at]).STARTNUM, 0, 999));
                    e.key2 += start;
                }
                AppendTieKeyScore(e.key2, points[at], places);
            }
        }
        tieq.push_back(std::move(e));
    }

    if (run.medalRace != 0 && medalPos != 0) {
        const bool medalistsTie = IsYesText(SCRQ.rec.MEDALYESTIE);
        const bool othersTie = IsYesText(SCRQ.rec.MEDALNOTIE);
        for (auto& e : tieq) {
            const bool medalist = IsMedalist(COMQ.at(run.comPos(e.competitor)));
            if (medalist ? medalistsTie : othersTie) {
                const std::string key =
                    TieKeyScore(NumberOf(run.resultOf(e.competitor, medalPos).POINTS.str()), places);
                e.key0 = e.key1 = e.key2 = key;
            }
            if (medalist) {
                e.medal = 0;
            }
        }
    }

    auto keyCompare = [high](const std::string& a, const std::string& b) {
        const int c = a.compare(b);
        return high ? -c : c;
    };
    std::stable_sort(tieq.begin(), tieq.end(), [&](const TieEntry& a, const TieEntry& b) {
        if (a.medal != b.medal) {
            return a.medal < b.medal;
        }
        if (!PointsEqual(a.points, b.points)) {
            return high ? a.points > b.points : a.points < b.points;
        }
        for (auto key : {&TieEntry::key0, &TieEntry::key1, &TieEntry::key2}) {
            const int c = keyCompare(a.*key, b.*key);
            if (c != 0) {
                return c < 0;
            }
        }
        return false;
    });
    for (std::size_t j = 0; j < tieq.size(); ++j) {
        auto& e = tieq[j];
        const bool same = j > 0 && e.medal == tieq[j - 1].medal && PointsEqual(e.points, tieq[j - 1].points) &&
                          sv::SameText(e.key0, tieq[j - 1].key0) && sv::SameText(e.key1, tieq[j - 1].key1) &&
                          sv::SameText(e.key2, tieq[j - 1].key2);
        e.position = same ? tieq[j - 1].position : static_cast<long>(j) + 1;
    }

    const bool markMedalists = run.medalRace == 0 && IsYesText(SCRQ.rec.MEDAL);
    const std::int32_t medalMax = WholeOf(SCRQ.rec.MEDALMAX);
    for (const auto& e : tieq) {
        COMQ.change(run.comPos(e.competitor), [&](se::ComRecord& com) {
            com.RANK = std::to_string(e.position);
            if (markMedalists) {
                com.MEDALIST = e.position <= medalMax ? "Yes" : "";
            }
        });
    }
    return false;
}

} // namespace km::scoring
