/*
 * Works out a SCHRS rating from a boat's measurements. CalculateSchrs turns the sail areas into
 * one effective area, solves for a speed ratio and scales that by a board correction and a power
 * factor. Its steps read result fields set by earlier ones, so their order counts, and the text of
 * the workings is made last from the finished figures. Presets and NormalisedCrewCount serve to
 * prepare the input.
 */
#include "keelmark/scoring/schrs_rating.h"

#include <array>
#include <cmath>

#include "keelmark/services/text.h"

namespace km::scoring {
namespace {

namespace sv = km::services;

// The people in the moments weigh 75 kg each, whatever the calculator's weight per person.
constexpr double kStandardPerson = 75;

// The values are matched to SchrsPreset's fields by position alone, so reordering those fields
// would silently shift them. Zeros for CJ and VLJ mean no jib, and a zero CSPI no spinnaker.
constexpr std::array<SchrsPreset, 6> kPresets{{
    {"F16-2", 2, 107, 5.0, 14.85, 8.0, 3.7, 4.95, 17.5, 0.2, 0.7, 2.5, 2},
    {"Tornado", 2, 165, 6.09, 18.22, 8.92, 5.38, 6.03, 25.87, 0.222, 0.6, 3.05, 2},
    {"F18", 2, 180, 5.52, 17, 8.526, 4.15, 5.732, 21, 0.23, 1.04, 2.6, 2},
    {"F16-1", 1, 104, 5.0, 14.85, 8.0, 0, 0, 17.5, 0.2, 0.7, 2.5, 1},
    {"Spitfire", 2, 139, 4.98, 15.45, 7.9, 4.45, 5.43, 18, 0.19, 0.76, 2.53, 2},
    {"A", 1, 75, 5.49, 13.94, 8.73, 0, 0, 0, 0.103, 0.685, 2.3, 1},
}};

// The sail efficiency of a sail of `area` and luff projection `luff`; 0 for no sail.
double SailEfficiency(double area, double luff)
{
    // This also keeps the division below from an area of 0. For an area of 16 and a luff of 8, r
    // is 4 and the efficiency about 0.859.
    if (area == 0) {
        return 0;
    }
    const double r = luff * luff / area;
    return (0.07472 * r * r * r - 2.016 * r * r + 18.31 * r + 40.1) * 0.01;
}

// Gives a fraction to take off the rating, or 0 when either measurement is missing. A depth of 1
// and an area of 0.5 make r 2 and the result about 0.030, which is 3%.
double BoardCorrection(double VLB, double CB)
{
    if (VLB == 0 || CB == 0) {
        return 0;
    }
    const double r = VLB * VLB / CB;
    return ((-0.2735 * r * r + 2.4948 * r - 2.2213) * 0.6 + 2) * 0.01;
}

class Workings {
public:
    void line(std::string_view text) { text_ += std::string(text) + "\r\n"; }
    void value(std::string_view name, double v) { line(std::string(name) + "=" + sv::NumberText(v)); }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string WorkingsText(const SchrsMeasurements& m, const SchrsResult& r, std::string_view version)
{
    Workings s;
    s.line("VER=Keelmark " + std::string(version));
    s.line("NOTE=" + m.note);
    s.line("CALC=SCHRS");
    s.line("");
    s.value("WS", m.WS);
    // Written as a weight, so a crew of 2 shows as 150; NormalisedCrewCount turns such a figure
    // back into 2.
    s.value("WC", kStandardPerson * m.WC);
    s.value("AL", m.AL);
    s.value("CM", m.CM);
    s.value("VLM", m.VLM);
    s.value("CJ", m.CJ);
    if (!m.noJib) {
        s.value("VLJ", m.VLJ);
        s.value("CSPI", m.CSPI);
    }
    s.value("CB", m.CB);
    s.value("VLB", m.VLB);
    s.value("BEAM", m.BEAM);
    s.value("NUMTRAP", m.NUMTRAP);
    s.line("");
    s.value("W", r.W);
    s.value("L", r.L);
    s.value("A", r.A);
    s.value("ME", r.ME);
    s.value("JE", r.JE);
    s.line("");
    s.value("VT/VB", r.VTVB);
    s.value("BC", 100 * r.BC);
    s.value("1-BC/100", 1 - r.BC);
    s.line("");
    s.value("HMOM", r.HMOM);
    s.value("RMOM", r.RMOM);
    s.value("POWFAC", r.POWFAC);
    s.line("");
    s.value("SCHRS", r.rating);
    s.value("SCHRS", r.rounded);
    return s.take();
}

} // namespace

const SchrsPreset* FindSchrsPreset(std::string_view note)
{
    for (const SchrsPreset& preset : kPresets) {
        // Case and spacing must match exactly. The pointer returned refers to the constant table,
        // so callers need not free it.
        if (preset.note == note) {
            return &preset;
        }
    }
    return nullptr;
}

void ApplySchrsPreset(const SchrsPreset& p, SchrsMeasurements& m)
{
    m.note = std::string(p.note);
    m.WC = p.WC;
    m.WS = p.WS;
    m.AL = p.AL;
    m.CM = p.CM;
    m.VLM = p.VLM;
    m.CJ = p.CJ;
    m.VLJ = p.VLJ;
    m.CSPI = p.CSPI;
    m.CB = p.CB;
    m.VLB = p.VLB;
    m.BEAM = p.BEAM;
    m.NUMTRAP = p.NUMTRAP;
    m.noJib = false;
}

double NormalisedCrewCount(double storedWC)
{
    // 150 becomes 2, while anything from 0 up to just under 75 is taken as a count and kept.
    if (storedWC >= kStandardPerson) {
        return storedWC / kStandardPerson;
    }
    return storedWC < 0 ? 1 : storedWC;
}

SchrsResult CalculateSchrs(const SchrsMeasurements& m, std::string_view programVersion)
{
    SchrsResult r;
    r.ME = SailEfficiency(m.CM, m.VLM);
    r.JE = m.noJib ? 0 : SailEfficiency(m.CJ, m.VLJ);
    r.M = m.CM * r.ME;
    r.J = m.CJ * r.JE;
    // A spinnaker adds a tenth of its area beyond the jib's: for the Tornado preset (25.87 - 5.38)
    // * 0.1, about 2.05.
    if (m.CSPI > 0) {
        r.J += (m.CSPI - m.CJ) * 0.1;
    }
    r.A = r.M + r.J;
    r.W = m.WC * m.WPC + m.WS;
    // Length and effective area are divisors below, so a 0 in either is replaced by 1.
    r.L = m.AL == 0 ? 1 : m.AL;
    if (r.A == 0) {
        r.A = 1;
    }

    const double X = std::sqrt(r.W * r.L) / r.A;
    const double D = r.W / (r.L * r.L * r.L);
    const double a = 0.0061012 * X * r.L * D + 1;
    const double b = 0.4556343 - (0.4371713 * D + 1.038881) * 0.473292 * X;
    const double c = 0.00132305 * X * r.L * r.L - 0.0414213 - 2.554547 * X / r.L;
    // The root, with the plus sign, of a*x*x + b*x + c = 0, where x is the square of the speed
    // ratio. A negative discriminant gives NaN, which the test below catches.
    const double inner = (std::sqrt(b * b - 4 * a * c) - b) / 2 / a;
    // Measurements far outside any catamaran give no real speed ratio; the rating is then 0 and
    // the window says so rather than showing "nan".
    r.valid = std::isfinite(inner) && inner >= 0;
    r.VTVB = r.valid ? std::sqrt(inner) : 0;

    r.HMOM = 0.4 * m.VLM * r.A - 0.02 * m.CSPI * m.VLM;
    r.RMOM = (kStandardPerson * m.WC + m.WS) * 0.5 * m.BEAM + 0.93 * kStandardPerson * m.NUMTRAP;
    // The factor is 1 when RMOM equals 8.565 * HMOM and falls as RMOM grows: 10% more gives 0.996.
    // With VLM at 0, HMOM is 0 and the division gives no finite value, so the rating becomes 0 and
    // the result invalid.
    r.POWFAC = 1 - (r.RMOM / (8.565 * r.HMOM) - 1) * 0.04;
    if (!std::isfinite(r.POWFAC)) {
        r.POWFAC = 0;
        r.valid = false;
    }
    r.BC = BoardCorrection(m.VLB, m.CB);
    r.rating = r.VTVB * 0.8 * (1 - r.BC) * r.POWFAC;
    r.rounded = std::floor(r.rating * 1000 + 0.5) / 1000;
    r.workings = WorkingsText(m, r, programVersion);
    return r;
}

} // namespace km::scoring
