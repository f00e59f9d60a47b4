#pragma once

// The User interface window (WinUI): the series' interface switches, which show or hide the
// facilities that are rarely used or outside the standard scoring rules.

namespace km::editing {

// Edits entry `entry` of UIQ (the series window passes 1).
void UserInterfaceOptions(long entry);

} // namespace km::editing
