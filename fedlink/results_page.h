#pragma once

// The "Send Results" page of the main form: the event's identity as the federation knows it, the
// upload code, the order in which fleets are ranked and an optional fleet filter; from it the
// results are saved as an XRR document or uploaded.

#include <string>
#include <vector>

#include "fedlink/fedlink_state.h"
#include "fedlink/xrr_writer.h"
#include "platform/ui/window.h"

namespace fedlink {

// Fills the page from the extra values, the boats and the persons' colour states.
void FillResultsPage(platform::ui::Window& w, FedlinkState& state);
// What the page gives the results document.
ResultsIdentity ReadResultsPage(const platform::ui::Window& w);
// Moves the selected fleet of the order list one place up (-1) or down (+1).
void MoveFleet(platform::ui::Window& w, int step);
void SaveResultsToFile(platform::ui::Window& w, FedlinkState& state);
void SubmitResultsPage(platform::ui::Window& w, FedlinkState& state);

// The distinct fleets of the boats in their order, at most `limit`; false when there are more.
bool CollectFleets(const cBoat& boats, std::vector<std::string>& fleets, std::size_t limit = 10);

} // namespace fedlink
