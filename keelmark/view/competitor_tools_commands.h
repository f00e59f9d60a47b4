#pragma once

// The series window's commands that work on many competitors: aliases, deleting competitors,
// setting a field for a selection, seeding a field, flight assignments and personal handicaps.

#include "keelmark/view/series_window.h"

namespace km::view {

// Create Alias of competitors / Delete competitors, with the selected competitor marked.
int NewAliasCommand(SeriesWindow& sw);
int DeleteCompetitorsCommand(SeriesWindow& sw);
int SetCompetitorFieldCommand(SeriesWindow& sw);
int SeedCompetitorFieldCommand(SeriesWindow& sw);
int FlightAssignmentsCommand(SeriesWindow& sw);
// After OK, the race ratings view when the window was asked to show it.
int PersonalHandicapsCommand(SeriesWindow& sw);
// "Mark all sailed competitors as included" and "Mark all unsailed competitors as excluded".
int IncludeSailedCommand(SeriesWindow& sw);
int ExcludeUnsailedCommand(SeriesWindow& sw);

} // namespace km::view
