#pragma once

// Fedlink's main window: the tabs of its working pages, a status line and the help link. It fetches
// the series from the main program when it opens, fills the results page each time its tab is
// chosen, and asks before closing while changes have not been sent to the main program.

#include "fedlink/fedlink_state.h"

namespace fedlink {

// Runs the main window until it closes; the program's exit code.
int RunMainForm(FedlinkState& state);

} // namespace fedlink
