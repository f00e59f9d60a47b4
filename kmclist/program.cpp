/*
 * Reads the command line and runs the main dialog within the window runtime. The window layouts
 * are registered and the program folder is found inside the callback, both before MainDialog,
 * which needs them.
 */
#include "kmclist/program.h"

#include <string>

#include "kmclist/main_dialog.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

// Defined in the resource compiler's output for kmclist_windows.qrc (see CMakeLists.txt).
int qInitResources_kmclist_windows();

namespace kmclist {

void RegisterKmcListWindows()
{
    // A static local is initialised on the first call only, so the resources and then the folder
    // inside them are registered once.
    static const bool registered = (qInitResources_kmclist_windows(), platform::ui::AddWindowFolder(":/kmclist"), true);
    (void)registered;
}

int RunKmcList(int argc, char** argv)
{
    StartOptions start;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "/stick") {
            start.stick = true;
        }
    }
    return platform::ui::RunApplication(argc, argv, [&] {
        RegisterKmcListWindows();
        start.programFolder = platform::ui::ProgramFolderOfExecutable();
        MainDialog(start);
        return 0;
    });
}

} // namespace kmclist
