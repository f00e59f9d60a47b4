// Fedlink: the program that exchanges the open series with the world federation's data feed.
// Argument: the main program's socket, with the token of this start in the environment; started by
// hand it runs without the main program.

#include "fedlink/downloads.h"
#include "fedlink/fedlink_state.h"
#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "fedlink/web_page_window.h"
#include "helperlink/helper_link.h"
#include "platform/files/run_files.h"
#include "platform/store/ini_store.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

int main(int argc, char** argv)
{
    const helperlink::HelperArguments arguments = helperlink::ParseHelperArguments(argc, argv);
    return platform::ui::RunApplication(argc, argv, [&arguments] {
        fedlink::RegisterFedlinkWindows();
        platform::ui::SetProgramIcon(fedlink::kFedlinkIcon);
        fedlink::FedlinkState state;
        fedlink::LoadFedlinkSettings(state, platform::ui::ProgramFolderOfExecutable());
        // The feed's replies and the documents sent live in the run's own folder, which goes when
        // Fedlink ends.
        state.tempFolder = platform::files::RunFolder();
        if (state.tempFolder.empty()) {
            platform::ui::MessageBox("Cannot create a folder for temporary files (" +
                                         platform::files::RunFolderError().reason() + ")",
                                     "Keelmark ISAF Error");
            return 1;
        }
        state.documentsFolder = platform::store::UserDocumentsFolder();
        // Started by hand (no socket, no token) it works alone; started by the main program it says
        // when it cannot reach it, since "Get from Keelmark" would then do nothing.
        const bool fromMain = !arguments.server.empty() || !arguments.token.empty();
        if (fromMain && (arguments.server.empty() || !state.link.open(arguments.server, arguments.token))) {
            platform::ui::MessageBox("Can not reach Keelmark", "Fedlink");
        }
        const int exitCode = fedlink::RunMainForm(state);
        // The web window goes with the main window, and its browser before the application.
        fedlink::CloseWebPageWindow();
        // A download given up on stops at its next look at the flag; the program ends after it.
        fedlink::WaitForDownloadThreads();
        return exitCode;
    });
}
