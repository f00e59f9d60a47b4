// KMHelper: the handicap helper that Keelmark starts after scoring a series that sails progressive
// handicaps. Arguments: the main program's socket, the start step and the rating mode; the token of
// this start comes in the environment.

#include "helperlink/helper_link.h"
#include "kmhelper/helper_dialog.h"
#include "kmhelper/helper_windows.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    const helperlink::HelperArguments arguments = helperlink::ParseHelperArguments(argc, argv);
    return platform::ui::RunApplication(argc, argv, [&arguments] {
        kmhelper::RegisterHelperWindows();
        platform::ui::SetProgramIcon(kmhelper::kHelperIcon);
        return kmhelper::RunHelperDialog(arguments, platform::ui::ProgramFolderOfExecutable());
    });
}
