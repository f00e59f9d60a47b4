#pragma once

// The program-wide "Edit next" switch. The editing windows of a competitor and of a race show it in
// their "Edit next" box; while it is set, the series window opens the window again on the next
// competitor or race as soon as the user closes it. It lasts for the run and is never stored.

namespace km::services {

extern bool GEDITNEXT;

} // namespace km::services
