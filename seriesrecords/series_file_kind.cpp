#include "seriesrecords/series_file_kind.h"

#include <algorithm>

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"

namespace seriesrecords {
namespace {

// Whether the name ends with the extension (given in small letters), its ASCII letters in any capitals.
bool EndsWithLower(std::string_view fileName, std::string_view extension)
{
    if (fileName.size() < extension.size()) {
        return false;
    }
    const std::string_view end = fileName.substr(fileName.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char c, char lower) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower; });
}

// A series file's name or its backup's (its last character replaced by "~").
bool IsSeriesFileName(std::string_view fileName)
{
    return HasSeriesExtension(fileName) || EndsWithLower(fileName, ".bl~");
}

bool ReadsAsSeriesFile(std::string_view bytes, SeriesRecordTest isSeriesRecord)
{
    SeriesRecordReader reader(bytes);
    SeriesRecord record;
    for (auto status = reader.next(record); status != SeriesRecordReader::Status::End; status = reader.next(record)) {
        if (status == SeriesRecordReader::Status::Record && IsHandle(record.firstHandle) &&
            IsHandle(record.secondHandle) && isSeriesRecord(record)) {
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

bool IsSeriesFile(const std::string& fileName, SeriesRecordTest isSeriesRecord)
{
    // A file written under a link replaces the file the link stands for.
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
    return ReadsAsSeriesFile(bytes, isSeriesRecord);
}

} // namespace seriesrecords
