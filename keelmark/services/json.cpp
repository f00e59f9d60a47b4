#include "keelmark/services/json.h"

#include <algorithm>
#include <cstdio>

#include "keelmark/services/text.h"

namespace km::services {

namespace {

constexpr std::size_t kEscapedWidth = 2000;
constexpr char kSpaceCarrier = static_cast<char>(0xAC);

}  // namespace

std::string JsonEscape(std::string_view text)
{
    std::string out;
    out.reserve(std::min(text.size(), kEscapedWidth));
    for (char c : text) {
        char escape[8] = {};
        std::string_view piece;
        switch (c) {
        case '\\':
            piece = "\\\\";
            break;
        case '"':
            piece = "\\\"";
            break;
        case '\n':
            piece = "\\n";
            break;
        case '\r':
            piece = "\\r";
            break;
        case '\t':
            piece = "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                piece = escape;
            } else {
                piece = std::string_view(&c, 1);
            }
            break;
        }
        if (out.size() + piece.size() > kEscapedWidth) {
            break;
        }
        out.append(piece);
    }
    std::replace(out.begin(), out.end(), kSpaceCarrier, ' ');
    return Clip(out);
}

}  // namespace km::services
