#pragma once

// The Nations Trophy wizard (WinSaveVolvoToHTML): up to ten class series files, the races to leave
// out and the counting options (kept in the settings section "volvo"); its last page computes the
// trophy and appends the table to the run's page. Returns 1 after the page was written, 2 when
// cancelled.

namespace km::publishing {

struct PublishRun;

int WinSaveVolvoToHTML(PublishRun& run);

} // namespace km::publishing
