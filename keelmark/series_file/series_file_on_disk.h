#pragma once

// The open series' file as this instance last read or wrote it. Another program, or another
// instance of Keelmark with the same file open, may write the file meanwhile; a save over the file
// then asks before it replaces what was written there, so that neither loses the other's work
// unseen. Save as writes a file the user chose, and only remembers it. What is remembered of a save
// is the file this instance wrote, never what is at the name afterwards, where another writer may
// have put its own file by then.

#include <string>

#include "keelmark/series_file/series_file_writer.h" // kNotReplaced

namespace km::series_file {

// Notes the file as it is on disk now, just before the series is read from it, so that a change
// made while it is read counts too.
void RememberSeriesFile(const std::string& fileName);
// The file noted last, blank when none: the series closed, or a fresh process.
const std::string& RememberedSeriesFile();
void ForgetSeriesFile();

// Saves the series over its own file, as SaveSeries does in the series file mode, and remembers the
// file as saved. When the file on disk is not what this instance last read or wrote (its size, time
// or contents), the user is asked first, with the time it was changed; on No nothing is written, the
// result is kNotReplaced and the series stays changed. The file is looked at again once the new
// one is written, just before it takes the file's place: another writer that came meanwhile is
// asked about alike. On No the file stays as that writer left it and nothing of this save stays
// beside it; on Yes the series is written anew and the file looked at again. A file that is gone
// is written as new.
long SaveOverSeriesFile(const std::string& fileName);
// Saves the series to a file the user chose (Save as), as SaveSeries does in the series file mode,
// and remembers that file as saved.
long SaveSeriesAsFile(const std::string& fileName);

} // namespace km::series_file
