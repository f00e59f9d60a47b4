#pragma once

// The scoring-system editors: the list of every system ("Scoring systems"), the editor of one system
// ("Edit scoring system") and the editor of one result code ("Edit scoring code").

#include <cstdint>

#include "keelmark/series/scrq.h"

namespace km::editing {

// The series window's Edit scoring system command: the list of systems while the interface switch
// for several scoring systems is on, otherwise the editor of the remembered top system.
void EditScoringFromMenu();

// "Scoring systems": every system, with new, copy, fleet, edit and delete; its Cancel undoes every
// change made since it opened.
void scrEditAll();

// "Edit scoring system" on one system, top-level or fleet. The system becomes current. Its OK
// stores the system and its codes and sets the series-changed flag; its Cancel leaves every system
// and code as they were when it opened.
void scrEdit(std::int32_t handle);

// "Edit scoring code" on row `row` (1-based) of a code list, changed in place on OK; returns 1
// after OK and 2 after Cancel. A renamed code renames every result of the series that has it.
int scrEditCode(km::series::ScrCodeList& codes, long row);

} // namespace km::editing
