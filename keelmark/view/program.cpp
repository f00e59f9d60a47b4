#include "keelmark/view/program.h"

#include <string>
#include <vector>

#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/program_start.h"
#include "keelmark/view/series_view.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/codepage.h"
#include "platform/link/instances.h"
#include "platform/ui/application.h"

namespace km::view {
namespace {

constexpr char kSeriesWindowKey[] = "WinSeries";

ProgramCommandLine ReadCommandLine(int argc, char** argv)
{
    ProgramCommandLine commandLine;
    commandLine.programFolder = platform::ui::ProgramFolderOfExecutable();
    for (int i = 0; i < argc; ++i) {
        // Each item as a file name is held (open= and proforma= name files): the system's bytes kept.
        commandLine.items.push_back(platform::files::NameFromSystem(argv[i]));
    }
    return commandLine;
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    const int status = platform::ui::RunApplication(argc, argv, [argc, argv] {
        km::wiring::ConnectModules(km::services::MessageMode::Windows);
        const ProgramCommandLine commandLine = ReadCommandLine(argc, argv);
        // The series window reads its saved place as it opens, before the start-up reads the
        // command line: the settings must already be where /stick puts them.
        km::services::SetProgramFolder(commandLine.programFolder);
        km::services::SetSettingsLocation(CommandLineSwitch(commandLine.items, "/stick"), commandLine.programFolder);
        SetProgramCommandLine(commandLine);
        platform::link::RegisterInstance(kSeriesWindowKey);
        const int result = SeriesView();
        platform::link::UnregisterInstance();
        return result;
    });
    km::services::FlushSettings(); // whatever is still gathered when the program ends
    return status;
}

int RunKeelmark(int argc, char** argv)
{
    return ProgramMain(argc, argv);
}

} // namespace km::view
