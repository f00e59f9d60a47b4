#pragma once

// The helper link's state, shared by the files of the main side.

#include <cstdint>
#include <functional>

namespace km::helper_link {

struct HelperState {
    std::int32_t window = 0;     // see HelperWindow()
    bool oneRace = false;        // message 9 asks for the results of one race,
    std::int32_t resultRace = 0; // this one
    std::function<void()> arrived;
};
HelperState& State();

} // namespace km::helper_link
