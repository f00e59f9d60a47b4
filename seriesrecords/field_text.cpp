#include "seriesrecords/field_text.h"

#include <cstdint>
#include <cstring>

namespace seriesrecords {

bool HoldsControlCharacter(std::string_view text)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const char* at = text.data();
    const char* const end = at + text.size();
    for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        // A byte below 0x20 borrows in the subtraction and had its high bit clear.
        if (((word - kOnes * ' ') & ~word & kHighs) != 0) {
            return true;
        }
    }
    for (; at < end; ++at) {
        if (static_cast<unsigned char>(*at) < ' ') {
            return true;
        }
    }
    return false;
}

std::string_view AsRead(std::string_view field, std::string& buffer)
{
    if (!HoldsControlCharacter(field)) {
        return field;
    }
    buffer.clear();
    bool lineBreak = false; // a line break stood since the last character kept
    for (const char c : field) {
        if (c == '\r' || c == '\n') {
            lineBreak = true;
            continue;
        }
        if (static_cast<unsigned char>(c) < ' ') {
            continue;
        }
        if (lineBreak && !buffer.empty() && buffer.back() != ' ' && c != ' ') {
            buffer += ' ';
        }
        lineBreak = false;
        buffer += c;
    }
    return buffer;
}

bool HoldsKeyCharactersOnly(std::string_view key)
{
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte > 'z' || byte == '"') {
            return false;
        }
    }
    return true;
}

} // namespace seriesrecords
