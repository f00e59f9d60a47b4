#pragma once

// The value of a series file's "column" record: what a column of the series view shows, where, and
// whether it is published, as "WHAT|SPEC|RANK|VIEW|PUBLISH|WIDTH|NAME|HTML", each text part written
// by EncodePart (joined_parts.h), so that a heading or a format may hold "|". Files of older versions
// name some competitor fields by codes that have since changed; they are read as the present codes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace seriesrecords {

// WHAT of a column that shows a competitor field: its SPEC is the field's code ("SailNo"), whose
// lower-case form is the field's key.
inline constexpr std::int32_t kCompetitorFieldColumn = 1;

// A column's SPEC is held in this many characters; the rest of a longer one is not read.
inline constexpr std::size_t kColumnSpecWidth = 100;

struct ColumnRecord {
    std::int32_t what = 0;
    std::string spec; // a competitor field's code as the present version names it
    std::int32_t rank = 0;
    std::string view;    // "Yes" when the series view shows the column
    std::string publish; // "Yes" when the published results show it
    std::int32_t width = 0;
    std::string name; // the user's heading: empty for the default, "BLANK" for none
    std::string html;
};

// The parts of a column record's value (numbers by the series' whole-number rule, texts decoded; a
// missing part is empty or 0; parts beyond the eighth are ignored).
ColumnRecord ReadColumnRecord(std::string_view value);
// The value of a column record: its parts joined by "|", numbers in decimal, texts encoded, the
// heading and the format cut where the value would go past the record's width (FitColumnRecord).
std::string ColumnRecordValue(const ColumnRecord& column);
// Cuts the column's texts as its value is written: the longer of the heading and the format, at a
// whole character and only as far as the value needs to fit the record (joined_parts.h); the code,
// VIEW and PUBLISH give way only when those two cannot make room.
void FitColumnRecord(ColumnRecord& column);

} // namespace seriesrecords
