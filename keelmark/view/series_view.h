#pragma once

// The series window (window key "WinSeries"): the program's main window and its event loop, which
// runs every command of the program for the life of the process.

#include "keelmark/view/series_window.h"

namespace km::view {

// The window procedure; returns when the window has closed.
int SeriesView();
// The title, the recent-series items and which series commands are shown and enabled.
int UpdateTitleAndMenus(SeriesWindow& sw);
// The Publish menu: one item per publishing template.
int BuildPublishMenu(SeriesWindow& sw);

} // namespace km::view
