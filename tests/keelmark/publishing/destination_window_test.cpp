/*
 * Plays scripted visits to the publish destination window and checks what it shows, which messages
 * it gives, what it returns and what it leaves in the series options. Steps are queued on the
 * script first and played when kp::WinPublishWiz runs, so the call comes after the steps that
 * answer it. The results seen here are 1 for publish or preview, 101 for publish with REPUB
 * ticked, 2 for CANCEL2 and 100 for CANCEL. SER, Options and the settings are globals shared with
 * the window, while the page lines and the chosen file travel in run_.
 */
#include <gtest/gtest.h>

#include <string>

#include "keelmark/editing/global_options.h"
#include "keelmark/publishing/destination_window.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/text_fit.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace {

namespace kp = km::publishing;
using km::series::SER;
using km::services::Options;

// Rows of the destination list.
enum Row { kBrowser = 1, kWebdoc, kFtp, kKeelmark, kBlog, kSmtp, kMapi, kApp, kEdit };

class DestinationWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With publish-again off, PUBLISH returns 1; the tests that expect 1 rely on this start.
        km::services::PutSetting("Remember", "Republish", "0");
        // A blank event name would raise a message and open Series properties on PUBLISH, steps
        // that most scripts here do not answer.
        SER.serevent = "Spring Series";
        SER.servenue = "Bay";
        page({"<html>", "html.style", "html.javascript", "</html>"});
        // File names typed without a full path are resolved against this folder, as the missing
        // folder's message shows.
        km::series::CurrentSeriesFolder = dir_.path();
    }
    // Replaces the page instead of adding to it, so a test can drop a command that SetUp put
    // there.
    void page(const std::vector<std::string>& lines)
    {
        run_.HTMLQ.clear();
        for (const auto& line : lines) {
            kp::AddHtmlLine(run_, line);
        }
    }
    // Names the destination window as the target of the next steps. It is needed again after a
    // message or another window has had its turn in the script.
    platform::ui::Script& open() { return s_.window("WinPublishWiz"); }

    kp::PublishRun run_;
    km::test::TempDir dir_;
    platform::ui::Script s_;
};

TEST_F(DestinationWindowTest, ABlankOrUnknownDestinationOpensOnTheBrowser)
{
    for (const char* where : {"", "carrier-pigeon"}) {
        SER.serpubwhere = where;
        // Cleared so that the check below proves that replacing the saved destination with
        // "browser" marks the series changed.
        km::series::SeriesChanged = false;
        open().run([](platform::ui::Window& w) {
            EXPECT_EQ(w.value("WHEREDESC"), kBrowser);
            EXPECT_EQ(w.value("NWHERE"), kBrowser);
            EXPECT_EQ(w.text("WHEREDESC"), "My default internet browser");
        });
        s_.press("PUBLISH");
        EXPECT_EQ(kp::WinPublishWiz(run_), 1);
        EXPECT_EQ(SER.serpubwhere.str(), "browser");
        EXPECT_TRUE(km::series::SeriesChanged);
    }
}

TEST_F(DestinationWindowTest, TheSavedDestinationAndDetailsComeBack)
{
    // Capitals on purpose: the window itself stores small letters, such as "ftp" and "webdoc", yet
    // this must still find the SMTP row.
    SER.serpubwhere = "SMTP";
    SER.seremail = "ann@x.org";
    SER.serftpfile = "club.htm";
    // Set so that the unticked SOCIAL box below shows the saved value is not brought back.
    SER.sersocial = 1;
    run_.PublishFile = "/tmp/results.htm";
    open().run([](platform::ui::Window& w) {
        EXPECT_EQ(w.value("WHEREDESC"), kSmtp);
        EXPECT_EQ(w.value("NWHERE"), kSmtp);
        EXPECT_EQ(w.text("EMAIL"), "ann@x.org");
        EXPECT_EQ(w.text("EMAIL2"), "ann@x.org");
        EXPECT_EQ(w.text("FTPFILE2"), "club.htm");
        EXPECT_EQ(w.text("WEBDOC"), "/tmp/results.htm");
        EXPECT_EQ(w.text("KEELMARKURL"), "https://www.keelmark.org/results/club.htm");
        EXPECT_FALSE(w.checked("SOCIAL")); // asked afresh each time
        EXPECT_EQ(w.text("DOSCRIPTS"), "");
        EXPECT_EQ(w.tip("DOSCRIPTS"), "Untick to exclude the selected effects.");
    });
    s_.press("CANCEL2");
    EXPECT_EQ(kp::WinPublishWiz(run_), 2);
}

TEST_F(DestinationWindowTest, EachDestinationChecksItsDetails)
{
    struct Case {
        Row row;
        const char* message;
    };
    // These messages need blank details and no FTP or SMTP server in the global options.
    const Case cases[] = {
        {kMapi, "Please enter an email address!"},
        {kWebdoc, "Please enter a filename!"},
        {kApp, "Please enter an application!"},
        {kBlog, "Please enter a blog new post URL!"},
        {kFtp, "Your FTP server is not setup; use the FTP tab on the Setup+GlobalOptions window."},
        {kKeelmark, "Please enter a file name!"},
        {kSmtp, "Your SMTP server is not setup; use the SMTP tab on the Setup+GlobalOptions window."},
    };
    for (const Case& c : cases) {
        // WEBDOC is blanked so that a name already in the box cannot satisfy the filename check.
        open().pick("WHEREDESC", c.row).type("WEBDOC", "").press("PUBLISH");
        km::test::AnswerMyMessage(s_, c.message);
        // A failed check leaves the window open on the same destination, so CANCEL2 is needed to
        // end the call.
        open().run([&c](platform::ui::Window& w) { EXPECT_EQ(w.value("NWHERE"), c.row) << c.message; });
        s_.press("CANCEL2");
        EXPECT_EQ(kp::WinPublishWiz(run_), 2) << c.message;
    }
}

TEST_F(DestinationWindowTest, FtpAndMailChecksFollowTheGlobalOptions)
{
    Options.FtpServer = "ftp.club.org";
    // With the server set, the next check is the base URL, asked for because SOCIAL is ticked;
    // unticking it below lets the check move on to the file name.
    open().pick("WHEREDESC", kFtp).tick("SOCIAL").press("PUBLISH");
    km::test::AnswerMyMessage(s_, "Your FTP base URL is not setup; use the FTP tab on the Setup+GlobalOptions window.");
    open().tick("SOCIAL", false).press("PUBLISH");
    km::test::AnswerMyMessage(s_, "Please enter a FTP file name!");
    open()
        .expect("FTPSTR", "Will be uploaded to ftp.club.org...")
        .type("FTPFILE", "results")
        .key(platform::ui::Key::Tab, "FTPFILE");
    open().expect("FTPFILE", "results.htm").expect("FTPFILE2", "results.htm").press("PUBLISH");
    EXPECT_EQ(kp::WinPublishWiz(run_), 1);
    EXPECT_EQ(SER.serpubwhere.str(), "ftp");
    EXPECT_EQ(SER.serftpfile.str(), "results.htm");

    // The mail checks go in order too: once the server is set, the from address is the next thing
    // missing.
    Options.SmtpServer = "mail.club.org";
    open().pick("WHEREDESC", kSmtp).press("PUBLISH");
    km::test::AnswerMyMessage(
        s_, "Your SMTP from address is not setup; use the SMTP tab on the Setup+GlobalOptions window.");
    open().press("CANCEL");
    EXPECT_EQ(kp::WinPublishWiz(run_), 100);
}

// The FTP and mail option buttons open Global options on the tab of those options, with the whole
// row of tabs in view; the next plain opening comes back to that tab.
TEST_F(DestinationWindowTest, OptionButtonsOpenGlobalOptionsOnTheirOwnTab)
{
    struct Case {
        Row row;
        const char* button;
        const char* tab;
    };
    const Case cases[] = {{kFtp, "BUTTON8", "&FTP"}, {kSmtp, "BUTTON9", "S&MTP"}};
    for (const Case& c : cases) {
        // Starts from another tab, so that the tab seen can only come from the button pressed, not
        // from the last visit.
        km::services::PutSetting("Remember", "GlobTab", "1");
        open().pick("WHEREDESC", c.row).press(c.button);
        s_.window("WinOptions")
            .run([&c](platform::ui::Window& w) {
                EXPECT_EQ(w.text("SHEET"), c.tab);
                EXPECT_EQ(platform::ui::CutTexts(w), std::vector<std::string>{}) << c.button;
            })
            .press("CANCEL");
        open().press("CANCEL2");
        kp::WinPublishWiz(run_);

        // The button's tab is remembered although Global options was left by CANCEL.
        s_.window("WinOptions").expect("SHEET", c.tab).press("CANCEL");
        km::editing::GlobalOptions(0);
    }
}

TEST_F(DestinationWindowTest, AFileIsCheckedAgainstItsFolder)
{
    open().pick("WHEREDESC", kWebdoc).type("WEBDOC", "missing/results.htm").press("PUBLISH");
    km::test::AnswerMyMessage(s_, "The folder you have specified does not exist!\r\n\r\n" + dir_.file("missing"));
    open().type("WEBDOC", "results").press("PUBLISH");
    EXPECT_EQ(kp::WinPublishWiz(run_), 1);
    EXPECT_EQ(run_.PublishFile, dir_.file("results.htm")); // left without an extension: a page
    EXPECT_EQ(SER.serpubwhere.str(), "webdoc");
}

TEST_F(DestinationWindowTest, PreviewSkipsTheChecksAndPublishAgainIsRemembered)
{
    // Both the event name and the email address are missing, yet preview raises neither message.
    SER.serevent = "";
    open().pick("WHEREDESC", kMapi).press("BUTTON10");
    EXPECT_EQ(kp::WinPublishWiz(run_), 1);
    EXPECT_TRUE(run_.preview);

    // run_ outlives the call, so the preview mark must be cleared before a real publish.
    run_.preview = false;
    open().tick("REPUB").press("PUBLISH");
    // A series without its event name opens Series properties after the message; publishing goes
    // on whatever the user does there.
    km::test::AnswerMyMessage(s_, "The series event name and/or venue has not been speficied.");
    s_.window("WinSeriesOptions").close();
    // The event name is checked before the destination's details. Closing Series properties
    // without a name does not stop publishing, but the name is still blank, so the next PUBLISH
    // asks for it again.
    km::test::AnswerMyMessage(s_, "Please enter an email address!");
    open().type("EMAIL", "ann@x.org").press("PUBLISH");
    km::test::AnswerMyMessage(s_, "The series event name and/or venue has not been speficied.");
    s_.window("WinSeriesOptions").type("EVENT", "Spring series").press("OK");
    EXPECT_EQ(kp::WinPublishWiz(run_), 101);
    EXPECT_EQ(SER.seremail.str(), "ann@x.org");
    EXPECT_EQ(SER.serevent.str(), "Spring series");
    EXPECT_EQ(km::services::GetSetting("Remember", "Republish", ""), "1");
}

TEST_F(DestinationWindowTest, AHelpPageNoBrowserCouldShowIsReported)
{
    struct NoBrowser {
        NoBrowser()
        {
            platform::shell::SetDesktopOpener([](const std::string&) { return false; });
        }
        // The opener is shared by the whole program, so it is put back by a destructor, which runs
        // even if the test leaves early.
        ~NoBrowser() { platform::shell::SetDesktopOpener(nullptr); }
    } noBrowser;
    open().press("STYLEHELP");
    km::test::AnswerMyMessage(s_, "No web browser could be opened to show http");
    open().press("CANCEL2");
    EXPECT_EQ(kp::WinPublishWiz(run_), 2);
}

TEST_F(DestinationWindowTest, WithoutCommandsTheStyleAndEffectsAreLeftAlone)
{
    // Only the style command is gone, so STYLENAME is disabled while SCRIPTS stays enabled.
    page({"<html>", "html.javascript", "</html>"});
    SER.serstylename = "Blue";
    SER.serscriptnames = "sorter, fader";
    SER.serdoscripts = 1;
    open().run([](platform::ui::Window& w) {
        EXPECT_FALSE(w.enabled("STYLENAME"));
        EXPECT_TRUE(w.enabled("SCRIPTS"));
        EXPECT_EQ(w.text("SCRIPTS"), "sorter, fader");
        EXPECT_TRUE(w.checked("DOSCRIPTS"));
    });
    s_.press("PUBLISH");
    kp::WinPublishWiz(run_);
    // Publishing with the style box disabled must not blank the style the series had.
    EXPECT_EQ(SER.serstylename.str(), "Blue");
    EXPECT_EQ(SER.serscriptnames.str(), "sorter, fader");
    EXPECT_EQ(SER.serdoscripts, 1);
}

} // namespace
