#include "fedlink/web_page_window.h"

#include <cstddef>
#include <memory>

#include "platform/ui/dialogs.h"

namespace fedlink {
namespace {

// The longest address the window takes.
constexpr std::size_t kLongestAddress = 2083;

std::unique_ptr<platform::web::WebWindow>& WebForm()
{
    static std::unique_ptr<platform::web::WebWindow> form;
    return form;
}

// An http or https address, the scheme in either case. Feed replies name the pages to show, and
// the window must not open local files nor hand any other kind of address to the system.
bool IsWebAddress(const std::string& address)
{
    std::string start = address.substr(0, 8);
    for (char& c : start) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return start.starts_with("http://") || start.starts_with("https://");
}

} // namespace

void DISPLAYW(const std::string& address)
{
    if (!IsWebAddress(address)) {
        platform::ui::MessageBox("Only web pages (http and https addresses) are shown here, not " + address, "Web");
        return;
    }
    std::string why;
    if (!platform::web::WebPagesCanBeShown(why)) {
        platform::ui::MessageBox(why, "Web");
        return;
    }
    platform::web::WebWindow* form = WebPageWindow();
    if (form == nullptr) {
        form = &WEBFORM_SHOW();
    }
    form->go(address.substr(0, kLongestAddress));
}

platform::web::WebWindow& WEBFORM_SHOW()
{
    WebForm() = std::make_unique<platform::web::WebWindow>("Web", 800, 600);
    return *WebForm();
}

platform::web::WebWindow* WebPageWindow()
{
    const auto& form = WebForm();
    return form && form->isOpen() ? form.get() : nullptr;
}

void CloseWebPageWindow()
{
    WebForm().reset();
}

} // namespace fedlink
