#pragma once

// The cell commands of the series window: the Edit menu's cell items and the grid's cell pop-up
// (right button), which also records a code or a place for the selected result.

#include <string>
#include <vector>

#include "keelmark/view/series_window.h"

namespace km::view {

// Cut cell and Paste cell from the Edit menu: the cell's command, then the view refreshed.
int CutCellCommand(SeriesWindow& sw);
int PasteCellCommand(SeriesWindow& sw);

// The cell pop-up as built for the selected cell: its text, and the codes and places its sub-menus
// offer (the choices after the eight fixed ones, in that order).
struct CellPopupMenu {
    std::string text;
    std::vector<std::string> codes;
    int places = 0;
};
CellPopupMenu BuildCellPopup(SeriesWindow& sw);
// Shows the cell pop-up and runs the choice.
int CellPopup(SeriesWindow& sw);

} // namespace km::view
