#include "fedlink/web_page_window.h"

#include "platform/shell/open_with_desktop.h"

namespace fedlink {

void DISPLAYW(const std::string& address)
{
    if (address.starts_with("http://") || address.starts_with("https://")) {
        platform::shell::OpenWithDesktop(address);
    }
}

} // namespace fedlink
