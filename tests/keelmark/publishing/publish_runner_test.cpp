/*
 * Sends a small page through kp::PublishRunner to one destination after another, chosen by
 * SER.serpubwhere, and checks what arrives: a file, a page opened in the browser, the clipboard, a
 * program's arguments, an FTP upload or a mail. The base fixture builds the page in run_ and
 * records started programs instead of running them; the FTP and mail fixtures add a private
 * server. Message boxes are answered from a script, so the answers must be queued before the run
 * and in the order the run asks for them. The runner returns 0 even when a delivery fails; 1 is
 * expected where a file cannot be written or would replace a series.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_runner.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "platform/process/start_program.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace {

namespace kp = km::publishing;
using km::series::SER;
using km::services::Options;

// Holds what the deliveries share. The server fixtures derive from it and call its SetUp first,
// since that builds the page they send.
class PublishRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These two messages are shown once and then skipped. Marking them as seen keeps them out
        // of the runs, which would otherwise need an answer for them; the first upload test turns
        // "Wininet" on again.
        for (const char* key : {"Wininet", "style"}) {
            km::services::PutSetting("SkipOneTime", key, "1");
        }
        // The list of desktop requests outlives a test, so it is emptied here; the tests count its
        // entries and read the last one.
        platform::shell::ClearDesktopRequests();
        // The recorder puts the program and its arguments into one flat list, so started_[0] is
        // the program and started_[1] its first argument. Returning true tells the runner that the
        // program started.
        platform::process::SetProgramStarter([this](const std::string& program, const std::vector<std::string>& args) {
            started_.push_back(program);
            started_.insert(started_.end(), args.begin(), args.end());
            return true;
        });
        // The quotes and the ampersand show whether the event name passes unchanged into a mail
        // subject and a program argument, and escaped into a web address.
        SER.serevent = "Spring \"Cup\" & Plate";
        SER.servenue = "Bay";
        // Seven lines, of which three must not be published: the two html. commands and the page
        // break after the last table. The four others make up written_. The capital letters in the
        // break's class show that it is found in either case.
        page({"<html>", "html.style", "<table>", "</table>", "html.javascript", "<div class=\"Applicant-Break\"></div>",
              "</html>"});
    }
    void TearDown() override
    {
        // The recorder holds a pointer to this fixture, so it has to be taken out before the
        // fixture goes away.
        platform::process::SetProgramStarter(nullptr);
        platform::shell::SetDesktopOpener(nullptr);
    }

    void page(const std::vector<std::string>& lines)
    {
        // Emptying the queue first lets a test replace the page that SetUp made.
        run_.HTMLQ.clear();
        for (const auto& line : lines) {
            kp::AddHtmlLine(run_, line);
        }
    }
    // The temporary page the last delivery opened in the browser.
    static std::string OpenedPage()
    {
        const auto& requests = platform::shell::DesktopRequests();
        return requests.empty() ? std::string() : km::test::ReadBytes(requests.back());
    }

    // Each line of the page ends in one line feed, the last line too.
    const std::string written_ = "<html>\n<table>\n</table>\n</html>\n";
    kp::PublishRun run_;
    km::test::TempDir dir_;
    std::vector<std::string> started_;
    platform::ui::Script s_;
};

TEST_F(PublishRunnerTest, AFileIsWrittenWithoutCommandsOrTheLastPageBreakAndRemembered)
{
    // The destination is matched without regard to case; the tests below write it "webdoc".
    SER.serpubwhere = "WebDoc";
    run_.PublishFile = dir_.file("results.htm");
    // For a results page the file name is remembered in sersavehtmlpath, and the path for entries
    // stays empty.
    run_.formResults = true;
    // The flag is cleared so that the true at the end comes from remembering the path.
    km::series::SeriesChanged = false;
    km::test::AnswerMyMessage(s_, dir_.file("results.htm") + " written OK.");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_EQ(km::test::ReadBytes(dir_.file("results.htm")), written_);
    EXPECT_EQ(SER.sersavehtmlpath.str(), dir_.file("results.htm"));
    EXPECT_EQ(SER.serentrypath.str(), "");
    EXPECT_TRUE(km::series::SeriesChanged);
}

// However the file was named, a page never takes a series file's place: the run ends with the
// series as it was and nothing of the run remembered. A page published before is written over.
TEST_F(PublishRunnerTest, APageIsNeverWrittenOverASeriesFileButOverAnOldPage)
{
    const std::string series = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    std::ofstream(dir_.file("club.blw"), std::ios::binary) << series;
    // The copy has a page's extension but a series' content, so a check of the name alone would
    // let it be overwritten.
    std::ofstream(dir_.file("club-copy.htm"), std::ios::binary) << series;
    std::ofstream(dir_.file("last-week.htm"), std::ios::binary) << "<html>\n<p>last week</p>\n</html>\n";
    SER.serpubwhere = "webdoc";
    run_.formResults = true;
    // With this set, a finished run would have a folder to remember under "adhoc"; the loop checks
    // that a refused run leaves that setting empty too.
    run_.fileFromAdhoc = true;
    for (const char* name : {"club.blw", "club-copy.htm"}) {
        SCOPED_TRACE(name);
        run_.PublishFile = dir_.file(name);
        km::test::AnswerMyMessage(s_, dir_.file(name) + " is a series file: a page is never written over a "
                                                        "series. Choose another file name.");
        EXPECT_EQ(kp::PublishRunner(run_), 1);
        EXPECT_EQ(km::test::ReadBytes(dir_.file(name)), series);
        EXPECT_EQ(SER.sersavehtmlpath.str(), "");
        EXPECT_EQ(km::services::GetSetting("paths", "adhoc", ""), "");
    }
    // Both refusals must have been shown before the answer for the third file is queued.
    EXPECT_TRUE(s_.finished());

    run_.PublishFile = dir_.file("last-week.htm");
    km::test::AnswerMyMessage(s_, dir_.file("last-week.htm") + " written OK.");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_EQ(km::test::ReadBytes(dir_.file("last-week.htm")), written_);
    EXPECT_EQ(SER.sersavehtmlpath.str(), dir_.file("last-week.htm"));
}

// The page goes to the file as it is named, as the system names it: a blank at either end and a
// ".." are part of the name (publish-series hands the name on so, made full from the current
// folder). The user's page under the tidied name stays, and the message names the file written,
// in full and as given.
TEST_F(PublishRunnerTest, ThePageGoesToTheFileAsNamedAndTheMessageNamesItSo)
{
    struct Case {
        std::string given;   // the name handed to the runner
        std::string written; // the file of the folder that gets the page
    };
    // The folder must exist, because the system looks up "sub" before it follows the "..".
    std::filesystem::create_directory(dir_.file("sub"));
    const std::string users = "<html>the user's page</html>\n";
    // The third case is a bare name, which is taken from the current folder, so the test moves
    // into its own folder for its duration.
    const km::test::CurrentFolderForTest here(dir_.path());
    SER.serpubwhere = "webdoc";
    for (const Case& c : {Case{dir_.file("page.htm "), "page.htm "}, Case{dir_.file(" page.htm"), " page.htm"},
                          Case{"page.htm ", "page.htm "}, Case{dir_.file("sub/../other.htm"), "other.htm"}}) {
        // The quotes make a blank at either end of the name visible in a failure.
        SCOPED_TRACE("\"" + c.given + "\"");
        std::ofstream(dir_.file("page.htm"), std::ios::binary) << users;
        // Two cases write to "page.htm " with a blank at its end. Without the removal, the page
        // left by the first would let the third pass with nothing written.
        std::filesystem::remove(dir_.file(c.written));
        run_.PublishFile = c.given;
        // Joining the current folder with a full name gives the full name alone, so one line
        // serves both kinds of case. The ".." is left in, as the message shows it.
        const std::string shown = (std::filesystem::current_path() / c.given).string();
        km::test::AnswerMyMessage(s_, shown + " written OK.");
        EXPECT_EQ(kp::PublishRunner(run_), 0);
        EXPECT_TRUE(s_.finished());
        EXPECT_EQ(km::test::ReadBytes(dir_.file(c.written)), written_);
        // A runner that trimmed the blank would have written over this page.
        EXPECT_EQ(km::test::ReadBytes(dir_.file("page.htm")), users);
    }
}

TEST_F(PublishRunnerTest, APageBreakBeforeTheLastTableStays)
{
    // The break comes before the table, not after the last one, so it is kept; compare the page
    // made in SetUp.
    page({"<div class=\"applicant-break\"></div>", "<table>", "</table>"});
    SER.serpubwhere = "browser";
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_EQ(OpenedPage(), "<div class=\"applicant-break\"></div>\n<table>\n</table>\n");
}

// The series' texts are Windows-1252; the page goes out in UTF-8 and declares it, whatever its
// template declared; a blank title gets the series file's name; a long line is written whole.
TEST_F(PublishRunnerTest, ThePageIsWrittenInUtf8WholeAndTitled)
{
    // The title is expected to be the file's name without its folder and extension: "Spring
    // Series".
    km::series::CurrentSeriesFile = dir_.file("Spring Series.blw");
    const std::string longCell = "<td>" + std::string(3000, 'x') + "</td>";
    SER.serblogurl = "https://blog.example.org/post-new";
    // The text is split before "ez" because a hex escape takes in every hex digit that follows,
    // and the e would become part of \xf1.
    page({"<meta charset=\"windows-1252\">", "<title></title>",
          "<td>Jos\xe9 \xd1\xfa\xf1"
          "ez</td>",
          longCell});
    // The blog run fills the clipboard and the browser run writes the page file. The browser comes
    // last so that the last desktop request is that file and not the blog's address. Both runs
    // start from the same page, so the first must not leave it changed for the second.
    for (const char* where : {"blog", "browser"}) {
        SER.serpubwhere = where;
        EXPECT_EQ(kp::PublishRunner(run_), 0);
    }
    EXPECT_EQ(OpenedPage(), "<meta charset=\"utf-8\">\n<title>Spring Series</title>\n"
                            "<td>Jos\xc3\xa9 \xc3\x91\xc3\xba\xc3\xb1"
                            "ez</td>\n" +
                                longCell + "\n");
    // The clipboard holds characters: the same page as the program's text.
    EXPECT_EQ(platform::ui::ClipboardText(), "<meta charset=\"utf-8\">\n<title>Spring Series</title>\n"
                                             "<td>Jos\xe9 \xd1\xfa\xf1"
                                             "ez</td>\n" +
                                                 longCell + "\n");
}

TEST_F(PublishRunnerTest, AFileThatCannotBeWrittenEndsTheRun)
{
    SER.serpubwhere = "webdoc";
    // The folder in this path is never made, so the file cannot be opened for writing.
    run_.PublishFile = dir_.file("no such folder/results.htm");
    SER.servenueburgee = "venue.jpg";
    km::test::AnswerMyMessage(s_, "results.htm");
    EXPECT_EQ(kp::PublishRunner(run_), 1);
    // The burgee field is changed during a delivery and put back afterwards, as the preview test
    // shows; a run that ends early must leave the user's value there as well.
    EXPECT_EQ(SER.servenueburgee.str(), "venue.jpg");
}

TEST_F(PublishRunnerTest, PreviewGoesToTheBrowserWithTheBurgeesBesideThePage)
{
    // The preview flag goes ahead of the destination: no connection message is queued, and the
    // page opens in the browser.
    SER.serpubwhere = "ftp";
    Options.FtpServer = "127.0.0.1";
    run_.preview = true;
    km::series::CurrentSeriesFolder = dir_.path();
    std::filesystem::create_directories(dir_.file("pictures"));
    {
        // The block closes the stream, so the picture is on disk before the run copies it.
        std::ofstream(dir_.file("club")) << "picture";
    }
    // The "pictures" folder exists but has no "club" in it. The file of that name in the series'
    // folder is used instead and lands beside the page as club.jpg.
    SER.servenueburgee = dir_.file("pictures/club"); // not there: found in the series' folder
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    ASSERT_EQ(platform::shell::DesktopRequests().size(), 1U);
    EXPECT_EQ(OpenedPage(), written_);
    const std::string folder = std::filesystem::path(platform::shell::DesktopRequests()[0]).parent_path().string();
    EXPECT_EQ(km::test::ReadBytes(folder + "/club.jpg"), "picture");
    EXPECT_EQ(SER.servenueburgee.str(), dir_.file("pictures/club")); // put back after delivery
}

TEST_F(PublishRunnerTest, APreviewNoBrowserCouldShowIsReportedWithThePage)
{
    // The opener refuses, yet the request is still listed, so the test can find the page that was
    // to be shown.
    platform::shell::SetDesktopOpener([](const std::string&) { return false; });
    SER.serpubwhere = "ftp";
    run_.preview = true;
    // The name of the temporary page is not known before the run, so the message is compared from
    // inside the open window.
    s_.window("WinMyMessage")
        .run([](platform::ui::Window& w) {
            ASSERT_EQ(platform::shell::DesktopRequests().size(), 1U);
            EXPECT_EQ(w.text("STR"), "No web browser could be opened to show " + platform::shell::DesktopRequests()[0] +
                                         "\r\n\r\nShellExecute() error code 2");
        })
        .press("OK");
    EXPECT_EQ(kp::PublishRunner(run_), 0); // the run goes on, as after any failed delivery
    EXPECT_EQ(OpenedPage(), written_);     // the page is there for the user to open
}

TEST_F(PublishRunnerTest, SimpleDestinations)
{
    SER.serpubwhere = "blog";
    // For a blog the page itself goes to the clipboard, and the browser gets just the address
    // where the user can paste it.
    SER.serblogurl = "https://blog.example.org/wp-admin/post-new.php";
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_EQ(platform::shell::DesktopRequests().back(), "https://blog.example.org/wp-admin/post-new.php");
    EXPECT_EQ(platform::ui::ClipboardText(), "<html>\n<table>\n</table>\n</html>\n");

    for (const char* key : {"edit", "elsewhere"}) {
        SER.serpubwhere = key;
        // The message repeats the destination as it was given, and the run still ends with 0.
        km::test::AnswerMyMessage(s_, std::string("Unknown destination - ") + key);
        EXPECT_EQ(kp::PublishRunner(run_), 0);
    }
}

TEST_F(PublishRunnerTest, AnApplicationRunsOnlyWhenTheUserAgrees)
{
    SER.serpubwhere = "app";
    // The command has quotes and shell characters in it, and the question must show it in full, so
    // the user agrees to exactly what would be started.
    SER.serapp = "/usr/bin/firefox \"; rm -rf ~\"";
    // The answer -1 declines, and nothing may be started; the 1 below agrees.
    km::test::AnswerConfirm(s_, -1, "/usr/bin/firefox \"; rm -rf ~\"");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_TRUE(started_.empty());

    SER.serapp = "/usr/bin/firefox";
    km::test::AnswerConfirm(s_, 1);
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    // Two entries are the program and one argument, the file that holds the page.
    ASSERT_EQ(started_.size(), 2U);
    EXPECT_EQ(started_[0], "/usr/bin/firefox");
    EXPECT_EQ(km::test::ReadBytes(started_[1]), written_);
}

TEST_F(PublishRunnerTest, TheMailClientGetsEveryPartAsAnArgument)
{
    // No shell line is put together: the quotes and the ampersand of the event name arrive
    // unescaped, inside one argument.
    SER.serpubwhere = "mapi";
    SER.seremail = "ann@x.org";
    km::test::AnswerMyMessage(
        s_, "Message has been passed to your email client.  You can review and edit it before sending.");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    ASSERT_GE(started_.size(), 8U);
    EXPECT_EQ(started_[0], "xdg-email");
    const std::vector<std::string> args(started_.begin() + 1, started_.end());
    EXPECT_EQ(args[0], "--utf8");
    EXPECT_EQ(args[1], "--subject");
    EXPECT_EQ(args[2], "Spring \"Cup\" & Plate data");
    EXPECT_EQ(args[3], "--body");
    // rfind with position 0 can match only at the start, so this asks whether the body begins with
    // the text; what follows "Regards," is left open.
    EXPECT_EQ(
        args[4].rfind("Hi\r\n\r\nPlease find attached Keelmark results for Spring \"Cup\" & Plate held at Bay.\r\n\r\n"
                      "Regards,\r\n",
                      0),
        0U);
    EXPECT_EQ(args[5], "--attach");
    EXPECT_EQ(km::test::ReadBytes(args[6]), written_);
    EXPECT_EQ(args[7], "ann@x.org");
}

TEST_F(PublishRunnerTest, AMailClientThatCannotStartIsReportedInWords)
{
    SER.serpubwhere = "mapi";
    SER.seremail = "ann@x.org";
    // This takes the place of the recorder from SetUp and reports that no program could be
    // started. The run tells the user and still returns 0.
    platform::process::SetProgramStarter([](const std::string&, const std::vector<std::string>&) { return false; });
    km::test::AnswerMyMessage(s_, "Message not sent");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
}

// ---- FTP, against a private vsftpd ----------------------------------------------------------------

class PublishFtpTest : public PublishRunnerTest {
protected:
    void SetUp() override
    {
        // The base comes first; a skip or a failed assertion below leaves SetUp early, and the
        // test body is then not run.
        PublishRunnerTest::SetUp();
        if (!km::test::FtpTestServer::available()) {
            GTEST_SKIP() << "vsftpd is not installed";
        }
        ASSERT_TRUE(ftp_.running());
        SER.serpubwhere = "ftp";
        // The blank in the name has to survive the upload as it is, while the shared address needs
        // it escaped.
        SER.serftpfile = "club results.htm";
        Options.FtpServer = "127.0.0.1";
        // The port is asked from the running server, so it can be set only after the server is up.
        Options.FtpPort = std::to_string(ftp_.port());
        Options.FtpUser = km::test::FtpTestServer::kUser;
        Options.FtpPass = km::test::FtpTestServer::kPassword;
        Options.FtpPassive = 1;
    }
    // The folder is declared before the server, which is given its path; members are destroyed in
    // reverse, so the server goes before its folder.
    km::test::TempDir serverDir_;
    km::test::FtpTestServer ftp_{serverDir_.path()};
};

TEST_F(PublishFtpTest, ThePageIsUploadedByteForByte)
{
    // The one-time message is switched on again, so three boxes come up in this order: the notice
    // about the delay, the connection made, the page uploaded.
    km::services::PutSetting("SkipOneTime", "Wininet", "0");
    km::test::AnswerOnceMessage(s_, false, "It can take a few seconds to connect to the remote computer");
    km::test::AnswerMyMessage(s_,
                              "Connection to 127.0.0.1 to write club results.htm established. Click OK to continue...");
    km::test::AnswerMyMessage(s_, "Page uploaded to 127.0.0.1 as club results.htm OK.");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_EQ(km::test::ReadBytes(ftp_.root() + "/club results.htm"), written_);
    EXPECT_TRUE(platform::shell::DesktopRequests().empty()); // no social page unless asked
}

TEST_F(PublishFtpTest, WithABaseAddressTheAddressIsGivenAndShared)
{
    Options.FtpBase = "https://club.org/results/";
    // This upload runs in active mode; the fixture's setting is passive.
    Options.FtpPassive = 0;
    SER.sersocial = 1;
    km::test::AnswerMyMessage(s_, "established");
    // With a base address the closing message gives base and file name joined, blank and all, in
    // place of the server's name.
    km::test::AnswerMyMessage(s_, "Page uploaded.  You can publicise the page using this address:-\r\n\r\n"
                                  "https://club.org/results/club results.htm");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_EQ(km::test::ReadBytes(ftp_.root() + "/club results.htm"), written_);
    ASSERT_EQ(platform::shell::DesktopRequests().size(), 1U);
    // In the address of the social page the same link is one escaped parameter: "/" becomes %2F
    // and the blank %20. The title's quotes become %22 and its ampersand %26, which would
    // otherwise start a new parameter.
    EXPECT_EQ(platform::shell::DesktopRequests()[0],
              "https://www.keelmark.org/social.php?url=https%3A%2F%2Fclub.org%2Fresults%2Fclub%20results.htm"
              "&tit=Spring%20%22Cup%22%20%26%20Plate");
}

TEST_F(PublishFtpTest, AWrongPasswordCannotConnect)
{
    Options.FtpPass = "wrong";
    km::test::AnswerMyMessage(s_, "Cannot connect to 127.0.0.1");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    // A refused login must leave nothing in the server's folder, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(ftp_.root() + "/club results.htm"));
}

// ---- E-mail sent now, against a private mail server -------------------------------------------------

class PublishSmtpTest : public PublishRunnerTest {
protected:
    void SetUp() override
    {
        PublishRunnerTest::SetUp();
        if (!km::test::SmtpTestServer::available()) {
            GTEST_SKIP() << "/usr/bin/python3 with aiosmtpd is not installed";
        }
        ASSERT_TRUE(smtp_.running());
        SER.serpubwhere = "smtp";
        // Two recipients with a semicolon between them, the second with a display name. The
        // envelope must hold the bare addresses, one for each.
        SER.seremail = "ann@x.org; Bob <bob@y.org>";
        SER.sersmtptext = "Results attached.";
        Options.SmtpServer = "127.0.0.1";
        Options.SmtpPort = std::to_string(smtp_.port());
        Options.SmtpFrom = "officer@club.org";
        Options.SmtpUser = "race";
        // The server expects the same quote in the password, so the login works only if the quote
        // is passed on unchanged.
        Options.SmtpPass = "pa\"ss";
    }
    km::test::TempDir serverDir_;
    km::test::SmtpTestServer smtp_{serverDir_.path(), "race", "pa\"ss"};
};

TEST_F(PublishSmtpTest, ThePageIsMailedAsAnAttachment)
{
    km::test::AnswerMyMessage(s_, "Email sent OK");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    // The envelope is what the server was told in the conversation, apart from the headers inside
    // the mail.
    EXPECT_EQ(smtp_.envelope(1), "from officer@club.org\nto ann@x.org\nto bob@y.org\n");
    const std::string mail = smtp_.message(1);
    EXPECT_NE(mail.find("Subject: Spring \"Cup\" & Plate data\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Results attached."), std::string::npos);
    EXPECT_NE(mail.find("PGh0bWw+Cjx0YWJsZT4KPC90YWJsZT4KPC9odG1sPgo="), std::string::npos) << mail; // the page, base64
}

// The attached page is UTF-8 and its part says so, as the page itself does.
TEST_F(PublishSmtpTest, TheAttachedPageDeclaresUtf8)
{
    // The é is the single byte E9 here and becomes C3 A9 in the attachment.
    page({"<td>Jos\xe9</td>"});
    km::test::AnswerMyMessage(s_, "Email sent OK");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    const std::string mail = smtp_.message(1);
    EXPECT_NE(mail.find("Content-Type: text/html; charset=UTF-8"), std::string::npos) << mail;
    EXPECT_NE(mail.find("PHRkPkpvc8OpPC90ZD4K"), std::string::npos) << mail; // "<td>José</td>\n" in UTF-8, base64
}

TEST_F(PublishSmtpTest, AFailureShowsTheConversationWithoutThePassword)
{
    // The server knows another password, so the login fails and the details window opens in place
    // of "Email sent OK".
    Options.SmtpPass = "not-it";
    s_.window("WinMyMessage2").run([](platform::ui::Window& w) {
        const std::string text = w.text("STR");
        EXPECT_EQ(text.rfind("There was a problem sending your email; details appear below.\r\n\r\n", 0), 0U) << text;
        // The conversation must reach the login step, or the missing password below would prove
        // nothing.
        EXPECT_NE(text.find("AUTH"), std::string::npos) << text;
        EXPECT_EQ(text.find("not-it"), std::string::npos) << text;
    });
    s_.press("OK");
    EXPECT_EQ(kp::PublishRunner(run_), 0);
    EXPECT_TRUE(smtp_.message(1).empty());
}

} // namespace
