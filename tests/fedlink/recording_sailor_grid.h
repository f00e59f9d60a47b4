#pragma once

// A Sailor ISAFID grid without a window, for the parts that work through fedlink::SailorGrid: it
// keeps the cells' texts and the colour last painted on each row's ISAFID cell.

#include <map>
#include <string>
#include <utility>

#include "fedlink/sailor_grid.h"

namespace fedlink::test {

class RecordingSailorGrid : public SailorGrid {
public:
    Selection selection() const override { return selection_; }
    std::string cellText(int row, int column) const override
    {
        const auto found = cells_.find({row, column});
        return found == cells_.end() ? std::string() : found->second;
    }
    void setCellText(int row, int column, const std::string& text) override { cells_[{row, column}] = text; }
    void paintIdCell(int row, int colourNumber) override { paints_[row] = colourNumber; }
    void colourRow(int row) override { coloured_[row] += 1; }
    void redraw() override { ++redraws_; }

    // The colour number last painted on the row's ISAFID cell, 0 when none.
    int painted(int row) const
    {
        const auto found = paints_.find(row);
        return found == paints_.end() ? 0 : found->second;
    }
    Selection selection_;
    std::map<int, int> coloured_;
    int redraws_ = 0;

private:
    std::map<std::pair<int, int>, std::string> cells_;
    std::map<int, int> paints_;
};

} // namespace fedlink::test
