#pragma once

// The catamaran rating of the SCHRS 2007 rule, worked out from a boat's measurements, with the
// intermediate values that the calculator window shows and a text of the workings.

#include <string>
#include <string_view>

namespace km::scoring {

struct SchrsMeasurements {
    std::string note;
    double WS = 0;      // minimum boat sailing weight (kg)
    double WC = 0;      // number of crew
    double WPC = 0;     // weight per person (kg)
    double AL = 0;      // maximum overall length (m)
    double CM = 0;      // maximum mainsail area (sqm)
    double VLM = 0;     // vertical projection of the main luff (m)
    double CJ = 0;      // maximum jib area (sqm)
    double VLJ = 0;     // vertical projection of the jib (m)
    bool noJib = false; // the jib (CJ and VLJ) is ignored
    double CSPI = 0;    // maximum spinnaker area (sqm)
    double CB = 0;      // maximum board area (sqm)
    double VLB = 0;     // maximum board depth below the hulls (m)
    double BEAM = 0;    // maximum beam (m)
    double NUMTRAP = 0; // crew on trapezes
};

struct SchrsResult {
    double L = 0, A = 0, M = 0, ME = 0, J = 0, JE = 0;
    double HMOM = 0, RMOM = 0, W = 0, POWFAC = 0;
    double VTVB = 0;      // the speed ratio VT/VB
    double BC = 0;        // the board correction, as a fraction
    double rating = 0;    // unrounded
    double rounded = 0;   // half up to three decimals
    bool valid = true;    // false when the speed ratio has no real value (the measurements are impossible)
    std::string workings; // lines ending in CR LF
};

// The six class presets: note, WC, WS, AL, CM, VLM, CJ, VLJ, CSPI, CB, VLB, BEAM, NUMTRAP.
struct SchrsPreset {
    std::string_view note;
    double WC, WS, AL, CM, VLM, CJ, VLJ, CSPI, CB, VLB, BEAM, NUMTRAP;
};
const SchrsPreset* FindSchrsPreset(std::string_view note);
// Fills the preset's measurements (the weight per person is kept) and clears the ignore-jib flag.
void ApplySchrsPreset(const SchrsPreset& preset, SchrsMeasurements& m);

// A crew "number" of 75 or more is a crew weight in kg (divided by 75); a negative one is 1.
double NormalisedCrewCount(double storedWC);

SchrsResult CalculateSchrs(const SchrsMeasurements& m, std::string_view programVersion);

} // namespace km::scoring
