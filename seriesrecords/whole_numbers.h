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

// Whether the rule reads the whole text: a number with nothing but white space around it, or white
// space alone (a number left out, which reads 0). A text with anything else in it ("x", "1#", "+5")
// is no number: in a series file, a number field that a byte or a cut has damaged. The plain digits
// that files mostly hold are looked at here; any other text by OtherTextReadsWhole.
bool OtherTextReadsWhole(std::string_view text);
inline bool ReadsWhole(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return OtherTextReadsWhole(text);
        }
    }
    return true;
}

} // namespace seriesrecords
