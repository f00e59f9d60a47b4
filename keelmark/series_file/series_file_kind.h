#pragma once

// Telling a series file from any other file, for the writers of other files (a published page) that
// must never put theirs in a series' place. Nothing is loaded: the open series is left as it is.

#include <string>
#include <string_view>

namespace km::series_file {

// Whether the name ends with the series file's extension ".blw" (in any capitals).
bool HasSeriesExtension(std::string_view fileName);

// Whether `fileName` is a series file: its name, or that of the file a link under it stands for, is
// a series file's or its backup's (".blw", ".bl~"), or that file is a regular one whose start holds
// a record the series file's reader reads (its whole lines within the span by which the loader
// judges a large file). A pipe, a device or a file that cannot be read is not one; nothing but a
// regular file is opened.
bool IsSeriesFile(const std::string& fileName);

} // namespace km::series_file
