/*
 * Scans a number from left to right with one index, which each part moves on only past the
 * characters it accepts, so the final index is the length.
 */
#include "platform/eval/number_syntax.h"

namespace platform::eval {

namespace {

// An index at or past the end gives false, so callers may look ahead unchecked.
bool IsDigitAt(std::string_view text, std::size_t i)
{
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool IsSignAt(std::string_view text, std::size_t i)
{
    return i < text.size() && (text[i] == '+' || text[i] == '-');
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (IsDigitAt(text, i)) {
        ++i;
    }
    return i;
}

} // namespace

std::size_t NumberLength(std::string_view text, bool allowExponent)
{
    std::size_t i = IsSignAt(text, 0) ? 1 : 0;
    const std::size_t wholeStart = i;
    i = SkipDigits(text, i);
    std::size_t digits = i - wholeStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = i + 1;
        i = SkipDigits(text, fractionStart);
        digits += i - fractionStart;
    }
    // Counts digits on both sides of the point: "7." and ".5" pass with one, "-." has none.
    if (digits == 0) {
        return 0;
    }
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // For "1e+20" expStart is 3 and expEnd 5; for "1e+" both are 3, so the length stays 1.
        const std::size_t expStart = i + 1 + (IsSignAt(text, i + 1) ? 1 : 0);
        const std::size_t expEnd = SkipDigits(text, expStart);
        if (expEnd > expStart) {
            i = expEnd; // an incomplete exponent is no part of the number
        }
    }
    return i;
}

} // namespace platform::eval
