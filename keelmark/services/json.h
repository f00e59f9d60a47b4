#pragma once

#include <string>
#include <string_view>

namespace km::services {

// A text as the inside of a JSON string: a backslash before every backslash and double quote;
// line feed, carriage return and tab as \n, \r and \t; any other byte below a space as \u00XX.
// Clipped, at most 2000 characters (never half an escape); a byte 0xAC comes out as a space.
std::string JsonEscape(std::string_view text);

} // namespace km::services
