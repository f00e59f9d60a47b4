#pragma once

// Whether a window shows every text whole at its present size: the tabs of each sheet side by side
// (no scroll buttons), and the whole text of every label, check box, radio button, group box title
// and push button, whether its layout or the program gave it that text, and the text of every cell
// of a list's shown rows. A layout that opens too small hides these from the user without any fault,
// so tests ask the window itself.

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

// One line per control (or list cell) that shows less than its whole text, naming the control (its
// use name, or its kind and text when it has none) with the size it has and the size its text needs.
// Every tab of every sheet is looked at in turn; the window is left on the tabs it showed. The window
// must have been shown (its first accept()); empty when everything fits.
std::vector<std::string> CutTexts(Window& window);

} // namespace platform::ui
