#pragma once

// A page's title history, as every publishing options window keeps it in a series option: the titles
// used, newest first, separated by ","; its first field is the current title.

#include <string>
#include <string_view>
#include <vector>

namespace km::series {

// The non-blank titles of a history, in order, without trailing blanks.
std::vector<std::string> TitleFields(std::string_view history);
// The history after `title` is used: it goes first, as the series file reads it back
// (seriesrecords/field_text.h), and an equal entry (any case) leaves its place. A blank title leaves
// the history as it was.
std::string TitleHistoryWith(std::string_view title, const std::vector<std::string>& titles);

} // namespace km::series
