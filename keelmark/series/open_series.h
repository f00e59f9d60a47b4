#pragma once

// Which series this process has open. One process holds at most one series: its file (or, for a
// series never saved, its new name) and that file's folder. Both are blank while no series is open.

#include <string>

namespace km::series {

extern std::string CurrentSeriesFile;   // full path of the open series' file, or the new series' name
extern std::string CurrentSeriesFolder; // folder of that file; blank for a series without a file

// True while a series is open (CurrentSeriesFile not blank).
bool SeriesIsOpen();

// No series open (the program's reset).
void ResetOpenSeries();

} // namespace km::series
