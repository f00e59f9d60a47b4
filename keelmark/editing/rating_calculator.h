#pragma once

// The "ISAF SCHRS calculator" window: a catamaran's SCHRS rating worked out from its measurements.
// Nothing it computes goes into the series; the last measurements are remembered in the settings.

namespace km::editing {

void RatingCalculator();

} // namespace km::editing
