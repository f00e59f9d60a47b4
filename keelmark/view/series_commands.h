#pragma once

// The commands of the series window: one table from the use name of a menu item or toolbar control
// to the routine that runs it. Each routine takes the window's data and returns 0 to go on, or
// non-zero to end the window (which still asks about unsaved changes first).

#include <string_view>

#include "keelmark/view/series_window.h"

namespace km::view {

using CommandRoutine = int (*)(SeriesWindow&);

// The routine of a menu item or toolbar control; nullptr when the control runs no command.
CommandRoutine FindCommand(std::string_view use);

// Empties the live filter (the commands marked "filter cleared" start with it).
void ClearFilter(SeriesWindow& sw);

} // namespace km::view
