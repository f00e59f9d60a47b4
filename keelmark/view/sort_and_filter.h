#pragma once

// Which competitors the grid shows and in what order: clicks on the column headings choose the two
// sort columns, and the live filter keeps the rows that match what the user types.

#include "keelmark/view/series_window.h"
#include "platform/ui/window.h"

namespace km::view {

// A left click on the heading of grid column `column` (with Ctrl: the second sort column).
int HeadingClicked(SeriesWindow& sw, int column, bool ctrl);
// A right click on a heading: the column's own pop-up.
int HeadingRightClicked(SeriesWindow& sw, int column);
// The user resized grid column `column` to `width` dialog units.
int GridColumnResized(SeriesWindow& sw, int column, int width);

// The filter entry changed (`key` is the key that changed it); Esc empties it.
int FilterTyped(SeriesWindow& sw, platform::ui::Key key);
int FilterEscaped(SeriesWindow& sw);

} // namespace km::view
