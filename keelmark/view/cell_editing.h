#pragma once

// Cells of the grid edited in place, and cut, copied and pasted through the clipboard.

#include "keelmark/view/series_window.h"

namespace km::view {

int EditCellInPlace(SeriesWindow& sw);
int CutCell(SeriesWindow& sw);
int CopyCell(SeriesWindow& sw);
int PasteCell(SeriesWindow& sw);

} // namespace km::view
