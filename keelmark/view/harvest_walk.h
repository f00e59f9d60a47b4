#pragma once

// The start-up harvest walk: every window of the program opens once, in a fixed order, with blank
// arguments, so that each records its texts in the locale entries (and, for /generate-tips, writes
// its documentation page) and closes at once.

#include <vector>

namespace km::view {

// One window of the walk: its key and its procedure called with blank texts, zero numbers and empty
// lists.
struct HarvestedWindow {
    const char* key;
    void (*open)();
};

// The windows in the order the walk opens them (the series window, harvested on its own, is not
// among them).
const std::vector<HarvestedWindow>& HarvestWalk();

// Opens every window of the walk, turning the busy pointer before each; what they return is not
// looked at. Nothing unless a locale is set or pages are to be written.
void HarvestAllWindows();

} // namespace km::view
