#pragma once

// The series window's way into one result: Edit result (menu item, cell pop-up) and the grid's left
// double-click, which opens the result of a race cell and toggles a competitor's exclusion in the
// first column.

#include "keelmark/view/series_window.h"

namespace km::view {

// Edit result for the selected competitor in the selected race; without a race column selected the
// race is asked for. Nothing without a competitor or when no race is chosen.
int EditResultCommand(SeriesWindow& sw);
// A left double-click on a grid cell.
int GridDoubleClicked(SeriesWindow& sw);

} // namespace km::view
