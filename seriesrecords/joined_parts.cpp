#include "seriesrecords/joined_parts.h"

#include <array>
#include <utility>

namespace seriesrecords {

namespace {

// What the character at `i` adds to the written part of text[0, i + 1): a "|" or "~" is written as a
// code of six bytes, and a "#" after "&" turns that "&" into "&#38;", four bytes more than itself.
std::size_t WrittenStep(std::string_view text, std::size_t i)
{
    const char c = text[i];
    if (c == '|' || c == '~') {
        return 6;
    }
    if (c == '#' && i > 0 && text[i - 1] == '&') {
        return 5;
    }
    return 1;
}

// The longest start of `text` whose written form takes at most `room` bytes, without the blanks it
// ends with.
std::string_view FittingStart(std::string_view text, std::size_t room)
{
    std::size_t size = 0;
    std::size_t kept = 0;
    while (kept < text.size()) {
        const std::size_t step = WrittenStep(text, kept);
        if (size + step > room) {
            break;
        }
        size += step;
        ++kept;
    }
    text = text.substr(0, kept);
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t WrittenSize(const ValuePart& part)
{
    return part.kind == ValuePart::Kind::AsItStands ? part.text.size() : EncodedSize(part.text);
}

} // namespace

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

std::size_t EncodedSize(std::string_view text)
{
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        size += WrittenStep(text, i);
    }
    return size;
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

void FitValueParts(std::span<ValuePart> parts, std::size_t width)
{
    if (parts.empty()) {
        return;
    }
    std::size_t total = parts.size() - 1; // the bars between the parts
    for (const ValuePart& part : parts) {
        total += WrittenSize(part);
    }
    for (const ValuePart::Kind kind : {ValuePart::Kind::Text, ValuePart::Kind::Kept}) {
        while (total > width) {
            // The longest part of the kind that still has a character; of two as long, the later one.
            ValuePart* longest = nullptr;
            std::size_t longestSize = 0;
            for (ValuePart& part : parts) {
                const std::size_t size = part.kind == kind ? EncodedSize(part.text) : 0;
                if (size > 0 && size >= longestSize) {
                    longest = &part;
                    longestSize = size;
                }
            }
            if (longest == nullptr) {
                break;
            }
            const std::size_t excess = total - width;
            const std::string_view kept = FittingStart(longest->text, longestSize > excess ? longestSize - excess : 0);
            longest->text.resize(kept.size());
            longest->cut = true;
            total = total - longestSize + EncodedSize(longest->text);
        }
    }
}

std::string JoinParts(std::span<ValuePart> parts, std::size_t width)
{
    FitValueParts(parts, width);
    std::string value;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            value += '|';
        }
        value += parts[i].kind == ValuePart::Kind::AsItStands ? parts[i].text : EncodePart(parts[i].text);
    }
    return value;
}

} // namespace seriesrecords
