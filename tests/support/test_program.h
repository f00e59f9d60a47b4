#pragma once

// What every test program does around its tests: a QApplication exists for the whole run so that
// windows can be opened offscreen, the C library's numbers are in the point form (or, under
// KM_TEST_NUMERIC_LOCALE, in that locale's form), the user's home ($HOME, with the settings tree
// $XDG_CONFIG_HOME and the cache, data and state folders) and runtime folder ($XDG_RUNTIME_DIR, where
// running instances list themselves) are folders of the run's own, then GoogleTest runs the tests on
// the GUI thread.
// A process that the tests started (or that one of those started) and that is still running after
// them fails the program, and is ended.

#include <gtest/gtest.h>

#include <memory>

namespace km::test {

// Runs the tests, with `beforeEach` (none: nothing) told of each test's start; the program's exit
// status (77 when the numbers' locale asked for is not installed, 1 when a test left a process
// running).
int RunTests(int argc, char** argv, std::unique_ptr<::testing::TestEventListener> beforeEach);

} // namespace km::test
