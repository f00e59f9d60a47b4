#pragma once

// The open series' file as this instance last read or wrote it. Another program, or another
// instance of Keelmark with the same file open, may write the file meanwhile; a save over the file
// then asks before it replaces what was written there, so that neither loses the other's work
// unseen. Save as writes a file the user chose, and only remembers it.

#include <string>

namespace km::series_file {

// Notes the file as it is on disk now: just before the series is read from it, so that a change
// made while it is read counts too, and once the series has been saved to it.
void RememberSeriesFile(const std::string& fileName);
// The file noted last, blank when none: the series closed, or a fresh process.
const std::string& RememberedSeriesFile();
void ForgetSeriesFile();

// The result of SaveOverSeriesFile when the user chose to keep the file that was changed.
inline constexpr long kNotReplaced = -1;

// Saves the series over its own file, as SaveSeries does in the series file mode, and remembers the
// file as saved. When the file on disk is not what this instance last read or wrote (its size, time
// or contents), the user is asked first, with the time it was changed; on No nothing is written, the
// result is kNotReplaced and the series stays changed. A file that is gone is written as new.
long SaveOverSeriesFile(const std::string& fileName);

} // namespace km::series_file
