#pragma once

#include <cstddef>
#include <string_view>

namespace platform::eval {

// How many characters at the start of `text` form a decimal number: an optional sign, digits with an
// optional decimal point and at least one digit on either side of it, then, when `allowExponent`,
// an exponent ("e" or "E", an optional sign, digits) if a complete one follows. 0 when the text
// does not start with a number. Nothing is skipped: the caller decides which blanks may surround
// the number, and a text is one number when the length is the whole of it.
std::size_t NumberLength(std::string_view text, bool allowExponent);

} // namespace platform::eval
