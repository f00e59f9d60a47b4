#pragma once

// Race points from finishing places: the points systems, the rounding and equality rules of points,
// and the scoring steps that place the finishers of each race (13) and give every result its
// position in the race by points (20).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

// ---- Numbers of points ------------------------------------------------------------------------

// The value taken to 15 significant digits and rounded to `places` decimal places (a negative
// number rounds to tens, hundreds ...) in decimal arithmetic, halves away from zero.
double RoundDecimal(double value, int places);
// The value as its 15 significant digits stand (decimal arithmetic of the program's reals).
double Significant15(double value);
// Points as the result and competitor tables hold them: up to 15 significant digits, no trailing
// zeros, no point when whole.
std::string PointsText(double value);
// Two points values are equal when they differ by less than 2^-50 of the larger magnitude (a zero
// value counting as magnitude 1). Inline: the race positions and the ties ask it of every result.
inline bool PointsEqual(double a, double b)
{
    const double ma = a == 0 ? 1.0 : std::fabs(a);
    const double mb = b == 0 ? 1.0 : std::fabs(b);
    // Scaling by a power of two is exact, or rounded once near the smallest numbers, as ldexp is.
    return std::fabs(a - b) < std::max(ma, mb) * 0x1p-50;
}

// ---- Points systems ---------------------------------------------------------------------------

// The points rules of a scoring system: its points system and the decimal places its points keep.
// Worked out once from the system's texts, so that a step scoring thousands of results compares
// no texts per result. The custom lists and the formulas are still read from the system where a
// place is scored by them, as they are rarely used and may be long: the system must outlive the rule.
class PointsRule {
public:
    static PointsRule Of(const series::ScrRecord& system);
    // The rules of the current system (SCRQ.rec).
    static PointsRule OfCurrentSystem();
    // Rounds to the system's decimal places. Most points are whole numbers, which any rounding to
    // places >= 0 leaves as they are (a negative zero gives 0, as RoundDecimal gives it).
    double round(double value) const
    {
        if (places_ >= 0 && std::fabs(value) < 1e15 && value == static_cast<double>(static_cast<std::int64_t>(value))) {
            return value + 0.0;
        }
        return RoundDecimal(value, places_);
    }
    // Points for place p; the arguments are those of PlacePoints. Under the low-point system a
    // place is its own points, which no rounding to places >= 0 changes: asked of every place of
    // every race, that answer is given here without a call.
    double placePoints(std::int32_t p, std::int32_t s, std::int32_t f, std::int32_t r, std::int32_t q, std::int32_t y,
                       std::int32_t x, std::int32_t m, std::int32_t c) const
    {
        if ((system_ == System::LowPoint || system_ == System::Other) && places_ >= 0) {
            return p;
        }
        return systemPoints(p, s, f, r, q, y, x, m, c);
    }
    // A system that gives the best boat the most points.
    bool highPoint() const;
    const series::ScrRecord& scoringSystem() const { return *scoringSystem_; }

private:
    enum class System {
        LowPoint,
        LowPoint075,
        BonusPoint,
        Custom,
        CustomHighPoint,
        Chips,
        RinderleB,
        Austrian,
        LowPointFormula,
        HighPointFormula,
        Other,
    };
    static System SystemOf(std::string_view lowered);
    double systemPoints(std::int32_t p, std::int32_t s, std::int32_t f, std::int32_t r, std::int32_t q, std::int32_t y,
                        std::int32_t x, std::int32_t m, std::int32_t c) const;
    const series::ScrRecord* scoringSystem_ = nullptr;
    System system_ = System::LowPoint;
    std::int32_t places_ = 0;
};

// Rounds to the decimal places of the current system's POINTSPLACES (blank or not a number: 0).
double RoundPoints(double value);
// 1 when the current system's POINTSSYSTEM is a high-point system ("chips", "rinderle b", "custom
// high point", "high point formula", "austrian"), else 0.
std::int32_t IsHighPointSystem();
// Points for place p under the current system's POINTSSYSTEM; s starters, f finishers, r boats that
// came to the start area, q the recorded position, y the largest start of the race, x the largest
// start of any race, m the most boats at the start area in any race, c competitors in the group.
// Rounded by RoundPoints, except the two formula systems.
double PlacePoints(std::int32_t p, std::int32_t s, std::int32_t f, std::int32_t r, std::int32_t q, std::int32_t y,
                   std::int32_t x, std::int32_t m, std::int32_t c);

// ---- Race counts ------------------------------------------------------------------------------

struct RaceCounts {
    std::int32_t c = 0; // competitors in the group
    std::int32_t r = 0; // came to the start area
    std::int32_t s = 0; // starters
    std::int32_t f = 0; // finishers
    std::int32_t m = 0; // most at the start area in any race
    std::int32_t x = 0; // largest start of any race
    std::int32_t y = 0; // largest start of this race
};
// c, r, s, f, m and x over the run's competitor list of each race that `races` marks (by RACQ
// position), read competitor by competitor; y is left for the caller.
std::vector<RaceCounts> CountRaces(const ScoringRun& run, const std::vector<char>& races);
// y of a race: its MAXSTART entry. A race without one shows the "Missing maxstart (<which>) size
// cache" message and keeps `y` as it was.
void RaceLargestStart(const ScoringRun& run, long racePos, char which, std::int32_t& y);

// ---- Steps --------------------------------------------------------------------------------------

bool RaceType1And2Points(ScoringRun& run);
bool RacePositions(ScoringRun& run);

} // namespace km::scoring
