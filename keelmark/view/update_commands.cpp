#include "keelmark/view/update_commands.h"

#include <string>

#include "keelmark/publishing/update_check.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/program_start.h"
#include "platform/shell/open_with_desktop.h"

namespace km::view {

namespace sv = km::services;
using sv::Translate;

int CheckNewVersionCommand(SeriesWindow&)
{
    const auto check = km::publishing::CheckVersionPage(km::publishing::kVersionPage, ProgramVersion,
                                                        km::publishing::kUpdateTimeoutMs);
    // A failed check has said so already; "the latest version" would then be a guess.
    if (!check.answered) {
        return 0;
    }
    if (check.newest.empty()) {
        sv::MyMessage(Translate("You are running the latest version."));
        return 0;
    }
    const std::string question =
        Translate("A new version of Keelmark is available for download.\r\n<13\nYou are running version:") + " " +
        ProgramVersion + Translate("\r\nYou can download version:") + " " + check.newest +
        Translate("\r\n\r\nDo you want to download it now?");
    if (sv::Confirm(question) != 1) {
        return 0;
    }
    sv::OnceMessage(
        Translate("Please make sure that you shutdown Keelmark before installing a new version.  You can do "
                  "this once you've been transferred to the Keelmark site."),
        Translate("Install warning..."), "Wininet3");
    platform::shell::OpenWithDesktop(std::string(km::publishing::kDownloadPage));
    return 0;
}

} // namespace km::view
