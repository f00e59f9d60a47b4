#pragma once

namespace km::scoring {

// Scoring as a fresh process has it: no expression variables or result, no rating library, no
// request for the handicap helper.
void ResetScoring();

} // namespace km::scoring
