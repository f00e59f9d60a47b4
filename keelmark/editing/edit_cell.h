#pragma once

// The cell editor: one competitor field edited in a small window at the grid cell. Its response
// (WindowResponse) is 1 when a value was stored, else 2.

#include <cstdint>
#include <string>

namespace km::editing {

void EditCell(int x, int y, std::int32_t comHandle, const std::string& fieldKey);

} // namespace km::editing
