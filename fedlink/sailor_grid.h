#pragma once

// What the person queries need of the Sailor ISAFID page's grid, so that they work on the page's
// grid and on a scripted one alike. Rows and columns count as the page does: row 0 holds the
// titles, column 5 the ISAFID, 6 to 8 the federation's given name, family name and gender.

#include <string>

namespace fedlink {

// The page's columns.
inline constexpr int kNatColumn = 1;
inline constexpr int kSailNoColumn = 2;
inline constexpr int kNameColumn = 3;
inline constexpr int kMainGenderColumn = 4;
inline constexpr int kIdColumn = 5;
inline constexpr int kGivenNameColumn = 6;
inline constexpr int kFamilyNameColumn = 7;
inline constexpr int kFederationGenderColumn = 8;
inline constexpr int kHandleColumn = 9;

class SailorGrid {
public:
    // The selected block (all 0 when nothing is selected) and the current cell.
    struct Selection {
        int firstColumn = 0;
        int lastColumn = 0;
        int firstRow = 0;
        int lastRow = 0;
        int currentRow = 0;
        int currentColumn = 0;
    };

    virtual ~SailorGrid() = default;
    virtual Selection selection() const = 0;
    virtual std::string cellText(int row, int column) const = 0;
    virtual void setCellText(int row, int column, const std::string& text) = 0;
    // Paints the row's ISAFID cell with a colour number: 5 green, 14 amber, 3 red.
    virtual void paintIdCell(int row, int colourNumber) = 0;
    // Recolours the row's ISAFID cell by how its person's data and the federation's agree.
    virtual void colourRow(int row) = 0;
    virtual void redraw() = 0;
};

} // namespace fedlink
