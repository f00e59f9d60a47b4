#pragma once

// The columns of the results as the exports and submissions lay them out from the column table:
// the published columns in rank order without the closing one, a race column standing for one
// column per race in rank order (the unsailed races left out when the series hides them).

#include <cstdint>
#include <string>
#include <vector>

namespace km::publishing {

struct ResultColumn {
    std::string field;     // a competitor field's code; blank for a race
    std::int32_t race = 0; // the race's handle
};

std::vector<ResultColumn> PublishedResultColumns();

// A column's heading: the field column's heading, or the race's label.
std::string ResultColumnHeading(const ResultColumn& column);

} // namespace km::publishing
