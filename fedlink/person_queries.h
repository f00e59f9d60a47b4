#pragma once

// Asking the federation's data feed about persons: by the ids selected on the Sailor ISAFID page,
// and by name through the "Find Competitor" window. Each query downloads its reply into
// PersonReplyFile(state), which EXTRPERS then reads person by person.

#include "fedlink/fedlink_state.h"
#include "fedlink/person_reply.h"
#include "fedlink/sailor_grid.h"

namespace fedlink {

// Searches the feed by the family name, given name, nationality and gender of `state.search`
// (only a family name of more than one character is searched). True when a reply is open for
// EXTRPERS, with the end flag cleared; otherwise the user is told that nobody was found (a name too
// short to search) or that no data came.
bool FINDICOM(FedlinkState& state);

// Fetches the federation's details of the selected ids (the whole ISAFID column when
// `wholeColumn` and no column is selected) into the persons and the grid, and writes the trace of
// the fetch into the temporary folder. 1 when the fetch ran to its end, 0 when it stopped.
int FRMISAFID_FETCHBYID(FedlinkState& state, SailorGrid& grid, bool wholeColumn);

// Opens the "Find Competitor" window modally, prefilled from `state.search`; 1 when the user
// picked a person, whose given name, family name, gender and id are then in `state.search`.
int FRMFINDC_SHOW(FedlinkState& state);

} // namespace fedlink
