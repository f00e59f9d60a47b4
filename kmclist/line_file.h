#pragma once

// Writing the lists' files: each line ended by CR LF and written whole, the file replaced only once
// every line is written. The page's lines lose their trailing blanks; a CSV line keeps every
// character of its values.

#include <string>
#include <vector>

#include "platform/files/file_error.h"

namespace kmclist {

enum class LineFileKind {
    Page, // UTF-8, trailing blanks removed
    Csv,  // Windows-1252, as the program's other files, every byte kept
};

platform::files::FileError WriteLineFile(const std::string& path, const std::vector<std::string>& lines,
                                         LineFileKind kind);

} // namespace kmclist
