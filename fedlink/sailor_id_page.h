#pragma once

// The Sailor ISAFID page of Fedlink's main window, on which the race officer checks and completes the
// federation ids of the series' persons: the grid of persons (sailor_page_grid.h), its right-click
// menus and cells changed in place (sailor_id_commands.h), "Get from ISAF", and the button that
// gets the series from the main program and, once it has come, sends the changes back.

#include "fedlink/fedlink_state.h"
#include "platform/ui/window.h"

namespace fedlink {

// Sets the page up when the main window opens, with the persons when the series has come.
void OpenSailorPage(platform::ui::Window& w, FedlinkState& state);

// Handles an event of the page's controls; false for any other event.
bool SailorPageEvent(platform::ui::Window& w, FedlinkState& state, const platform::ui::Event& ev);

} // namespace fedlink
