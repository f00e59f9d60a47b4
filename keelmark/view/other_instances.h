#pragma once

// Other running instances of the program: one process holds one series, so a further series opens
// in a further instance, and the Windows menu lists the others by their window titles and brings the
// chosen one to the front.

#include <string>

#include "keelmark/view/series_window.h"

namespace km::view {

int BuildWindowsMenu(SeriesWindow& sw);
// The Windows menu item `menuItem` was chosen: its instance comes to the front.
int RaiseOtherInstance(SeriesWindow& sw, const std::string& menuItem);
int StartInstanceNew(SeriesWindow& sw);
int StartInstanceProForma(SeriesWindow& sw); // with sw.ChosenFile
int StartInstanceOpen(SeriesWindow& sw);     // with sw.ChosenFile

} // namespace km::view
