#include "keelmark/view/program.h"

#include "platform/ui/application.h"

namespace km::view {

int RunKeelmark(int argc, char** argv)
{
    return platform::ui::RunApplication(argc, argv, [] {
        return platform::ui::ShowPlaceholderWindow("Keelmark", "Keelmark Scoring Software");
    });
}

}  // namespace km::view
