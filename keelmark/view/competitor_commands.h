#pragma once

// The series window's competitor commands: Edit competitor (with edit next), New competitor and New
// competitor like the selected one, and a double-click on a competitor's field.

#include "keelmark/view/series_window.h"

namespace km::view {

int EditCompetitorCommand(SeriesWindow& sw);
// The menu items and the toolbar buttons alike: Edit competitor opens on its first tab.
int NewCompetitorBlank(SeriesWindow& sw);
int NewCompetitorLikeSelected(SeriesWindow& sw);
// A double-click on a competitor's field cell: Edit competitor opens at that field.
int EditCompetitorAtField(SeriesWindow& sw);

} // namespace km::view
