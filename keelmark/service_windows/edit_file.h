#pragma once

#include <string>

namespace km::services {

// "Edit file" (WinEditFile): shows a text file and writes it back on "Save changes and close". The
// file is replaced as a whole, so a failed save leaves it as it was. The first argument is not used.
void EditFile(const std::string& unused, const std::string& fileName, const std::string& caption);

} // namespace km::services
