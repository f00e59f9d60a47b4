#pragma once

// The team rankings wizard (WinSaveTeamToHTML): its three pages collect the options (kept in the
// settings section "teamrank") and the notes, and Finish appends the team table to the run's page.
// Returns 1 after Finish, 2 when cancelled or closed (nothing appended).

namespace km::publishing {

struct PublishRun;

int WinSaveTeamToHTML(PublishRun& run);

} // namespace km::publishing
