#pragma once

// The race windows: Edit race, Add races, Select race and Delete races.

#include <cstdint>

namespace km::editing {

void EditRaceUI(std::int32_t raceHandle);
// The handle of the last race added; the handle passed in when OK added none; 0 after Cancel.
std::int32_t NewRaceUI(std::int32_t raceHandle);
// The chosen race; 0 after Cancel.
std::int32_t EditRacePreface();
// Delete races, with `raceHandle` ticked when the window opens.
void DeleteRaceUI(std::int32_t raceHandle);

} // namespace km::editing
