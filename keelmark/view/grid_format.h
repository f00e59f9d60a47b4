#pragma once

// The grid's look as one value: its columns (widths, alignment, headings with their sort marks,
// frozen leading columns, the background of unsailed races and of the closing column), its cell
// styles and its font. It is worked out from the series without a window, and written to the window
// only where it differs from what the window shows already, so that a refresh redraws nothing that
// did not change.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace km::view {

// Cell styles 1-9 (style 0 is the grid's own look): the plain styles of a result, the two sort
// columns, and the plain styles again on the highlighted row (each plus kHighlightStep).
inline constexpr int kStyleDiscarded = 1;
inline constexpr int kStyleDnc = 2;
inline constexpr int kStyleDiscardedDnc = 3;
inline constexpr int kStyleSort1 = 4;
inline constexpr int kStyleSort2 = 5;
inline constexpr int kHighlightStep = 6;
inline constexpr int kGridStyles = 9;

// The grid's own colours (0xRRGGBB).
inline constexpr int kDncColour = 0xB7B7B7;
inline constexpr int kUnsailedRaceColour = 0xD7D7D7;
inline constexpr int kClosingColumnColour = 0x808080;
inline constexpr int kGridLineColour = 0xE0E0E0;

// A heading with its sort mark is kept to this many characters for the windows that show it.
inline constexpr std::size_t kSortHeadingWidth = 40;

struct GridFormat {
    std::vector<platform::ui::GridColumn> columns;
    std::array<platform::ui::GridStyle, kGridStyles + 1> styles{}; // [0] unused
    platform::ui::GridFont font;
    std::string sortHeading1; // the heading of the first sort column, with its mark
    std::string sortHeading2; // of the second (the first's again when both are one column)
};

// The grid's format for the columns of GRIDCOLQ (at most kMaxGridCells), the series options of the
// list and the global colour, freeze and sort-mark options.
GridFormat MakeGridFormat();

// Writes to the window what differs between `format` and `shown` (what the window shows), then
// remembers what it shows. A column whose heading and texts want more than its width to show whole
// is widened to them while the grid has room: `wanted` gives, per column, the dialog units they want
// (0 for none), measured once the grid's font is set (`newFont` when it has just changed).
using WantedWidthsOf = std::function<std::vector<int>(bool newFont)>;
void ApplyGridFormat(platform::ui::Window& w, const std::string& grid, const GridFormat& format, GridFormat& shown,
                     const WantedWidthsOf& wanted);

} // namespace km::view
