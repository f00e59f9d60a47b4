#pragma once

namespace km::editing {

// The editing windows' state as the program's start leaves it before the options are read: the
// default code formats.
void ResetEditing();

} // namespace km::editing
