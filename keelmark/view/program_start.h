#pragma once

// The program's start: the command line, the program-wide options, the first run's defaults, the
// start-up facts in the log book, the optional locale harvest under the splash screen, the rating
// files and the update check; then, when the series window first opens, the series that the
// command line or the Startup option names.

#include <string>
#include <vector>

#include "keelmark/view/series_window.h"

namespace km::view {

// The program: runs the series window and returns when it has closed.
int ProgramMain(int argc, char** argv);
// Reads open=, proforma=, /new, shear=, /stick and /generate-tips; logs the start-up state.
int ParseCommandLine(SeriesWindow& sw, const std::vector<std::string>& args);
int ProgramStartUp(SeriesWindow& sw);
int OnSeriesViewFirstOpen(SeriesWindow& sw);

} // namespace km::view
