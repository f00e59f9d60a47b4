#pragma once

// The cell editor: one competitor field edited in a small window at the grid cell. It returns 1
// when a value was stored, else 2.

#include <cstdint>
#include <string>

namespace km::editing {

int EditCell(int x, int y, std::int32_t comHandle, const std::string& fieldKey);

} // namespace km::editing
