// The series window's way into the sail-number wizard: the Tools menu item and the toolbar button
// open it, it opens again after each recorded result, and the grid then shows finishes.
#include "keelmark/view/sail_number_commands.h"

#include <gtest/gtest.h>

#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

using SailNumberCommands = SeriesWindowTest;

constexpr std::int32_t kSean = 4;  // IRL 7 in club-4x3.blw
constexpr std::int32_t kRace3 = 8; // not sailed

TEST_F(SailNumberCommands, TheMenuItemOpensTheWizardAgainAfterEachResultAndShowsFinishes)
{
    OpenFixture("series/club-4x3.blw");
    km::services::PutSetting("SkipOneTime", "reswiz", "1");
    se::SER.serelapsedview = 3;
    Script s;
    s.window("WinSeries").press("ENTERSAILNOS");
    s.window("WinSailNoTool").type("RACENO", "3").press("NEXT").type("SAILNO", "irl 7+");
    // Opened again at the sail-number page: Back and Cancel end it.
    s.window("WinSailNoTool").run([](Window& w) { EXPECT_EQ(w.value("SHEET"), 2); }).press("BACK").press("BACK");
    s.window("WinSeries").run([](Window&) {
        ASSERT_TRUE(se::GetResult(kSean, kRace3));
        EXPECT_EQ(se::RESQ.rec.RESTYPE, se::kResPlace);
        EXPECT_EQ(se::SER.serelapsedview, 1);
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(SailNumberCommands, TheToolbarButtonOpensTheWizardAndCancelLeavesTheView)
{
    OpenFixture("series/club-4x3.blw");
    se::SER.serelapsedview = 3;
    Script s;
    s.window("WinSeries").press("SAILNOBUTTON");
    s.window("WinSailNoTool").press("BACK");
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(se::SER.serelapsedview, 3);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
}

} // namespace
} // namespace km::view::test
