#pragma once

// The Clear results window (WinClearResults): empties the results of the ticked competitors in the
// ticked races, after asking.

#include <cstdint>

namespace km::editing {

// Opens with that competitor and that race ticked (either may be 0).
void ClearResults(std::int32_t comHandle, std::int32_t raceHandle);

} // namespace km::editing
