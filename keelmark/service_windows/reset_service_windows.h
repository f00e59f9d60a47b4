#pragma once

namespace km::services {

// The window protocol's state as a fresh process has it: no window key, no response, no harvest
// walk, and the default entry font and character set.
void ResetServiceWindows();

} // namespace km::services
