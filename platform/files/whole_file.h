#pragma once

#include <string>
#include <string_view>

#include "platform/files/file_error.h"

namespace platform::files {

// Reads every byte of the file into `bytes`; the error of the open or of the read, if any (then
// `bytes` holds what was read before it).
FileError ReadWholeFile(std::string_view name, std::string& bytes);

} // namespace platform::files
