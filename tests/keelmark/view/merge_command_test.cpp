// File > Merge from the series window: the merged competitors show at once and the series asks to
// be saved.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/tables.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/fixtures.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

using MergeCommand = SeriesWindowTest;

TEST_F(MergeCommand, AMergedFileShowsInTheGridAndTheSeriesNeedsSaving)
{
    OpenFixture("exchange/merge-open.blw");
    Script s;
    s.window("WinSeries").run([](Window& w) { EXPECT_EQ(w.statusText(2), "Clean"); }).press("FILEMERGE");
    s.window("WinMergeUI").type("MERGEFILE", km::test::FixturePath("exchange/merge-3-races.blw")).press("MERGE");
    km::test::AnswerMyMessage(s, "Series merged OK");
    s.window("WinSeries").run([](Window& w) {
        EXPECT_EQ(se::COMQ.records(), 5);
        EXPECT_EQ(w.statusText(2), "Save needed");
    });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

} // namespace
} // namespace km::view::test
