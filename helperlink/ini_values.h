#pragma once

// A helper program's settings file beside it (such as "kmhelper.ini").

#include <string>

namespace helperlink {

// The value of a key of an INI file in `folder` (the program's folder), or `fallback` when the file,
// the section or the key is missing. The section is cut to 20 characters, the key to 30, the fallback
// and the value to 255.
std::string IniValue(const std::string& folder, const std::string& file, const std::string& section,
                     const std::string& key, const std::string& fallback);
// Whether the file exists in `folder`.
bool IniFileExists(const std::string& folder, const std::string& file);

} // namespace helperlink
