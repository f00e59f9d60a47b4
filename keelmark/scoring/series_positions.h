#pragma once

// Series ranks (step 23) and the breaking of series ties (step 24): best discards, the scores best
// first (A8.1), the scores race by race from the last (A8.2) and the medal race; the medalists of a
// medal race still to be sailed.

#include <cstdint>
#include <string>

#include "keelmark/scoring/scoring_run.h"

namespace km::scoring {

bool SeriesPositions(ScoringRun& run);
bool ResolveTies(ScoringRun& run);

// A race score as it goes into a tie-break key: the points in units of the last decimal place
// (points x 10^places, rounded half away from zero), written at a fixed width so that keys compare
// in byte order as the scores compare as numbers, negative scores included. Keys have no length
// limit, so every race of a series takes part.
std::string TieKeyScore(double points, int places);
// Appends TieKeyScore(points, places) to `key` without a text of its own.
void AppendTieKeyScore(std::string& key, double points, int places);

} // namespace km::scoring
