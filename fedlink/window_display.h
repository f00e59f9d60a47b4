#pragma once

// How the main window shows what the exchange and the upload report: messages in message boxes,
// progress in the status line; and sending to the main program from the window.

#include "fedlink/fedlink_state.h"
#include "fedlink/results_upload.h"
#include "fedlink/series_exchange.h"
#include "platform/ui/window.h"

namespace fedlink {

ExchangeDisplay ExchangeDisplayOf(platform::ui::Window& w);
UploadDisplay UploadDisplayOf(platform::ui::Window& w);
// Sends the persons and/or the extra values to the main program when it was reached.
void SendToMain(platform::ui::Window& w, FedlinkState& state, int parts);

} // namespace fedlink
