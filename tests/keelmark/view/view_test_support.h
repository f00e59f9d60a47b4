#pragma once

// Shared by the tests of the series window's view: the club series of four competitors and three
// races (the third not sailed) loaded as the open series, and small look-ups into the grid it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/view/grid_rows.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_window.h"
#include "tests/keelmark/series/series_test_support.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::view::test {

namespace se = km::series;
using se::test::ChangeCompetitor;
using se::test::ChangeResult;

// Handles in club-4x3.blw.
inline constexpr std::int32_t kSally = 2; // GBR 101
inline constexpr std::int32_t kTom = 3;   // GBR 202
inline constexpr std::int32_t kSean = 4;  // IRL 7: a DNF discarded in race 1
inline constexpr std::int32_t kGbr33 = 5; // GBR 33: a DNC in race 2
inline constexpr std::int32_t kRace1 = 6;
inline constexpr std::int32_t kRace2 = 7;
inline constexpr std::int32_t kRace3 = 8; // not sailed

// The grid's columns of the club series: Rank, SailNo, HelmName, the three races, the closing one.
inline constexpr int kRankCol = 1;
inline constexpr int kSailNoCol = 2;
inline constexpr int kHelmCol = 3;
inline constexpr int kRace1Col = 4;
inline constexpr int kRace2Col = 5;
inline constexpr int kRace3Col = 6;
inline constexpr int kClosingCol = 7;

class ViewTest : public se::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        se::CurrentSeriesFile = "club-4x3.blw";
        // The grid shows the fixture's own columns only (loading adds the default ones).
        for (const char* field : {"Exclude", "Fleet", "Boat", "Class", "Club", "CrewName", "Rating", "Total", "Nett"}) {
            se::SetColumnView(se::kColField, field, "No");
        }
        // Sorted by sail number, then by rank.
        se::SER.sersortcol = kSailNoCol;
        se::SER.sersortdir = 1;
        se::SER.sersortcol2 = kRankCol;
        se::SER.sersortdir2 = 1;
    }

    // The row of a competitor; fails the test when the grid has none.
    const GridRow& Row(std::int32_t comHandle) const
    {
        for (const GridRow& row : sw.VQ) {
            if (row.COMHANDLE == comHandle) {
                return row;
            }
        }
        ADD_FAILURE() << "no row for competitor " << comHandle;
        static const GridRow none;
        return none;
    }
    GridCell Cell(std::int32_t comHandle, int column) const
    {
        const GridRow& row = Row(comHandle);
        return column >= 1 && column <= static_cast<int>(row.cells.size())
                   ? row.cells[static_cast<std::size_t>(column - 1)]
                   : GridCell{"<none>", -1};
    }
    std::vector<std::int32_t> RowOrder() const
    {
        std::vector<std::int32_t> order;
        for (const GridRow& row : sw.VQ) {
            order.push_back(row.COMHANDLE);
        }
        return order;
    }
    SeriesWindow sw;
};

} // namespace km::view::test
