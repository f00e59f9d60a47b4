#pragma once

// The checks of a scoring run before any points are worked out (step 9): the scoring system and
// every result of the group must be scorable. The first fault is shown in the scoring-problem window
// with the race and competitor concerned, and the run stops.

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

bool CheckSeries(ScoringRun& run);

} // namespace km::scoring
