#pragma once

// Telling a series file from any other file, for the writers of other files (a published page) that
// must never put theirs in a series' place (seriesrecords/series_file_kind.h, with the records this
// program reads a series by). Nothing is loaded: the open series is left as it is.

#include <string>

#include "seriesrecords/series_file_kind.h"

namespace km::series_file {

// Whether the name ends with the series file's extension ".blw" (in any capitals).
using seriesrecords::HasSeriesExtension;

// Whether `fileName` is a series file (seriesrecords::IsSeriesFile): by its name, that of the file a
// link under it stands for, or a record at its start that the series file's reader reads as a series
// option's, a scoring system's, or a competitor's, race's or result's.
bool IsSeriesFile(const std::string& fileName);

} // namespace km::series_file
