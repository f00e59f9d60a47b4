#pragma once

// The "Edit competitor" window.

#include <cstdint>

namespace km::editing {

// Edits the competitor of a COMQ handle. Returns whether it was stored (1) or not (2); the series
// window reads the edit-next flag afterwards.
int EditCompetitor(std::int32_t handle);

} // namespace km::editing
