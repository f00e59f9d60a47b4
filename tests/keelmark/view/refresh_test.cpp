/*
 * Checks that what the series window shows follows the state held in sw and in the open series.
 * The Selection tests build the grid rows, set a selected race or competitor, and read back the
 * bar texts, cell styles and selection after each call. The RefreshWindow tests attach a real
 * window and read its controls after RefreshView or LayoutView. Options and series fields are
 * shared globals, so each test sets them before the call that reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/window.h"
#include "tests/keelmark/view/view_test_support.h"

namespace km::view::test {
namespace {

namespace sv = km::services;

// The tests' series window lives in the tests' own resource folder.

using Selection = ViewTest;

TEST_F(Selection, TheBarNamesTheSelectedRaceAndCompetitor)
{
    BuildGridRows(sw);
    sw.selectedRace = kRace1;
    sw.selectedCompetitor = kSally;
    ShowSelection(sw);
    EXPECT_EQ(sw.raceString, "Selected race :: Race 1 05/06/26 18:30");
    // With position 0, rfind can match only at the start of the text, so a result of 0 means the
    // bar begins with this label.
    EXPECT_EQ(sw.compString.rfind("Selected competitor :: ", 0), 0u);
    EXPECT_NE(sw.compString.find("GBR 101"), std::string::npos);
    sw.selectedRace = kRace3; // no time
    sw.selectedCompetitor = 0;
    ShowSelection(sw);
    EXPECT_EQ(sw.raceString, "Selected race :: R3 19/06/26");
    EXPECT_EQ(sw.compString, "");
    // No race has this handle, so the bar must be emptied; otherwise it would still show R3 from
    // the call before.
    sw.selectedRace = 999; // gone
    ShowSelection(sw);
    EXPECT_EQ(sw.raceString, "");
}

TEST_F(Selection, TheSelectedRowIsHighlightedOutsideTheSortColumnsAndTheHighlightMoves)
{
    se::SER.sersortcol = kRace2Col;
    sv::Options.DiscardStrike = 1;
    BuildGridRows(sw);
    sw.selectedCompetitor = kGbr33;
    HighlightSelectedRow(sw);
    EXPECT_EQ(Cell(kGbr33, kHelmCol).style, 6);
    EXPECT_EQ(Cell(kGbr33, kRace2Col).style, kStyleDnc); // a sort column keeps its style
    // The rank column counts as a sort column too, so it keeps its own style inside the
    // highlighted row.
    EXPECT_EQ(Cell(kGbr33, kRankCol).style, kStyleSort2);
    EXPECT_EQ(sw.highlightedCompetitor, kGbr33);

    // Moving the highlight has two halves: the old row's helm cell goes from 6 back to 0, and the
    // new row's goes to 6.
    sw.selectedCompetitor = kSean;
    HighlightSelectedRow(sw);
    EXPECT_EQ(Cell(kGbr33, kHelmCol).style, 0);
    EXPECT_EQ(Cell(kSean, kRace1Col).style, 7); // discarded, highlighted
    EXPECT_EQ(Cell(kSean, kHelmCol).style, 6);

    sw.selectedCompetitor = 0; // nothing selected: the highlight stays
    HighlightSelectedRow(sw);
    EXPECT_EQ(Cell(kSean, kHelmCol).style, 6);
}

TEST_F(Selection, SelectCompetitorRowTakesTheOnlyRowOrTheCompetitorsOwn)
{
    BuildGridRows(sw);
    sw.selectedCompetitor = kTom;
    SelectCompetitorRow(sw);
    EXPECT_EQ(SelectedGridRow(sw), 2);
    // The filter leaves one row, so the selection moves to Sally although Tom was selected.
    sw.filterText = "sally";
    BuildGridRows(sw);
    SelectCompetitorRow(sw);
    EXPECT_EQ(sw.selectedCompetitor, kSally);
}

TEST_F(Selection, SaveStatusFollowsTheChangedFlag)
{
    se::SeriesChanged = false;
    EXPECT_EQ(SaveStatusText(), "Clean");
    se::SeriesChanged = true;
    EXPECT_EQ(SaveStatusText(), "Save needed");
}

TEST_F(Selection, RefreshWithoutAWindowSelectsTheFirstCellOnlyWithoutAFilter)
{
    sw.filterText = "gbr";
    RefreshView(sw);
    EXPECT_EQ(sw.selectedCompetitor, 0);
    sw.filterText = "";
    RefreshView(sw);
    EXPECT_EQ(sw.selectedCompetitor, kSally);
    EXPECT_EQ(sw.selectedField, "Rank");
    EXPECT_EQ(sw.selectedRace, 0);
    EXPECT_EQ(Cell(kSally, kHelmCol).style, 0); // highlighted at the next refresh
    RefreshView(sw);
    EXPECT_EQ(Cell(kSally, kHelmCol).style, 6);
}

class RefreshWindow : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        sw.window = &w;
    }
    platform::ui::Window w{"WinSeries"};
};

TEST_F(RefreshWindow, TheBarsChecksAndViewItemsShowTheSeries)
{
    // Without a loaded window the checks below would read controls that are not there, so the test
    // stops here.
    ASSERT_TRUE(w.loaded());
    se::SER.serelapsedview = 3;
    se::SER.serhideunsailed = 1;
    ASSERT_EQ(RefreshView(sw), 0);
    EXPECT_EQ(w.text("EVENTSTR"), "Wednesday Evening Series :: Brixham Harbour");
    EXPECT_EQ(w.text("SCORSTRING"), "Scoring system applied :: Appendix A");
    EXPECT_TRUE(w.checked("E3"));
    EXPECT_FALSE(w.checked("E1"));
    EXPECT_EQ(w.text("SERVIEWING"), "Scored points");
    EXPECT_TRUE(w.checked("HIDEUNSAILED"));
    EXPECT_FALSE(w.checked("HIDEEXCLUDED"));
    EXPECT_FALSE(w.checked("HIDEPROPBAR"));
    ASSERT_EQ(w.rowCount("PQ"), static_cast<int>(sw.PQ.size()));
    EXPECT_EQ(w.cell("PQ", 1, 1), "Statistics");
    EXPECT_EQ(w.cell("PQ", 2, 2), "4");
    EXPECT_FALSE(sw.VQ.empty());
    // Columns count from 1, so those before kClosingCol number kClosingCol - 1; the closing column
    // is not in the remembered format.
    EXPECT_EQ(sw.shownGridFormat.columns.size(), static_cast<std::size_t>(kClosingCol - 1));
}

TEST_F(RefreshWindow, TheOptionsHideTheBarsAndThePropertyBar)
{
    sv::Options.HideEventBar = 1;
    se::SER.serhidepropbar = 1;
    RefreshView(sw);
    EXPECT_TRUE(w.hidden("EVENTBOX"));
    EXPECT_TRUE(w.hidden("SCORSTRING"));
    EXPECT_TRUE(w.hidden("PQ"));
    EXPECT_TRUE(w.checked("HIDEPROPBAR"));
    EXPECT_FALSE(w.hidden("SUMMARYBOX"));

    sv::Options.HideEventBar = 0;
    sv::Options.HideSelectedBar = 1;
    se::SER.serhidepropbar = 0;
    // LayoutView alone brings the bars back; no second RefreshView is needed after an option
    // changes.
    LayoutView(sw);
    EXPECT_FALSE(w.hidden("EVENTSTR"));
    EXPECT_FALSE(w.hidden("PQ"));
    EXPECT_TRUE(w.hidden("COMPSTRING"));
}

TEST_F(RefreshWindow, WithNoSeriesOpenNothingIsBuiltAndNoBarIsShown)
{
    se::CurrentSeriesFile.clear();
    // Hidden beforehand, so the last check catches a LayoutView that shows the box as it would for
    // an open series.
    w.setHidden("EVENTBOX", true);
    RefreshView(sw);
    EXPECT_TRUE(sw.VQ.empty());
    EXPECT_TRUE(sw.PQ.empty());
    LayoutView(sw);
    EXPECT_TRUE(w.hidden("EVENTBOX"));
}

} // namespace
} // namespace km::view::test
