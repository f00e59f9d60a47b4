#pragma once

// The page title history and the published groups of the series' options, as the results options
// window and the results exports offer and store them.

#include <string>
#include <string_view>
#include <vector>

namespace km::series {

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

} // namespace km::series
