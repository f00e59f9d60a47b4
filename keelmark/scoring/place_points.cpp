#include "keelmark/scoring/place_points.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "keelmark/scoring/expr.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/elapsed_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "platform/eval/eval.h"

namespace km::scoring {

using namespace km::series;

namespace sv = km::services;
using km::series::RACQ;
using km::series::RESQ;
using km::series::ResRecord;

// ---- Numbers of points ------------------------------------------------------------------------

double RoundDecimal(double value, int places)
{
    if (!std::isfinite(value) || value == 0) {
        return std::isfinite(value) ? 0.0 : value;
    }
    // Whole numbers of up to 15 digits are already what any rounding to places >= 0 gives.
    if (places >= 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return value;
    }
    // Away from a half, rounding the scaled value gives what the decimal rounding below gives.
    if (places >= 0 && places <= 9) {
        static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        const double scaled = std::fabs(value) * kScale[places];
        const double whole = std::floor(scaled);
        if (scaled < 1e9 && std::fabs(scaled - whole - 0.5) > 1e-6) {
            const double rounded = (scaled - whole > 0.5 ? whole + 1 : whole) / kScale[places];
            return value < 0 ? -rounded : rounded;
        }
    }
    // 15 significant digits: d.dddddddddddddde+XX
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    std::string digits;
    digits.push_back(buffer[0]);
    digits.append(buffer + 2, 14);
    // The exponent is read within what to_chars wrote: the buffer holds no terminator.
    const char* e = std::find(buffer, written.ptr, 'e') + 1;
    if (e < written.ptr && *e == '+') {
        ++e;
    }
    int exponent = 0;
    std::from_chars(e, written.ptr, exponent);
    // Digit k (0-based) weighs 10^(exponent - k); keep those that weigh at least 10^-places.
    const long keep = static_cast<long>(exponent) + 1 + places;
    const bool negative = value < 0;
    if (keep >= 15) {
        double v = 0;
        platform::eval::ReadNumber(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)), &v);
        return negative ? -v : v;
    }
    if (keep < 0) {
        return 0.0;
    }
    long long whole = 0;
    for (long k = 0; k < keep; ++k) {
        whole = whole * 10 + (digits[static_cast<std::size_t>(k)] - '0');
    }
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        ++whole;
    }
    if (whole == 0) {
        return 0.0;
    }
    const std::string scaled = std::to_string(whole) + "e" + std::to_string(-places);
    double v = 0;
    platform::eval::ReadNumber(scaled, &v);
    return negative ? -v : v;
}

double Significant15(double value)
{
    return RoundDecimal(value, 400);
}

std::string PointsText(double value)
{
    // Whole numbers and ordinary magnitudes directly; 15 significant digits without trailing zeros
    // and without an exponent is what NumberText writes for them too.
    char buffer[64];
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr;
        return std::string(buffer, end);
    }
    if (std::isfinite(value) && std::fabs(value) >= 1e-4 && std::fabs(value) < 1e14) {
        // The shortest text that reads back as the value is, when it has at most 15 significant
        // digits and no exponent, also what 15 significant digits give (any decimal of 15 digits
        // survives the trip through a double), and much quicker to make.
        const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        int digits = 0;
        bool leading = true;
        bool exponent = false;
        for (const char* c = buffer; c != shortest; ++c) {
            if (*c == 'e') {
                exponent = true;
            } else if (*c >= '1' && *c <= '9') {
                leading = false;
                ++digits;
            } else if (*c == '0' && !leading) {
                ++digits;
            }
        }
        if (!exponent && digits <= 15) {
            return std::string(buffer, shortest);
        }
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        const std::string text(buffer, end);
        if (text.find('e') == std::string::npos) {
            return text;
        }
    }
    return sv::NumberText(value);
}

// ---- Points systems ---------------------------------------------------------------------------

namespace {

double BonusPoints(std::int32_t p)
{
    static constexpr std::array<double, 7> kTable{0, 3, 5.7, 8, 10, 11.7, 13};
    if (p <= 0) {
        return 0;
    }
    if (p <= 7) {
        return kTable[static_cast<std::size_t>(p - 1)];
    }
    return p + 6.0;
}

double RinderleCoefficient(std::int32_t s)
{
    static constexpr std::array<double, 24> kTable{
        274.4,       56.64,       32.48888889, 23.16923077, 18.18823529, 15.06666667, 12.912,      11.32413793,
        10.11428571, 9.1375,      8.344444444, 7.68,        7.109090909, 6.616666667, 6.192307692, 5.816393443,
        5.476923077, 5.176811594, 4.904109589, 4.654545455, 4.434567901, 4.230588235, 4.040449438, 3.870968};
    if (s >= 1 && s <= 24) {
        return kTable[static_cast<std::size_t>(s - 1)];
    }
    return 3.711340206;
}

double CustomPoints(std::string_view list, std::int32_t p, bool highPoint)
{
    const std::string trimmed = sv::Trimmed(list);
    const std::int32_t n =
        trimmed.empty() ? 0 : 1 + static_cast<std::int32_t>(std::count(trimmed.begin(), trimmed.end(), ','));
    auto entryText = [&](std::int32_t k) { return sv::Trimmed(sv::FieldAt(",", trimmed, k)); };
    auto entry = [&](std::int32_t k) { return NumberOf(entryText(k)); };
    if (p <= n) {
        return entry(p);
    }
    if (n >= 3 && entryText(n) == entryText(n - 1)) {
        return entry(n);
    }
    return highPoint ? entry(n) - (p - n) : entry(n) + (p - n);
}

double FormulaPoints(const std::string& formula, std::int32_t p, std::int32_t s, std::int32_t f, std::int32_t r,
                     std::int32_t q, std::int32_t y, std::int32_t x, std::int32_t m, std::int32_t c)
{
    ClearExprVariables();
    BindIntegerVariable("s", s);
    BindIntegerVariable("f", f);
    BindIntegerVariable("p", p);
    BindIntegerVariable("q", q);
    BindIntegerVariable("r", r);
    BindIntegerVariable("m", m);
    BindIntegerVariable("c", c);
    BindIntegerVariable("x", x);
    BindIntegerVariable("y", y);
    if (EvaluateExpression(formula) != 0) {
        return 1;
    }
    return ExprResultReal();
}

} // namespace

PointsRule PointsRule::Of(const series::ScrRecord& system)
{
    PointsRule rule;
    rule.scoringSystem_ = &system;
    rule.system_ = SystemOf(LowerTrim(system.POINTSSYSTEM.view()));
    rule.places_ = WholeOf(system.POINTSPLACES.view());
    return rule;
}

PointsRule PointsRule::OfCurrentSystem()
{
    return Of(SCRQ.rec);
}

PointsRule::System PointsRule::SystemOf(std::string_view lowered)
{
    static constexpr std::pair<std::string_view, System> kNames[] = {
        {"low point", System::LowPoint},
        {"low point 0.75", System::LowPoint075},
        {"bonus point", System::BonusPoint},
        {"custom", System::Custom},
        {"custom high point", System::CustomHighPoint},
        {"chips", System::Chips},
        {"rinderle b", System::RinderleB},
        {"austrian", System::Austrian},
        {"low point formula", System::LowPointFormula},
        {"high point formula", System::HighPointFormula},
    };
    for (const auto& [name, system] : kNames) {
        if (lowered == name) {
            return system;
        }
    }
    return System::Other;
}

bool PointsRule::highPoint() const
{
    return system_ == System::Chips || system_ == System::RinderleB || system_ == System::CustomHighPoint ||
           system_ == System::HighPointFormula || system_ == System::Austrian;
}

double PointsRule::systemPoints(std::int32_t p, std::int32_t s, std::int32_t f, std::int32_t r, std::int32_t q,
                                std::int32_t y, std::int32_t x, std::int32_t m, std::int32_t c) const
{
    double points = p;
    switch (system_) {
    case System::LowPoint:
    case System::Other:
        break;
    case System::LowPoint075:
        points = p == 1 ? 0.75 : p;
        break;
    case System::BonusPoint:
        points = BonusPoints(p);
        break;
    case System::Custom:
        points = CustomPoints(scoringSystem_->CUSTOMPOINTS, p, false);
        break;
    case System::CustomHighPoint:
        points = CustomPoints(scoringSystem_->CUSTOMHIGHPOINTS, p, true);
        break;
    case System::Chips: {
        const double l = std::pow(2.7183, Significant15(-0.1622 * s));
        const double share = s == 0 ? 0.0 : Significant15(static_cast<double>(s + 1 - p) / s);
        points = 5 + 95 * ((1 - 0.986682 * l) * share + 0.81475 * l);
        break;
    }
    case System::RinderleB: {
        const double k = RinderleCoefficient(s);
        points = k * (s - p) + 10.5 + (p == 1 ? k / 4 : 0.0);
        break;
    }
    case System::Austrian:
        // The logarithm needs a positive ratio; without boats at the start area (or without a
        // place) there is nothing to score.
        if (r <= 0 || p <= 0) {
            points = 0;
        } else {
            points = 1000 * std::log10(Significant15(static_cast<double>(r) / p)) + 101;
        }
        break;
    case System::LowPointFormula:
    case System::HighPointFormula:
        // The formula's own result stands unrounded.
        return FormulaPoints(system_ == System::HighPointFormula ? scoringSystem_->HIGHPOINTFORMULA.str()
                                                                 : scoringSystem_->LOWPOINTFORMULA.str(),
                             p, s, f, r, q, y, x, m, c);
    }
    return round(points);
}

double RoundPoints(double value)
{
    return PointsRule::OfCurrentSystem().round(value);
}

std::int32_t IsHighPointSystem()
{
    return PointsRule::OfCurrentSystem().highPoint() ? 1 : 0;
}

double PlacePoints(std::int32_t p, std::int32_t s, std::int32_t f, std::int32_t r, std::int32_t q, std::int32_t y,
                   std::int32_t x, std::int32_t m, std::int32_t c)
{
    return PointsRule::OfCurrentSystem().placePoints(p, s, f, r, q, y, x, m, c);
}

// ---- Race counts ------------------------------------------------------------------------------

namespace {

// The counts of a race before its results are added: the group's and the series' own.
RaceCounts EmptyRaceCounts(const ScoringRun& run)
{
    RaceCounts k;
    k.c = static_cast<std::int32_t>(run.size());
    k.m = run.mostAtStartArea;
    k.x = run.largestStart;
    return k;
}

// Adds one result of the race to its counts.
void CountResult(RaceCounts& k, const ResultRows& rows, const ResultRow& row)
{
    if (row.kind == km::series::kResCode) {
        const RunCode& code = rows.code(row);
        k.r += code.cameToStartArea;
        k.s += code.countsAsStarted;
        k.f += code.countsAsFinished;
    } else {
        ++k.r;
        ++k.s;
        ++k.f;
    }
}

} // namespace

std::vector<RaceCounts> CountRaces(const ScoringRun& run, const std::vector<char>& races)
{
    std::vector<RaceCounts> counts(races.size(), EmptyRaceCounts(run));
    for (long r = 1; r <= run.races(); ++r) {
        if (races[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        for (long i = 0; i < run.size(); ++i) {
            CountResult(counts[static_cast<std::size_t>(r)], run.rows, run.row(i, r));
        }
    }
    return counts;
}

void RaceLargestStart(const ScoringRun& run, long racePos, char which, std::int32_t& y)
{
    const std::size_t r = static_cast<std::size_t>(racePos - 1);
    if (r < run.maxStart.size() && run.maxStart[r] >= 0) {
        y = run.maxStart[r];
        return;
    }
    long entries = 0;
    for (std::int32_t v : run.maxStart) {
        entries += v >= 0 ? 1 : 0;
    }
    const auto& race = RACQ.at(racePos);
    sv::MyMessage(std::string("Missing maxstart (") + which + ") size cache for race " + std::to_string(race.RANK) +
                  " cache size = " + std::to_string(entries) + "handle=" + std::to_string(race.HANDLE));
}

// ---- Step 13 ------------------------------------------------------------------------------------

namespace {

struct PlaceEntry {
    std::uint64_t key = 0; // the start and then the order (RankingKey)
    std::int32_t start = 0;
    std::int32_t order = 0;
    std::int32_t place = 0;
    std::int32_t competitor = 0; // index in the run's list
    std::int32_t recorded = 0;
    bool penaltyCode = false;
};

// The start and the order of an entry as one number that sorts as the pair does.
std::uint64_t RankingKey(std::int32_t start, std::int32_t order)
{
    // Turning the sign bit orders 32-bit numbers of either sign as unsigned ones.
    const auto unsigned32 = [](std::int32_t v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; };
    return (static_cast<std::uint64_t>(unsigned32(start)) << 32) | unsigned32(order);
}

// The entry of competitor i's result in race r for the race's places: how it is ordered (its
// recorded place, or its corrected time for a race sailed on time) and whether it is a code with
// a penalty; false for a result that takes no place.
bool PlaceEntryOf(const ScoringRun& run, long i, long r, const ResultRow& row, PlaceEntry& e)
{
    const std::int32_t kind =
        static_cast<std::size_t>(r - 1) < run.raceKind.size() ? run.raceKind[static_cast<std::size_t>(r - 1)] : 0;
    e.competitor = static_cast<std::int32_t>(i);
    e.recorded = row.recorded;
    bool byPlace = false;
    if (row.kind == km::series::kResPlace) {
        byPlace = true;
    } else if (row.kind == km::series::kResElapsed || row.kind == km::series::kResFinish) {
        byPlace = false;
    } else if (run.rows.isPenaltyCode(row)) {
        e.penaltyCode = true;
        byPlace = kind == km::series::kResPlace || kind == 0;
    } else {
        return false;
    }
    if (byPlace) {
        e.order = e.recorded;
    } else {
        // The corrected time as step 11 wrote it, in whole seconds.
        const double known = run.correctedSeconds(i, r);
        e.order = known >= 0 && known < 2147483647.0 ? static_cast<std::int32_t>(known)
                                                     : sv::DeformatElapsed(run.resultOf(i, r).CORRECTED.str());
    }
    if (e.order <= 0) {
        e.order = std::numeric_limits<std::int32_t>::max();
    }
    return true;
}

// Orders the entries of a race by start and order, equal ones in competitor order, given them in
// competitor order. Within a start the places mostly run 1, 2, 3 ..., so the keys of most entries
// lie in a range not much wider than the race has entries: those are placed by counting, two looks
// at each entry where a sort takes many. The few beyond that range (a later start, no place) come
// after all of them and are sorted.
class PlaceOrdering {
public:
    void order(std::vector<PlaceEntry>& eq)
    {
        if (eq.size() < 2) {
            return;
        }
        std::uint64_t low = eq.front().key;
        for (const PlaceEntry& e : eq) {
            low = std::min(low, e.key);
        }
        const std::size_t span = 2 * eq.size() + 16;
        auto slot = [&](const PlaceEntry& e) { return e.key - low; };
        counts_.assign(span + 1, 0);
        for (const PlaceEntry& e : eq) {
            if (slot(e) < span) {
                ++counts_[slot(e) + 1];
            }
        }
        for (std::size_t j = 1; j <= span; ++j) {
            counts_[j] += counts_[j - 1];
        }
        const std::size_t counted = counts_[span];
        sorted_.resize(eq.size());
        std::size_t beyond = counted;
        for (const PlaceEntry& e : eq) {
            sorted_[slot(e) < span ? counts_[slot(e)]++ : beyond++] = e;
        }
        std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(counted), sorted_.end(),
                  [](const PlaceEntry& a, const PlaceEntry& b) {
                      return a.key != b.key ? a.key < b.key : a.competitor < b.competitor;
                  });
        eq.swap(sorted_);
    }

private:
    std::vector<std::size_t> counts_;
    std::vector<PlaceEntry> sorted_;
};

// The points that tied boats share for the run of entries [a, b] of one start beginning at f0.
double SharedTiePoints(const PointsRule& rule, std::size_t a, std::size_t b, std::size_t f0, const RaceCounts& k)
{
    const std::string ties = LowerTrim(rule.scoringSystem().RACETIES);
    if (ties == "averaged") {
        double sum = 0;
        for (std::size_t j = a; j <= b; ++j) {
            const auto place = static_cast<std::int32_t>(j - f0 + 1);
            sum += rule.placePoints(place, k.s, k.f, k.r, place, k.y, k.x, k.m, k.c);
        }
        return sum / static_cast<double>(b - a + 1);
    }
    if (ties == "flat") {
        const auto place = static_cast<std::int32_t>(a - f0 + 1);
        return rule.placePoints(place, k.s, k.f, k.r, place, k.y, k.x, k.m, k.c);
    }
    return 0;
}

// Keeps the order of the race's ranked results for the race positions, followed by the
// competitors without a place in competitor order (mostly codes, scored after every place).
void KeepRaceOrder(ScoringRun& run, long r, const std::vector<PlaceEntry>& eq)
{
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(run.size()));
    std::vector<char> ranked(static_cast<std::size_t>(run.size()), 0);
    for (const auto& e : eq) {
        order.push_back(e.competitor);
        ranked[static_cast<std::size_t>(e.competitor)] = 1;
    }
    for (long i = 0; i < run.size(); ++i) {
        if (ranked[static_cast<std::size_t>(i)] == 0) {
            order.push_back(static_cast<std::int32_t>(i));
        }
    }
    run.keepRaceOrder(r, std::move(order));
}

} // namespace

bool RaceType1And2Points(ScoringRun& run)
{
    // Qualifying races keep the points they had once finals are under way.
    if (run.finalsSailedInSeries > 0 && IsYesText(run.system.FINALSSTICKYQ)) {
        const std::int32_t first = WholeOf(run.system.FINALSFIRST);
        for (long r = 1; r <= run.races(); ++r) {
            if (RACQ.at(r).SAILED != 1 || RACQ.at(r).RANK >= first) {
                continue;
            }
            for (long i = 0; i < run.size(); ++i) {
                if (run.changeResult(i, r, [](ResRecord& res) { res.POINTS = res.CACHEPOINTS; })) {
                    if (run.prepared != nullptr && run.prepared->current()) {
                        run.prepared->pointsWrittenElsewhere(run.resPos(i, r));
                    }
                    run.points.read(i, r, run.factsAt(run.resPos(i, r)));
                }
            }
        }
    }

    const PointsRule rule = PointsRule::Of(run.system);
    const bool flights = IsYesText(run.system.FLIGHTS);
    const bool tiesStand = LowerTrim(run.system.RACETIES) == "none";
    std::vector<char> open(static_cast<std::size_t>(run.races()) + 1, 0);
    for (long r = 1; r <= run.races(); ++r) {
        open[static_cast<std::size_t>(r)] = RaceOpenForRescoring(run, r) ? 1 : 0;
    }
    std::int32_t y = 0;
    std::vector<PlaceEntry> eq;
    PlaceOrdering ordering;
    PointsSheet& points = run.points;
    for (long r = 1; r <= run.races(); ++r) {
        if (open[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        sv::SpinBusyCursor();
        RaceCounts k = EmptyRaceCounts(run);
        eq.clear();
        for (long i = 0; i < run.size(); ++i) {
            const ResultRow& row = run.row(i, r);
            CountResult(k, run.rows, row);
            PlaceEntry e;
            if (PlaceEntryOf(run, i, r, row, e)) {
                e.start = flights ? run.start(i, r).STARTNUM : 0;
                e.key = RankingKey(e.start, e.order);
                eq.push_back(e);
            }
        }
        RaceLargestStart(run, r, 'B', y);
        k.y = y;
        ordering.order(eq);

        // Places within each start; equal order values share the place of the first of them.
        for (std::size_t j = 0, f0 = 0; j < eq.size(); ++j) {
            if (j == 0 || eq[j].start != eq[j - 1].start) {
                f0 = j;
                eq[j].place = 1;
            } else if (eq[j].order == eq[j - 1].order) {
                eq[j].place = eq[j - 1].place;
            } else {
                eq[j].place = static_cast<std::int32_t>(j - f0 + 1);
            }
        }

        KeepRaceOrder(run, r, eq);

        for (const auto& e : eq) {
            if (e.penaltyCode) {
                points.set(e.competitor, r, e.place);
            } else {
                points.set(e.competitor, r, rule.placePoints(e.place, k.s, k.f, k.r, e.recorded, k.y, k.x, k.m, k.c));
            }
        }

        if (tiesStand) {
            continue;
        }
        std::size_t f0 = 0;
        for (std::size_t a = 0; a < eq.size();) {
            if (a == 0 || eq[a].start != eq[a - 1].start) {
                f0 = a;
            }
            std::size_t b = a;
            while (b + 1 < eq.size() && eq[b + 1].start == eq[a].start && eq[b + 1].place == eq[a].place) {
                ++b;
            }
            if (b > a) {
                sv::SpinBusyCursor();
                const double shared = rule.round(SharedTiePoints(rule, a, b, f0, k));
                for (std::size_t j = a; j <= b; ++j) {
                    if (!eq[j].penaltyCode) {
                        points.set(eq[j].competitor, r, shared);
                    }
                }
            }
            a = b + 1;
        }
    }
    return false;
}

// ---- Step 20 ------------------------------------------------------------------------------------

namespace {

// A key that orders points as numbers do, ascending, whole in 64 bits: the sign bit turned for a
// positive number, every bit for a negative one. A number that is not one orders after every other.
std::uint64_t PointsOrderKey(double points, bool high)
{
    if (std::isnan(points)) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    const auto bits = std::bit_cast<std::uint64_t>(points + 0.0); // -0 orders as 0
    const std::uint64_t key = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
    return high ? ~key : key;
}

} // namespace

bool RacePositions(ScoringRun& run)
{
    struct Entry {
        std::uint64_t key;
        std::int32_t competitor;
        double points;
    };
    std::vector<char> open(static_cast<std::size_t>(run.races()) + 1, 0);
    for (long r = 1; r <= run.races(); ++r) {
        open[static_cast<std::size_t>(r)] = RaceOpenForRescoring(run, r) ? 1 : 0;
    }
    std::vector<Entry> eq;
    const bool high = run.highPoint != 0;
    for (long r = 1; r <= run.races(); ++r) {
        if (open[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        sv::SpinBusyCursor();
        eq.clear();
        auto add = [&](std::int32_t i) {
            const double points = run.points.at(i, r);
            eq.push_back({PointsOrderKey(points, high), i, points});
        };
        const std::vector<std::int32_t>& kept = run.raceOrder(r);
        if (kept.size() == static_cast<std::size_t>(run.size())) {
            std::for_each(kept.begin(), kept.end(), add);
        } else {
            for (long i = 0; i < run.size(); ++i) {
                add(static_cast<std::int32_t>(i));
            }
        }
        // Equal points keep competitor order, as a stable sort would. The key and the competitor
        // order the entries wholly, so the order kept, when it is this one, needs no sort.
        auto before = [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.competitor < b.competitor;
        };
        if (!std::is_sorted(eq.begin(), eq.end(), before)) {
            std::sort(eq.begin(), eq.end(), before);
        }
        std::int32_t position = 0;
        for (std::size_t j = 0; j < eq.size(); ++j) {
            if (j == 0 || !PointsEqual(eq[j].points, eq[j - 1].points)) {
                position = static_cast<std::int32_t>(j) + 1;
            }
            run.points.setPosition(eq[j].competitor, r, position);
        }
    }
    return false;
}

} // namespace km::scoring
