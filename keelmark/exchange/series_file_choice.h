#pragma once

// Choosing another series file ("*.blw") in an open-file dialog: the windows that read other series
// files (the merge, the nations wizards) share it.

#include <string>

namespace km::exchange {

// The open-file dialog's filter for series files, as the dialog shows it untranslated.
inline constexpr const char* kSeriesFileFilter = "Keelmark Files|*.blw";

// Shows the open-file dialog with `caption` and `filter`, starting in the folder of `file` when it names one,
// else in the folder last stored under "Paths"/`pathsKey` (the current folder when none is), and
// proposing the file name part of `file` (".blw" added when it has no extension). On a choice `file`
// becomes the chosen file's full path, its folder is stored under "Paths"/`pathsKey`, and true is
// returned. The current folder is as before afterwards.
bool ChooseSeriesFile(const std::string& caption, const std::string& filter, const std::string& pathsKey,
                      std::string& file);

} // namespace km::exchange
