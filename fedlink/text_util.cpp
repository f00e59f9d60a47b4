/*
 * Small helpers that return a changed copy of a text, treating each byte as one character.
 */
#include "fedlink/text_util.h"

namespace fedlink {

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // 0xE9 becomes 0xC9. 0xF7 is the division sign, and the capital of 0xFF does not lie 0x20
        // below it, so both stay.
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
            c = static_cast<char>(u - 0x20);
        }
    }
    return out;
}

std::string FirstUpper(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    const char c = text.front();
    // Only this one character is returned: "female" gives "F".
    return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

} // namespace fedlink
