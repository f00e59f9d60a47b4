#pragma once

// The grid of the Sailor ISAFID page: one row per person, the main program's data beside the
// federation's, the ISAFID cell coloured by how well the two agree. Before the persons' columns the
// grid shows the row numbers, so the page's column c is the window grid's column c + 1; rows count
// alike (row 0 is the headings).

#include <string>

#include "fedlink/fedlink_state.h"
#include "fedlink/sailor_grid.h"
#include "platform/ui/window.h"

namespace fedlink {

inline constexpr const char* kSailorGridControl = "SAILORGRID";

// The rows the grid has before any person comes, and keeps at least.
inline constexpr int kSailorGridRows = 150;

class SailorPageGrid : public SailorGrid {
public:
    SailorPageGrid(platform::ui::Window& w, FedlinkState& state) : w_(w), state_(state) {}

    // A block of one cell counts as no block: the current cell is the one the commands act on.
    Selection selection() const override;
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    void paintIdCell(int row, int colourNumber) override;
    void colourRow(int row) override;
    // Cells show their changes at once; nothing is left to draw.
    void redraw() override {}

    // The colour number painted on the row's ISAFID cell; 0 when none.
    int paintedColour(int row) const;

private:
    platform::ui::Window& w_;
    FedlinkState& state_;
};

// The columns, their headings and which cells the user may change in place; every row blank.
void SetUpSailorGrid(platform::ui::Window& w);
// One row per person (the grid grows past its first rows when the persons need more), each
// person's row remembered in the person.
void FillSailorGrid(platform::ui::Window& w, FedlinkState& state);

} // namespace fedlink
