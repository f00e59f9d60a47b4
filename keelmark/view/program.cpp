#include "keelmark/view/program.h"

#include <string_view>

#include "keelmark/editing/global_options.h"
#include "keelmark/scoring/ratings.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/version.h"
#include "keelmark/wiring/modules.h"
#include "platform/ui/application.h"

namespace km::view {
namespace {


bool HasSwitch(int argc, char** argv, std::string_view name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == name) {
            return true;
        }
    }
    return false;
}

// The services every window and procedure stands on: where the settings live (the program folder
// under /stick), the program-wide options loaded and written back so that defaults become stored
// values, and the rating library. The options written back reach the settings file in one write.
void StartServices(int argc, char** argv)
{
    const std::string programFolder = platform::ui::ProgramFolderOfExecutable();
    km::services::SetSettingsLocation(HasSwitch(argc, argv, "/stick"), programFolder);
    km::services::SetProgramFolder(programFolder);
    const km::services::SettingsBatch oneWrite;
    km::editing::GlobalOptions(1);
    km::scoring::LoadRatings();
}

}  // namespace

int RunKeelmark(int argc, char** argv)
{
    const int status = platform::ui::RunApplication(argc, argv, [argc, argv] {
        StartServices(argc, argv);
        return platform::ui::ShowPlaceholderWindow("Keelmark", "Keelmark Scoring Software");
    });
    km::services::FlushSettings(); // whatever is still gathered when the program ends
    return status;
}

}  // namespace km::view
