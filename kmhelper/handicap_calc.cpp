/*
 * Works out new ratings from the elapsed times of one race, with weights and limits that can come
 * from a settings file. The calculation goes over the caller's rows twice: a first scale from all
 * timed rows finds the extreme performances, then a second scale without them rates the rest.
 * Extreme rows move by their own weights, and a last scaling holds the total. Where a step would
 * have nothing to divide by or compare, the rows keep their present ratings and a note says why.
 */
#include "kmhelper/handicap_calc.h"

#include <charconv>
#include <cmath>

#include "helperlink/ini_values.h"

namespace kmhelper {
namespace {

constexpr char kIniFile[] = "kmhelper.ini";
constexpr char kSection[] = "Parameters";

// A number of the settings file; 0 for a text that is not one.
Real NumberOf(const std::string& text)
{
    // Parsing ignores the locale and stops at the first character that doesn't fit, so "0,3" gives
    // 0 and "1.5x" gives 1.5.
    Real value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// The population standard deviation of the values.
Real Spread(const std::vector<Real>& values)
{
    const auto count = static_cast<Real>(values.size());
    Real sum = 0;
    Real squares = 0;
    for (const Real value : values) {
        sum += value;
        squares += value * value;
    }
    const Real mean = sum / count;
    // For 1 and 3 the sum is 4, the squares add up to 10 and the mean is 2: (10 - 4 * 2) / 2 = 1.
    const Real variance = (squares - count * mean * mean) / count;
    return variance > 0 ? std::sqrt(variance) : 0; // rounding can leave a tiny negative
}

bool Finished(const HandicapRow& row)
{
    return !row.omit && row.e != 0 && row.code.empty();
}

} // namespace

// Without the file the defaults of HandicapParameters stand. With it, the fallbacks below go with
// the keys, but a value that can't be parsed becomes 0, not its fallback.
HandicapParameters LoadHandicapParameters(const std::string& folder)
{
    HandicapParameters p;
    if (!helperlink::IniFileExists(folder, kIniFile)) {
        return p;
    }
    const auto value = [&](const char* key, const char* fallback) {
        return NumberOf(helperlink::IniValue(folder, kIniFile, kSection, key, fallback));
    };
    p.adjustP = value("AdjustP", "0.3");
    p.adjustPX = value("AdjustPX", "0.15");
    p.adjustN = value("AdjustN", "0.15");
    p.adjustNX = value("AdjustNX", "0.075");
    p.sdOver = value("SD_Over", "1.50");
    p.sdUnder = value("SD_Under", "1.00");
    p.minFin = static_cast<int>(value("MinFin", "3"));
    return p;
}

Real RoundSeconds(Real day)
{
    // Times are fractions of a day: 3600.6 seconds become 3601. A positive time under half a
    // second becomes 0, which the calculation takes as no time.
    return std::floor(86400 * day + 0.5L) / 86400;
}

// 100 divided by the elapsed minutes, so 50 minutes give 2; the caller must rule out a zero time.
Real SpeedIndex(Real elapsedDay)
{
    return 100 / elapsedDay / 1440;
}

Real Blend(Real achieved, Real current, Real weightUp, Real weightDown)
{
    // With weights 0.3 up and 0.15 down, a current 1.00 goes to 1.03 for an achieved 1.10, and to
    // 0.985 for 0.90.
    const Real weight = achieved > current ? weightUp : weightDown;
    return achieved * weight + current * (1 - weight);
}

HandicapOutcome CalculateNewRatings(std::vector<HandicapRow>& rows, const HandicapParameters& p)
{
    HandicapOutcome outcome;
    for (HandicapRow& row : rows) {
        // Later passes read a zero c, b or n as "not worked out", so values from an earlier race
        // must not remain.
        row.c = row.v = row.a = row.x = row.q = row.b = row.n = 0;
        row.extreme = false;
    }
    const auto keepAll = [&](std::string note) {
        for (HandicapRow& row : rows) {
            row.n = row.r;
        }
        outcome.note = std::move(note);
        return outcome;
    };

    int finishers = 0;
    for (const HandicapRow& row : rows) {
        finishers += Finished(row) ? 1 : 0;
    }
    // Zero finishers are tested separately because a MinFin of 0 would let such a race through.
    if (finishers == 0 || p.minFin > finishers) {
        return keepAll("Finishers " + std::to_string(finishers) + ", at least " + std::to_string(p.minFin) +
                       " needed: ratings carried over");
    }

    // Corrected times and speeds; a row whose speed would divide by zero has none.
    Real ratingSum = 0;
    Real speedSum = 0;
    int timed = 0;
    for (HandicapRow& row : rows) {
        row.c = RoundSeconds(row.r * row.e);
        if (row.code.empty()) {
            row.v = row.e != 0 ? SpeedIndex(row.e) : 0;
        } else {
            row.v = row.c != 0 ? row.r * 100 / 1440 / row.c : 0;
        }
        if (row.c != 0) {
            ratingSum += row.r;
            speedSum += row.v;
            ++timed;
        }
    }
    if (timed == 0 || speedSum == 0 || ratingSum == 0) {
        return keepAll("No boat has a corrected time and a rating: ratings carried over");
    }

    // First scale and the performance ratios.
    const Real k = (ratingSum / timed) / (speedSum / timed);
    std::vector<Real> ratios;
    for (HandicapRow& row : rows) {
        if (row.c == 0) {
            continue;
        }
        // With ratings 1.00 and 1.20 and equal speeds of 1, k is 1.10: both boats sailed to 1.10,
        // and their ratios are 1.10 and about 0.917.
        row.a = k * row.v;
        row.q = row.a / row.r;
        ratios.push_back(row.q);
        row.x = Blend(row.a, row.r, p.adjustPX, p.adjustNX);
    }
    Real ratioSum = 0;
    for (const Real q : ratios) {
        ratioSum += q;
    }
    const Real mean = ratioSum / static_cast<Real>(ratios.size());
    const Real spread = Spread(ratios);
    // Ratios that differ only by rounding have no spread (the square root of the rounding left in the
    // variance is far above 0): bands that narrow would call boats extreme at random.
    if (spread <= 1e-7L * std::fabs(mean)) {
        return keepAll("Every boat sailed to the same ratio of its rating: ratings carried over");
    }
    const Real upper = p.sdOver * spread;
    const Real lower = p.sdUnder * spread;

    // Second scale over the performances that are not extreme.
    Real keptSpeed = 0;
    Real keptRating = 0;
    int keptSpeeds = 0;
    int keptRatings = 0;
    for (HandicapRow& row : rows) {
        if (row.c == 0) {
            continue;
        }
        // With a mean of 1, a spread of 0.02 and limits 1.5 and 1, ratios from 0.98 to 1.03 are
        // kept, the edges included.
        if (row.q > mean + upper || row.q < mean - lower) {
            row.extreme = true;
            continue;
        }
        keptSpeed += row.v;
        ++keptSpeeds;
        if (row.e > 0) {
            keptRating += row.r;
            ++keptRatings;
        }
    }
    if (keptSpeeds == 0 || keptRatings == 0 || keptSpeed == 0) {
        return keepAll("Every performance was extreme: ratings carried over");
    }
    const Real k2 = (keptRating / keptRatings) / (keptSpeed / keptSpeeds);

    // New ratings, scaled so that their sum is that of the rating fields.
    Real oldSum = 0;
    Real newSum = 0;
    for (HandicapRow& row : rows) {
        if (!row.extreme && row.e != 0) {
            row.b = k2 * row.v;
        }
        if (row.extreme) {
            // x rests on the first scale, as the second leaves this row out.
            row.n = row.x;
        } else if (row.b != 0) {
            row.n = Blend(row.b, row.r, p.adjustP, p.adjustN);
        } else {
            // n stays 0, which keeps the row out of both sums and lets the last loop give it r.
            continue;
        }
        oldSum += row.rating;
        newSum += row.n;
    }
    if (newSum == 0) {
        return keepAll("The new ratings add up to nothing: ratings carried over");
    }
    // New ratings 1.03 and 1.02 against an old total of 2.00 are scaled by 2.00 / 2.05, to about
    // 1.005 and 0.995.
    const Real scale = oldSum / newSum;
    for (HandicapRow& row : rows) {
        row.n = row.n == 0 ? row.r : scale * row.n;
    }
    outcome.recalculated = true;
    return outcome;
}

} // namespace kmhelper
