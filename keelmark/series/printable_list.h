#pragma once

// The defaults that a series gets after it has been opened or created: the interface switches, the
// options that are still empty (event ID, link patterns, printable forms from the user's last saved
// choices, layout, date order), the flags of the scoring codes and the inheritance of the fleet
// scoring systems. Options that hold a value are never changed, so running it twice changes
// nothing more.

#include <string>

namespace km::series {

void SetListDocumentDefaults();

// The order of day, month and year in the system's short date: the first of "d/m/y", "m/d/y",
// "y/m/d", "d-m-y", "m-d-y", "y-m-d" whose picture writes today's date as the short date does;
// "d-m-y" when none does.
std::string ShortDateOrder();

} // namespace km::series
