#pragma once

// Telling a series file from any other file, for the programs that write other files (a published
// page, a competitor list, a CSV list) and must never put theirs in a series' place. Each program
// names the records it reads a series by; nothing is loaded.

#include <cstddef>
#include <string>
#include <string_view>

#include "seriesrecords/series_record_reader.h"

namespace seriesrecords {

// The span of a series file's start that holds its first records: a larger file is judged by what
// lies within it.
inline constexpr std::size_t kFirstRecordsSpan = 256 * 1024;

// Whether the name ends with the series file's extension ".blw" (in any capitals).
bool HasSeriesExtension(std::string_view fileName);

// Whether a record (read whole, its handles ones that can name an entry) is one the program reads a
// series by.
using SeriesRecordTest = bool (*)(const SeriesRecord& record);

// Whether `fileName` is a series file: its name, or that of the file a link under it stands for
// (platform/files' LinkedFileName, the file a writer of that name replaces), is a series file's or
// its backup's (".blw", ".bl~"), or that file is a regular one whose start holds a record that
// `isSeriesRecord` takes (its whole lines within kFirstRecordsSpan). A pipe, a device or a file that
// cannot be read is not one; nothing but a regular file is opened.
bool IsSeriesFile(const std::string& fileName, SeriesRecordTest isSeriesRecord);

} // namespace seriesrecords
