#pragma once

// The whole numbers of a series file's texts: handles, flags, counts and the numeric parts of
// composite values are all read by this one rule, by every program that reads a series.

#include <cstdint>
#include <string_view>

namespace seriesrecords {

// The whole number a text gives: leading white space skipped, one "-" allowed (a "+" gives 0),
// digits with an optional fraction after "." or "," and an optional exponent; the first other
// character ends the number; no digits give 0; the fraction is dropped. Values beyond 32 bits are
// held at the nearest 32-bit number.
std::int32_t TextToWhole(std::string_view text);
// The same rule without the 32-bit limit, for a caller that must tell a number too large for 32 bits
// from the largest one (a handle read from a file): values are held within plus or minus
// kWholeHeld.
inline constexpr long double kWholeHeld = 4.0e18L;
std::int64_t TextToWhole64(std::string_view text);

} // namespace seriesrecords
