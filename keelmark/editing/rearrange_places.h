#pragma once

// The Rearrange recorded places window (WinEditPositions): the finishers of one start of one race
// in the order of their recorded places, reordered by the user and stored renumbered.

#include <cstdint>

namespace km::editing {

// Starts on that race (on the race of rank 1 when the handle is 0).
void EditPositions(std::int32_t raceHandle);

} // namespace km::editing
