#include "seriesrecords/whole_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace seriesrecords {

std::int64_t TextToWhole64(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    long double value = 0;
    bool digits = false;
    while (isDigit(i)) {
        value = value * 10 + (text[i++] - '0');
        digits = true;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        long double scale = 0.1L;
        while (isDigit(i)) {
            value += (text[i++] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (!digits || value == 0) {
        return 0; // also keeps 0 times a huge exponent from turning into "not a number"
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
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
            value *= std::pow(10.0L, negativeExponent ? -exponent : exponent);
        }
    }
    if (!(value < kWholeHeld)) { // also catches infinity
        value = kWholeHeld;
    }
    const auto whole = static_cast<std::int64_t>(std::trunc(value));
    return negative ? -whole : whole;
}

std::int32_t TextToWhole(std::string_view text)
{
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(TextToWhole64(text), kLow, kHigh));
}

} // namespace seriesrecords
