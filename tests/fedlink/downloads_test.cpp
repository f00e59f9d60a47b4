// Downloads from a local web server: a completed reply, failures that leave no file, and a slow
// feed that brings the question about going on waiting, with the waiting steps made short.
#include "fedlink/downloads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "platform/files/file_system.h"
#include "platform/files/run_files.h"
#include "platform/ui/cursor.h"
#include "tests/support/fixtures.h"
#include "tests/support/local_server.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace fedlink {
namespace {

using platform::ui::CursorShape;
using platform::ui::Script;
using platform::ui::Window;

// SetUp serves this text as events.xml and the first test compares the downloaded bytes with it,
// so a change here changes both ends together.
constexpr const char* kReply = "<?xml version=\"1.0\"?><Events><Event Id=\"1\"/></Events>";
// The QUESTION text must match in full, with a CR LF between its two sentences.
constexpr const char* kQuestion =
    "The transfer of data from ISAF is taking longer than expected\r\nWould you like to continue waiting";

// The reply of an earlier query of this run.
void WriteEarlierReply(const std::string& file)
{
    (void)platform::files::RemoveMadeFile(file);
    // ASSERT_FALSE leaves only this helper, which has to return void for it; after a failure here
    // the calling test still runs on.
    ASSERT_FALSE(platform::files::WriteNewFile(file, "the reply of an earlier query").failed());
}

// Each test gets its own served folder, download folder and server. The display hook collects
// progress texts in statuses_, which the tests read both for the wording and as a count of waiting
// steps.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but gtest still calls TearDown.
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
        RegisterFedlinkWindows();
        web_.page("events.xml", kReply);
        SetDownloadStatusDisplay([this](const std::string& text) { statuses_.push_back(text); });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it is taken away before the fixture goes.
        // The threads are waited for here because the folders and the server, being members, still
        // exist until TearDown has returned.
        SetDownloadStatusDisplay({});
        WaitForDownloadThreads();
    }
    // Every file in the download folder, leftovers of a transfer included.
    std::vector<std::string> Files() const { return platform::files::ListFiles(temp_.path(), "*"); }

    // The order of these members matters: web_ is built from served_ and file_ from temp_, so both
    // folders must be declared first. Destruction runs backwards, so the server goes before the
    // folder it serves.
    km::test::TempDir served_;
    km::test::TempDir temp_;
    km::test::WebTestServer web_{served_.path()};
    std::string file_ = temp_.file("TempISAF.xml");
    std::vector<std::string> statuses_;
};

TEST_F(DownloadTest, ACompletedDownloadLeavesTheWholeReplyAndNothingElse)
{
    WriteEarlierReply(file_);
    // The result is 0 for the failed downloads below as well, so the file on disk, not the return
    // value, tells how a download went.
    EXPECT_EQ(Urldownload_And_Delete_From_Cache(web_.url("events.xml"), file_), 0);
    EXPECT_EQ(km::test::ReadBytes(file_), kReply);
    EXPECT_EQ(Files(), std::vector<std::string>{file_});
    // It ended within the first second, so no progress was shown.
    EXPECT_TRUE(statuses_.empty());
    EXPECT_EQ(platform::ui::ProgramCursor(), CursorShape::Arrow);
}

TEST_F(DownloadTest, AFailedDownloadLeavesNoFileNotEvenTheEarlierOne)
{
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(km::test::FreePort()) + "/events.xml";
    for (const std::string& address : {web_.url("no-such-reply.xml"), unreachable}) {
        // Written anew for each address, because the failure of the turn before has removed it.
        // Without it an empty folder would prove nothing about the earlier reply.
        WriteEarlierReply(file_);
        EXPECT_EQ(Urldownload_And_Delete_From_Cache(address, file_), 0);
        EXPECT_TRUE(Files().empty()) << address;
    }
}

TEST_F(DownloadTest, ANameTakenByAnythingThisRunDidNotMakeIsLeftAsItStandsAndReported)
{
    const std::string victim = temp_.file("victim.txt");
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the download looks at it.
    std::ofstream(victim, std::ios::binary) << "the user's own";
    const struct {
        const char* what;
        bool link;
    } cases[] = {{"a file", false}, {"a link to the user's file", true}};
    for (const auto& c : cases) {
        // Clears what the turn before left. In the first turn there is nothing to remove, which
        // gives false and no exception.
        std::filesystem::remove(file_);
        if (c.link) {
            std::filesystem::create_symlink(victim, file_);
        } else {
            std::ofstream(file_, std::ios::binary) << "ATTACKER INJECTED EVENT";
        }
        Script s;
        s.message("Cannot create the file (File System Error (File exists))\nFile = " + file_);
        EXPECT_EQ(Urldownload_And_Delete_From_Cache(web_.url("events.xml"), file_), 0);
        EXPECT_TRUE(s.finished()) << c.what;
        EXPECT_EQ(std::filesystem::is_symlink(file_), c.link) << c.what;
        // Reading goes through the link, so in the second case this gives the text of victim.txt;
        // that the link itself is still there is checked just above.
        EXPECT_EQ(km::test::ReadBytes(file_), c.link ? "the user's own" : "ATTACKER INJECTED EVENT") << c.what;
        EXPECT_EQ(km::test::ReadBytes(victim), "the user's own") << c.what;
    }
}

TEST_F(DownloadTest, AReplyOverTwentyMegabytesIsRefusedAndSaysSo)
{
    // The limit counts as allowed: 20971520 bytes are kept and 20971521 are refused.
    const std::size_t limit = 20 * 1024 * 1024;
    const struct {
        std::size_t size;
        bool kept;
    } cases[] = {{limit, true}, {limit + 1, false}};
    for (const auto& c : cases) {
        web_.page("big.xml", std::string(c.size, ' '));
        Script s;
        if (!c.kept) {
            s.message("The reply from ISAF is larger than 20 MB and was not kept");
        }
        EXPECT_EQ(Urldownload_And_Delete_From_Cache(web_.url("big.xml"), file_), 0);
        EXPECT_TRUE(s.finished()) << c.size;
        EXPECT_EQ(platform::files::FileExists(file_), c.kept) << c.size;
        // The folder is counted only once the threads have ended, so that a part still being
        // cleared away is not taken for a leftover.
        WaitForDownloadThreads();
        EXPECT_EQ(Files().size(), c.kept ? 1u : 0u) << c.size;
    }
}

TEST_F(DownloadTest, ASlowFeedBringsTheQuestionAndNoLeavesNoFileNotEvenPartOfOne)
{
    // At 20 ms a step, the 21 steps before the question come to about 0.4 seconds of waiting.
    const platform::process::WaitLengthForTest shortSteps(DownloadWaitStep(), std::chrono::milliseconds(20));
    Script s;
    s.window("WinFedQuestion")
        .expect("QUESTION", kQuestion)
        .run([this](Window& w) {
            EXPECT_EQ(w.caption(), "Transfer from ISAF");
            EXPECT_EQ(statuses_.size(), 21u);
            EXPECT_EQ(statuses_.back(), "Downloading data from ISAF....");
            EXPECT_EQ(platform::ui::ProgramCursor(), CursorShape::Arrow);
        })
        .press("NO");
    EXPECT_EQ(Urldownload_And_Delete_From_Cache(web_.url("slow/events.xml"), file_), 0);
    EXPECT_TRUE(s.finished());
    // The final name must be free as soon as the call returns; the folder as a whole is checked
    // only after the thread has ended.
    EXPECT_FALSE(platform::files::FileExists(file_));
    EXPECT_EQ(platform::ui::ProgramCursor(), CursorShape::Arrow);
    // The thread, no longer waited for, stops at its next look at the flag and takes its part with it.
    WaitForDownloadThreads();
    EXPECT_TRUE(Files().empty());
}

TEST_F(DownloadTest, YesOrReturnBringsTheNextQuestionElevenStepsLater)
{
    const platform::process::WaitLengthForTest shortSteps(DownloadWaitStep(), std::chrono::milliseconds(20));
    std::vector<std::size_t> stepsAtQuestion;
    // Capturing by reference is sound because the script runs inside the download call below,
    // while these locals are still alive.
    const auto count = [&](Window&) { stepsAtQuestion.push_back(statuses_.size()); };
    Script s;
    s.window("WinFedQuestion").run(count).key(platform::ui::Key::Enter); // Return answers Yes
    s.window("WinFedQuestion").run(count).press("NO");
    Urldownload_And_Delete_From_Cache(web_.url("slow/events.xml"), file_);
    // The count runs on over the first answer: 21 steps to the first question, then 11 more make
    // 32.
    EXPECT_EQ(stepsAtQuestion, (std::vector<std::size_t>{21, 32}));
    WaitForDownloadThreads();
    EXPECT_TRUE(Files().empty());
}

TEST_F(DownloadTest, TheMainWindowsStatusLineShowsTheProgressWhileItWaits)
{
    const platform::process::WaitLengthForTest shortSteps(DownloadWaitStep(), std::chrono::milliseconds(20));
    FedlinkState state;
    Script s;
    // The download runs inside this step, so the question opens while the step is still under way
    // and is answered by the next entry of the script.
    s.window("FormMain").run([this](Window&) {
        Urldownload_And_Delete_From_Cache(web_.url("slow/events.xml"), file_);
    });
    s.window("WinFedQuestion")
        .run([](Window&) { EXPECT_EQ(Window::outermost()->text("STATUS"), "Downloading data from ISAF...."); })
        .press("NO");
    s.window("FormMain").close();
    RunMainForm(state);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(statuses_.empty()) << "the main window shows the progress while it is open";
}

} // namespace
} // namespace fedlink
