#include "keelmark/services/json.h"

#include <array>
#include <cstdio>

#include "keelmark/services/text.h"

namespace km::services {

namespace {

constexpr std::size_t kEscapedWidth = 2000;

// The escape of every byte below a space: the short forms for line feed, carriage return and tab,
// \u00XX for the others.
const std::array<std::string, 32>& ControlEscapes()
{
    static const std::array<std::string, 32> escapes = [] {
        std::array<std::string, 32> table;
        for (unsigned c = 0; c < table.size(); ++c) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            table[c] = buffer;
        }
        table['\n'] = "\\n";
        table['\r'] = "\\r";
        table['\t'] = "\\t";
        return table;
    }();
    return escapes;
}

} // namespace

std::string JsonEscape(std::string_view text)
{
    return BuildByPieces(text, kEscapedWidth, PieceOverflow::LeaveOut, [](const char& c) -> std::string_view {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            return ControlEscapes()[byte];
        }
        if (c == '\\') {
            return "\\\\";
        }
        if (c == '"') {
            return "\\\"";
        }
        return {&c, 1};
    });
}

} // namespace km::services
