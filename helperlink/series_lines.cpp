/*
 * Takes the main program's series text apart and builds the records sent back. LineReader cuts the
 * text at each CR, and ParseRecordLine has FieldAt scan the line from its start once for each of
 * the four fields. The reader holds only a view, so the text must outlive it.
 */
#include "helperlink/series_lines.h"

#include <charconv>

#include "platform/link/link_messages.h"

namespace helperlink {

std::string LineReader::next()
{
    const std::size_t cr = text_.find('\r', position_);
    // "a\rb" gives "a", then "b" with atEnd() true, so a caller must still handle the line
    // returned when the end is reported.
    if (cr == std::string_view::npos) {
        end_ = true;
        std::string rest(text_.substr(std::min(position_, text_.size())));
        position_ = text_.size();
        return rest;
    }
    std::string line(text_.substr(position_, cr - position_));
    position_ = cr + 1;
    return line;
}

std::string FieldAt(std::string_view line, int n)
{
    std::size_t at = 0;
    for (int field = 1;; ++field) {
        while (at < line.size() && line[at] == ' ') {
            ++at;
        }
        std::string_view text;
        std::size_t after = 0;
        const bool quoted = at < line.size() && line[at] == '"';
        if (quoted) {
            const std::size_t close = line.find('"', at + 1);
            text = line.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
            // Searching from the closing quote keeps commas inside the quotes out of it: "a,b" x,c
            // has the fields a,b and c. Without a closing quote the field takes the rest of the
            // line and no field follows.
            after = close == std::string_view::npos ? line.size() : line.find(',', close);
        } else {
            after = line.find(',', at);
            text = line.substr(at, after == std::string_view::npos ? std::string_view::npos : after - at);
            while (!text.empty() && text.back() == ' ') {
                text.remove_suffix(1);
            }
        }
        if (field == n) {
            return platform::link::UnescapeLinkField(text);
        }
        if (after == std::string_view::npos || after >= line.size()) {
            return {};
        }
        at = after + 1;
    }
}

SeriesRecordLine ParseRecordLine(std::string_view line)
{
    return {FieldAt(line, 1), FieldAt(line, 2), FieldAt(line, 3), FieldAt(line, 4)};
}

std::string RecordMessage(std::string_view key, std::string_view value, std::string_view first, std::string_view second)
{
    std::string escapedValue = platform::link::EscapeLinkField(value);
    // A comma ends the value on the main side: it travels escaped like the quote.
    std::string text;
    // The 4 is for three commas and the CR; each comma escaped below adds two characters more.
    // Only the value is escaped, so key and handles must hold no comma.
    text.reserve(key.size() + escapedValue.size() + first.size() + second.size() + 4);
    text.append(key).append(",");
    for (const char c : escapedValue) {
        if (c == ',') {
            text += "%2C";
        } else {
            text += c;
        }
    }
    text.append(",").append(first).append(",").append(second).append("\r");
    return text;
}

std::int32_t WholeNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // Stays 0 when no digits follow or the number does not fit: "12ab" gives 12, "ab" gives 0.
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace helperlink
