#include "keelmark/view/help_commands.h"

#include <string>
#include <string_view>

#include "keelmark/publishing/product_site.h"
#include "keelmark/service_windows/log_book.h"
#include "keelmark/service_windows/registry_window.h"
#include "keelmark/view/refresh.h"
#include "platform/shell/open_with_desktop.h"

namespace km::view {
namespace {

// A page of the product's web site opens in the user's browser.
int OpenPage(std::string_view page)
{
    platform::shell::OpenWithDesktop(std::string(page));
    return 0;
}

} // namespace

int OpenFaqCommand(SeriesWindow&)
{
    return OpenPage(km::publishing::kFaqPage);
}

int OpenWebSiteCommand(SeriesWindow&)
{
    return OpenPage(km::publishing::kWebSite);
}

int OpenUserGroupCommand(SeriesWindow&)
{
    return OpenPage(km::publishing::kUserGroupPage);
}

int LogBookCommand(SeriesWindow&)
{
    km::services::LogBook();
    return 0;
}

// The settings may change what the window shows (its options, the grid's look).
int EditRegistryCommand(SeriesWindow& sw)
{
    km::services::UserRegDump();
    return RefreshView(sw);
}

} // namespace km::view
