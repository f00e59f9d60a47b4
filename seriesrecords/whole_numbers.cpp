#include "seriesrecords/whole_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace seriesrecords {

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The number at the start of a text, as the rule reads it, and where it ends.
struct NumberAtStart {
    bool negative = false;
    bool digits = false;
    long double mantissa = 0; // the digits and the fraction
    int exponent = 0;         // held within plus or minus 1000
    std::size_t end = 0;      // the first character that is not part of the number
};

NumberAtStart ReadNumberAtStart(std::string_view text)
{
    NumberAtStart number;
    std::size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && text[i] == '-') {
        number.negative = true;
        ++i;
    }
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    while (isDigit(i)) {
        number.mantissa = number.mantissa * 10 + (text[i++] - '0');
        number.digits = true;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        long double scale = 0.1L;
        while (isDigit(i)) {
            number.mantissa += (text[i++] - '0') * scale;
            scale /= 10;
            number.digits = true;
        }
    }
    if (number.digits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        bool negativeExponent = false;
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
            negativeExponent = text[k] == '-';
            ++k;
        }
        if (isDigit(k)) {
            int exponent = 0;
            while (isDigit(k)) {
                exponent = std::min(exponent * 10 + (text[k++] - '0'), 1000);
            }
            number.exponent = negativeExponent ? -exponent : exponent;
            i = k;
        }
    }
    number.end = i;
    return number;
}

} // namespace

std::int64_t TextToWhole64(std::string_view text)
{
    const NumberAtStart number = ReadNumberAtStart(text);
    if (!number.digits || number.mantissa == 0) {
        return 0; // also keeps 0 times a huge exponent from turning into "not a number"
    }
    long double value = number.mantissa;
    if (number.exponent != 0) {
        value *= std::pow(10.0L, number.exponent);
    }
    if (!(value < kWholeHeld)) { // also catches infinity
        value = kWholeHeld;
    }
    const auto whole = static_cast<std::int64_t>(std::trunc(value));
    return number.negative ? -whole : whole;
}

std::int32_t TextToWhole(std::string_view text)
{
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(TextToWhole64(text), kLow, kHigh));
}

bool OtherTextReadsWhole(std::string_view text)
{
    const NumberAtStart number = ReadNumberAtStart(text);
    // A blank field reads 0 as a field of its own would: a number left out, not another text.
    const std::size_t rest = number.digits ? number.end : 0;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(rest), text.end(), IsWhiteSpace);
}

} // namespace seriesrecords
