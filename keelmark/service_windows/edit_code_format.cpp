/*
 * Lets the user edit a code and its format in one modal loop, working on the window's own texts
 * and writing to the caller's strings only on OK.
 */
#include "keelmark/service_windows/edit_code_format.h"

#include "keelmark/service_windows/window_protocol.h"

namespace km::services {

using platform::ui::EventKind;

void EditCodeFormat(std::size_t codeLength, std::string& code, std::size_t formatLength, std::string& format)
{
    Window w("WinEditCodeFormat");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setPicture("C", "s20");
            w.setPicture("P", "s20");
            w.setText("C", code.substr(0, 20));
            w.setText("P", format.substr(0, 20));
            w.focus("C");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                // Each text is cut to its own length: with codeLength 10, a text of 12 characters
                // keeps its first 10, and a shorter one stays whole.
                code = w.text("C").substr(0, codeLength);
                format = w.text("P").substr(0, formatLength);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::services
