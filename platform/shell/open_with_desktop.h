#pragma once

// Opening a file or web address with the program the desktop associates with it (the Windows
// shell's "open" verb): xdg-open is started with the name as its one argument, never through a
// shell, and not waited for.
//
// While windows are scripted (tests, the offscreen platform) nothing is started: the request is only
// recorded, so that a test can see what would have been opened.

#include <string>
#include <vector>

namespace platform::shell {

// False when the desktop's opener could not be started.
bool OpenWithDesktop(const std::string& path);

// Every request since the last clear, in order (recorded whether or not a program was started).
const std::vector<std::string>& DesktopRequests();
void ClearDesktopRequests();

} // namespace platform::shell
