#pragma once

// The program's modules, connected and reset in one place. Lower layers never call upward by name:
// where one must reach a higher layer (the race list of the open series, the labels of a scoring
// problem), the higher one lends it a function here, once. The program, the benchmarks, the fuzzers
// and every test program start with ConnectModules; a tool that shows no window starts with
// ConnectModulesWithoutWindows.

#include "keelmark/services/message_service.h"

namespace km::wiring {

// Connects every module and chooses where messages go: the message windows (the program), the
// windows answered by a test's script, or standard error (tools and helper programs).
void ConnectModules(km::services::MessageMode mode);

// The same without any window: for tools that show none (messages go where `mode` says, which for
// them is standard error). A program that calls only this never loads the windowing system; the
// pointer and the beep do nothing, no window can be opened over a scoring problem, and there is no
// helper link (scoring sees no helper attached and starts none).
void ConnectModulesWithoutWindows(km::services::MessageMode mode);

// Every module's state back to a fresh start, lowest layer first, each module by its own reset:
// the platform's records of dialogs and desktop requests, the services, the series, scoring, the
// series file, the editing windows' code formats and publishing. The view, above the wiring, has its
// own reset (km::view::ResetView), which the test main runs after this. Left alone: what the wiring
// connects, where the settings live (the start-up's choice) and what they hold, the handle counter,
// and the clocks and channels that a test replaces and puts back itself. Every test starts with it.
void ResetAll();

} // namespace km::wiring
