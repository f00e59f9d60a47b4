/*
 * Gives results that carry a code their points. RaceType3Points scores each such result by its
 * code's method, following codes that score like others and falling back to DNF points. The
 * averaging passes then replace the points of codes that average other races, and the penalty pass
 * adds fixed penalties to the place points left by the first. All passes share the run's points
 * table, so each builds on what earlier ones wrote; the average without discards also needs the
 * discards to be marked already.
 */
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

// A code's points method as the current system gives it, worked out from its texts once per run:
// a step scores hundreds of results with the same few codes, and each would otherwise find the code
// in the system and compare its method's text with every method's name again.
struct CodeMethod {
    enum Kind {
        StartSizePlus,
        BoatsInSeriesPlus,
        BoatsInRacePlus,
        MaxBoatsInRacePlus,
        MaxBoatsInStart,
        MaxBoatsInStartPlus,
        StartersPlus,
        FinishersPlus,
        ScoreLike,
        SetByHand,
        FixedPointsOf,
        FixedPenalty,
        PercentagePenalty,
        PercentagePenaltyRace,
        PercentagePenaltyMaxStart,
        PercentagePenaltyDnf,
        Arbitration,
        ArbitrationRace,
        ArbitrationMaxStart,
        DnfPoints, // any other method, or a code the system lacks
    };
    std::string code;     // as asked for
    std::string key;      // CodeKey(code)
    std::string selfName; // the code as a message about a code scoring like itself names it
    std::string target;   // ScoreLike: the key of the code it scores like
    Kind kind = DnfPoints;
    std::int32_t whole = 0; // the value as a whole number
    double n = 0;           // the value as a number
};

// Compares whole names, so the caller must pass the text trimmed and in small letters. The
// averaging methods are not listed: their codes get DNF points in this step, which stand unless an
// averaging pass finds points to replace them with.
CodeMethod::Kind KindOf(std::string_view method)
{
    static constexpr std::pair<std::string_view, CodeMethod::Kind> kNames[] = {
        {"start size +", CodeMethod::StartSizePlus},
        {"boats in series +", CodeMethod::BoatsInSeriesPlus},
        {"boats in race +", CodeMethod::BoatsInRacePlus},
        {"max boats in race +", CodeMethod::MaxBoatsInRacePlus},
        {"max boats in start", CodeMethod::MaxBoatsInStart},
        {"max boats in start +", CodeMethod::MaxBoatsInStartPlus},
        {"starters +", CodeMethod::StartersPlus},
        {"finishers +", CodeMethod::FinishersPlus},
        {"score like", CodeMethod::ScoreLike},
        {"set points by hand", CodeMethod::SetByHand},
        {"fixed points of", CodeMethod::FixedPointsOf},
        {"fixed penalty", CodeMethod::FixedPenalty},
        {"percentage penalty", CodeMethod::PercentagePenalty},
        {"percentage penalty (race)", CodeMethod::PercentagePenaltyRace},
        {"percentage penalty (max start)", CodeMethod::PercentagePenaltyMaxStart},
        {"percentage penalty dnf", CodeMethod::PercentagePenaltyDnf},
        {"arbitration", CodeMethod::Arbitration},
        {"arbitration (race)", CodeMethod::ArbitrationRace},
        {"arbitration (max start)", CodeMethod::ArbitrationMaxStart},
    };
    for (const auto& [name, kind] : kNames) {
        if (method == name) {
            return kind;
        }
    }
    return CodeMethod::DnfPoints;
}

// What one result gives its code's method: its start size, the race's counts, its points given by
// hand and its points text (the place of an A6.2 code), the text read only by the methods that
// need it.
struct CodeArgs {
    // The counts are told apart by the methods that use them in pointsOf: c goes with boats in
    // series, r with boats in race, s with starters, f with finishers, m with max boats in race,
    // and y and x with the two max boats in start methods.
    const PointsRule& rule;
    std::string_view byHand;
    std::int32_t startSize, c, r, s, y, x, m, f;
    std::string_view stored;         // the points text, when given as a text
    const ScoringRun* run = nullptr; // otherwise competitor i's in race r of this run
    long i = 0;
    long race = 0;

    // With a run, the place is read from the run's points table, otherwise from the text passed
    // in. Reading it on demand spares the methods that work from counts alone.
    double place() const { return NumberOf(run != nullptr ? run->points.text(*run, i, race) : std::string(stored)); }
};

// The methods of the codes a run scores, each worked out when first asked for. The code table does
// not change while a run lasts; a new run makes its own.
class CodeMethods {
public:
    // The method of a code, as FindCurrentSystemCode finds it.
    std::size_t find(std::string_view code)
    {
        for (std::size_t k = 0; k < methods_.size(); ++k) {
            // The code is compared exactly as written, whereas the chain checks compare keys. Two
            // spellings may thus have an entry each and still count as one code in a circle.
            if (methods_[k].code == code) {
                return k;
            }
        }
        CodeMethod method;
        method.code = std::string(code);
        method.key = CodeKey(code);
        method.selfName = sv::Upper(sv::Trimmed(code));
        const ScrCodeRecord* entry = FindCurrentSystemCode(code);
        // A code missing from the system keeps the defaults, DnfPoints with a value of 0, and is
        // remembered like any other.
        if (entry != nullptr) {
            const std::string value = entry->VALUE.str();
            method.kind = KindOf(LowerTrim(entry->METHOD));
            method.whole = WholeOf(value);
            method.n = NumberOf(value);
            if (method.kind == CodeMethod::ScoreLike) {
                method.target = CodeKey(sv::Trimmed(value));
            }
        }
        methods_.push_back(std::move(method));
        // An index and not a pointer, since a later find may move the list.
        return methods_.size() - 1;
    }

    // The points of the code under its method, rounded by the rule.
    double points(std::size_t method, const CodeArgs& a)
    {
        // The chain belongs to one result; codes followed for an earlier one must not look like a
        // circle here.
        chain_.clear();
        return pointsOf(method, a);
    }

private:
    double pointsOf(std::size_t k, const CodeArgs& a);
    double dnfPoints(const CodeArgs& a);
    bool onChain(std::string_view key) const
    {
        return std::any_of(chain_.begin(), chain_.end(), [&](std::size_t k) { return methods_[k].key == key; });
    }
    std::string chainText(std::string_view last) const
    {
        // For a chain of a and b that leads back to a, the text is "A -> B -> A".
        std::string text;
        for (const std::size_t k : chain_) {
            text += sv::Upper(methods_[k].key) + " -> ";
        }
        return text + sv::Upper(last);
    }

    std::vector<CodeMethod> methods_;
    std::vector<std::size_t> chain_; // the codes whose methods led to the one being scored
};

// Scores the DNF code by its own method, unless DNF is already being scored; following it again
// would never end. The fallback is the place after the last boat of the series: with 20 boats,
// place 21. A system without a DNF code ends here too, because its missing entry asks for DNF
// points in turn.
double CodeMethods::dnfPoints(const CodeArgs& a)
{
    if (onChain("dnf")) {
        sv::ShowMessageOncePerOperation(
            sv::Translate("The DNF points cannot be worked out; the code chain") + " " + chainText("dnf") + " " +
            sv::Translate("comes back to DNF, which therefore scores boats in series + 1."));
        return a.rule.placePoints(a.c + 1, a.s, a.f, a.r, 0, a.y, a.x, a.m, a.c);
    }
    return pointsOf(find("dnf"), a);
}

// Scores one code and calls itself for the code it leads to, always with the same result's counts
// and place. Every case leaves through the end of the switch, so that the code is taken off the
// chain again.
double CodeMethods::pointsOf(std::size_t k, const CodeArgs& a)
{
    chain_.push_back(k);
    // Copied: scoring a code it leads to may add methods and move the list.
    const CodeMethod::Kind kind = methods_[k].kind;
    const std::int32_t whole = methods_[k].whole;
    const double n = methods_[k].n;
    auto points = [&](std::int32_t p) { return a.rule.placePoints(p, a.s, a.f, a.r, 0, a.y, a.x, a.m, a.c); };
    // The penalty is a percentage of `base`, rounded to a whole number of places before it is
    // added. With base 18, n 20 and place 5, 3.6 becomes 4 and the result is place 9. The final
    // truncation matters only for a place with a fraction: 5.5 gives 9 as well.
    auto penaltyPlace = [&](double base, double place) {
        const double p = RoundDecimal(base * n / 100, 0);
        return static_cast<std::int32_t>(std::trunc(place + p));
    };

    double result = 0;
    switch (kind) {
    case CodeMethod::StartSizePlus:
        result = points(a.startSize + whole);
        break;
    case CodeMethod::BoatsInSeriesPlus:
        result = points(a.c + whole);
        break;
    case CodeMethod::BoatsInRacePlus:
        result = points(a.r + whole);
        break;
    case CodeMethod::MaxBoatsInRacePlus:
        result = points(a.m + whole);
        break;
    // Differs from the next case only in the count it uses: y is kept up by RaceLargestStart as
    // the races go by, x comes from the counts of the race.
    case CodeMethod::MaxBoatsInStart:
        result = points(a.y + whole);
        break;
    case CodeMethod::MaxBoatsInStartPlus:
        result = points(a.x + whole);
        break;
    case CodeMethod::StartersPlus:
        result = points(a.s + whole);
        break;
    case CodeMethod::FinishersPlus:
        result = points(a.f + whole);
        break;
    case CodeMethod::ScoreLike: {
        // Copied because find may add an entry and move the list while the target is still needed.
        const std::string target = methods_[k].target;
        // Must be tested before the chain: the code itself is already on it, so a code scoring
        // like itself would otherwise be reported as a circle.
        if (target == methods_[k].key) {
            sv::ShowMessageOncePerOperation("Code method referring to itself for " + methods_[k].selfName);
            result = dnfPoints(a);
        } else if (onChain(target)) {
            sv::ShowMessageOncePerOperation(sv::Translate("Code methods refer to each other in a circle:") + " " +
                                            chainText(target) + "; " + sv::Translate("the code scores DNF points."));
            result = dnfPoints(a);
        } else {
            // The target may itself score like a further code; the chain grows by one at each
            // step, so any circle is met after at most one round.
            result = pointsOf(find(target), a);
        }
        break;
    }
    case CodeMethod::SetByHand:
        result = sv::TextToReal(a.byHand);
        break;
    case CodeMethod::FixedPointsOf:
        result = n;
        break;
    case CodeMethod::FixedPenalty:
        // Only the place is set here. RaceTypePenaltyPoints adds the penalty in a later pass.
        result = a.place();
        break;
    case CodeMethod::PercentagePenalty:
    case CodeMethod::PercentagePenaltyRace:
    case CodeMethod::PercentagePenaltyMaxStart:
    case CodeMethod::PercentagePenaltyDnf: {
        // Worked out for all four methods, since DNF points also cap the result. If DNF itself has
        // such a method, dnfPoints finds it on the chain and gives its fallback.
        const double dnf = dnfPoints(a);
        double base = a.c;
        if (kind == CodeMethod::PercentagePenaltyRace) {
            base = a.r;
        } else if (kind == CodeMethod::PercentagePenaltyMaxStart) {
            base = a.x;
        } else if (kind == CodeMethod::PercentagePenaltyDnf) {
            base = dnf;
        }
        result = points(penaltyPlace(base, a.place()));
        // A penalty cannot cost more than DNF. Where points equal places, place 18 with a penalty
        // of 4 would be 22, but DNF points of 21 win.
        if (dnf < result) {
            result = dnf;
        }
        break;
    }
    case CodeMethod::Arbitration:
    case CodeMethod::ArbitrationRace:
    case CodeMethod::ArbitrationMaxStart: {
        const double dnf = dnfPoints(a);
        // Plain arbitration takes its percentage of the DNF points, unlike the plain percentage
        // penalty, which takes it of the boats in the series.
        double base = dnf;
        if (kind == CodeMethod::ArbitrationRace) {
            base = a.r;
        } else if (kind == CodeMethod::ArbitrationMaxStart) {
            base = a.x;
        }
        const double place = a.place();
        const double penalty = points(penaltyPlace(base, place));
        // Halfway from the place to the DNF points; the smaller of this and the penalty counts.
        // With DNF 21, n 30 and points equal to places, the penalty is 6 places: place 4 gives 10
        // against 12.5 and scores 10, place 16 gives 22 against 18.5 and scores 18.5.
        const double half = place + (dnf - place) / 2;
        result = half < penalty ? half : penalty;
        break;
    }
    case CodeMethod::DnfPoints:
        result = dnfPoints(a);
        break;
    }
    // Leaves only the codes still being scored on the chain. Without it, a code used twice side by
    // side, such as DNF for a cap, would pass for a circle.
    chain_.pop_back();
    // Each level rounds its own result, so DNF points are already rounded when another method uses
    // them as base or cap.
    return a.rule.round(result);
}

} // namespace

// Scores a single code outside a run: the place comes from `stored`, and the table of methods
// lasts for this call only.
double CodeMethodPoints(const PointsRule& rule, std::string_view code, std::string_view stored, std::string_view byHand,
                        std::int32_t startSize, std::int32_t c, std::int32_t r, std::int32_t s, std::int32_t y,
                        std::int32_t x, std::int32_t m, std::int32_t f)
{
    CodeMethods methods;
    const CodeArgs args{rule, byHand, startSize, c, r, s, y, x, m, f, stored};
    return methods.points(methods.find(code), args);
}

// Gives the ranks of the races a list names, looked up among the races of RACQ. `ranks` is emptied
// first and gets whatever was picked, even when the answer is false.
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
    // Indexed by race number from 1, like `open`.
    std::vector<std::vector<long>> coded(open.size());
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            if (open[static_cast<std::size_t>(r)] != 0 && run.row(i, r).kind == km::series::kResCode &&
                run.resPos(i, r) != 0) {
                // A result whose position is 0 is left out and keeps the points it has.
                coded[static_cast<std::size_t>(r)].push_back(i);
            }
        }
    }
    // The method of each code of the rows (ResultRow::code), found when first scored.
    constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    std::vector<std::size_t> methodOf;
    CodeMethods methods;
    // Declared outside the loop on purpose: RaceLargestStart gets it by reference and it is not
    // reset between races, so the races have to be taken in order.
    std::int32_t y = 0;
    for (long r = 1; r <= run.races(); ++r) {
        if (open[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        sv::SpinBusyCursor();
        const RaceCounts& k = counts[static_cast<std::size_t>(r)];
        RaceLargestStart(run, r, 'A', y);
        for (const long i : coded[static_cast<std::size_t>(r)]) {
            const ResultRow& row = run.row(i, r);
            // The table grows to the highest code number met so far; new places hold kNotFound
            // until their code is first scored. This happens before the reference below is taken,
            // as growing would leave it dangling.
            if (row.code >= methodOf.size()) {
                methodOf.resize(row.code + 1, kNotFound);
            }
            std::size_t& method = methodOf[row.code];
            if (method == kNotFound) {
                method = methods.find(run.rows.code(row).text);
            }
            CodeArgs args{rule,
                          run.resultOf(i, r).CODEPOINTS.view(),
                          run.start(i, r).STARTSIZE,
                          k.c,
                          k.r,
                          k.s,
                          y,
                          k.x,
                          k.m,
                          k.f,
                          {},
                          &run,
                          i,
                          r};
            const double points = methods.points(method, args);
            // Negative points stop the scoring under these two systems only; elsewhere they are
            // stored as they are. Results handled before this one already have their new points.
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

// Averaging codes are kept out of every average. Otherwise one average would feed another and the
// outcome would depend on the order of the races.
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
        // Race lists and the "before" method go by rank, while the loops go by position in RACQ,
        // hence this table.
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
            // Only a code whose method holds "average" has one of the averaging methods.
            if (!run.rows.code(row).averaging) {
                continue;
            }
            const std::string& code = run.rows.code(row).text;
            double n = 0;
            std::string races;
            enum { kAll, kExceptDnc, kBefore, kSpec } kind;
            // The first test that accepts the code decides, and it also fills `n`, the amount
            // added to the average.
            if (IsAverageAll(code, n) != 0) {
                kind = kAll;
            } else if (IsAverageExceptDnc(code, n) != 0) {
                kind = kExceptDnc;
            } else if (IsAverageBefore(code, n) != 0) {
                kind = kBefore;
            } else if (GetAverageSpecCode(code, n, races) != 0) {
                kind = kSpec;
            } else {
                // An averaging code of another sort is not for this pass; the average without
                // discards is left to RaceTypeAvePoints2.
                continue;
            }
            std::set<std::int32_t> named;
            if (kind == kSpec) {
                std::vector<std::int32_t> ranks;
                // The answer is not looked at: the races that could be picked are averaged even if
                // the list was not read in full.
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
                // Only higher ranks are dropped here; the race being scored was skipped above.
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
                // Other codes count with the points the earlier step gave them, so that step has
                // to be complete for all races first.
                avg.sum += run.points.at(i, o);
                ++avg.count;
            }
            if (run.resPos(i, r) == 0) {
                continue;
            }
            // Points of 3, 5 and 7 with n 1 give 5 + 1 = 6. When no race counted or the sum is 0,
            // the points from the earlier step stay.
            if (avg.sum != 0 && avg.count > 0) {
                run.points.set(i, r, rule.round(avg.sum / static_cast<double>(avg.count) + n));
            }
            // Called after the average is stored, because the cap is compared with the stored
            // points.
            ApplyCodeMaxOption(run, i, r, avg.count > 0);
        }
    }
    return false;
}

// Under the option "M" the recorded position is an upper limit for the points. With a limit of 8,
// an average of 9.3 becomes 8 and one of 6 stays; when no race counted, the result gets the 8
// itself. Another option, or a recorded position that is not a number, changes nothing.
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

// Adds the code's fixed penalty to the points already stored, which for these codes are the place:
// place 4 with a penalty of 3 gives 7. Because it adds to what is there, it must run just once
// after the points are set; a second run would add the penalty again.
bool RaceTypePenaltyPoints(ScoringRun& run)
{
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        sv::SpinBusyCursor();
        for (long i = 0; i < run.size(); ++i) {
            const ResultRow& row = run.row(i, r);
            if (row.kind != km::series::kResCode || !run.rows.code(row).fixedPenalty) {
                continue;
            }
            if (run.resPos(i, r) != 0) {
                run.points.set(i, r, run.points.at(i, r) + run.rows.code(row).fixedPenaltyPoints);
            }
        }
    }
    return false;
}

// Averages a boat's other sailed races without its discarded ones, so it depends on the discard
// marks in the run's points. Unlike RaceTypeAvePoints it applies no cap afterwards.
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
                // A discard is judged per boat and race, so two boats with the same code in one
                // race may average different races.
                if (run.points.discarded(i, o) || IsAveragingCodeResult(run, run.row(i, o))) {
                    continue;
                }
                avg.sum += run.points.at(i, o);
                ++avg.count;
            }
            // With 2, 4 and a discarded 15, the average is 3 and n is added to that. If nothing is
            // left to average, the earlier points stay.
            if (avg.sum != 0 && avg.count > 0 && run.resPos(i, r) != 0) {
                run.points.set(i, r, rule.round(avg.sum / static_cast<double>(avg.count) + n));
            }
        }
    }
    return false;
}

} // namespace km::scoring
