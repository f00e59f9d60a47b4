#pragma once

// The CSV list: a heading line and one line per listed competitor, the shown columns (no signature
// columns) separated by commas. A value is quoted only where it holds a comma, a double quote or a
// line break, its quotes doubled, so that a spreadsheet reads back exactly what was written.

#include <string>
#include <vector>

#include "kmclist/competitor_model.h"
#include "kmclist/sort_order.h"

namespace kmclist {

std::vector<std::string> CsvListLines(const CompetitorModel& model, const SortState& state);

} // namespace kmclist
