#pragma once

#include <string>
#include <string_view>

namespace fedlink {

// The text without leading and trailing blanks.
std::string Trimmed(std::string_view text);
// The text in upper case (Windows-1252): the ASCII letters and the accented letters that have a
// capital.
std::string UpperCase(std::string_view text);
// The first character in upper case (ASCII), blank for a blank text.
std::string FirstUpper(std::string_view text);

} // namespace fedlink
