#pragma once

// The series window's set-up commands: Clear results, Rearrange recorded places, User interface,
// Series properties, Prizes, Columns, and renaming a column from its heading's pop-up.

#include <cstdint>
#include <string_view>

#include "keelmark/view/series_window.h"

namespace km::view {

// Clear results with the selected competitor and race ticked.
int ClearResultsCommand(SeriesWindow& sw);
// Rearrange recorded places on the selected race, or on the race the user picks.
int RearrangePlacesCommand(SeriesWindow& sw);
// The interface switches of the series; they may change the publishing menu.
int UserInterfaceCommand(SeriesWindow& sw);
int SeriesPropertiesCommand(SeriesWindow& sw);
int PrizesCommand(SeriesWindow& sw);
// Columns: the series is marked as changed afterwards, whatever the window did.
int ColumnsCommand(SeriesWindow& sw);
// A double-click on a property-bar row of the series properties or the prizes opens their window
// (the properties on the tab the row belongs to); false for any other row.
bool EditSetupProperty(SeriesWindow& sw, std::int32_t editFunc);
// Edit column on one column of the grid.
int RenameColumnCommand(SeriesWindow& sw, std::int32_t what, std::string_view spec);

} // namespace km::view
