#pragma once

#include <string>

class QString;

namespace platform::files {

// The program's texts are single-byte Windows-1252; these are the only conversions between that
// code page and UTF-8 (file names, the terminal) or Qt's strings.
std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);

QString ToQString(const std::string& cp1252);
std::string FromQString(const QString& text);

}  // namespace platform::files
