#include "keelmark/series_file/series_file_kind.h"

#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series_file/reader_race_keys.h"
#include "keelmark/services/text.h"
#include "seriesrecords/series_record_reader.h"

namespace km::series_file {
namespace {

namespace sv = km::services;

// Whether the reader reads the record as a series option's, a scoring system's, or a competitor's,
// race's or result's (of this version or an older one), its key taken as the reader takes it: its
// first 30 characters, without blanks around, in small letters. The words that other files may
// begin a line with too ("ui", "prize", "column", "xtra") are not asked: a series file holds its
// options, or at least its competitors and races.
bool IsSeriesRecord(const seriesrecords::SeriesRecord& record)
{
    const std::string key = sv::Lower(sv::Trimmed(record.key.substr(0, seriesrecords::kPropertyWidth)));
    if (key.starts_with("ser")) {
        return key == "serversion" || km::series::FindSeriesOption(key) != nullptr;
    }
    if (key.starts_with("scr")) {
        return key == "scrcode" || km::series::FindScrFileKey(key) != nullptr;
    }
    return IsRaceResultKey(key);
}

} // namespace

bool IsSeriesFile(const std::string& fileName)
{
    return seriesrecords::IsSeriesFile(fileName, IsSeriesRecord);
}

} // namespace km::series_file
