#pragma once

// Writing the lists' files: each line ended by CR LF and written whole, the file replaced only once
// every line is written, and never a series file. The page's lines lose their trailing blanks; a
// CSV line keeps every character of its values.

#include <string>
#include <vector>

#include "platform/files/file_error.h"

namespace kmclist {

enum class LineFileKind {
    Page, // UTF-8, trailing blanks removed; at a name the program chose, never followed through a link
    Csv,  // Windows-1252, as the program's other files, every byte kept; at the name the user gave
};

// Writes the lines to `path`. The file that `path` stood for when the writing began (the one the
// new file replaces, whatever a link of the name points at by then) is looked at once more as the
// new file takes its place: when it is a series file by then (IsSeriesFile: one moved there while
// the lines were written), it stays as it is, nothing is written and the result is kTargetKept.
platform::files::FileError WriteLineFile(const std::string& path, const std::vector<std::string>& lines,
                                         LineFileKind kind);

} // namespace kmclist
