#pragma once

namespace km::editing {

// Lets the scoring run read each race's starts through this module's starts reader. Scoring lies
// below the editing module, so the program's start (and the scoring harness) connects the two.
void ConnectStartsToScoring();

}  // namespace km::editing
