#pragma once

// From race points to series totals: start weights and the double-points medal race (step 17),
// discards (18), total and nett points (21) and qualification (22).

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

bool RaceWeights(ScoringRun& run);
bool MarkDiscards(ScoringRun& run);
bool AccumulatePoints(ScoringRun& run);
bool Qualification(ScoringRun& run);

// A medalist: a competitor whose MEDALIST is not blank (in the record given).
bool IsMedalist(const series::ComRecord& com);

} // namespace km::scoring
