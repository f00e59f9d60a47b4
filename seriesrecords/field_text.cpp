#include "seriesrecords/field_text.h"

namespace seriesrecords {

std::string_view detail::ReadWithControlCharacters(std::string_view field, std::string& buffer)
{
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
