#include "keelmark/series_file/series_file_kind.h"

#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series_file/reader_race_keys.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/text.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "seriesrecords/series_record_reader.h"

namespace km::series_file {
namespace {

namespace sv = km::services;

bool EndsWithLower(std::string_view fileName, std::string_view extension)
{
    return fileName.size() >= extension.size() &&
           sv::Lower(fileName.substr(fileName.size() - extension.size())) == extension;
}

// Whether the reader reads the key, taken as the reader takes it: its first 30 characters, without
// blanks around, in small letters.
bool IsSeriesRecordKey(std::string_view field)
{
    const std::string key = sv::Lower(sv::Trimmed(field.substr(0, seriesrecords::kPropertyWidth)));
    if (key.starts_with("ser")) {
        return key == "serversion" || km::series::FindSeriesOption(key) != nullptr;
    }
    if (key.starts_with("scr")) {
        return key == "scrcode" || km::series::FindScrFileKey(key) != nullptr;
    }
    return IsRaceResultKey(key);
}

// A series file's name or its backup's (series_file_writer.h's BackupName).
bool IsSeriesFileName(std::string_view fileName)
{
    return HasSeriesExtension(fileName) || EndsWithLower(fileName, ".bl~");
}

// Whether the bytes hold a record the series file's reader reads as a series option's, a scoring
// system's, or a competitor's, race's or result's (of this version or an older one). The words that
// other files may begin a line with too ("ui", "prize", "column", "xtra") are not asked: a series
// file holds its options, or at least its competitors and races.
bool ReadsAsSeriesFile(std::string_view bytes)
{
    seriesrecords::SeriesRecordReader reader(bytes);
    seriesrecords::SeriesRecord record;
    for (auto status = reader.next(record); status != seriesrecords::SeriesRecordReader::Status::End;
         status = reader.next(record)) {
        if (status == seriesrecords::SeriesRecordReader::Status::Record &&
            seriesrecords::IsHandle(record.firstHandle) && seriesrecords::IsHandle(record.secondHandle) &&
            IsSeriesRecordKey(record.key)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool HasSeriesExtension(std::string_view fileName)
{
    return EndsWithLower(fileName, ".blw");
}

bool IsSeriesFile(const std::string& fileName)
{
    // A page written under a link replaces the file the link stands for.
    const std::string target = platform::files::LinkedFileName(fileName);
    if (IsSeriesFileName(fileName) || IsSeriesFileName(target)) {
        return true;
    }
    std::string bytes;
    if (platform::files::ReadRegularFileStart(platform::files::ToNativePath(target), kFirstRecordsSpan + 1, bytes) !=
        platform::files::RegularFile::Read) {
        return false;
    }
    if (bytes.size() > kFirstRecordsSpan) {
        // The start of a larger file: a line it ends inside is no whole record.
        const std::size_t lastLine = bytes.rfind('\n', kFirstRecordsSpan - 1);
        bytes.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
    }
    return ReadsAsSeriesFile(bytes);
}

} // namespace km::series_file
