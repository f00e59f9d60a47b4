/*
 * Checks the grid format, which gives each on-screen column its width, alignment, heading,
 * background and frozen flag, and gives the cell styles and the grid font their looks. Each test
 * starts from the fixture's small series, changes the series record, the column records or the
 * global options, and builds the format anew. The column list comes from the row build, so that
 * build precedes the format. A format already made does not follow later changes, so a test that
 * changes a setting midway builds again. Column constants count from 1 and the format's vector
 * from 0, hence the "- 1" in the lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/view/grid_format.h"
#include "platform/ui/colour.h"
#include "tests/keelmark/view/view_test_support.h"

namespace km::view::test {
namespace {

namespace sv = km::services;
namespace ui = platform::ui;

class GridFormats : public ViewTest {
protected:
    // Building the rows first fills GRIDCOLQ and applies the sort columns; the format is then made
    // from that state. Call it after the settings under test are in place.
    GridFormat Format()
    {
        BuildGridRows(sw);
        BuildListFormat(sw);
        return MakeGridFormat();
    }
};

TEST_F(GridFormats, ColumnsTakeTheirWidthsAlignmentAndHeadings)
{
    const GridFormat f = Format();
    ASSERT_EQ(f.columns.size(), static_cast<std::size_t>(kClosingCol));
    const std::vector<int> widths{40, 70, 150, 50, 50, 50, 80};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        EXPECT_EQ(f.columns[i].width, widths[i]) << i;
        EXPECT_TRUE(f.columns[i].resizable) << i;
        EXPECT_FALSE(f.columns[i].frozen) << i; // Freeze is off
    }
    EXPECT_EQ(f.columns[kHelmCol - 1].align, 'L');
    EXPECT_EQ(f.columns[kHelmCol - 1].indent, 1);
    EXPECT_EQ(f.columns[kRace2Col - 1].align, 'C');
    EXPECT_EQ(f.columns[kRace2Col - 1].indent, 0);
    EXPECT_EQ(f.columns[kClosingCol - 1].align, 'L');
    EXPECT_EQ(f.columns[kRace1Col - 1].heading, "Race 1");
    EXPECT_EQ(f.columns[kRace2Col - 1].heading, "R2");
    EXPECT_EQ(f.columns[kClosingCol - 1].heading, "");
}

TEST_F(GridFormats, UnsailedRacesAndTheClosingColumnHaveTheirBackgroundsButNotAsSortColumns)
{
    GridFormat f = Format();
    EXPECT_EQ(f.columns[kRace1Col - 1].background, -1);
    EXPECT_EQ(f.columns[kRace3Col - 1].background, kUnsailedRaceColour);
    EXPECT_EQ(f.columns[kClosingCol - 1].background, kClosingColumnColour);
    // As second sort column, race 3 gives up its unsailed background: -1 leaves the column none of
    // its own.
    se::SER.sersortcol2 = kRace3Col;
    f = Format();
    EXPECT_EQ(f.columns[kRace3Col - 1].background, -1);
}

TEST_F(GridFormats, SortMarksGoBeforeAnAscendingHeadingAndAfterADescendingOne)
{
    se::SER.sersortdir2 = -1;
    const GridFormat f = Format();
    // In these literals the hex escape ends at the "S" of "Sail", which is no hex digit. A heading
    // starting with A to F would be swallowed into the escape and need a split literal.
    EXPECT_EQ(f.columns[kSailNoCol - 1].heading, "\xB9Sail No");
    EXPECT_EQ(f.columns[kRankCol - 1].heading, "Rank\xB2");
    EXPECT_EQ(sw.sortHeading1, "\xB9Sail No");
    EXPECT_EQ(sw.sortHeading2, "Rank\xB2");

    // One column for both sorts carries the first mark only.
    sv::Options.Sort1Prefix = "^";
    // Both sorts now name Sail No. The direction is descending, so the replaced mark "^" goes
    // after the text, and Rank loses its mark.
    se::SER.sersortcol2 = kSailNoCol;
    se::SER.sersortdir = -1;
    const GridFormat g = Format();
    EXPECT_EQ(g.columns[kSailNoCol - 1].heading, "Sail No^");
    EXPECT_EQ(g.columns[kRankCol - 1].heading, "Rank");
    EXPECT_EQ(sw.sortHeading2, "Sail No^");
}

TEST_F(GridFormats, FreezeHoldsTheFieldColumnsBeforeTheFirstRaceColumn)
{
    sv::Options.Freeze = 1;
    // HelmName moves behind the races.
    se::COLQ.clearRecord();
    // WHAT and SPEC are the key that the get looks up, so they are set before it; the put then
    // writes the changed RANK back.
    se::COLQ.rec.WHAT = se::kColField;
    se::COLQ.rec.SPEC = "HelmName";
    ASSERT_TRUE(se::COLQ.get(se::ColByKind));
    se::COLQ.rec.RANK = 50;
    se::COLQ.put();
    const GridFormat f = Format();
    ASSERT_EQ(se::GetViewColumnIndex(se::kColField, "HelmName"), 6);
    // The races now start at column 3, so only columns 1 and 2 freeze. HelmName, at 6, is a field
    // column too but stands behind them.
    const std::vector<bool> frozen{true, true, false, false, false, false, false};
    for (std::size_t i = 0; i < frozen.size(); ++i) {
        EXPECT_EQ(f.columns[i].frozen, frozen[i]) << i;
    }
}

// A person's photo is the name of a picture file: its column shows names as the system names them;
// no other column does.
TEST_F(GridFormats, APhotoColumnHoldsFileNames)
{
    std::int32_t rank = 300;
    se::AddPersonColumns(rank);
    se::SetColumnView(se::kColField, "HelmPhoto", "Yes");
    const GridFormat f = Format();
    const std::int32_t photo = se::GetViewColumnIndex(se::kColField, "HelmPhoto");
    // An index of 0 would mean the column is not shown, and the loop would then pass with no photo
    // column at all.
    ASSERT_GT(photo, 0);
    for (std::size_t i = 0; i < f.columns.size(); ++i) {
        EXPECT_EQ(f.columns[i].fileNames, static_cast<std::int32_t>(i) + 1 == photo) << i;
    }
}

TEST_F(GridFormats, StylesAndFontFollowTheSeriesListOptionsAndTheGlobalColours)
{
    se::SER.serlistcolour = 0x0000FF; // red, as Windows writes it
    se::SER.serlistface = "Verdana";
    se::SER.serlistsize = 12;
    sv::Options.ColSort1 = 0x00FF00;
    sv::Options.ColSort2 = 0xFF0000; // blue
    const GridFormat f = Format();
    const int red = 0xFF0000;
    const int yellow = ui::ToRgb(sv::Options.ColRow);
    // The table below relies on this default highlight colour.
    ASSERT_EQ(yellow, 0xFFFF00);
    struct Expected {
        int foreground, background;
        bool strike;
    };
    // Styles 1 to 3 are discarded, DNC and discarded DNC; 4 and 5 are the sort columns. Styles 6
    // to 9 are styles 0 to 3 on the highlighted row, each 6 higher: a discarded DNC, 3, becomes 9.
    const Expected expected[] = {{red, -1, true},        {kDncColour, -1, false},     {kDncColour, -1, true},
                                 {red, 0x00FF00, false}, {red, 0x0000FF, false},      {red, yellow, false},
                                 {red, yellow, true},    {kDncColour, yellow, false}, {kDncColour, yellow, true}};
    // Style s is compared with entry s - 1, so the table needs an entry for every style up to
    // kGridStyles.
    for (int s = 1; s <= kGridStyles; ++s) {
        const ui::GridStyle& look = f.styles[static_cast<std::size_t>(s)];
        const Expected& e = expected[s - 1];
        EXPECT_EQ(look.foreground, e.foreground) << s;
        EXPECT_EQ(look.background, e.background) << s;
        EXPECT_EQ(look.strikeOut, e.strike) << s;
    }
    EXPECT_EQ(f.font.face, "Verdana");
    EXPECT_EQ(f.font.points, 12);
    EXPECT_EQ(f.font.colour, red);
    EXPECT_EQ(f.font.lineColour, kGridLineColour);
}

TEST_F(GridFormats, AGridWiderThanThreeHundredColumnsShowsTheFirstThreeHundred)
{
    // Every field column shown, the person columns among them.
    std::int32_t rank = 300;
    se::AddPersonColumns(rank);
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        se::COLQ.change(i, [](se::ColRecord& c) { c.VIEW = "Yes"; });
    }
    for (int i = 0; i < 120; ++i) {
        ASSERT_NE(se::AddRace(), 0);
    }
    BuildGridRows(sw);
    // GRIDCOLQ itself is not cut at the limit; only the rows' cells and the format's columns are.
    // Without more columns than the limit, the two checks below would prove nothing.
    ASSERT_GT(se::GRIDCOLQ.records(), kMaxGridCells);
    EXPECT_EQ(Row(kSally).cells.size(), static_cast<std::size_t>(kMaxGridCells));
    EXPECT_EQ(MakeGridFormat().columns.size(), static_cast<std::size_t>(kMaxGridCells));
}

} // namespace
} // namespace km::view::test
