#pragma once

// The process's folders as the program names them (Windows-1252 texts).

#include <string>
#include <string_view>

namespace platform::shell {

// The full path of a file or folder named relative to the current folder (blank stays blank).
std::string FullPath(std::string_view path);
// The current folder, as a full path.
std::string CurrentFolder();
// Makes `folder` the current folder; false when it cannot be entered.
bool SetCurrentFolder(std::string_view folder);

} // namespace platform::shell
