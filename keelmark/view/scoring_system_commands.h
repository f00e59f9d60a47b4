#pragma once

// The series window's commands that open the scoring-system editors: the menu item and toolbar
// button, the toolbar button's right-click pop-up of the series' systems, and the property bar's
// scoring-system rows. Each refreshes the view afterwards; none scores.

#include "keelmark/view/series_window.h"

namespace km::view {

// Edit scoring system (menu and toolbar): the list of systems or the editor of the top system.
int EditScoringSystemCommand(SeriesWindow& sw);
// The toolbar button's right-click: a pop-up of the top-level systems; the chosen one is edited.
int PickScoringSystemToEdit(SeriesWindow& sw);
// A double-click on a property-bar row of a scoring system (its EDITFUNC 2, 3, 5 to 8 or 11): the
// editor, on the tab the row is about. 0 when the row is not one of these (nothing done).
bool EditScoringSystemProperty(SeriesWindow& sw, const PropertyRow& row);

} // namespace km::view
