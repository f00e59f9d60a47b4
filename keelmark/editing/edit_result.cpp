#include "keelmark/editing/edit_result.h"

namespace km::editing {

// Placeholder until the window is built.
void EditResult(std::int32_t, std::int32_t) {}

} // namespace km::editing
