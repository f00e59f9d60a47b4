// The news article page of the club series against a reviewed golden file, and the news wizard
// sending it by mail: at once to a local mail server that receives it with its attachments, or
// handed to the mail program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/publishing/news_article.h"
#include "keelmark/publishing/news_wizard.h"
#include "keelmark/services/html.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "platform/files/codepage.h"
#include "platform/pictures/pictures.h"
#include "platform/process/start_program.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/publishing/results_page_support.h"
#include "tests/support/documents.h"
#include "tests/support/test_servers.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;
using ::testing::Not;

class News : public ResultsPageTest {
protected:
    void SetUp() override
    {
        ResultsPageTest::SetUp();
        platform::pictures::SetTodayForTesting(platform::pictures::DateNumber(2026, 6, 14));
        platform::pictures::SetClockForTesting(((18 * 60 + 5) * 60 + 9) * 100 + 1);
    }
    void TearDown() override
    {
        platform::pictures::SetTodayForTesting(0);
        platform::pictures::SetClockForTesting(0);
        ResultsPageTest::TearDown();
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        return text;
    }
    // The headers of the mail's part that holds `marker` (a file name): from its boundary line to
    // the empty line that ends them; empty when no part holds it.
    static std::string PartHeaders(const std::string& mail, const std::string& marker)
    {
        const std::size_t at = mail.find(marker);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t start = mail.rfind("\r\n--", at);
        const std::size_t end = mail.find("\r\n\r\n", at);
        return start == std::string::npos || end == std::string::npos ? std::string()
                                                                      : mail.substr(start, end + 2 - start);
    }
    // The global options' mail settings pointed at the test's mail server.
    static void SendThrough(const km::test::SmtpTestServer& smtp)
    {
        sv::Options.SmtpServer = "127.0.0.1";
        sv::Options.SmtpPort = std::to_string(smtp.port());
        sv::Options.SmtpFrom = "officer@club.org";
    }
    // The wizard's pages up to the last, the report typed.
    static void ToTheLastPage(Script& s, const std::string& report)
    {
        s.window("WinPubToYandY").press("NEXT").press("NEXT");
        if (!report.empty()) {
            s.type("REPORTS", report);
        }
        s.press("NEXT").expect("NEXT", "Fi&nish");
    }
};

TEST_F(News, TheArticleHoldsTheReportInPiecesTheResultsAndTheLinks)
{
    se::SER.sereventwebsite = "www.brixhamyc.org/wednesdays";
    se::SER.servenuewebsite = "https://brixham.example.org";
    std::string report = "First line\nSecond <b>bold</b> line\r\n";
    report += std::string(1200 - report.size(), 'x');
    const std::string page = Joined(NewsArticleLines(
        {true, report, "June 14, 2026", "Ros Officer", "Wednesday Evening Series", "Brixham Harbour"}));
    km::test::ExpectGoldenFile(page, "exchange/news-article-club.htm");
    EXPECT_THAT(page, HasSubstr("First line<br>\r\nSecond <b>bold</b> line<br>\r\nxxx"));
    EXPECT_THAT(page, HasSubstr("href=\"http://www.brixhamyc.org/wednesdays\""));
    // An address that names its scheme keeps it.
    EXPECT_THAT(page, HasSubstr("href=\"https://brixham.example.org\""));
    EXPECT_THAT(page, HasSubstr("<th class=tbl>Race 1</th>"));
}

TEST_F(News, WithoutResultsOrWebSitesThePageSaysWhereTheyWouldGo)
{
    const std::string page = Joined(NewsArticleLines({false, "", "June 14, 2026", "Ros", "Cup", "Bay"}));
    EXPECT_THAT(page, Not(HasSubstr("Overall Results")));
    EXPECT_THAT(page, HasSubstr("MORE-INFORMATION HERE"));
    EXPECT_THAT(page, Not(HasSubstr("More Information")));
}

// The page a mail program or browser opens: UTF-8, said so in the page, under a name taken from the
// article's heading (characters no file name may hold put as "_"), in a folder of its own so that
// two articles of one name never meet, and without a picture it does not carry.
TEST_F(News, ThePageIsWrittenInUtf8UnderTheArticlesName)
{
    const struct {
        std::string event, venue, name;
    } cases[] = {
        {"R\xe9gates d'\xe9t\xe9", "C\xf4te d'Azur", "News Article - R\xe9gates d'\xe9t\xe9 at C\xf4te d'Azur.htm"},
        {"Cup: 1/2 \"final\"?", "Bay<North>", "News Article - Cup_ 1_2 _final__ at Bay_North_.htm"},
    };
    for (const auto& c : cases) {
        const NewsArticle article{true, "Report \x80 5", "June 14, 2026", "Ros", c.event, c.venue};
        const std::string first = WriteNewsArticle(article);
        const std::string second = WriteNewsArticle(article);
        ASSERT_FALSE(first.empty()) << c.event;
        EXPECT_NE(first, second) << "two articles of one name share a file";
        const std::filesystem::path onDisk(platform::files::Cp1252ToUtf8(first));
        EXPECT_EQ(onDisk.filename().string(), platform::files::Cp1252ToUtf8(c.name));
        const std::string bytes = km::test::ReadBytes(onDisk.string());
        EXPECT_TRUE(platform::files::IsValidUtf8(bytes)) << c.name;
        EXPECT_THAT(bytes, HasSubstr("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
        EXPECT_THAT(bytes, HasSubstr(platform::files::Cp1252ToUtf8(sv::HtmlEscape(c.event))));
        EXPECT_THAT(bytes, HasSubstr("Report \xe2\x82\xac 5")); // the euro sign
        EXPECT_THAT(bytes, Not(HasSubstr("<img")));
        for (const std::string& page : {first, second}) {
            const std::filesystem::path path(platform::files::Cp1252ToUtf8(page));
            std::filesystem::remove_all(path.parent_path());
        }
    }
}

TEST_F(News, SendNowMailsTheArticleAndThePhotosToTheNewsDesk)
{
    if (!km::test::SmtpTestServer::available()) {
        GTEST_SKIP() << "/usr/bin/python3 with aiosmtpd is not installed";
    }
    km::test::TempDir serverDir;
    km::test::SmtpTestServer smtp(serverDir.path());
    ASSERT_TRUE(smtp.running());
    SendThrough(smtp);
    const std::string photo = File("finish.jpg");
    std::ofstream(photo, std::ios::binary) << "JPEGDATA";

    Script s;
    s.window("WinPubToYandY").run([](Window& w) {
        EXPECT_FALSE(w.enabled("PREVIOUS"));
        EXPECT_EQ(w.text("EVENT"), "Wednesday Evening Series");
        EXPECT_EQ(w.text("DAT"), "June 14, 2026");
        EXPECT_TRUE(w.checked("INCPRI"));
    });
    s.press("NEXT").type("NAME", "Ros Officer").press("BUTTON4").file(photo);
    s.press("NEXT").type("REPORTS", "A fine breeze.").press("NEXT").tick("OPTION1RADIO2").press("NEXT");
    km::test::AnswerMyMessage(s, "Email sent OK");
    s.window("WinPubToYandY").run([](Window& w) {
        EXPECT_EQ(w.text("CANCEL"), "&Close");
        EXPECT_EQ(w.text("NEXT"), "Repe&at");
    });
    s.press("CANCEL");
    km::test::AnswerOnceMessage(s, false, "Your report has been saved in the Windows clipboard");
    EXPECT_EQ(WinPubToYandY(), 1);

    const std::string mail = smtp.message(1);
    EXPECT_THAT(smtp.envelope(1), HasSubstr("to news@yachtsandyachting.com"));
    EXPECT_THAT(mail, HasSubstr("Subject: Wednesday Evening Series news, results, photos"));
    // The text goes quoted-printable, its long line broken softly.
    EXPECT_THAT(mail, HasSubstr("Please find included news, results, photos for Wednesday Evening Series hel=\r\n"
                                "d at Brixham Harbour on June 14, 2026."));
    EXPECT_THAT(mail, HasSubstr("------------------\r\nA fine breeze."));
    EXPECT_THAT(mail, HasSubstr("finish.jpg"));
    EXPECT_THAT(mail, HasSubstr("SlBFR0RBVEE=")); // the photo's bytes, base64
    // The photo goes as a picture, the page as UTF-8 text under the article's name.
    EXPECT_THAT(PartHeaders(mail, "filename=\"finish.jpg\""), HasSubstr("Content-Type: image/jpeg\r\n"));
    EXPECT_THAT(PartHeaders(mail, "filename=\"News Article - Wednesday Evening Series at Brixham Harbour.htm\""),
                HasSubstr("Content-Type: text/html; charset=UTF-8\r\n"));
    EXPECT_THAT(mail, Not(HasSubstr("application/octet-stream")));
    EXPECT_EQ(platform::ui::ClipboardText(), "A fine breeze.");
    EXPECT_EQ(sv::GetSetting("YY", "Name", ""), "Ros Officer");
    EXPECT_EQ(sv::GetSetting("YY", "Email", ""), "1");
}

// An event, a venue and a photo with accents: a mail reader shows the subject and both attachments'
// names as they were.
TEST_F(News, AMailReaderShowsAccentedAttachmentNamesWhole)
{
    if (!km::test::SmtpTestServer::available()) {
        GTEST_SKIP() << "/usr/bin/python3 with aiosmtpd is not installed";
    }
    km::test::TempDir serverDir;
    km::test::SmtpTestServer smtp(serverDir.path());
    ASSERT_TRUE(smtp.running());
    SendThrough(smtp);
    se::SER.serevent = "R\xe9gates d'\xe9t\xe9";
    se::SER.servenue = "C\xf4te d'Azur";
    const std::string photo = File("arriv\xe9"
                                   "e.jpg");
    std::ofstream(platform::files::Cp1252ToUtf8(photo), std::ios::binary) << "JPEGDATA";

    Script s;
    s.window("WinPubToYandY").press("NEXT").type("NAME", "Ros").press("BUTTON4").file(photo);
    s.press("NEXT").press("NEXT").tick("OPTION1RADIO2").press("NEXT");
    km::test::AnswerMyMessage(s, "Email sent OK");
    s.window("WinPubToYandY").close();
    WinPubToYandY();

    const std::string article = "News Article - R\xc3\xa9gates d'\xc3\xa9t\xc3\xa9 at C\xc3\xb4te d'Azur.htm";
    const std::string picture = "arriv\xc3\xa9"
                                "e.jpg";
    EXPECT_EQ(smtp.asRead(1), "subject\tR\xc3\xa9gates d'\xc3\xa9t\xc3\xa9 results, photos\n"
                              "attachment\ttext/html\t" +
                                  article + "\t" + article + "\nattachment\timage/jpeg\t" + picture + "\t" + picture +
                                  "\n");
}

TEST_F(News, TheMailProgramGetsTheMailWithoutTheArticleWhenResultsAreLeftOut)
{
    std::vector<std::vector<std::string>> started;
    platform::process::SetProgramStarter([&](const std::string&, const std::vector<std::string>& args) {
        started.push_back(args);
        return true;
    });
    Script s;
    s.window("WinPubToYandY").press("NEXT").tick("INCPRI", false).press("NEXT").type("REPORTS", "Report only.");
    s.press("NEXT").press("NEXT");
    km::test::AnswerMyMessage(s, "Email passed to your email client OK");
    s.window("WinPubToYandY").close();
    WinPubToYandY();
    platform::process::SetProgramStarter(nullptr);
    ASSERT_EQ(started.size(), 1U);
    std::string args;
    for (const std::string& a : started[0]) {
        args += a + "\n";
    }
    EXPECT_THAT(args, HasSubstr("Wednesday Evening Series news"));
    EXPECT_THAT(args, Not(HasSubstr(".htm")));
    // The close box stores nothing.
    EXPECT_EQ(sv::GetSetting("YY", "Results", "none"), "none");
}

} // namespace
} // namespace km::publishing::test
