/*
 * Turns elapsed times into corrected times under the rating system of a scoring run, and works
 * back from a reference corrected time to the elapsed time and rating that would have matched it.
 * A system's name is first reduced to a family of equal arithmetic, on which the three conversion
 * functions switch. The steps take a ScoringRun: ratings are filled from the rating list, then
 * each open race is corrected in one pass and back-calculated in a second, and average speeds
 * reuse the elapsed seconds stored by the first pass. State is shared through NhcRatingKind and
 * the current records of COMQ and RACQ, so the order of calls matters, above all for NHC and
 * custom systems.
 */
#include "keelmark/scoring/corrected_times.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "keelmark/scoring/expr.h"
#include "keelmark/scoring/place_points.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
namespace se = km::series;
using se::COMQ;
using se::RACQ;
using se::RESQ;
using se::ResRecord;

// Set by CorrectedFromElapsed and read by the two inverse functions, so a forward calculation has
// to come first. While it is still 0 the inverses take their last NHC branch, the one for 1000.
std::int32_t NhcRatingKind = 0;

namespace {

// Systems in one family share the same formula. A new family needs a name in FamilyOfName and a
// case in all three conversion functions; without a case the call falls out of the switch and is
// reported as an unknown system. None is a real choice that leaves times unchanged, while Unknown
// is the failed lookup.
enum class RatingFamily { None, Py, Hundred, Divide, Multiply, Nhc, Phrf, Aspn, PhrfTot, Custom, Unknown };

// Expects a name already trimmed and in lower case, since the comparisons are exact; FamilyOf
// prepares it. A name that matches nothing gives Unknown and no message, which lets
// IsKnownRatingSystem ask quietly.
RatingFamily FamilyOfName(const std::string& name)
{
    if (name == "none") {
        return RatingFamily::None;
    }
    if (name == "py") {
        return RatingFamily::Py;
    }
    if (name == "texel" || name == "vy" || name == "uspn") {
        return RatingFamily::Hundred;
    }
    if (name == "scr" || name == "schrs" || name == "ffv") {
        return RatingFamily::Divide;
    }
    if (name == "tcf" || name == "ams" || name == "echo" || name == "irm" || name == "irc" || name == "lys" ||
        name == "srs" || name == "sbr") {
        return RatingFamily::Multiply;
    }
    if (name == "nhc1" || name == "nhc2" || name == "nhc3" || name == "nhc4") {
        return RatingFamily::Nhc;
    }
    if (name == "phrf") {
        return RatingFamily::Phrf;
    }
    if (name == "aspn") {
        return RatingFamily::Aspn;
    }
    if (name == "phrftot") {
        return RatingFamily::PhrfTot;
    }
    if (name == "custom") {
        return RatingFamily::Custom;
    }
    return RatingFamily::Unknown;
}

// The family of a rating system; the run asks about the same system for every result, so the last
// answer is kept.
RatingFamily FamilyOf(std::string_view system)
{
    static std::string lastSystem;
    static RatingFamily lastFamily = FamilyOfName(LowerTrim(""));
    // The raw text is compared, so a hit costs no trimming or lower-casing. A different spelling
    // of the same system merely causes a new lookup with the same answer.
    if (system != lastSystem) {
        lastFamily = FamilyOfName(LowerTrim(system));
        lastSystem = system;
    }
    return lastFamily;
}

// numerator / divisor, or the fallback when the divisor is 0.
double Divide(double numerator, double divisor, double fallback)
{
    // Guards against a missing rating or time, which reads as 0: the forward and inverse time
    // calculations pass the unconverted time as fallback, the rating calculation passes 0.
    return divisor == 0 ? fallback : numerator / divisor;
}

// A custom system's formula, with the inputs every calculation gives it (n, d, a and b) and the two
// that this calculation works from.
double Custom(std::string_view expression, const RatingInputs& in,
              std::initializer_list<std::pair<const char*, double>> own, double fallback)
{
    // Clearing first keeps a variable of the preceding calculation out of this one. For example c,
    // bound for the inverse formulas, must not still be there when the corrected time is worked
    // out from r and e.
    ClearExprVariables();
    for (const auto& [name, value] : own) {
        BindRealVariable(name, value);
    }
    BindRealVariable("n", in.newRating);
    BindRealVariable("d", in.distance);
    BindRealVariable("a", in.coefficientA);
    BindRealVariable("b", in.coefficientB);
    // A nonzero return means the formula could not be evaluated; the caller's fallback then stands
    // in for the result.
    if (EvaluateExpression(expression) != 0) {
        return fallback;
    }
    return ExprResultReal();
}

// Shows the message and returns, so the caller still has to supply a value: the time conversions
// hand back their input, the rating conversion 0.
void UnknownSystem(std::string_view text, std::string_view system)
{
    sv::MyMessage(sv::Translate(text) + " " + sv::Clip(system));
}

} // namespace

// Returns unrounded seconds for the boat's own laps; scaling to the leader's laps is left to
// RaceCorrectedTimes. With an elapsed time of 3600 s, a "py" rating of 1200 gives 3600 * 1000 /
// 1200 = 3000 s, and a "tcf" rating of 0.95 gives 3420 s.
double CorrectedFromElapsed(const RatingInputs& in, std::string_view system, std::string_view expression)
{
    const double e = in.elapsed;
    const double r = in.rating;
    switch (FamilyOf(system)) {
    case RatingFamily::None:
        return e;
    case RatingFamily::Py:
        return Divide(e * 1000, r, e);
    case RatingFamily::Hundred:
        return Divide(e * 100, r, e);
    case RatingFamily::Divide:
        return Divide(e, r, e);
    case RatingFamily::Multiply:
        return e * r;
    case RatingFamily::Nhc:
        // The size of the rating tells its scale: 950 is per 1000, 95 is per 100, and 0.95 is a
        // plain multiplier. Exactly 400 belongs to the 100 scale and exactly 40 to the multiplier.
        // The divisions need no zero guard because r is above 40 there. The scale is recorded
        // because the inverses may have no rating to judge it by.
        if (r > 400) {
            NhcRatingKind = 1000;
            return e * 1000 / r;
        }
        if (r > 40) {
            NhcRatingKind = 100;
            return e * 100 / r;
        }
        NhcRatingKind = 1;
        return e * r;
    case RatingFamily::Phrf:
        // Time on distance: the rating is an allowance in seconds per unit of distance. A rating
        // of 120 over 5 miles takes 600 s off, so 3600 becomes 3000. The distance has to cover all
        // laps sailed, which InputsOf sees to.
        return e - r * in.distance;
    case RatingFamily::Aspn:
        return e * r / 100;
    case RatingFamily::PhrfTot:
        // Time on time with factor A / (B + r). With A = 650, B = 550 and r = 150 the factor is
        // 650 / 700, so 3600 s becomes about 3342.9 s.
        return Divide(e * in.coefficientA, in.coefficientB + r, e);
    case RatingFamily::Custom:
        return Custom(expression, in, {{"r", r}, {"e", e}}, e);
    case RatingFamily::Unknown:
        break;
    }
    UnknownSystem("unknown rating system -", system);
    return e;
}

double ElapsedFromCorrected(const RatingInputs& in, std::string_view system, std::string_view expression)
{
    const double c = in.corrected;
    const double r = in.rating;
    switch (FamilyOf(system)) {
    case RatingFamily::None:
        return c;
    case RatingFamily::Py:
        return c * r / 1000;
    case RatingFamily::Hundred:
        return c * r / 100;
    case RatingFamily::Divide:
        return c * r;
    case RatingFamily::Multiply:
        return Divide(c, r, c);
    case RatingFamily::Nhc:
        // The scale comes from the last forward calculation and not from r, so both inverses use
        // the same one.
        if (NhcRatingKind == 1) {
            return Divide(c, r, c);
        }
        if (NhcRatingKind == 100) {
            return c * r / 100;
        }
        return c * r / 1000;
    case RatingFamily::Phrf:
        return r * in.distance + c;
    case RatingFamily::Aspn:
        return Divide(c * 100, r, c);
    case RatingFamily::PhrfTot:
        return Divide((in.coefficientB + r) * c, in.coefficientA, c);
    case RatingFamily::Custom:
        return Custom(expression, in, {{"r", r}, {"c", c}}, c);
    case RatingFamily::Unknown:
        break;
    }
    UnknownSystem("unknown rating system -", system);
    return c;
}

// Solves for the rating that would turn in.elapsed into in.corrected; in.rating is not read. A
// result of 0 means no rating could be worked out, or that the system has none.
double RatingFromTimes(const RatingInputs& in, std::string_view system, std::string_view expression)
{
    const double c = in.corrected;
    const double e = in.elapsed;
    switch (FamilyOf(system)) {
    case RatingFamily::None:
        return 0;
    case RatingFamily::Py:
        return Divide(e * 1000, c, 0);
    case RatingFamily::Hundred:
        return Divide(e * 100, c, 0);
    case RatingFamily::Divide:
        return Divide(e, c, 0);
    case RatingFamily::Multiply:
        return Divide(c, e, 0);
    case RatingFamily::Nhc:
        if (NhcRatingKind == 1) {
            return Divide(c, e, 0);
        }
        if (NhcRatingKind == 100) {
            return Divide(e * 100, c, 0);
        }
        return Divide(e * 1000, c, 0);
    case RatingFamily::Phrf:
        // A distance of 0 is taken as 1, so the result is then the whole time difference in
        // seconds instead of a division by zero.
        return (e - c) / (in.distance == 0 ? 1 : in.distance);
    case RatingFamily::Aspn:
        return Divide(c * 100, e, 0);
    case RatingFamily::PhrfTot:
        // From c = e * A / (B + r) follows r = e * A / c - B, written here over the common divisor
        // c. With e = 3600, c = 3000, A = 650 and B = 550 this gives 780 - 550 = 230.
        return Divide(e * in.coefficientA - c * in.coefficientB, c, 0);
    case RatingFamily::Custom:
        return Custom(expression, in, {{"c", c}, {"e", e}}, 0);
    case RatingFamily::Unknown:
        break;
    }
    UnknownSystem("Unknown rating system -", system);
    return 0;
}

std::int32_t IsKnownRatingSystem(std::string_view system)
{
    return FamilyOf(system) == RatingFamily::Unknown ? 0 : 1;
}

namespace {

// The i-th wind-indexed entry of `list` for the wind strength, when the system is wind-indexed and
// that entry is a number; else blank.
std::string WindEntry(const se::ScrRecord& system, std::string_view windStrength, std::string_view list)
{
    // A blank result is the signal to use the non-indexed value, so a system without wind
    // indexing, a start without a strength and an empty list all end the same way and without a
    // message.
    if (!IsYesText(system.RATINGMODE) || sv::IsBlank(windStrength) || sv::IsBlank(system.WINDSTRENGTHS) ||
        sv::IsBlank(list)) {
        return {};
    }
    // Strengths and entries are paired by position: with strengths "L,M,H" and the list
    // "0.98,1.00,1.02", "M" is field 2 and gives "1.00". Index 0 stands for a strength that is not
    // listed.
    const int i = sv::FieldIndex(",", windStrength, system.WINDSTRENGTHS);
    if (i == 0) {
        return {};
    }
    std::string entry = sv::FieldAt(",", list, i).substr(0, 32);
    return sv::IsNumberText(entry) ? sv::Trimmed(entry) : std::string();
}

} // namespace

void GetRatingCoefficients(const se::ScrRecord& system, std::string_view windStrength, double& a, double& b)
{
    // The plain coefficients are set first and then replaced independently, so a wind list that
    // covers A alone leaves B at its plain value.
    a = NumberOf(system.RATSYSA);
    b = NumberOf(system.RATSYSB);
    const std::string windA = WindEntry(system, windStrength, system.WINDINDEXEDA);
    if (!windA.empty()) {
        a = sv::TextToReal(windA);
    }
    const std::string windB = WindEntry(system, windStrength, system.WINDINDEXEDB);
    if (!windB.empty()) {
        b = sv::TextToReal(windB);
    }
}

std::string EffectiveRating(std::string_view raceRating, std::string_view windStrength, std::string_view windRatings,
                            std::string_view defaultRating)
{
    return EffectiveRating(SCRQ.rec, raceRating, windStrength, windRatings, defaultRating);
}

std::string EffectiveRating(const se::ScrRecord& system, std::string_view raceRating, std::string_view windStrength,
                            std::string_view windRatings, std::string_view defaultRating)
{
    // A race rating that is not a number is passed over, not reported, and the next source is
    // tried. The default at the end is returned as it stands, without a number check or trimming.
    if (!sv::IsBlank(raceRating) && sv::IsNumberText(raceRating)) {
        return sv::Trimmed(raceRating);
    }
    const std::string wind = WindEntry(system, windStrength, windRatings);
    if (!wind.empty()) {
        return wind;
    }
    return std::string(defaultRating);
}

// Reads the current competitor and race, so both must be loaded beforehand, and moves RACQ to
// another race on the way out. Callers that need the scored race afterwards must load it again, as
// MakeCurrentForExpressions does.
std::string AverageBackCalculatedRating(std::int32_t n)
{
    const se::ComRecord com = COMQ.rec;
    const std::int32_t current = RACQ.rec.RANK;
    // Row numbers are sorted by rank instead of the table itself, which leaves the row order that
    // the rest of the run relies on untouched.
    std::vector<long> order;
    for (long r = 1; r <= RACQ.records(); ++r) {
        order.push_back(r);
    }
    std::stable_sort(order.begin(), order.end(), [](long a, long b) { return RACQ.at(a).RANK < RACQ.at(b).RANK; });
    double sum = 0;
    std::int32_t count = 0;
    long last = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto& race = RACQ.at(*it);
        // Ranks equal to the current one are skipped too, so the race being scored never feeds its
        // own average.
        if (race.RANK >= current) {
            continue;
        }
        // Follows each earlier race looked at, whether or not it has a back-calculated rating, so
        // the race left current is the earliest one visited.
        last = *it;
        se::ResRecord probe{};
        probe.COMHANDLE = com.HANDLE;
        probe.RACHANDLE = race.HANDLE;
        const long pos = RESQ.find(se::ResByHandles, probe);
        if (pos != 0 && !sv::IsBlank(RESQ.at(pos).RWIN)) {
            sum += sv::TextToReal(RESQ.at(pos).RWIN.str());
            ++count;
        }
        // Races without a value do not use up n. With n = 3 and just two values, 0.95 and 0.97,
        // the search runs through all earlier races and the average is 0.96.
        if (count >= n) {
            break;
        }
    }
    if (last != 0) {
        RACQ.get(last);
    }
    const double value = count > 0 ? sum / count : sv::TextToReal(com.RATING.str());
    return PointsText(value).substr(0, 20);
}

// ---- Step 8 -------------------------------------------------------------------------------------

bool SetRatings(ScoringRun& run)
{
    if (!IsYesText(run.system.UPDATERATINGS) || RATLIBQ.records() == 0 ||
        sv::SameText(run.system.RATINGSYSTEM, "None")) {
        return false;
    }
    // The list is sorted by the key that the class lookups below search with; keep the two in
    // step.
    platform::tables::Table<RatLibRecord> list;
    FillRatingClassList(list, false, true, run.system.RATINGSYSTEM.str());
    const platform::tables::Key<RatLibRecord> byClass{platform::tables::Asc<&RatLibRecord::CLASS>};
    list.sort(byClass);

    // All ratings are blanked before any is looked up, so no value from an earlier scoring
    // survives. If the second loop stops at a competitor, that one and those after it stay blank.
    for (long i = 0; i < run.size(); ++i) {
        if (run.comPos(i) != 0 && COMQ.get(run.comPos(i))) {
            COMQ.rec.RATING = "";
            COMQ.rec.WINDRATS = "";
            COMQ.put();
        }
    }
    for (long i = 0; i < run.size(); ++i) {
        if (run.comPos(i) == 0 || !COMQ.get(run.comPos(i))) {
            continue;
        }
        const std::int32_t com = COMQ.rec.HANDLE;
        if (sv::IsBlank(COMQ.rec.CLASS)) {
            sv::ScoringProblem(sv::Translate("Missing class for competitor (cannot set rating value without a class)"),
                               com, 0);
            return StopScoring(run);
        }
        // The search key goes into the list's own record buffer, and a successful get replaces
        // that buffer with the match from which the ratings are copied.
        list.rec.CLASS = sv::Lower(COMQ.rec.CLASS.str());
        if (!list.get(byClass)) {
            sv::ScoringProblem(sv::Translate("Cannot find rating value for") + " " + sv::Clip(run.system.RATINGSYSTEM) +
                                   "/" + sv::Clip(COMQ.rec.CLASS) + " " + sv::Translate("in rating files"),
                               com, 0);
            return StopScoring(run);
        }
        COMQ.rec.RATING = list.rec.RATING;
        COMQ.rec.WINDRATS = list.rec.WINDRATS;
        COMQ.put();
    }
    return false;
}

// ---- Step 11 ------------------------------------------------------------------------------------

namespace {

// The laps are kept beside the values because both passes of RaceCorrectedTimes scale by them,
// while values.distance already has them multiplied in.
struct TimedInputs {
    std::int32_t laps = 1;
    RatingInputs values;
};

// Collects what the formulas need for one result. It reads the competitor by position without
// making it current; loading current records for custom formulas is a separate call.
TimedInputs InputsOf(const ScoringRun& run, long i, long race)
{
    const auto& res = run.resultOf(i, race);
    const StartTexts& row = run.startTexts(i, race);
    TimedInputs in;
    in.laps = WholeOf(res.LAPS.str());
    // Blank or zero laps count as one, since laps is a divisor later and a factor of the distance:
    // 2.5 miles with 3 laps gives 7.5, with no laps entered 2.5.
    if (in.laps == 0) {
        in.laps = 1;
    }
    in.values.distance = sv::TextToReal(row.DISTANCE) * in.laps;
    const long pos = run.comPos(i);
    // A result without a competitor record gets empty fields, so its rating can still come from
    // the race rating.
    static const se::ComRecord kEmpty{};
    const se::ComRecord& com = pos != 0 ? COMQ.at(pos) : kEmpty;
    in.values.rating = sv::TextToReal(
        EffectiveRating(run.system, res.RATING2.str(), row.WINDSTRENGTH, com.WINDRATS.str(), com.RATING.str()));
    in.values.newRating = sv::TextToReal(com.NEWRATING.str());
    GetRatingCoefficients(run.system, row.WINDSTRENGTH, in.values.coefficientA, in.values.coefficientB);
    in.values.elapsed = sv::DeformatElapsed(res.ELAPSED.str());
    return in;
}

// avebcr(n) in the custom system's expressions averages the back-calculated ratings of the current
// competitor before the current race, and leaves an earlier race current. Each boat is corrected with
// its own ratings, so it and the race being scored are made current before every expression.
void MakeCurrentForExpressions(std::string_view system, const ScoringRun& run, long i, long race)
{
    // The built-in formulas use no current records, so the loads are spared for them.
    if (FamilyOf(system) != RatingFamily::Custom) {
        return;
    }
    if (run.comPos(i) == 0 || !COMQ.get(run.comPos(i))) {
        // Without this the expression would work on the boat loaded before.
        COMQ.clearRecord();
    }
    RACQ.get(race);
}

std::int64_t WholeSeconds(double seconds)
{
    return static_cast<std::int64_t>(RoundDecimal(seconds, 0));
}

} // namespace

// Works race by race in two passes, because the reference boat is known only when all corrected
// times of the race are in. Results with a blank elapsed time take no part in the ranking but are
// still written in the second pass, which clears their old values.
bool RaceCorrectedTimes(ScoringRun& run)
{
    if (!run.rows.anyTimed()) {
        return false; // places and codes only: no time to correct
    }
    const std::string system = run.system.RATINGSYSTEM.str();
    bool calculated = false;
    std::vector<double> corrected;
    std::vector<TimedInputs> inputs;
    std::vector<std::string> correctedText;
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        sv::SpinBusyCursor();
        // The most laps among the timed results, and at least 1. Boats with fewer laps are scaled
        // up to it so that their times can be compared.
        std::int32_t leaderLaps = 1;
        for (long i = 0; i < run.size(); ++i) {
            if (!run.rows.isTimed(run.row(i, r))) {
                continue;
            }
            const auto& res = run.resultOf(i, r);
            if (NumberOf(res.LAPS.str()) > leaderLaps) {
                leaderLaps = WholeOf(res.LAPS.str());
            }
        }
        // The corrected times are written with the back-calculations below, in one write per result.
        corrected.clear();
        inputs.assign(static_cast<std::size_t>(run.size()), TimedInputs{});
        correctedText.assign(static_cast<std::size_t>(run.size()), std::string());
        for (long i = 0; i < run.size(); ++i) {
            if (!run.rows.isTimed(run.row(i, r))) {
                continue;
            }
            const auto& res = run.resultOf(i, r);
            if (sv::IsBlank(res.ELAPSED)) {
                continue;
            }
            calculated = true;
            const TimedInputs& in = inputs[static_cast<std::size_t>(i)] = InputsOf(run, i, r);
            MakeCurrentForExpressions(system, run, i, r);
            // A boat with 3000 s corrected for 2 laps, where the leader sailed 3, is ranked at
            // 3000 * 3 / 2 = 4500 s.
            const double c = CorrectedFromElapsed(in.values, system, run.system.EXPR.str()) * leaderLaps / in.laps;
            // Inserting at the upper bound keeps the list in ascending order, which the choice of
            // the reference by index depends on. The unrounded time goes in; the rounded one is
            // for the stored result.
            corrected.insert(std::upper_bound(corrected.begin(), corrected.end(), c), c);
            const std::int64_t whole = WholeSeconds(c);
            correctedText[static_cast<std::size_t>(i)] = sv::FormatElapsed(whole, res.ELAPSED.str());
            // Keeps the times as numbers in the run; RaceAverageSpeed reads the elapsed seconds
            // back instead of parsing the text again.
            run.setTimes(i, r, in.values.elapsed, static_cast<double>(whole));
        }

        const std::int32_t p = run.system.BACKCALCPERCENT;
        const auto count = static_cast<long>(corrected.size());
        long index = 1;
        if (p <= 0 || count < 2) {
            index = 1;
        } else if (p >= 100) {
            index = count;
        } else {
            // The division drops the fraction: 10 times at 25 percent give index 2, the second
            // fastest, and at 5 percent give 0, raised to 1. The index counts from 1, hence the
            // subtraction when the reference is read.
            index = std::max(1L, static_cast<long>(count * p / 100));
        }
        const double reference = count == 0 ? 0 : corrected[static_cast<std::size_t>(std::min(index, count) - 1)];

        for (long i = 0; i < run.size(); ++i) {
            if (!run.rows.isTimed(run.row(i, r))) {
                continue;
            }
            const bool blank = sv::IsBlank(run.resultOf(i, r).ELAPSED);
            const TimedInputs& in = inputs[static_cast<std::size_t>(i)];
            RatingInputs toEqual = in.values;
            // Undoes the lap scaling, so that the inverse formulas see a time for the boat's own
            // laps: a reference of 4500 s with 2 of 3 laps becomes 3000 s.
            toEqual.corrected = reference * in.laps / leaderLaps;
            std::string ewin;
            std::string rwin;
            if (!blank) {
                MakeCurrentForExpressions(system, run, i, r);
                const double needed = ElapsedFromCorrected(toEqual, system, run.system.EXPR2.str());
                // Positive when the boat was slower than it needed to be. With "py" 1200, 3600 s
                // elapsed and a reference of 2900 s, the needed time is 3480 s and the difference
                // 120 s; the matching rating is 3600 * 1000 / 2900, stored as 1241.379.
                ewin = sv::FormatElapsed(static_cast<std::int64_t>(toEqual.elapsed) - WholeSeconds(needed),
                                         run.resultOf(i, r).ELAPSED.str());
                // Repeated because the formula just evaluated may have left an earlier race
                // current.
                MakeCurrentForExpressions(system, run, i, r);
                const double rating = RatingFromTimes(toEqual, system, run.system.EXPR3.str());
                rwin = PointsText(RoundDecimal(rating, 3)).substr(0, 10);
            }
            run.changeResult(i, r, [&](ResRecord& res) {
                res.CORRECTED = correctedText[static_cast<std::size_t>(i)];
                res.EWIN = ewin;
                res.RWIN = rwin;
            });
        }
    }

    // The competitors are queued for the handicap helper only when at least one corrected time was
    // worked out in this run, so scoring places alone does not trigger it.
    if (calculated && system.compare(0, 3, "NHC") == 0) {
        HelperOutText() = sv::Clip(system);
        if (!run.competitors.empty()) {
            QueueForHandicapHelper(run.competitors);
        }
    }
    return false;
}

// ---- Step 12 ------------------------------------------------------------------------------------

bool RaceAverageSpeed(ScoringRun& run)
{
    if (!run.rows.anyTimed()) {
        return false;
    }
    // Tells an unfilled cache from a filled one, so the first distance text is parsed whatever it
    // holds. The cache carries over from race to race.
    bool haveLast = false;
    std::string lastDistance;
    double lastNumber = 0;
    std::string lastSuffix;
    for (long r = 1; r <= run.races(); ++r) {
        if (!RaceOpenForRescoring(run, r)) {
            continue;
        }
        for (long i = 0; i < run.size(); ++i) {
            if (!run.rows.isTimed(run.row(i, r))) {
                continue;
            }
            const auto& res = run.resultOf(i, r);
            std::int32_t laps = WholeOf(res.LAPS.str());
            if (laps == 0) {
                laps = 1;
            }
            const std::string& distanceText = run.startTexts(i, r).DISTANCE;
            // Every boat of a start has the same distance: its number and unit are read once.
            if (!haveLast || distanceText != lastDistance) {
                haveLast = true;
                lastDistance = distanceText;
                lastNumber = sv::TextToReal(distanceText);
                std::string unit = sv::NonNumericChars(distanceText);
                if (sv::IsBlank(unit)) {
                    unit = "nm";
                }
                // Nautical miles per hour are written as knots; another unit keeps its name, so
                // "10 km" leads to " km/hr". A distance without a unit was taken as nautical miles
                // above.
                lastSuffix = sv::SameText(unit, "nm") ? " kn" : " " + sv::Clip(unit) + "/hr";
            }
            double distance = lastNumber;
            std::string speedText;
            if (distance != 0) {
                distance *= laps;
                const double known = run.elapsedSeconds(i, r);
                // A negative value from the run means that no elapsed seconds were stored for this
                // result, and the text is parsed instead.
                const double e = known >= 0 ? known : sv::DeformatElapsed(res.ELAPSED.str());
                // Seconds are turned into hours: 6 nm over 2 laps in 7200 s is 12 * 3600 / 7200 =
                // 6 kn. A zero time gives speed 0, which leaves the text blank.
                const double speed = e == 0 ? 0 : distance * 60 * 60 / e;
                if (speed != 0) {
                    const std::string number = PointsText(RoundDecimal(speed, 3));
                    speedText = number + lastSuffix;
                }
            }
            // Writes just the results whose text differs; a blank text also replaces an old speed
            // once its distance or time is gone.
            if (res.AVESPEED.str() != speedText) {
                run.changeResult(i, r, [&](ResRecord& changed) { changed.AVESPEED = speedText; });
            }
        }
    }
    return false;
}

} // namespace km::scoring
