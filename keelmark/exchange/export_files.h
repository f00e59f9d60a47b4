#pragma once

// What the exports' documents share: their text escaped for XML, and writing their lines as a line
// file (each line cut at 1000 characters, trailing blanks removed, CR LF after it).

#include <string>
#include <string_view>
#include <vector>

namespace km::exchange {

// A series text for an element or attribute of a document that declares ISO-8859-1: trailing blanks
// removed, escaped as HtmlEscape escapes it (cut at 2000 characters, a byte 0xAC a blank), then
// with the characters that ISO-8859-1 lacks as references and no control character that XML does
// not allow (platform/files/markup_text.h).
std::string XmlText(std::string_view text);

// How the lines of a line file reach the disk: as the series texts are (Windows-1252), or in UTF-8
// for a page that declares it (each line still cut at 1000 characters, never inside a character).
enum class LineBytes { Cp1252, Utf8 };

// Writes `lines` into `fileName` (created, or emptied when it exists). False after showing the
// file layer's error with the file's name.
bool WriteLineFile(const std::string& fileName, const std::vector<std::string>& lines,
                   LineBytes bytes = LineBytes::Cp1252);

} // namespace km::exchange
