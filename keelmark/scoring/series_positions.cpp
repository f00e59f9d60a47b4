#include "keelmark/scoring/series_positions.h"

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "keelmark/scoring/discards_totals.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/tie_keys.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/text.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::COMQ;
using se::RACQ;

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

// Where one key of a competitor lies among the units of the group.
struct KeyRange {
    std::size_t begin = 0;
    std::size_t size = 0;
};

struct TieEntry {
    long competitor; // index in the run's list
    double points;
    std::int32_t medal = 1;
    long position = 0;
};

} // namespace

bool ResolveTies(ScoringRun& run)
{
    const bool high = run.highPoint != 0;
    const int places = WholeOf(run.system.POINTSPLACES);
    const bool onlyFinals = run.finalsSailedInSeries > 0 && IsYesText(run.system.TIEFINALS);
    const std::int32_t firstFinals = WholeOf(run.system.FINALSFIRST);
    const bool tie0 = IsYesText(run.system.TIE0);
    const bool tie1 = IsYesText(run.system.TIE1);
    const bool includeDiscards = IsYesText(run.system.INCLUDEDISCARDS);
    const bool tie2 = IsYesText(run.system.TIE2);
    const bool tie2Back = IsYesText(run.system.TIE2BACK);
    const bool tie2Starts = IsYesText(run.system.TIE2STARTS);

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

    // Every key of the group lies in one list of units, each key a range of it: built once, the
    // keys are compared as numbers, with no text per key and no allocation per competitor.
    std::vector<std::uint64_t> units;
    auto open = [&units] { return KeyRange{units.size(), 0}; };
    auto close = [&units](KeyRange& key) { key.size = units.size() - key.begin; };
    // The scores best first; high-point best first is the highest units first.
    auto bestFirst = [&units, &close, high](KeyRange& key) {
        close(key);
        const auto first = units.begin() + static_cast<std::ptrdiff_t>(key.begin);
        if (high) {
            std::sort(first, units.end(), std::greater<>());
        } else {
            std::sort(first, units.end());
        }
    };

    std::vector<TieEntry> tieq;
    for (long i = 0; i < run.size(); ++i) {
        const long pos = run.comPos(i);
        if (pos == 0 || sv::SameText(COMQ.at(pos).RANK.str(), "DNQ")) {
            continue;
        }
        sv::SpinBusyCursor();
        TieEntry e;
        e.competitor = i;
        e.points = NumberOf(COMQ.at(pos).NETT.str());
        tieq.push_back(e);
    }
    // Competitors whose keys are their medal race's score alone.
    std::vector<char> medalKey(static_cast<std::size_t>(run.size()), 0);
    if (run.medalRace != 0 && medalPos != 0) {
        const bool medalistsTie = IsYesText(run.system.MEDALYESTIE);
        const bool othersTie = IsYesText(run.system.MEDALNOTIE);
        for (auto& e : tieq) {
            const bool medalist = IsMedalist(COMQ.at(run.comPos(e.competitor)));
            medalKey[static_cast<std::size_t>(e.competitor)] = (medalist ? medalistsTie : othersTie) ? 1 : 0;
            if (medalist) {
                e.medal = 0;
            }
        }
    }

    // A competitor's keys are built when a comparison first needs them: only competitors whose
    // points equal another's are compared by keys, mostly few of them.
    struct Keys {
        bool built = false;
        KeyRange key0, key1, key2;
    };
    std::vector<Keys> keys(static_cast<std::size_t>(run.size()));
    std::vector<std::uint64_t> scores; // each tie-break race's score as a unit, in race order
    std::vector<char> discarded;       // and whether it is discarded
    auto build = [&](long i) {
        Keys& k = keys[static_cast<std::size_t>(i)];
        if (k.built) {
            return;
        }
        k.built = true;
        if (medalKey[static_cast<std::size_t>(i)] != 0) {
            KeyRange key = open();
            units.push_back(TieKeyUnit(run.points.at(i, medalPos), places));
            close(key);
            k.key0 = k.key1 = k.key2 = key;
            return;
        }
        // Each race's score and discard are read once for the three keys.
        scores.clear();
        discarded.clear();
        for (long r : races) {
            scores.push_back(TieKeyUnit(run.points.at(i, r), places));
            discarded.push_back(run.points.discarded(i, r) ? 1 : 0);
        }
        if (tie0) {
            k.key0 = open();
            for (std::size_t j = 0; j < races.size(); ++j) {
                if (discarded[j] != 0) {
                    units.push_back(scores[j]);
                }
            }
            bestFirst(k.key0);
        }
        if (tie1) {
            k.key1 = open();
            for (std::size_t j = 0; j < races.size(); ++j) {
                if (includeDiscards || discarded[j] == 0) {
                    units.push_back(scores[j]);
                }
            }
            bestFirst(k.key1);
        }
        if (tie2) {
            // Race by race from the last (or the first), each score after its start's number.
            k.key2 = open();
            for (std::size_t j = 0; j < races.size(); ++j) {
                const std::size_t at = tie2Back ? j : races.size() - 1 - j;
                if (tie2Starts) {
                    units.push_back(static_cast<std::uint64_t>(std::clamp(run.start(i, races[at]).STARTNUM, 0, 999)));
                }
                units.push_back(scores[at]);
            }
            close(k.key2);
        }
    };

    auto keyOf = [&units](const KeyRange& key) {
        return std::span<const std::uint64_t>(units.data() + key.begin, key.size);
    };
    // The three keys in turn; low first, or high first for high points. Both competitors' keys are
    // built before either is looked at, since building one may move the units.
    auto compareKeys = [&](const TieEntry& a, const TieEntry& b) {
        build(a.competitor);
        build(b.competitor);
        const Keys& ka = keys[static_cast<std::size_t>(a.competitor)];
        const Keys& kb = keys[static_cast<std::size_t>(b.competitor)];
        for (auto key : {&Keys::key0, &Keys::key1, &Keys::key2}) {
            const int c = CompareTieKeys(keyOf(ka.*key), keyOf(kb.*key));
            if (c != 0) {
                return high ? -c : c;
            }
        }
        return 0;
    };
    std::stable_sort(tieq.begin(), tieq.end(), [&](const TieEntry& a, const TieEntry& b) {
        if (a.medal != b.medal) {
            return a.medal < b.medal;
        }
        if (!PointsEqual(a.points, b.points)) {
            return high ? a.points > b.points : a.points < b.points;
        }
        return compareKeys(a, b) < 0;
    });
    for (std::size_t j = 0; j < tieq.size(); ++j) {
        auto& e = tieq[j];
        const bool same = j > 0 && e.medal == tieq[j - 1].medal && PointsEqual(e.points, tieq[j - 1].points) &&
                          compareKeys(e, tieq[j - 1]) == 0;
        e.position = same ? tieq[j - 1].position : static_cast<long>(j) + 1;
    }

    const bool markMedalists = run.medalRace == 0 && IsYesText(run.system.MEDAL);
    const std::int32_t medalMax = WholeOf(run.system.MEDALMAX);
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
