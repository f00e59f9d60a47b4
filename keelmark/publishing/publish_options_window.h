#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keelmark/series/published_groups.h"

namespace km::publishing {

// The results options window: the page title and what the results page publishes, all kept as
// series options. Returns the window's response: 1 after Next, 2 after Cancel or closing. In the
// headless message mode (tools) no window opens: the options are taken as they stand, as Next would
// take them.
int WinPublishOptions();

// What the options windows say the series is scored by and its view shows: "Viewing <what the
// result cells show>", or "Scored by <field>, viewing ..." when the current scoring system splits the
// series by a field.
std::string ScoredViewText();

// What the window works on (the title history and the published groups) is the series'
// (keelmark/series/published_groups.h), which the exports' windows share.
using km::series::LoadPublishGroups;
using km::series::PublishGroupField;
using km::series::PublishGroupRow;
using km::series::StorePublishGroups;
using km::series::StoreTitle;
using km::series::TitleHistory;

} // namespace km::publishing
