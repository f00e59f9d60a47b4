#pragma once

#include <chrono>
#include <functional>

namespace km::services {

// The busy pointer, for work on the user-interface thread during which the program cannot answer.

// Long operations call this at their start: the pointer becomes the wait pointer.
void SetBusyCursor();
// At their end, and whenever a window opens: the ordinary pointer again.
void ClearBusyCursor();
// Once per item inside long loops: at most every 6 hundredths of a second the pointer turns one
// step through four sizing arrows (north-south, north-east/south-west, west-east,
// north-west/south-east), which looks like a turning bar. The first call turns at once.
void SpinBusyCursor();

// The step last shown by SpinBusyCursor (0 before the first turn, then 1 to 4).
int BusyCursorStep();
// Back to the state at start (no step, no turn yet) and the ordinary pointer.
void ResetBusyCursor();
// The clock that SpinBusyCursor reads; a test can drive it. An empty function restores the
// monotonic clock.
void SetBusyCursorClock(std::function<std::chrono::steady_clock::time_point()> clock);

} // namespace km::services
