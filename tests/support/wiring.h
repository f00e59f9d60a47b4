#pragma once

// How the tests treat a slot that nobody connected: it fails the running test, naming the slot. And
// the resets of modules above the wiring, which only the test programs linking them run.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace km::test {

inline void FailOnUnconnectedSlot(std::string_view name)
{
    ADD_FAILURE() << "Nothing is connected to the " << std::string(name);
}

// Registers the reset of a module above the wiring (the view's): the test main runs it after
// ResetAll before each test. A test program that links such a module registers its reset in one
// of its own files, at static initialisation:
//
//     [[maybe_unused]] const bool registered = km::test::AlsoResetBeforeEachTest(&km::view::ResetView);
bool AlsoResetBeforeEachTest(void (*reset)());

// What each test starts from: ResetAll, every registered reset, and the settings where the run keeps
// them (the user's settings tree, pointed into the run's own folder by the test main).
void ResetEverything();

} // namespace km::test
