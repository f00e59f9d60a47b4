#pragma once

namespace km::services {

// The "Log book" window (WinLogView): shows the log book, copies it to the clipboard and clears it.
// Returns when the user closes it.
void LogBook();

} // namespace km::services
