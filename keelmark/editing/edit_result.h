#pragma once

// The Edit result window: one competitor's result in one race (place, times, code, redress, ...).

#include <cstdint>

namespace km::editing {

// The caller refreshes the series view afterwards.
void EditResult(std::int32_t comHandle, std::int32_t raceHandle);

} // namespace km::editing
