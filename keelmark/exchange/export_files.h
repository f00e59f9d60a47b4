#pragma once

// What the exports' documents share: their text escaped for XML, and writing their lines as a line
// file (each line cut at 1000 characters, trailing blanks removed, CR LF after it).

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_io.h"

namespace km::exchange {

// A series text for an element or attribute of a document that declares ISO-8859-1: trailing blanks
// removed, escaped as HtmlEscape escapes it (cut at 2000 characters, a byte 0xAC a blank), then
// with the characters that ISO-8859-1 lacks as references and no control character that XML does
// not allow (platform/files/markup_text.h).
std::string XmlText(std::string_view text);

// How the lines of a line file reach the disk: as the series texts are (Windows-1252), or in UTF-8
// for a page that declares it (each line still cut at 1000 characters, never inside a character).
enum class LineBytes { Cp1252, Utf8 };

// The bytes of a line file of `lines`, as WriteLineFile writes them: for a document that is both
// kept as a file and sent, so that what is sent is what was built, whatever becomes of the file.
std::string LineFileBytes(const std::vector<std::string>& lines, LineBytes bytes = LineBytes::Cp1252);

// Writes `bytes` into `fileName` (created, or emptied when it exists). False after showing the
// file layer's error with the file's name. A name the program chose (`by`) is never followed through
// a link, nor put over anything but the user's own file.
bool WriteExportFile(const std::string& fileName, std::string_view bytes,
                     platform::files::NamedBy by = platform::files::NamedBy::User);

// Writes `lines` into `fileName` as a line file; false after showing the error, as WriteExportFile.
bool WriteLineFile(const std::string& fileName, const std::vector<std::string>& lines,
                   LineBytes bytes = LineBytes::Cp1252, platform::files::NamedBy by = platform::files::NamedBy::User);

} // namespace km::exchange
