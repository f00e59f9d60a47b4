#pragma once

// How the tests treat a slot that nobody connected: it fails the running test, naming the slot.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace km::test {

inline void FailOnUnconnectedSlot(std::string_view name)
{
    ADD_FAILURE() << "Nothing is connected to the " << std::string(name);
}

} // namespace km::test
