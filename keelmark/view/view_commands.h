#pragma once

// The commands that change how the series window shows the series: what the race cells show (the
// view modes), the hide switches, the property bar, the grid's font and a plain refresh.

#include <cstdint>

#include <string_view>

#include "keelmark/view/series_window.h"

namespace km::view {

// View mode n (1-13) chosen from its menu item.
int ChooseViewMode(SeriesWindow& sw, std::int32_t mode);
// The view-mode pop-up (the toolbar's Show button and F6).
int ViewModePopup(SeriesWindow& sw);

// The Hide menu items toggle their option; the toolbar's check buttons set it to their value.
int ToggleHideUnsailed(SeriesWindow& sw);
int ToggleHideExcluded(SeriesWindow& sw);
int ToggleHideDiscards(SeriesWindow& sw);
int ToggleHidePropertyBar(SeriesWindow& sw);
int TogglePropertyBarTree(SeriesWindow& sw);
int HideCheckChanged(SeriesWindow& sw, std::string_view check);

// The font dialog for the grid's face, size and colour; the toolbar's size spin.
int GridFontCommand(SeriesWindow& sw);
int GridSizeChanged(SeriesWindow& sw);

int RefreshCommand(SeriesWindow& sw);
int RefreshPublishMenuCommand(SeriesWindow& sw);

// The user dragged the property bar's edge: the series keeps the bar's new width (dialog units).
int PropertyBarResized(SeriesWindow& sw, int width);

} // namespace km::view
