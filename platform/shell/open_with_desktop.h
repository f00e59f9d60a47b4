#pragma once

// Opening a file or web address with the program the desktop associates with it (the Windows
// shell's "open" verb): xdg-open is started with the name as its one argument, never through a
// shell. xdg-open ends at once when it has handed the name on, or when it finds no program for it;
// it is waited for briefly so that the second case is reported, and left to run when it has not
// ended by then (it may run the browser it found in the foreground).
//
// While windows are scripted (tests, the offscreen platform) nothing is started: the request is only
// recorded, so that a test can see what would have been opened.

#include <functional>
#include <string>
#include <vector>

namespace platform::shell {

// False when the desktop's opener could not be started, or ended at once reporting that it could
// not open the name (no program for it, or no such file).
bool OpenWithDesktop(const std::string& path);

// Every request since the last clear, in order (recorded whether or not a program was started).
const std::vector<std::string>& DesktopRequests();
void ClearDesktopRequests();

// What OpenWithDesktop does after recording the request, in place of the desktop's opener (tests
// make it fail); an empty function gives the opener back.
using DesktopOpener = std::function<bool(const std::string& path)>;
void SetDesktopOpener(DesktopOpener opener);

} // namespace platform::shell
