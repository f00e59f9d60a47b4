#pragma once

// The progressive handicap: after each race every boat's time correction factor moves part of the
// way towards the rating its performance in the race would have needed. The achieved rating comes
// from two speed scales: the first over every boat with a corrected time, the second over the boats
// whose performance was not extreme (its ratio to the current rating lies inside the bands around
// the mean ratio). An extreme performance moves the rating by smaller weights. The new ratings are
// then scaled so that their sum equals the sum of the boats' rating fields.

#include <string>
#include <vector>

namespace kmhelper {

using Real = long double;

// The weights and bands, from the [Parameters] section of kmhelper.ini beside the program.
struct HandicapParameters {
    Real adjustP = 0.3L;    // weight of an achieved rating above the current one
    Real adjustPX = 0.15L;  // the same for an extreme performance
    Real adjustN = 0.15L;   // weight of an achieved rating at or below the current one
    Real adjustNX = 0.075L; // the same for an extreme performance
    Real sdOver = 1.5L;     // standard deviations above the mean ratio that make a performance extreme
    Real sdUnder = 1.0L;    // the same below
    int minFin = 3;         // fewest finishers for the ratings to be worked out again
};
// The parameters of `folder`/kmhelper.ini; the built-in values where the file is missing, and 0 for
// a value that is not a number.
HandicapParameters LoadHandicapParameters(const std::string& folder);

// One boat of the race: what the race gave it, and what the calculation works out.
struct HandicapRow {
    // In
    Real e = 0;        // elapsed time per lap, fraction of a day (0: no time)
    Real r = 0;        // rating for this race
    Real rating = 0;   // the competitor's rating field
    bool omit = false; // left out of the finisher count
    std::string code;  // result code, blank for a plain finish
    // Out
    Real c = 0; // corrected time, fraction of a day, whole seconds
    Real v = 0; // speed index (0: the row has none)
    Real a = 0; // achieved rating, first scale
    Real x = 0; // blended rating of an extreme performance
    Real q = 0; // performance ratio a / r
    Real b = 0; // achieved rating, second scale
    Real n = 0; // new rating
    bool extreme = false;
};

struct HandicapOutcome {
    bool recalculated = false;
    std::string note; // why the ratings were carried over unchanged (blank when recalculated)
};

// Works out every row's new rating n. When the ratings are not worked out again (too few
// finishers, or a fleet whose figures would divide by zero) every boat keeps r and the note says why.
HandicapOutcome CalculateNewRatings(std::vector<HandicapRow>& rows, const HandicapParameters& p);

// ---- The steps for one boat
// The fraction of a day rounded to whole seconds.
Real RoundSeconds(Real day);
// The speed index of an elapsed time: 100 divided by the elapsed minutes.
Real SpeedIndex(Real elapsedDay);
// The rating a performance moved towards `achieved` from `current` by the weights (up: achieved
// above current).
Real Blend(Real achieved, Real current, Real weightUp, Real weightDown);

} // namespace kmhelper
