#pragma once

// The race commands of the series window: Edit race (with its "Edit next" round of the races), Add
// races, Delete races and moving a race left or right.

#include <cstdint>

#include "keelmark/view/series_window.h"

namespace km::view {

// The preset race when one is set (it is used once), else the selected race, else the race the user
// chooses; then Edit race on it, and on the next race by rank while "Edit next" stays ticked.
int EditRaceCommand(SeriesWindow& sw);
// Add races after the last race; the last race added becomes the selected race.
int AddRaceCommand(SeriesWindow& sw);
// Delete races, with the selected race ticked.
int DeleteRaceCommand(SeriesWindow& sw);
// The selected race (or the one the user chooses) changes places with its left or right neighbour.
int MoveRaceLeftCommand(SeriesWindow& sw);
int MoveRaceRightCommand(SeriesWindow& sw);

// The race after `raceHandle` by rank, the first race after the last; 0 when the race is gone.
std::int32_t NextRaceByRank(std::int32_t raceHandle);

} // namespace km::view
