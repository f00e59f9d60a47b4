#pragma once

// The list of published groups that the results options window and the results XML window share:
// one row per value of the group field, ticked when the group is published, in the order the
// page lists them. Both windows name the list control "VALUE".

#include <vector>

#include "keelmark/series/published_groups.h"
#include "platform/ui/window.h"

namespace km::services {

// Fills the list with the groups, ticked as chosen.
void ShowPublishGroups(platform::ui::Window& w, const std::vector<km::series::PublishGroupRow>& groups);
// Moves the selected group `by` places up (-1) or down (1), numbers the places anew and keeps the
// moved group selected; a move past either end changes nothing.
void MovePublishGroup(platform::ui::Window& w, std::vector<km::series::PublishGroupRow>& groups, int by);
// Handles the list's own buttons (None, All, up BUTTON5, down BUTTON6) and a tick in it; false for
// any other event.
bool PublishGroupListEvent(platform::ui::Window& w, std::vector<km::series::PublishGroupRow>& groups,
                           const platform::ui::Event& ev);

} // namespace km::services
