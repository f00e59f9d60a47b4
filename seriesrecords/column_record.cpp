#include "seriesrecords/column_record.h"

#include <array>
#include <utility>

#include "seriesrecords/joined_parts.h"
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
        parts[n] = value.substr(0, bar);
        if (bar == std::string_view::npos) {
            break;
        }
        value.remove_prefix(bar + 1);
    }
    ColumnRecord column;
    column.what = TextToWhole(parts[0]);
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
    return std::to_string(column.what) + "|" + EncodePart(column.spec) + "|" + std::to_string(column.rank) + "|" +
           EncodePart(column.view) + "|" + EncodePart(column.publish) + "|" + std::to_string(column.width) + "|" +
           EncodePart(column.name) + "|" + EncodePart(column.html);
}

} // namespace seriesrecords
