#pragma once

// Texts of the series as the pages print them: a page title with its time and date filled in, and
// a note of several lines as HTML.

#include <string>
#include <string_view>

namespace km::publishing {

// The title with every "@" replaced by the time now (hh:mm) and every "#" by today's date in its
// long form ("December 15, 2026").
std::string ExpandTitle(std::string_view title);

// A series text as it may stand on a page: escaped, with each line feed as "<br />" and carriage
// returns dropped.
std::string PageText(std::string_view text);

} // namespace km::publishing
