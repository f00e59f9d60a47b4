#pragma once

// The series results as the results site's web form takes them: comma-separated lines, a heading
// line and one line per competitor, with the columns the series view publishes. A value that holds a
// comma, a double quote or a line break is quoted so that it stays one value for the form's reader.

#include <string>
#include <vector>

namespace km::publishing {

// The heading line and the competitors' lines in rank order (SORTQ rebuilt): the published
// columns in rank order without the closing column and Exclude, a race column once per race (the
// unsailed ones left out when the series hides them); excluded competitors are left out when the
// series hides them. Cells read as the series view shows them.
std::vector<std::string> BuildResultsCsv();

} // namespace km::publishing
