#pragma once

// The program's start: the command line, the program-wide options, the first run's defaults, the
// start-up facts in the log book, the optional locale harvest under the splash screen, the rating
// files and the update check; then, when the series window first opens, the series that the
// command line or the Startup option names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/view/series_window.h"

namespace km::view {

// The command line the program was started with: the folder of the program's own file and every
// item, the program itself first (Windows-1252).
struct ProgramCommandLine {
    std::string programFolder;
    std::vector<std::string> items;
};
void SetProgramCommandLine(ProgramCommandLine commandLine);
const ProgramCommandLine& GetProgramCommandLine();

// The program-wide values the start-up sets.
extern std::string ProgramVersion;

// The start-up's values and command line as before the start-up ran (the view's part of the
// program's reset; the wiring, which resets the rest, lies below the view).
void ResetView();

// Posted to the series window when the Startup option asks for the Open series dialog (2) or the
// recent-series list (3): the event loop runs the File menu's command (FILEOPEN, FILEPICK) as though
// the user had chosen it, once the window shows.
inline constexpr int kOpenSeriesDialogEvent = 2001;
inline constexpr int kOpenRecentSeriesEvent = 2002;

// The program: runs the series window and returns when it has closed.
int ProgramMain(int argc, char** argv);
// True when the switch `name` ("/stick") is among the items after the program's own (any case).
bool CommandLineSwitch(const std::vector<std::string>& items, std::string_view name);
// Reads open=, proforma=, /new, shear=, /stick and /generate-tips; logs the start-up state.
int ParseCommandLine(SeriesWindow& sw, const std::vector<std::string>& args);
int SetProgramVersion();
// 0 to go on with the series window; kPagesWritten after a /generate-tips run, which ends the program.
inline constexpr int kPagesWritten = 1;
int ProgramStartUp(SeriesWindow& sw);
int OnSeriesViewFirstOpen(SeriesWindow& sw);

} // namespace km::view
