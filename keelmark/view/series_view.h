#pragma once

// The series window (window key "WinSeries"): the program's main window and its event loop, which
// runs every command of the program for the life of the process.

#include "keelmark/view/series_window.h"

namespace km::view {

// The window procedure; returns when the window has closed.
int SeriesView();
// Opens the series window for the window data `sw`, runs `startUp` (when given; a non-zero result
// skips the loop) and then the event loop until the window has closed. SeriesView runs it with the
// program's start-up; tests run it on data they prepared.
int RunSeriesWindow(SeriesWindow& sw, int (*startUp)(SeriesWindow&) = nullptr);
// The title, the recent-series items and which series commands are shown and enabled.
int UpdateTitleAndMenus(SeriesWindow& sw);
// The Publish menu: one item per publishing template.
int BuildPublishMenu(SeriesWindow& sw);

} // namespace km::view
