#pragma once

// The rows of series-file slots in the nations wizards' windows: a file entry (?F1 ...), a caption
// entry (?C1 ..., the nation tables only), an Ignore box (?IF1 ...) and a browse button (?BUTTON1 to
// ?BUTTON10, then ?BUTTON13 and ?BUTTON14 for slots 11 and 12).

#include <string>
#include <vector>

#include "keelmark/publishing/class_series_slots.h"
#include "platform/ui/window.h"

namespace km::publishing {

void ShowSlots(platform::ui::Window& w, const std::vector<SeriesSlot>& slots, bool captions);
void TakeSlots(const platform::ui::Window& w, std::vector<SeriesSlot>& slots, bool captions);

// The slot (from 1) whose browse button `control` is; 0 when it is none of them.
int BrowseButtonSlot(const std::string& control, std::size_t slots);

// Lets the user choose the slot's series file (the dialog "Add series" with the series file filter,
// both translated when `translated`), the folder kept under "Paths"/`pathsKey`.
void BrowseSlotFile(platform::ui::Window& w, int slot, const std::string& pathsKey, bool translated);

} // namespace km::publishing
