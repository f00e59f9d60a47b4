#pragma once

// The column windows: Columns (WincolEditAll) shows, hides, publishes, orders and edits the columns
// in use; Edit column (WincolEdit) edits one column's heading, visibility, publishing, width and
// publishing format. Both change COLQ directly.

#include <cstdint>
#include <string_view>

namespace km::editing {

// One column of COLQ by kind and code (the race columns are kind 2 with a blank code). OK marks the
// series as changed.
void colEdit(std::int32_t what, std::string_view spec);
// Every column in use; the window renumbers their ranks as it opens. Cancel puts COLQ back as it was
// before the window opened, and the series' changed mark (which Edit column's OK sets), and returns
// kCancelled; any other way of closing keeps the changes and returns kCompleted.
int colEditAll();

} // namespace km::editing
