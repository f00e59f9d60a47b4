/*
 * Turns the value of a column record into its eight fields and back. Reading splits the value at
 * its bars first and decodes each text part afterwards, so that an encoded bar cannot be taken for
 * a separator; for competitor field columns it then replaces superseded codes. Writing and fitting
 * both start from one ordered list of parts, whose positions must stay in step with the indexes
 * used in reading and in copying fitted texts back.
 */
#include "seriesrecords/column_record.h"

#include <array>
#include <utility>

#include "seriesrecords/joined_parts.h"
#include "seriesrecords/series_record_parser.h"
#include "seriesrecords/whole_numbers.h"

namespace seriesrecords {

namespace {

// Column codes of older versions and their present names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kOldColumnCodes{{
    {"HelmMembershipNumber", "HelmMemberNo"},
    {"CrewMembershipNumber", "CrewMemberNo"},
    {"Helm", "HelmName"},
    {"Crew", "CrewName"},
    {"Skipper", "SkipperName"},
}};

// Strips spaces only, not tabs; a text of nothing but spaces comes out empty. The result is a view
// into the caller's characters.
std::string_view TrimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The codes are plain ASCII: a byte of another letter case can only match its ASCII twin.
bool SameCode(std::string_view text, std::string_view code)
{
    text = TrimmedBlanks(text);
    // Equal lengths make the indexing below valid for both texts, and keep "Helm" from matching
    // the start of "HelmName".
    if (text.size() != code.size()) {
        return false;
    }
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        const char b = code[i] >= 'A' && code[i] <= 'Z' ? static_cast<char>(code[i] - 'A' + 'a') : code[i];
        if (a != b) {
            return false;
        }
    }
    return true;
}

// The parts of a column's value, in their order.
std::array<ValuePart, 8> ColumnParts(const ColumnRecord& column)
{
    using Kind = ValuePart::Kind;
    return {{{Kind::AsItStands, std::to_string(column.what)},
             {Kind::Kept, column.spec},
             {Kind::AsItStands, std::to_string(column.rank)},
             {Kind::Kept, column.view},
             {Kind::Kept, column.publish},
             {Kind::AsItStands, std::to_string(column.width)},
             {Kind::Text, column.name},
             {Kind::Text, column.html}}};
}

// Matches whole codes, so " helm " gives "HelmName"; a code not in the table comes back unchanged,
// its blanks and letter case included.
std::string PresentCode(std::string_view spec)
{
    for (const auto& [old, now] : kOldColumnCodes) {
        if (SameCode(spec, old)) {
            return std::string(now);
        }
    }
    return std::string(spec);
}

} // namespace

ColumnRecord ReadColumnRecord(std::string_view value)
{
    std::array<std::string_view, 8> parts;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const std::size_t bar = value.find('|');
        // Without a further bar this takes all that is left: "1|Helm|3" fills parts 0 to 2, and
        // the others stay empty.
        parts[n] = value.substr(0, bar);
        if (bar == std::string_view::npos) {
            break;
        }
        value.remove_prefix(bar + 1);
    }
    ColumnRecord column;
    column.what = TextToWhole(parts[0]);
    // Cut after decoding, so the width counts decoded characters, and before the lookup of old
    // codes.
    const std::string spec = DecodePart(parts[1]).substr(0, kColumnSpecWidth);
    column.spec = column.what == kCompetitorFieldColumn ? PresentCode(spec) : spec;
    column.rank = TextToWhole(parts[2]);
    column.view = DecodePart(parts[3]);
    column.publish = DecodePart(parts[4]);
    column.width = TextToWhole(parts[5]);
    column.name = DecodePart(parts[6]);
    column.html = DecodePart(parts[7]);
    return column;
}

std::string ColumnRecordValue(const ColumnRecord& column)
{
    std::array<ValuePart, 8> parts = ColumnParts(column);
    return JoinParts(parts, kValueWidth);
}

void FitColumnRecord(ColumnRecord& column)
{
    std::array<ValuePart, 8> parts = ColumnParts(column);
    FitValueParts(parts, kValueWidth);
    column.spec = parts[1].text;
    column.view = parts[3].text;
    column.publish = parts[4].text;
    column.name = parts[6].text;
    column.html = parts[7].text;
}

} // namespace seriesrecords
