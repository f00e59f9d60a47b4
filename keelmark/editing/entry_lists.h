#pragma once

// The lists of races and competitors that the windows choosing several of them show: one row per
// entry with its label, optionally with a tick box.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {
class Window;
}

namespace km::editing {

// A race or competitor of such a list: its label and handle, whether it has been sailed (a race) or
// has results (a competitor), whether it is excluded (a competitor) and whether it is ticked.
struct ListEntry {
    std::string NAME;
    std::int32_t HANDLE = 0;
    std::int32_t SAILED = 0;
    std::int32_t EXCLUDED = 0;
    std::int32_t TICK = 0;
};
using ListEntries = std::vector<ListEntry>;

// Every race in rank order. The race table is sorted by rank only while the list is made and is
// left in handle order, as the rest of the program expects it.
ListEntries RacesByRank();
// Every competitor in rank order (SortCompetitors), aliases included.
ListEntries CompetitorsByRank();
// The entries as the list shows them; with ticks, each row has its tick box.
void ShowEntries(platform::ui::Window& w, const std::string& control, const ListEntries& entries, bool ticks);
int TickedCount(const ListEntries& entries);
// The 1-based row of the entry with this handle; 0 when none has it.
int RowOfHandle(const ListEntries& entries, std::int32_t handle);
// Keeps a tick the user set or cleared on a row (the list's Accepted event); false for no row.
bool TakeRowTick(platform::ui::Window& w, const std::string& control, ListEntries& entries, int row);

} // namespace km::editing
