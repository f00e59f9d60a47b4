#pragma once

// Opening a file in the desktop's text editor and waiting until the editor ends (a user checks a
// data file by eye before importing it). The editor is the first of the usual desktop text editors
// found on the program path, started with the file as its one argument, never through a shell.
//
// While windows are scripted (tests, the offscreen platform) nothing is started: the request is only
// recorded.

#include <string>
#include <vector>

namespace platform::shell {

// False when no text editor was found or it could not be started.
bool EditWithTextEditor(const std::string& path);

// Every request since the last clear, in order.
const std::vector<std::string>& TextEditorRequests();
void ClearTextEditorRequests();

} // namespace platform::shell
