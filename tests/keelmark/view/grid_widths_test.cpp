// The series grid's column widths as a race officer meets them in a fresh series: the widths the
// columns are given are dialog units of the grid's own font, so that a race column shows every
// code, two-digit points and finish times whole, and the race headings are not cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/series_file_commands.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

using GridWidths = SeriesWindowTest;

// Every race column of the grid is at least as wide as each text needs to show whole.
void ExpectRaceColumnsHold(Window& w, const std::vector<std::string>& texts)
{
    const auto columns = w.gridColumns("VQ");
    int races = 0;
    for (long c = 1; c <= se::GRIDCOLQ.records() && c <= static_cast<long>(columns.size()); ++c) {
        if (se::GRIDCOLQ.at(c).WHAT != se::kColRaces) {
            continue;
        }
        ++races;
        const auto& column = columns[static_cast<std::size_t>(c - 1)];
        for (const std::string& text : texts) {
            EXPECT_GE(column.width, w.gridTextWidth("VQ", text)) << "\"" << text << "\" is cut in column " << c;
        }
        EXPECT_GE(column.width, w.gridTextWidth("VQ", column.heading)) << "the heading of column " << c << " is cut";
    }
    EXPECT_GT(races, 0);
}

TEST_F(GridWidths, AFreshSeriesShowsEveryCodeTwoDigitPointsAndTimesWhole)
{
    Script s;
    s.window("WinNewSeries").type("NUMRACES", "10").type("NUMCOMPS", "3").press("OK");
    ASSERT_EQ(StartNewSeries(sw_), 0);
    // The race columns keep the width every new series is given.
    se::COLQ.clearRecord();
    se::COLQ.rec.WHAT = se::kColRaces;
    ASSERT_TRUE(se::COLQ.get(se::ColByKind));
    EXPECT_EQ(se::COLQ.rec.WIDTH, 15);
    s.window("WinSeries").run([](Window& w) {
        ExpectRaceColumnsHold(w, {"DNF", "DNC", "DSQ", "OCS", "RET", "12.0", "99", "13:12:40", "1:05:30"});
    });
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
}

} // namespace
} // namespace km::view::test
