#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// ---- What the window works on, shared with its headless answer ---------------------------------

// One value of the group field: chosen to be published or not, and its place in the list (from 1).
struct PublishGroupRow {
    std::string value;
    bool chosen = false;
    int position = 0;
};

// The competitor field the published groups come from: the current scoring system's FIELD, or its
// FIELD2 when FIELD is blank; blank when there is none.
std::string PublishGroupField();
// The distinct values of the group field, in their remembered order; chosen as serpubgroupvalues
// says, or all when it names none of them.
std::vector<PublishGroupRow> LoadPublishGroups();
// The non-blank titles of the title history, newest first.
std::vector<std::string> TitleHistory();
// Stores the title first in the history (an equal earlier entry removed, any case) in sertitle.
void StoreTitle(std::string_view title);
// The chosen groups in list order into serpubgroupvalues, each row's place remembered in the
// settings; marks the series changed. False, after telling the user, when the scoring system's
// FIELD is set and no group is chosen.
bool StorePublishGroups(const std::vector<PublishGroupRow>& rows);

} // namespace km::publishing
