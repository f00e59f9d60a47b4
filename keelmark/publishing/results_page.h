#pragma once

namespace km::publishing {

struct PublishRun;

// The results page writer: opens the results options window and, unless it is cancelled, appends
// the results page of the open series to the run's page. Returns the options window's response
// (1 written, 2 cancelled).
int ResultsPageWiz(PublishRun& run);

} // namespace km::publishing
