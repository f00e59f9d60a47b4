/*
 * Checks the time in a control through UnreadableTimeMessage, whose empty answer means that the
 * text reads as a time.
 */
#include "keelmark/service_windows/typed_time_check.h"

#include "keelmark/services/messages.h"

namespace km::services {

bool CheckTypedTime(platform::ui::Window& w, const std::string& control, TimeKind kind, std::string_view dateOrder)
{
    const std::string message = UnreadableTimeMessage(kind, w.text(control), dateOrder);
    if (message.empty()) {
        return true;
    }
    MyMessage(message);
    w.focus(control);
    return false;
}

} // namespace km::services
