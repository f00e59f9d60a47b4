#pragma once

// Handicap racing: corrected times from elapsed times and ratings under each rating system, the
// inverse calculations (the elapsed time and the rating that would have equalled a reference boat),
// the choice of a result's rating, and the steps that set ratings from the rating files (8), work
// out corrected times (11) and average speeds (12).

#include <cstdint>
#include <string>
#include <string_view>

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

// The kind of the last corrected time worked out under an NHC system (1, 100 or 1000; 0 before
// any); the inverse NHC calculations follow it.
extern std::int32_t NhcRatingKind;

// What a rating system's calculations work from, times in seconds. Each calculation reads the
// members it needs: a corrected time the elapsed time and the rating, an elapsed time the corrected
// time and the rating, a rating the two times. A custom system's formula names them n, a, b, d, e,
// c and r.
struct RatingInputs {
    double newRating = 0;    // n
    double coefficientA = 0; // a
    double coefficientB = 0; // b
    double distance = 0;     // d
    double elapsed = 0;      // e
    double corrected = 0;    // c
    double rating = 0;       // r
};

// The system's name is compared trimmed and in lower case; `expression` is the custom system's
// formula for the calculation (EXPR, EXPR2, EXPR3).
double CorrectedFromElapsed(const RatingInputs& in, std::string_view system, std::string_view expression);
double ElapsedFromCorrected(const RatingInputs& in, std::string_view system, std::string_view expression);
double RatingFromTimes(const RatingInputs& in, std::string_view system, std::string_view expression);
// 1 for the 24 rating systems the program computes ("none", "py", ... "custom"), else 0.
std::int32_t IsKnownRatingSystem(std::string_view system);

// The coefficients A and B of the system, wind-indexed when it says so.
void GetRatingCoefficients(const series::ScrRecord& system, std::string_view windStrength, double& a, double& b);
// The rating that applies to a result: its race rating when that is a number, else the wind rating
// of the start's wind strength (wind-indexed systems), else the competitor's default rating.
// The current system's (SCRQ.rec) choice, or the given system's.
std::string EffectiveRating(std::string_view raceRating, std::string_view windStrength, std::string_view windRatings,
                            std::string_view defaultRating);
std::string EffectiveRating(const series::ScrRecord& system, std::string_view raceRating, std::string_view windStrength,
                            std::string_view windRatings, std::string_view defaultRating);

// avebcr(n) of users' expressions: the average back-calculated rating of COMQ.rec over its last n
// races before the race in RACQ.rec that have one; its RATING when none has.
std::string AverageBackCalculatedRating(std::int32_t n);

// ---- Steps --------------------------------------------------------------------------------------

bool SetRatings(ScoringRun& run);
bool RaceCorrectedTimes(ScoringRun& run);
bool RaceAverageSpeed(ScoringRun& run);

} // namespace km::scoring
