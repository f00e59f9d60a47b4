#pragma once

// The sail-number wizard: a race's finishes entered fast, by sail number in finishing order, with
// elapsed times or start and finish times.

namespace km::editing {

// 0 after a result was recorded (the caller refreshes and opens the wizard again with skip set, so
// that it goes straight to the sail-number page); 1 when the user stopped. `response`, when given,
// gets the window's response (1 completed, 2 cancelled).
int SailNoTool(bool skip, int* response = nullptr);

} // namespace km::editing
