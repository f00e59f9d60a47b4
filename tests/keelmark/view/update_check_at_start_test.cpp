// The version check at start-up: made only when CheckUpdates is on, it leaves the series window
// taking input while it reads; a newer version is offered as the Help menu offers it, and a check
// that finds nothing newer, or fails, says nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "keelmark/publishing/product_site.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/update_commands.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/application.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;

class UpdateCheckAtStart : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        // The window's first opening, with no series to open, is where the check starts.
        sw_.firstOpenDone = false;
        sv::Options.Startup = 0;
        sv::Options.CheckUpdates = 1;
        sv::PutSetting("SkipOneTime", "Wininet3", "1");
        platform::shell::ClearDesktopRequests();
    }
    void TearDown() override { sv::Options.CheckUpdates = 0; }

    // The page's answer, held back until the script lets it go (or the check is called off).
    LatestVersionReader HeldAnswer(const std::string& newest)
    {
        return [this, newest](const std::atomic<bool>& stop) {
            while (!stop && release_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            }
            ++reads_;
            return stop ? std::string() : newest;
        };
    }
    // From the window's script: the check is still reading while the window takes input; then the
    // answer is let go and waited for.
    void ReleaseAnswer()
    {
        EXPECT_TRUE(UpdateCheckUnderWay(sw_));
        answer_.set_value();
        while (UpdateCheckUnderWay(sw_)) {
            platform::ui::DrawPendingChanges(); // takes the answer the check's thread handed over
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::promise<void> answer_;
    std::shared_future<void> release_ = answer_.get_future().share();
    std::atomic<int> reads_{0};
};

TEST_F(UpdateCheckAtStart, ANewerVersionIsOfferedOnceTheWindowIsOpen)
{
    LatestVersionReaderForTest reader(HeldAnswer("9.0.1"));
    Script s;
    s.window("WinSeries").run([this](Window&) { ReleaseAnswer(); });
    km::test::AnswerConfirm(s, 1, "You can download version: 9.0.1");
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(platform::shell::DesktopRequests(),
                  std::vector<std::string>{std::string(km::publishing::kDownloadPage)});
    });
    s.close();
    Run();
    EXPECT_EQ(reads_, 1);
}

TEST_F(UpdateCheckAtStart, NothingNewerAFailureOrASlowCheckSayNothing)
{
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered blank" : "still reading at close");
        sw_.firstOpenDone = false;
        std::promise<void> answer;
        answer_.swap(answer);
        release_ = answer_.get_future().share();
        LatestVersionReaderForTest reader(HeldAnswer(""));
        Script s;
        if (answered) {
            s.window("WinSeries").run([this](Window&) { ReleaseAnswer(); });
        } else {
            s.window("WinSeries").run([this](Window&) { EXPECT_TRUE(UpdateCheckUnderWay(sw_)); });
        }
        s.close();
        Run();
        // Closing called off a check still reading and waited for its thread.
        EXPECT_FALSE(UpdateCheckUnderWay(sw_));
        EXPECT_TRUE(platform::shell::DesktopRequests().empty());
    }
}

TEST_F(UpdateCheckAtStart, IsNotMadeWhenTheOptionIsOff)
{
    sv::Options.CheckUpdates = 0;
    LatestVersionReaderForTest reader(HeldAnswer("9.0.1"));
    Script s;
    s.window("WinSeries").run([this](Window&) { EXPECT_FALSE(UpdateCheckUnderWay(sw_)); });
    s.close();
    Run();
    EXPECT_EQ(reads_, 0);
}

} // namespace
} // namespace km::view::test
