// The harvest walk: every window of the program opens with blank arguments, records its texts and
// closes at once, without waiting, asking or changing the series.
#include "keelmark/view/harvest_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/option_values.h"
#include "platform/ui/window.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
namespace sv = km::services;

using HarvestWalkTest = SeriesWindowTest;

TEST_F(HarvestWalkTest, EveryWindowOfTheProgramIsInTheWalkOnce)
{
    std::vector<std::string> walked;
    for (const auto& window : HarvestWalk()) {
        walked.push_back(window.key);
    }
    std::set<std::string> layouts;
    for (const auto& key : platform::ui::WindowKeys()) {
        if (key != "WinSeries") { // harvested on its own, as the window that is already open
            layouts.insert(key);
        }
    }
    EXPECT_EQ(std::set<std::string>(walked.begin(), walked.end()), layouts);
    EXPECT_EQ(walked.size(), layouts.size()) << "a window is in the walk twice";
}

// Runs the walk in harvest mode with a locale; any window that waits or shows a message fails the
// test through the script.
void WalkEveryWindow()
{
    sv::Options.Locale = "fr.txt";
    sv::HarvestMode = true;
    const platform::ui::Script s;
    for (const auto& window : HarvestWalk()) {
        sv::CurrentWindowKey.clear();
        window.open();
        EXPECT_EQ(sv::CurrentWindowKey, window.key) << "the procedure did not open its window";
        EXPECT_EQ(sv::WindowResponse, platform::ui::kCancelled) << window.key;
        EXPECT_EQ(platform::ui::Window::innermost(), nullptr) << window.key << " left a window open";
    }
    sv::HarvestMode = false;
}

TEST_F(HarvestWalkTest, WithoutASeriesEveryWindowOpensAndClosesHarmlessly)
{
    WalkEveryWindow();
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(se::COMQ.records(), 0);
    EXPECT_EQ(se::RACQ.records(), 0);
    const auto& rows = sv::LOCALEQ.rows;
    for (const auto& window : HarvestWalk()) {
        EXPECT_TRUE(
            std::any_of(rows.begin(), rows.end(), [&](const sv::LocaleEntry& e) { return e.WIN == window.key; }))
            << window.key << " recorded nothing";
    }
}

TEST_F(HarvestWalkTest, WithASeriesOpenTheWalkLeavesItAndItsFileAlone)
{
    OpenFixture("series/club-4x3.blw");
    const std::string file = km::test::ReadBytes(se::CurrentSeriesFile);
    const long competitors = se::COMQ.records();
    const long races = se::RACQ.records();
    const long results = se::RESQ.records();
    WalkEveryWindow();
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(se::COMQ.records(), competitors);
    EXPECT_EQ(se::RACQ.records(), races);
    EXPECT_EQ(se::RESQ.records(), results);
    EXPECT_EQ(km::test::ReadBytes(se::CurrentSeriesFile), file);
}

TEST_F(HarvestWalkTest, WithoutALocaleOrPagesTheWalkOpensNothing)
{
    sv::HarvestMode = true;
    HarvestAllWindows();
    sv::HarvestMode = false;
    EXPECT_TRUE(sv::CurrentWindowKey.empty());
}

} // namespace
} // namespace km::view::test
