#pragma once

// The Merge series window (WinMergeUI): another series file brought into the open series by one of
// the three ways of series_merge.h. Returns 1 when a merge was made (the series is then marked
// changed), 2 otherwise. Its choices are kept in the settings section "Merge".

namespace km::exchange {

int WinMergeUI();

} // namespace km::exchange
