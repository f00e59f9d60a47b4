#pragma once

// The competitor list page ("Competitors.htm"): the series' heading, then the listed competitors in
// tables of the shown columns, broken into pages and grouped under heading rows as the options say.

#include <array>
#include <string>
#include <vector>

#include "kmclist/competitor_model.h"
#include "kmclist/shown_columns.h"
#include "kmclist/sort_order.h"

namespace kmclist {

struct ListOptions {
    bool pageBreaks = false;        // "Add Page Breaks": a new page after items per page lines
    bool breakOnFirstKey = false;   // "Use for Page Break": a new page when the first key changes
    std::array<bool, 3> headings{}; // "Use for Heading" for each sort key
    bool defaultStyle = false;      // "Override style and use Default Plus Style"
    std::string caption;            // the tables' caption
    int itemsPerPage = 40;
    SignatureTitles signatures;
};

// The row parity runs on from one page to the next for as long as the program runs: the first row
// written is "odd".
struct RowParity {
    bool nextOdd = true;
};

// The page's lines (Windows-1252), each to be ended by CR LF; `styleLines` go inside its style
// element.
std::vector<std::string> CompetitorListPage(const CompetitorModel& model, const SortState& state,
                                            const ListOptions& options, const std::vector<std::string>& styleLines,
                                            RowParity& parity);

// The page's own style lines, for a series without a style file or when the options override it.
std::vector<std::string> DefaultStyleLines();

} // namespace kmclist
