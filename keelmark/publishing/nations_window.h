#pragma once

// The nation standings, placings, results and leaderboard wizard (WinPublishNations): up to twelve
// class series files, each with a caption, read with the open series set aside; Publish appends the
// table of `table` to the run's page. The slots are kept in the settings section "leader". Returns 1
// after a page was written, 2 when cancelled or closed.

#include "keelmark/publishing/nation_tables.h"

namespace km::publishing {

int WinPublishNations(NationTable table, PublishRun& run);

} // namespace km::publishing
