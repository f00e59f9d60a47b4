#include "seriesrecords/joined_parts.h"

#include <array>
#include <utility>

namespace seriesrecords {

std::string EncodePart(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '|') {
            out += "&#124;";
        } else if (c == '~') {
            out += "&#126;";
        } else if (c == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            out += "&#38;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string DecodePart(std::string_view part)
{
    static constexpr std::array<std::pair<std::string_view, char>, 3> kCodes{
        {{"&#124;", '|'}, {"&#126;", '~'}, {"&#38;", '&'}}};
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size();) {
        bool decoded = false;
        if (part[i] == '&') {
            for (const auto& [code, c] : kCodes) {
                if (part.substr(i, code.size()) == code) {
                    out += c;
                    i += code.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) {
            out += part[i++];
        }
    }
    return out;
}

} // namespace seriesrecords
