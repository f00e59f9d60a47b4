/*
 * Runs a window that edits a single string, changing the caller's value only on OK and reporting
 * through the window's response how it was closed.
 */
#include "keelmark/service_windows/edit_string.h"

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"

namespace km::services {

using platform::ui::EventKind;

int EditString(const std::string& name, const std::string& caption, std::size_t valueLength, std::string& value)
{
    Window w("WinEditString");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setPicture("SVALUE", "s255");
            w.setText("SNAME", name.substr(0, 100));
            w.setText("SVALUE", value.substr(0, 255));
            if (!IsBlank(caption)) {
                w.setCaption(caption);
            }
            w.focus("SVALUE");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                // The value is stored before the window closes, while its text can still be asked
                // for. With valueLength 5, "abcdefg" comes back as "abcde".
                value = w.text("SVALUE").substr(0, valueLength);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    // The close code chosen in the loop is the result, so a new button must close with a code that
    // callers understand.
    return w.response();
}

} // namespace km::services
