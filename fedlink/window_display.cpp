/*
 * Ties the exchange's and the upload's reports to the main window and starts a send from it.
 */
#include "fedlink/window_display.h"

#include "platform/ui/dialogs.h"

namespace fedlink {

ExchangeDisplay ExchangeDisplayOf(platform::ui::Window& w)
{
    // The window is captured by reference, so it must outlive the display.
    return {[](const std::string& text, const std::string& caption) { platform::ui::MessageBox(text, caption); },
            [&w](const std::string& text) { w.setText("STATUS", text); }};
}

UploadDisplay UploadDisplayOf(platform::ui::Window& w)
{
    const ExchangeDisplay d = ExchangeDisplayOf(w);
    return {d.message, d.status};
}

void SendToMain(platform::ui::Window& w, FedlinkState& state, int parts)
{
    // With the link closed nothing is sent and the changed mark stays as it was.
    if (!state.link.isOpen()) {
        return;
    }
    SeriesExchange exchange(state.link, ExchangeDisplayOf(w));
    exchange.send(parts, state.people, state.extras);
    if ((parts & kSendPersons) != 0) {
        state.changed = false;
    }
}

} // namespace fedlink
