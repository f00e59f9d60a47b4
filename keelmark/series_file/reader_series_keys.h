#pragma once

// Reading the series-level records of a series file: the series options ("ser..."), the scoring
// systems ("scr...") and their codes ("scrcode"), the interface switches ("ui"), prizes ("prize",
// older "sersprize"), columns ("column"), extra records ("xtra") and the keys of older versions,
// which fill the legacy tables and values (legacy_tables.h) for the load fix-ups.

#include <string>
#include <string_view>
#include <vector>

#include "keelmark/series_file/series_file_reader.h"

namespace km::series_file {

// The version of the program that wrote the loaded series file (its "serversion" record, at most
// 20 characters); blank until a file with such a record has been read. The program's own version
// (SER.serversion), which every save writes, is not changed by reading.
extern std::string SeriesVersion;

// Applies the record when its key is a series-level key; ctx.seriesKeyApplied tells whether it was.
void ReadSeriesKey(RecordContext& ctx);

// The parts of a composite value between vertical bars (empty parts counted); a part beyond the
// last is empty.
class ValueParts {
public:
    explicit ValueParts(std::string_view value);
    std::string_view operator[](std::size_t n) const; // 1-based
    std::size_t count() const { return parts_.size(); }

private:
    std::vector<std::string_view> parts_;
};

// A stored multi-line value: every "|" becomes CR LF.
std::string MultiLineValue(std::string_view value);

} // namespace km::series_file
