#include "keelmark/editing/race_windows.h"

namespace km::editing {

// Placeholders until the windows are built.
void EditRaceUI(std::int32_t) {}
std::int32_t NewRaceUI(std::int32_t) { return 0; }
std::int32_t EditRacePreface() { return 0; }
void DeleteRaceUI(std::int32_t) {}

} // namespace km::editing
