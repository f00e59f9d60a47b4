// The handicap results documents for a small handicap series against reviewed golden files, their
// form posts against a local web server that records them, and the submission wizards driven by
// scripted input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/export_files.h"
#include "keelmark/exchange/handicap_submission.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "platform/files/file_system.h"
#include "platform/files/run_files.h"
#include "platform/shell/open_with_desktop.h"
#include "tests/keelmark/exchange/export_series_support.h"
#include "tests/support/test_servers.h"

namespace km::exchange::test {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// tests/fixtures/exchange/handicap-club.blw: Lasers GBR 1 (helm "Ann & Bob Kay") and GBR 2, the
// RS 400 2345, an excluded Topper and X 1 without a class. Race 1 (handle 101, 2026-06-05): one
// start, GBR 2 DNF. Race 2 (102, 12/06/2026): a start for the Lasers and one for the RS 400, GBR 1
// with a place only. Race 3 (103) is not sailed and has no date.
constexpr std::int32_t kRace1 = 101;
constexpr std::int32_t kRace2 = 102;

const ClassConfigList kConfigs{
    {"Laser", "1", "Una", "Both", "", "Drop", "Dinghy"},
    {"RS 400", "2", "Sloop", "", "", "Drop", "Dinghy"},
};

class HandicapSubmission : public ExportSeriesTest {
protected:
    std::string fixture() const override { return "exchange/handicap-club.blw"; }

    // The lines as a file in the test's folder, checked by xmllint and for its encoding.
    std::string Document(std::int32_t race)
    {
        const std::string file = File("race.xml");
        EXPECT_TRUE(WriteLineFile(file, HandicapRaceLines(race, kConfigs, "BHSC1", "kms0824561234567002")));
        km::test::ExpectWellFormedXml(file);
        return km::test::ReadBytes(file);
    }

    // The documents go to the run's own temporary folder; what it holds before is noted, to see
    // that no document is left behind.
    void SetUp() override
    {
        ExportSeriesTest::SetUp();
        before_ = platform::files::ListFiles(platform::files::RunFolder(), "*");
    }
    bool TemporaryFolderEmpty() const
    {
        return platform::files::ListFiles(platform::files::RunFolder(), "*") == before_;
    }

    // A web server of the test's own, as both services' address, answering within `timeoutMs`.
    std::unique_ptr<km::test::WebTestServer> Service(const std::string& kind, long timeoutMs = 5000)
    {
        const std::string folder = File("web-" + kind);
        std::filesystem::create_directories(folder);
        auto web = std::make_unique<km::test::WebTestServer>(folder);
        sv::PutSetting("Options", "RyaPysAddress", web->url(kind));
        sv::PutSetting("Options", "VedoVivarPysAddress", web->url(kind));
        sv::PutSetting("Options", "SubmissionTimeoutMs", std::to_string(timeoutMs));
        return web;
    }

    std::vector<std::string> before_;
};

#define SKIP_WITHOUT_WEB_SERVER()                                                                                      \
    if (!km::test::WebTestServer::available()) {                                                                       \
        GTEST_SKIP() << "no python3 for the web server";                                                               \
    }

TEST_F(HandicapSubmission, EachRaceIsADocumentOfItsStartsAndTheirEntries)
{
    Script s;
    km::test::AnswerMyMessage(s, "Missing config data for ");
    km::test::ExpectGoldenFile(Document(kRace1), "exchange/handicap-race1.xml");
    const std::string race2 = Document(kRace2);
    km::test::ExpectGoldenFile(race2, "exchange/handicap-race2.xml");
    // Each start lists the competitors its selection picks, with their own class's configuration.
    const std::string lasers = race2.substr(0, race2.find("Others"));
    EXPECT_THAT(lasers, HasSubstr("<helmname>Ann &amp; Bob Kay</helmname>"));
    EXPECT_THAT(lasers, HasSubstr("<spinnaker>CA</spinnaker>"));
    EXPECT_EQ(lasers.find("<sailno>2345"), std::string::npos);
    // The excluded Topper has no result in race 2: it is not sent.
    EXPECT_EQ(race2.find("Topper"), std::string::npos);
    EXPECT_THAT(race2.substr(race2.find("Others")), HasSubstr("<spinnaker>0</spinnaker>"));
}

TEST_F(HandicapSubmission, RaceDatesTheServiceReads)
{
    const struct {
        const char* date;
        const char* problem; // blank: accepted
    } cases[] = {
        {"2026-06-05", ""},
        {"05/06/2026", ""},
        {"05-06-26", ""},
        {"2026/06-05", "Bad date format R4,  2026/06-05."},
        {"05.06.2026", "Bad date format R4,  05.06.2026."},
        {"2026-6-05", "Bad date format R4,  2026-6-05 Must be 8 or 10 chars."},
        {"05/06-26", "Bad date format R4,  05/06-26."},
        {"2000-06-05", "Bad year for R4,  2000-06-05."},
        {"2027-01-01", "Bad year for R4,  2027-01-01."},
        {"2026-13-01", "Bad month for R4,  2026-13-01."},
        {"2026-06-32", "Bad day for R4,  2026-06-32."},
        {"", "Date missing for R4,  Note when added it must be  a valid format."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaceDateProblem(4, c.date), c.problem) << c.date;
    }
}

TEST_F(HandicapSubmission, TheFormBodyKeepsLettersAndDigitsAndEncodesEveryOtherByte)
{
    EXPECT_EQ(HandicapFormBody("<a b>&\xc3\xa9\r\n", 2), "xmlString=%3ca+b%3e%26%c3%a9%0d%0a&fileName=Keelmark+Race+2");
}

TEST_F(HandicapSubmission, AcceptedPostsCarryEverySailedRaceAndLeaveNoDocumentBehind)
{
    SKIP_WITHOUT_WEB_SERVER();
    const auto web = Service("quiet");
    ASSERT_TRUE(web->running());
    Script s;
    km::test::AnswerMyMessage(s, "Missing config data for ");
    EXPECT_EQ(SendRyaPysXml(kConfigs, " BH SC1 ", "kms 0824561234567002", "*", RyaPysService()), 0);
    const std::string posts = web->posts();
    EXPECT_THAT(posts, StartsWith("/quiet/pys_xml_interface.php\nxmlString=%3cxml%3e%0d%0a%3cadmin%3e"));
    EXPECT_THAT(posts, HasSubstr("%3cclubid%3eBHSC1%3c%2fclubid%3e"));
    // The file name is a form value like the document: a reader of the form gets "Keelmark Race 1".
    EXPECT_THAT(posts, HasSubstr("&fileName=Keelmark+Race+1\n"));
    EXPECT_THAT(posts, HasSubstr("&fileName=Keelmark+Race+2\n"));
    EXPECT_THAT(posts, Not(HasSubstr("Race 3")));
    EXPECT_THAT(web->postHeaders(), HasSubstr("Content-Type: application/x-www-form-urlencoded"));
    EXPECT_THAT(web->postHeaders(), HasSubstr("Connection: Keep-Alive"));
    EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(HandicapSubmission, WhatIsPostedIsTheDocumentAsBuiltWhateverBecomesOfItsFile)
{
    SKIP_WITHOUT_WEB_SERVER();
    const auto web = Service("tamper");
    ASSERT_TRUE(web->running());
    // As race 1 is posted the service rewrites every document in the temporary folder, race 2's
    // among them, before race 2 is posted.
    web->page("tamper-folder", platform::files::RunFolder());
    Script s;
    km::test::AnswerMyMessage(s, "Missing config data for ");
    EXPECT_EQ(SendRyaPysXml(kConfigs, "BHSC1", "kms1", "*", RyaPysService()), 0);
    const std::string tampered = km::test::ReadBytes(File("web-tamper/tampered.txt"));
    EXPECT_EQ(std::count(tampered.begin(), tampered.end(), '\n'), 2) << tampered;
    const std::string posts = web->posts();
    const std::size_t race2 = posts.find("&fileName=Keelmark+Race+1\n");
    ASSERT_NE(race2, std::string::npos);
    EXPECT_THAT(posts.substr(race2), HasSubstr("xmlString=%3cxml%3e%0d%0a%3cadmin%3e"));
    EXPECT_THAT(posts.substr(race2), HasSubstr("%3csailno%3eGBR+2%3c%2fsailno%3e"));
    EXPECT_THAT(posts, HasSubstr("&fileName=Keelmark+Race+2\n"));
    EXPECT_THAT(posts, Not(HasSubstr("CHANGED")));
    EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(HandicapSubmission, AServiceThatDoesNotAcceptIsToldAndTheSubmissionFails)
{
    SKIP_WITHOUT_WEB_SERVER();
    const struct {
        const char* kind;
        const char* told;
    } cases[] = {
        {"refuse", "Server returned Error 503 during upload"},
        {"reply", "Club ID not recognised"},
        {"garbage", "httpSendRequest failed"}, // an answer that cannot be read is no acceptance
        {"silent", "httpSendRequest failed"},
    };
    for (const auto& c : cases) {
        const auto web = Service(c.kind, 1500);
        ASSERT_TRUE(web->running());
        Script s;
        km::test::AnswerMyMessage(s, "Missing config data for ");
        km::test::AnswerMyMessage(s, c.told);
        EXPECT_EQ(SendRyaPysXml(kConfigs, "BHSC1", "kms1", "*", VedoVivarPysService()), 1) << c.kind;
        // Posting stops at the first failure: race 1 alone was posted.
        const std::string posts = web->posts();
        EXPECT_EQ(posts.rfind("/" + std::string(c.kind) + "/keelmark/default.asp\n", 0), 0U) << c.kind;
        EXPECT_NE(posts.find("Race+1"), std::string::npos) << c.kind;
        EXPECT_EQ(posts.find("Race+2"), std::string::npos) << c.kind;
        EXPECT_TRUE(TemporaryFolderEmpty()) << c.kind;
    }
}

TEST_F(HandicapSubmission, WaitingForASlowServiceCanBeGivenUpFromTheWizard)
{
    SKIP_WITHOUT_WEB_SERVER();
    // The service takes the post and answers nothing; the time-out alone would keep the user 30 s.
    const auto web = Service("silent", 30000);
    ASSERT_TRUE(web->running());
    const platform::process::WaitLengthForTest soon(SubmissionQuestionWait(), std::chrono::milliseconds(200));
    Script s;
    s.window("WinPubToSR").type("UNIQUECLUBID", "BHSC1").press("NEXT").press("NEXT").press("NEXT");
    km::test::AnswerMyMessage(s, "Missing config data for ");
    km::test::AnswerConfirm(s, 1, "The results service has not answered yet.");
    km::test::AnswerConfirm(s, -1, "The results service has not answered yet.");
    km::test::AnswerMyMessage(s, "Problem preparing or transmitting data - it has not been sent");
    s.window("WinPubToSR").expect("NEXT", "Try A&gain").press("CANCEL").press("CANCEL").press("CANCEL");
    EXPECT_EQ(WinPubToSR(), 2);
    // Sending stopped with race 1: race 2 was never posted, and no document stays behind.
    EXPECT_EQ(web->posts().find("Race+2"), std::string::npos);
    EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(HandicapSubmission, ABadRaceListOrDateSendsNothing)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races");
    EXPECT_EQ(SendRyaPysXml(kConfigs, "BHSC1", "kms1", "x", RyaPysService()), 1);
    se::GetRace(kRace2);
    se::RACQ.rec.DATE = "12.06.2026";
    se::RACQ.put();
    km::test::AnswerMyMessage(s, "Bad date format R2,  12.06.2026.");
    EXPECT_EQ(SendRyaPysXml(kConfigs, "BHSC1", "kms1", "*", RyaPysService()), 1);
    km::test::AnswerMyMessage(s, "None of these races has been sailed");
    EXPECT_EQ(SendRyaPysXml(kConfigs, "BHSC1", "kms1", "3", RyaPysService()), 1);
    EXPECT_TRUE(TemporaryFolderEmpty());
}

// ---- The wizards

TEST_F(HandicapSubmission, TheWizardBuildsTheClassesAndSendsThem)
{
    SKIP_WITHOUT_WEB_SERVER();
    const auto web = Service("quiet");
    sv::PutSetting("rya-config", "Laser", "2|Sloop||||Dinghy");
    Script s;
    s.window("WinPubToRYA").run([](Window& w) {
        EXPECT_EQ(w.text("UNIQUECLUBID"), "Brixham H");
        EXPECT_EQ(w.text("RACESERIESNAME"), "kms0824561234567002");
        EXPECT_EQ(w.text("RACENUMBERS"), "*");
        EXPECT_EQ(w.text("CANCEL"), "&Cancel");
    });
    s.type("UNIQUECLUBID", "BHSC1").press("NEXT");
    s.run([](Window& w) {
        // Classes of the competitors that are not excluded; none for a blank class.
        ASSERT_EQ(w.rowCount("CQ"), 2);
        EXPECT_EQ(w.gridCell("CQ", 1, 1).text, "Laser");
        EXPECT_EQ(w.gridCell("CQ", 1, 2).text, "1100");
        EXPECT_EQ(w.gridCell("CQ", 1, 3).text, "Dinghy");
        EXPECT_EQ(w.gridCell("CQ", 1, 4).text, "Sloop");
        EXPECT_EQ(w.gridCell("CQ", 1, 5).text, "2");
        EXPECT_EQ(w.gridCell("CQ", 2, 1).text, "RS 400");
        EXPECT_EQ(w.text("CANCEL"), "&Back");
    });
    s.pickCell("CQ", 2, 6, platform::ui::Key::MouseRight).popup("Asymmetric");
    s.pickCell("CQ", 1, 4, platform::ui::Key::MouseRight).popup("Clear");
    s.window("WinPubToRYA").press("NEXT").expect("NEXT", "&Finish").press("NEXT");
    km::test::AnswerMyMessage(s, "Missing config data for ");
    km::test::AnswerMyMessage(s, "Data sent OK");
    s.window("WinPubToRYA").run([](Window& w) {
        EXPECT_FALSE(w.enabled("NEXT"));
        EXPECT_EQ(w.text("CANCEL"), "&Close");
    });
    s.press("CANCEL");
    EXPECT_EQ(WinPubToRYA(), 1);
    EXPECT_THAT(web->posts(), HasSubstr("%3cspinnaker%3eA%3c%2fspinnaker%3e"));
    EXPECT_EQ(sv::GetSetting("rya-config", "Laser", ""), "2|||||Dinghy");
    EXPECT_EQ(sv::GetSetting("rya-config", "RS 400", ""), "||Asymmetric|||");
    EXPECT_EQ(sv::GetSetting("Remember", "RYAUniqueClubID", ""), "BHSC1");
    EXPECT_EQ(sv::GetSetting("Remember", "RYARaceNumbers", ""), "*");
}

TEST_F(HandicapSubmission, AutoFillFillsOnlyBlankCellsOfClassesItKnows)
{
    const std::string program = File("program");
    std::filesystem::create_directories(program + "/plugins/rya");
    std::ofstream(program + "/plugins/rya/classes.csv")
        << "rs400,2,Sloop,Asymmetric,,Drop,Dinghy\r\nLASER,1,Una,,,Drop,Dinghy\r\nRS 400,9,9,9,9,9,9\r\n";
    sv::SetProgramFolder(program);
    sv::PutSetting("rya-config", "Laser", "|Ketch||||");
    Script s;
    s.window("WinPubToSR").press("NEXT").press("BUTTON3");
    km::test::AnswerConfirm(s, 1, "Continue auto fill?");
    s.window("WinPubToSR").run([](Window& w) {
        EXPECT_EQ(w.gridCell("CQ", 1, 4).text, "Ketch"); // filled cells stay
        EXPECT_EQ(w.gridCell("CQ", 1, 5).text, "1");
        EXPECT_EQ(w.gridCell("CQ", 2, 5).text, "2"); // the first row read for a class wins
        EXPECT_EQ(w.gridCell("CQ", 2, 6).text, "Asymmetric");
        EXPECT_EQ(w.gridCell("CQ", 2, 8).text, "Drop");
    });
    // Auto fill is no change by hand: cancelling asks nothing and stores nothing.
    s.press("CANCEL").press("CANCEL");
    EXPECT_EQ(WinPubToSR(), 2);
    sv::SetProgramFolder("");
    EXPECT_EQ(sv::GetSetting("rya-config", "RS 400", "none"), "none");
}

TEST_F(HandicapSubmission, TheShippedClassDataKnowsTheSeriesClasses)
{
    sv::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
    Script s;
    s.window("WinPubToRYA").press("NEXT").press("BUTTON3");
    km::test::AnswerConfirm(s, 1, "Continue auto fill?");
    s.window("WinPubToRYA").run([](Window& w) {
        EXPECT_EQ(w.gridCell("CQ", 1, 4).text, "Una");
        EXPECT_EQ(w.gridCell("CQ", 2, 6).text, "Asymmetric");
        EXPECT_EQ(w.gridCell("CQ", 2, 3).text, "Dinghy");
    });
    s.press("CANCEL").press("CANCEL");
    WinPubToRYA();
    sv::SetProgramFolder("");
}

TEST_F(HandicapSubmission, FinishWithoutRacesGoesBackToTheFirstPageAndSendsNothing)
{
    Script s;
    s.window("WinPubToSR").type("RACENUMBERS", "").press("NEXT");
    s.pickCell("CQ", 1, 3, platform::ui::Key::MouseRight).popup("Keelboat");
    s.window("WinPubToSR").press("NEXT").press("NEXT");
    km::test::AnswerMyMessage(s, "You must select some races to send to the RYA");
    s.window("WinPubToSR").run([](Window& w) { EXPECT_EQ(w.value("VIEW"), 1); });
    s.press("CANCEL");
    km::test::AnswerConfirm(s, -1, "Do you want Keelmark to save the changes");
    EXPECT_EQ(WinPubToSR(), 2);
    EXPECT_EQ(sv::GetSetting("Remember", "RYARaceNumbers", "none"), "none");
    EXPECT_EQ(sv::GetSetting("rya-config", "Laser", "none"), "none");
}

TEST_F(HandicapSubmission, TheLinksOpenThePagesInTheBrowser)
{
    platform::shell::ClearDesktopRequests();
    Script s;
    s.window("WinPubToRYA")
        .press("STRING4")
        .press("NEXT")
        .press("NEXT")
        .press("STRING1")
        .press("CANCEL")
        .press("CANCEL")
        .press("CANCEL");
    WinPubToRYA();
    ASSERT_EQ(platform::shell::DesktopRequests().size(), 2U);
    EXPECT_THAT(platform::shell::DesktopRequests()[0], HasSubstr("how-do-i-send-handicap-results-to-the-rya"));
    EXPECT_THAT(platform::shell::DesktopRequests()[1], StartsWith("https://"));
}

} // namespace
} // namespace km::exchange::test
