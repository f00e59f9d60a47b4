#include "keelmark/editing/comp_selection_windows.h"

namespace km::editing {

// Placeholders until the windows are built.
void comExprEditPacked(const std::string&, std::size_t, std::string&) {}
void comExprTest(km::series::ComExprList&) {}

} // namespace km::editing
