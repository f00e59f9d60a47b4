#include "keelmark/view/program_start.h"

#include "keelmark/view/program.h"

namespace km::view {

// Placeholders until the start-up is built.
int ProgramMain(int argc, char** argv) { return RunKeelmark(argc, argv); }
int ParseCommandLine(SeriesWindow&, const std::vector<std::string>&) { return 0; }
int ProgramStartUp(SeriesWindow&) { return 0; }
int OnSeriesViewFirstOpen(SeriesWindow&) { return 0; }

} // namespace km::view
