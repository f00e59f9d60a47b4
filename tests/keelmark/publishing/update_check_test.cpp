/*
 * Tests how version numbers are compared and how the newest version is read from a web page, both
 * with messages to the user and silently. The fixture writes an answer to a page of a local web
 * server and lets the check fetch it, so the request and the reading of the page are tested
 * together. Two further tests use a server that stays silent, where the check ends by being called
 * off or by its time limit. Expected messages are scripted before the call that shows them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "keelmark/publishing/update_check.h"
#include "keelmark/services/registry.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace {

using km::publishing::CheckVersionPage;
using km::publishing::IsNewerVersion;

TEST(IsNewerVersion, ComparesMajorMinorAndPatchAsNumbers)
{
    struct Case {
        const char* newest;
        bool newer;
    };
    // Compared as text, 2.3.0 would beat 2.25.10 because "3" sorts after "2"; as numbers 3 is
    // below 25. An equal version is not newer, and 1.99.99 loses on its major number whatever
    // follows.
    for (const Case c : {Case{"2.25.10", false}, Case{"2.26.1", true}, Case{"2.3.0", false}, Case{"2.25.11", true},
                         Case{"2.25.9", false}, Case{"3.0.0", true}, Case{"1.99.99", false}, Case{"2.25.100", true}}) {
        EXPECT_EQ(IsNewerVersion(c.newest, "2.25.10"), c.newer) << c.newest;
    }
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
        // The delay hint is shown in its own test; the settings outlive a test.
        km::services::PutSetting("SkipOneTime", "Wininet2", "1");
    }
    km::publishing::VersionCheck check(const std::string& answer)
    {
        web_.page("updates.htm", answer);
        return CheckVersionPage(web_.url("updates.htm"), "2.25.10", 5000);
    }

    // The directory must stay declared before the server: members are built in this order and
    // destroyed in reverse, and the server is given the directory's path.
    km::test::TempDir dir_;
    km::test::WebTestServer web_{dir_.path()};
    platform::ui::Script s_;
};

TEST_F(UpdateCheck, TheLatestLineDecides)
{
    struct Case {
        const char* answer;
        const char* newest;
    };
    for (const Case c : {Case{"latest=2.25.10\n", ""}, Case{"latest=2.26.1\n", "2.26.1"}, Case{"latest=2.3.0\n", ""},
                         Case{"<html>news\nlatest=2.25.11  \nmore\n", "2.25.11"}}) {
        // An answer without a newer version still counts as answered, with newest left empty. The
        // last case also shows that other lines are passed over and trailing blanks dropped.
        const auto result = check(c.answer);
        EXPECT_TRUE(result.answered) << c.answer;
        EXPECT_EQ(result.newest, c.newest) << c.answer;
    }
}

TEST_F(UpdateCheck, UnusableAnswersAreReportedAndGiveNoVersion)
{
    // An empty page has its own message; a latest line without a version and a page without such a
    // line share the other one.
    km::test::AnswerMyMessage(s_, "Failed to get information on latest version; please try again later.");
    EXPECT_FALSE(check("").answered);
    km::test::AnswerMyMessage(s_, "Failed to retrieve latest version; please try again later.");
    EXPECT_FALSE(check("latest=\nx").answered);
    km::test::AnswerMyMessage(s_, "Failed to retrieve latest version; please try again later.");
    EXPECT_FALSE(check("nothing here\n").answered);
}

// The check made at start-up shows nothing whatever the page says (the script answers no message).
TEST_F(UpdateCheck, TheQuietCheckGivesOnlyANewerVersionAndShowsNothing)
{
    const std::atomic<bool> stop{false};
    for (const auto& [answer, newest] : std::vector<std::pair<std::string, std::string>>{
             {"latest=2.26.1\n", "2.26.1"}, {"latest=2.25.10\n", ""}, {"", ""}, {"nothing here\n", ""}}) {
        web_.page("updates.htm", answer);
        EXPECT_EQ(km::publishing::QuietLatestVersion(web_.url("updates.htm"), "2.25.10", 5000, stop), newest) << answer;
    }
    // This page was never written, so a failed request must look the same to the caller as no
    // newer version.
    EXPECT_EQ(km::publishing::QuietLatestVersion(web_.url("missing.htm"), "2.25.10", 5000, stop), "");
}

TEST(UpdateCheckFailures, TheQuietCheckEndsSoonWhenCalledOffWhileTheServerIsSilent)
{
    km::test::SilentServer silent;
    const std::string page = "http://127.0.0.1:" + std::to_string(silent.port()) + "/updates.htm";
    std::atomic<bool> stop{false};
    std::promise<std::string> result;
    // The check blocks, so it runs on its own thread and hands its result over through the
    // promise. The lambda holds references to locals of this test, which is why the thread is
    // joined before they go.
    std::thread check([&] { result.set_value(km::publishing::QuietLatestVersion(page, "2.25.10", 600000, stop)); });
    auto answer = result.get_future();
    // Still waiting for the silent server; once called off it ends long before its ten minutes.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    stop = true;
    EXPECT_EQ(answer.get(), "");
    check.join();
}

TEST(UpdateCheckFailures, AServerThatNeverAnswersEndsInTheConnectMessage)
{
    km::test::SilentServer silent;
    const std::string page = "http://127.0.0.1:" + std::to_string(silent.port()) + "/updates.htm";
    // "0" lets the delay hint appear, so two messages are scripted: the hint first, then the
    // failure naming the page.
    km::services::PutSetting("SkipOneTime", "Wininet2", "0");
    platform::ui::Script s;
    km::test::AnswerOnceMessage(s, false, "It can take a few seconds to connect to the Keelmark server");
    km::test::AnswerMyMessage(s, "Cannot connect to " + page);
    const auto result = CheckVersionPage(page, "2.25.10", 300);
    EXPECT_FALSE(result.answered);
    EXPECT_TRUE(result.newest.empty());
}

} // namespace
