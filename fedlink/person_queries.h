#pragma once

// Asking the federation's data feed about persons: by the ids selected on the Sailor ISAFID page,
// and by name through the "Find Competitor" window.

#include "fedlink/fedlink_state.h"
#include "fedlink/sailor_grid.h"

namespace fedlink {

// Fetches the federation's details of the selected ids (the whole ISAFID column when
// `wholeColumn` and no column is selected) into the persons and the grid.
int FRMISAFID_FETCHBYID(FedlinkState& state, SailorGrid& grid, bool wholeColumn);

// Opens the "Find Competitor" window modally, prefilled from `state.search`; 1 when the user
// picked a person, whose given name, family name, gender and id are then in `state.search`.
int FRMFINDC_SHOW(FedlinkState& state);

} // namespace fedlink
