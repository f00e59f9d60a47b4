#pragma once

namespace km::publishing {

// The results page writer: opens the results options window and, unless it is cancelled, appends
// the results page of the open series to HTMLQ. Its answer is the window response (2 = cancelled).
void ResultsPageWiz();

}  // namespace km::publishing
