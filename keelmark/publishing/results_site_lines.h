#pragma once

// The series results as the results site's web form takes them: comma-separated lines, a heading
// line and one line per competitor, with the columns the series view publishes.

#include <string>
#include <string_view>
#include <vector>

namespace km::publishing {

// One value of a line: as it stands, or in double quotes (each quote doubled) when it holds a
// comma, a double quote or a line break, so that such a value stays one value for the form's
// reader; every other value is read as before.
std::string CsvValue(std::string_view value);

// The heading line and the competitors' lines in rank order (SORTQ rebuilt): the published
// columns in rank order without the closing column and Exclude, a race column once per race (the
// unsailed ones left out when the series hides them); excluded competitors are left out when the
// series hides them. Cells read as the series view shows them.
std::vector<std::string> BuildResultsCsv();

} // namespace km::publishing
