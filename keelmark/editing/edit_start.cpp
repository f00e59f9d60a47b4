#include "keelmark/editing/edit_start.h"

namespace km::editing {

// Placeholder until the window is built.
void EditStart(km::series::StartList&, long, std::int32_t, const std::string&) {}

} // namespace km::editing
