#include "keelmark/editing/edit_cell.h"

namespace km::editing {

// Placeholder until the window is built.
void EditCell(int, int, std::int32_t, const std::string&) {}

} // namespace km::editing
