#include "keelmark/scoring/code_points.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/util.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
using km::series::RACQ;
using km::series::RESQ;

namespace {

struct CodeArgs {
    const PointsRule& rule;
    std::string stored;
    std::string byHand;
    std::int32_t startSize, c, r, s, y, x, m, f;
};

double MethodPoints(std::string_view code, const CodeArgs& a, std::vector<std::string>& chain);

std::string ChainText(const std::vector<std::string>& chain, std::string_view last)
{
    std::string text;
    for (const auto& code : chain) {
        text += sv::Upper(code) + " -> ";
    }
    return text + sv::Upper(last);
}

double DnfPoints(const CodeArgs& a, std::vector<std::string>& chain)
{
    if (std::find(chain.begin(), chain.end(), "dnf") != chain.end()) {
        sv::ShowMessageOncePerOperation(
            sv::Translate("The DNF points cannot be worked out; the code chain") + " " + ChainText(chain, "dnf") + " " +
            sv::Translate("comes back to DNF, which therefore scores boats in series + 1."));
        return a.rule.placePoints(a.c + 1, a.s, a.f, a.r, 0, a.y, a.x, a.m, a.c);
    }
    return MethodPoints("dnf", a, chain);
}

double MethodPoints(std::string_view code, const CodeArgs& a, std::vector<std::string>& chain)
{
    const std::string key = CodeKey(code);
    chain.push_back(key);
    const ScrCodeRecord* entry = FindCurrentSystemCode(code);
    const std::string method = entry != nullptr ? LowerTrim(entry->METHOD) : std::string();
    const std::string value = entry != nullptr ? entry->VALUE.str() : std::string();
    const std::int32_t whole = WholeOf(value);
    const double n = NumberOf(value);
    const double place = NumberOf(a.stored);
    auto points = [&](std::int32_t p) { return a.rule.placePoints(p, a.s, a.f, a.r, 0, a.y, a.x, a.m, a.c); };
    auto penaltyPlace = [&](double base) {
        const double p = RoundDecimal(base * n / 100, 0);
        return static_cast<std::int32_t>(std::trunc(place + p));
    };

    double result = 0;
    if (method == "start size +") {
        result = points(a.startSize + whole);
    } else if (method == "boats in series +") {
        result = points(a.c + whole);
    } else if (method == "boats in race +") {
        result = points(a.r + whole);
    } else if (method == "max boats in race +") {
        result = points(a.m + whole);
    } else if (method == "max boats in start") {
        result = points(a.y + whole);
    } else if (method == "max boats in start +") {
        result = points(a.x + whole);
    } else if (method == "starters +") {
        result = points(a.s + whole);
    } else if (method == "finishers +") {
        result = points(a.f + whole);
    } else if (method == "score like") {
        const std::string target = CodeKey(sv::Trimmed(value));
        if (target == key) {
            sv::ShowMessageOncePerOperation("Code method referring to itself for " + sv::Upper(sv::Trimmed(code)));
            result = DnfPoints(a, chain);
        } else if (std::find(chain.begin(), chain.end(), target) != chain.end()) {
            sv::ShowMessageOncePerOperation(sv::Translate("Code methods refer to each other in a circle:") + " " +
                                            ChainText(chain, target) + "; " +
                                            sv::Translate("the code scores DNF points."));
            result = DnfPoints(a, chain);
        } else {
            result = MethodPoints(target, a, chain);
        }
    } else if (method == "set points by hand") {
        result = sv::TextToReal(a.byHand);
    } else if (method == "fixed points of") {
        result = n;
    } else if (method == "fixed penalty") {
        result = place;
    } else if (method == "percentage penalty" || method == "percentage penalty (race)" ||
               method == "percentage penalty (max start)" || method == "percentage penalty dnf") {
        const double dnf = DnfPoints(a, chain);
        double base = a.c;
        if (method == "percentage penalty (race)") {
            base = a.r;
        } else if (method == "percentage penalty (max start)") {
            base = a.x;
        } else if (method == "percentage penalty dnf") {
            base = dnf;
        }
        result = points(penaltyPlace(base));
        if (dnf < result) {
            result = dnf;
        }
    } else if (method == "arbitration" || method == "arbitration (race)" || method == "arbitration (max start)") {
        const double dnf = DnfPoints(a, chain);
        double base = dnf;
        if (method == "arbitration (race)") {
            base = a.r;
        } else if (method == "arbitration (max start)") {
            base = a.x;
        }
        const double penalty = points(penaltyPlace(base));
        const double half = place + (dnf - place) / 2;
        result = half < penalty ? half : penalty;
    } else {
        result = DnfPoints(a, chain);
    }
    chain.pop_back();
    return a.rule.round(result);
}

} // namespace

double CodeMethodPoints(const PointsRule& rule, std::string_view code, std::string_view stored, std::string_view byHand,
                        std::int32_t startSize, std::int32_t c, std::int32_t r, std::int32_t s, std::int32_t y,
                        std::int32_t x, std::int32_t m, std::int32_t f)
{
    const CodeArgs args{rule, std::string(stored), std::string(byHand), startSize, c, r, s, y, x, m, f};
    std::vector<std::string> chain;
    return MethodPoints(code, args, chain);
}

bool ParseRaceList(std::string_view spec, std::vector<std::int32_t>& ranks)
{
    std::vector<sv::RaceRank> races;
    for (long r = 1; r <= RACQ.records(); ++r) {
        races.push_back(sv::RaceRank{RACQ.at(r).RANK, RACQ.at(r).HANDLE});
    }
    const sv::RaceListOptions options{sv::RaceListRule::Scoring, &WholeOf, {}};
    std::vector<sv::RaceRank> picked;
    const bool ok = sv::ReadRaceList(spec, races, options, picked);
    ranks.clear();
    for (const sv::RaceRank& race : picked) {
        ranks.push_back(race.RANK);
    }
    return ok;
}

// ---- Step 14 ------------------------------------------------------------------------------------

bool RaceType3Points(ScoringRun& run)
{
    const std::string system = LowerTrim(run.system.POINTSSYSTEM);
    const PointsRule rule = PointsRule::Of(run.system);
    // The counts of the open races and their results with codes, read competitor by competitor (the
    // order the results lie in); the codes are then scored race by race as before.
    const std::vector<char> open = RacesOpenForRescoring(run);
    const std::vector<RaceCounts> counts = CountRaces(run, open);
    std::vector<std::vector<long>> coded(open.size());
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            if (open[static_cast<std::size_t>(r)] != 0 && run.row(i, r).kind == km::series::kResCode &&
                run.resPos(i, r) != 0) {
                coded[static_cast<std::size_t>(r)].push_back(i);
            }
        }
    }
    std::int32_t y = 0;
    for (long r = 1; r <= run.races(); ++r) {
        if (open[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        sv::SpinBusyCursor();
        const RaceCounts& k = counts[static_cast<std::size_t>(r)];
        RaceLargestStart(run, r, 'A', y);
        for (const long i : coded[static_cast<std::size_t>(r)]) {
            const auto& res = run.resultOf(i, r);
            const double points =
                CodeMethodPoints(rule, res.CODE.str(), run.points.text(run, i, r), res.CODEPOINTS.str(),
                                 run.start(i, r).STARTSIZE, k.c, k.r, k.s, y, k.x, k.m, k.f);
            if (points < 0 && (system == "chips" || system == "rinderle b")) {
                const std::string first =
                    system == "chips"
                        ? "You are using the CHIPS scoring system with a set of codes that is producing negative "
                          "points."
                        : "You are using the RInderle B scoring system with a set of codes that is producing negative "
                          "points.";
                const std::string third =
                    system == "chips"
                        ? "When using CHIPS, points will go negative if you setup a code to be based on more than "
                          "Starters+1."
                        : "When using Rinderle B, points will go negative if you setup a code to be based on more than "
                          "than the number of starters in a race.";
                sv::ScoringProblem(sv::Translate(first) + "  " +
                                       sv::Translate("This is usually because you have left the codes set up for high "
                                                     "point scoring.") +
                                       "  " + sv::Translate(third),
                                   0, 0);
                return StopScoring(run);
            }
            run.points.set(i, r, points);
        }
    }
    return false;
}

// ---- Steps 15 and 19 ---------------------------------------------------------------------------

namespace {

// Average of the points of the counted races; false when no race counted or the sum is 0.
struct Average {
    double sum = 0;
    long count = 0;
};

bool IsAveragingCodeResult(const ScoringRun& run, const ResultRow& row)
{
    return row.kind == km::series::kResCode && run.rows.code(row).averaging;
}

} // namespace

bool RaceTypeAvePoints(ScoringRun& run)
{
    const PointsRule rule = PointsRule::Of(run.system);
    // Rank of each race position, and the position of each rank.
    std::vector<std::int32_t> rankOf(static_cast<std::size_t>(run.races()) + 1, 0);
    for (long r = 1; r <= run.races(); ++r) {
        rankOf[static_cast<std::size_t>(r)] = RACQ.at(r).RANK;
    }
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        sv::SpinBusyCursor();
        for (long i = 0; i < run.size(); ++i) {
            const ResultRow& row = run.row(i, r);
            if (row.kind != km::series::kResCode) {
                continue;
            }
            const std::string& code = run.rows.code(row).text;
            double n = 0;
            std::string races;
            enum { kAll, kExceptDnc, kBefore, kSpec } kind;
            if (IsAverageAll(code, n) != 0) {
                kind = kAll;
            } else if (IsAverageExceptDnc(code, n) != 0) {
                kind = kExceptDnc;
            } else if (IsAverageBefore(code, n) != 0) {
                kind = kBefore;
            } else if (GetAverageSpecCode(code, n, races) != 0) {
                kind = kSpec;
            } else {
                continue;
            }
            std::set<std::int32_t> named;
            if (kind == kSpec) {
                std::vector<std::int32_t> ranks;
                ParseRaceList(races, ranks);
                named.insert(ranks.begin(), ranks.end());
            }
            Average avg;
            for (long o = 1; o <= run.races(); ++o) {
                // Only sailed races have points to average; an unsailed race named in a list adds nothing.
                if (o == r || RACQ.at(o).SAILED != 1) {
                    continue;
                }
                const std::int32_t rank = rankOf[static_cast<std::size_t>(o)];
                if (kind == kBefore && rank > rankOf[static_cast<std::size_t>(r)]) {
                    continue;
                }
                if (kind == kSpec && named.count(rank) == 0) {
                    continue;
                }
                const ResultRow& other = run.row(i, o);
                if (IsAveragingCodeResult(run, other)) {
                    continue;
                }
                if (kind == kExceptDnc && run.rows.isDnc(other)) {
                    continue;
                }
                avg.sum += run.points.at(i, o);
                ++avg.count;
            }
            if (run.resPos(i, r) == 0) {
                continue;
            }
            if (avg.sum != 0 && avg.count > 0) {
                run.points.set(i, r, rule.round(avg.sum / static_cast<double>(avg.count) + n));
            }
            ApplyCodeMaxOption(run, i, r, avg.count > 0);
        }
    }
    return false;
}

void ApplyCodeMaxOption(ScoringRun& run, long i, long r, bool counted)
{
    const auto& res = run.resultOf(i, r);
    if (GetCodeOptions(res.CODE.str()) != "M" || !sv::IsNumberText(res.RECORDEDPOS.str())) {
        return;
    }
    const double cap = sv::TextToReal(res.RECORDEDPOS.str());
    if (run.points.at(i, r) > cap || !counted) {
        run.points.set(i, r, PointsRule::Of(run.system).round(cap));
    }
}

bool RaceTypePenaltyPoints(ScoringRun& run)
{
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        sv::SpinBusyCursor();
        for (long i = 0; i < run.size(); ++i) {
            const ResultRow& row = run.row(i, r);
            std::string value;
            if (row.kind != km::series::kResCode || GetFixedPenalty(run.rows.code(row).text, value) == 0) {
                continue;
            }
            if (run.resPos(i, r) != 0) {
                run.points.set(i, r, run.points.at(i, r) + NumberOf(value));
            }
        }
    }
    return false;
}

bool RaceTypeAvePoints2(ScoringRun& run)
{
    const PointsRule rule = PointsRule::Of(run.system);
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        sv::SpinBusyCursor();
        for (long i = 0; i < run.size(); ++i) {
            const ResultRow& row = run.row(i, r);
            if (row.kind != km::series::kResCode || !run.rows.code(row).averageExceptDiscards) {
                continue;
            }
            const double n = run.rows.code(row).averageExceptDiscardsN;
            Average avg;
            for (long o = 1; o <= run.races(); ++o) {
                if (o == r || RACQ.at(o).SAILED != 1) {
                    continue;
                }
                if (run.points.discarded(i, o) || IsAveragingCodeResult(run, run.row(i, o))) {
                    continue;
                }
                avg.sum += run.points.at(i, o);
                ++avg.count;
            }
            if (avg.sum != 0 && avg.count > 0 && run.resPos(i, r) != 0) {
                run.points.set(i, r, rule.round(avg.sum / static_cast<double>(avg.count) + n));
            }
        }
    }
    return false;
}

} // namespace km::scoring
