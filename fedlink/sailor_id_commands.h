#pragma once

// What the user does to the persons on the Sailor ISAFID page: the right-click menu of each column
// and its commands, and cells changed in place. Each works on the page's grid through SailorGrid, so
// that the persons, the grid and the colours stay in step; every change of a person sets
// `state.changed`, so that the changes are offered to the main program.

#include <string>

#include "fedlink/fedlink_state.h"
#include "fedlink/sailor_grid.h"

namespace fedlink {

// The right-click menu of a page column (platform::ui::PopupMenu's form): items numbered from 1 in
// order, the first an instruction that does nothing.
std::string FRMISAFID_GRIDMENU(int column);

// Carries out item `item` of the menu of `column`, right-clicked on `row`.
void FRMISAFID_MENUCOMMAND(FedlinkState& state, SailorGrid& grid, int row, int column, int item);

// A cell's text changed in place: the row's person (a new one for a row that showed nobody) takes
// it, and the row is coloured again where the match may have changed.
void FRMISAFID_GRIDEVENT(FedlinkState& state, SailorGrid& grid, int row, int column);

// Searches the federation by the row's name, nationality and gender and gives the row's person the
// id and details of the person chosen: the only person found, or else the one the user picks in the
// "Find Competitor" window. A person who had another id keeps it unless the user confirms the change.
void FindIdFromName(FedlinkState& state, SailorGrid& grid, int row);
// Gives person `element` on `row` the person the search left in `state.search` (its chosenId and
// details), after asking when it replaces another id.
void TakeChosenPerson(FedlinkState& state, SailorGrid& grid, int row, int element);

// The federation web site's biography page of an id.
std::string BiographyAddress(const FedlinkState& state, const std::string& id);

} // namespace fedlink
