#pragma once

// Series ranks (step 23) and the breaking of series ties (step 24): best discards, the scores best
// first (A8.1), the scores race by race from the last (A8.2) and the medal race; the medalists of a
// medal race still to be sailed.

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

bool SeriesPositions(ScoringRun& run);
bool ResolveTies(ScoringRun& run);

} // namespace km::scoring
