// Fedlink's main window on real widgets (offscreen) with scripted input: its layout, the results
// page filled from the series, the fleet order, saving, uploading to a local server and the
// question before changes are dropped.
#include "fedlink/main_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fedlink/fedlink_windows.h"
#include "fedlink/question.h"
#include "helperlink/series_lines.h"
#include "platform/files/codepage.h"
#include "platform/files/file_io.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_fit.h"
#include "tests/fedlink/xrr_fixture.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/system_names.h"
#include "tests/support/test_servers.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_layout.h"

namespace fedlink {
namespace {

using km::test::Msg;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

std::string Line(const std::string& key, const std::string& value, const std::string& com)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"\"\r";
}

std::vector<std::string> Items(const Window& w, const std::string& list)
{
    std::vector<std::string> items;
    for (int row = 1; row <= w.rowCount(list); ++row) {
        items.push_back(w.cell(list, row, 1));
    }
    return items;
}

class MainFormTest : public ::testing::Test {
protected:
    MainFormTest()
    {
        RegisterFedlinkWindows();
        state_.tempFolder = temp_.path();
        state_.documentsFolder = temp_.path();
    }
    // The two-fleet series with every competitor matched, so that the results can be saved.
    void UseMatchedSeries()
    {
        auto series = test::TwoFleetSeries();
        state_.people = series.people;
        state_.boats = series.boats;
        for (std::int32_t i = 1; i <= state_.people.COUNT(); ++i) {
            state_.people.at(i).COLOUR = 2;
        }
    }
    km::test::TempDir temp_;
    FedlinkState state_;
};

TEST_F(MainFormTest, TheWindowsShowTheirTexts)
{
    const km::test::Shown shown[] = {
        {"FormMain", nullptr, ControlKind::Unknown, "Keelmark ISAF Interface"},
        {"FormMain", "HELPLINK", ControlKind::Button, "Help - How to use"},
        {"FormMain", "TITLE", ControlKind::Unknown, "Event", "Normally set from the Event Finder tab"},
        {"FormMain", "EVENTID", ControlKind::Unknown, "ISAF EventID", "Normally set from the Event Finder Tab"},
        {"FormMain", "DATETIME", ControlKind::Unknown, "DateTime"},
        {"FormMain", "UPLOADCODE", ControlKind::Unknown, "DRYPASS"},
        {"FormMain", "FLEETGROUP", ControlKind::Unknown, "Rank Fleets in this order"},
        {"FormMain", "UP", ControlKind::Button, "Up", "Move the selected fleet up"},
        {"FormMain", "DOWN", ControlKind::Button, "Down", "Move the select fleet down"},
        {"FormMain", "FILTERPROMPT", ControlKind::Unknown, "Optional Filter"},
        {"FormMain", "WARNING", ControlKind::Unknown, "You need all competitors amber or green to proceed",
         "Go to the previous tab to see which competitors need attention"},
        {"FormMain", "SAVETOFILE", ControlKind::Button, "Save to File"},
        {"FormMain", "SUBMIT", ControlKind::Button, "Submit", "Send the results to ISAF"},
        {"FormMain", "DIVISIONID", ControlKind::Unknown, "", "Not Required"},
        {"WinFedQuestion", "YES", ControlKind::Button, "Yes"},
        {"WinFedQuestion", "NO", ControlKind::Button, "No"},
    };
    km::test::ExpectLayout(shown);
}

// Each window as the program opens it, in each family the windows' font resolves to: every tab side
// by side, every text whole, the whole window on a laptop's screen, and it grows when the user drags
// its edge.
TEST_F(MainFormTest, EveryWindowShowsItsTabsAndTextsWholeAtItsOpeningSize)
{
    const std::vector<std::string> keys{"FormMain", "WinFedQuestion", "FormFindCompetitor"};
    for (const std::string& key : keys) {
        Window w(key);
        EXPECT_TRUE(w.resizable()) << key;
        w.endNow();
    }
    for (const char* family : km::test::kWindowFamilies) {
        km::test::ExpectWindowsOpenWhole(keys, family);
    }
}

// Each question is as large as its text and its two buttons, not larger, and Return answers Yes.
TEST_F(MainFormTest, EachQuestionFitsItsTextAndReturnAnswersIt)
{
    const struct {
        const char* question;
        const char* caption;
    } questions[] = {
        {"Would you like to update Keelmark with the changes", "Update changes"},
        {"The transfer of data from ISAF is taking longer than expected\r\nWould you like to continue waiting",
         "Transfer from ISAF"},
    };
    for (const auto& q : questions) {
        Script s;
        s.window("WinFedQuestion")
            .run([&q](Window& w) {
                EXPECT_EQ(w.caption(), q.caption);
                for (const auto& cut : platform::ui::CutTexts(w)) {
                    ADD_FAILURE() << q.caption << ": " << cut;
                }
                const platform::ui::Rect size = w.geometry();
                EXPECT_LT(size.width, 560) << q.caption;
                EXPECT_LT(size.height, 160) << q.caption;
            })
            .key(platform::ui::Key::Enter);
        EXPECT_TRUE(AskYesNo(q.question, q.caption)) << q.caption;
        EXPECT_TRUE(s.finished()) << q.caption;
    }
}

TEST_F(MainFormTest, AMessageOverTheLinksLimitIsToldAndItsRequestRunsIntoItsTimeOut)
{
    km::test::ShortTempDir dir;
    const std::string tooLarge = Line("comphelmname", std::string(helperlink::kReceiveLimit, 'x'), "11") + "\r";
    km::test::FakeMainProgram main(dir.file("main.sock"),
                                   {{Msg::ExtraRecords, ""}, {Msg::Races, ""}, {Msg::Competitors, tooLarge}});
    ASSERT_TRUE(state_.link.open(dir.file("main.sock"), "token"));
    // The request waits as long as the program's own; the played main program has the oversized
    // reply ready before the link opens, so its first bytes come the moment they are asked for.
    Script s;
    s.message("Message received too large to process");
    s.message("Timeout waiting for msg 7");
    s.window("FormMain").close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(state_.people.COUNT(), 0);
}

// The colour states the user gave in an earlier run come back with the series: the id cells show
// them, the results can be sent at once, and sending writes them back before the user's notes.
TEST_F(MainFormTest, ColourStatesKeptInTheNotesOutlastTheRun)
{
    km::test::ShortTempDir dir;
    const std::string competitors = Line("comphelmname", "Ann Smith", "11") + Line("comphelmid", "GBRAS1", "11") +
                                    Line("comphelmnotes", " 3 Owes entry fee", "11") +
                                    Line("compcrewname", "Bob Jones", "11") + Line("compcrewnotes", " 2", "11") +
                                    Line("comphelmname", "Cat Brown", "12") + Line("comphelmnotes", " 4", "12") + "\r";
    km::test::FakeMainProgram main(dir.file("main.sock"),
                                   {{Msg::ExtraRecords, ""}, {Msg::Races, ""}, {Msg::Competitors, competitors}},
                                   {.acknowledgeRecords = true});
    ASSERT_TRUE(state_.link.open(dir.file("main.sock"), "token"));
    Script s;
    s.window("FormMain")
        .pick("TABS", 2)
        .run([](Window& w) {
            // Green, amber and green, as they were left.
            EXPECT_EQ(w.gridCell("SAILORGRID", 1, 6).style, 1);
            EXPECT_EQ(w.gridCell("SAILORGRID", 2, 6).style, 2);
            EXPECT_EQ(w.gridCell("SAILORGRID", 3, 6).style, 1);
        })
        .pick("TABS", 3)
        .run([](Window& w) {
            EXPECT_TRUE(w.hidden("WARNING"));
            EXPECT_TRUE(w.enabled("SUBMIT"));
            EXPECT_TRUE(w.enabled("SAVETOFILE"));
        })
        .pick("TABS", 2)
        .press("GETSENDBUTTON")
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    std::vector<std::string> notes;
    for (const auto& m : main.received(4 + 3 * 6)) {
        const std::string key = helperlink::FieldAt(m.text, 1);
        if (m.number == Msg::EntryRecord && key.ends_with("notes")) {
            notes.push_back(key + "=" + helperlink::FieldAt(m.text, 2) + "@" + helperlink::FieldAt(m.text, 3));
        }
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"comphelmnotes=3 Owes entry fee@11", "compcrewnotes=2@11",
                                               "comphelmnotes=4@12"}));
}

TEST_F(MainFormTest, OpeningOnTheMainProgramFillsTheResultsPageFromTheSeries)
{
    km::test::ShortTempDir dir;
    const std::string competitors = Line("comphelmname", "Ann Smith", "11") + Line("compfleet", "Gold", "11") +
                                    Line("comphelmname", "Bob Jones", "12") + Line("compfleet", "Blue", "12") +
                                    Line("comphelmname", "Cat Brown", "13") + Line("compfleet", "G", "13") + "\r";
    km::test::FakeMainProgram main(dir.file("main.sock"),
                                   {{Msg::ExtraRecords, Line("xtra", "E123", "1") + Line("xtra", "Spring", "4") +
                                                            Line("xtra", "470", "5") + Line("xtra", "o", "6")},
                                    {Msg::Races, ""},
                                    {Msg::Competitors, competitors}});
    ASSERT_TRUE(state_.link.open(dir.file("main.sock"), "token"));
    Script s;
    s.window("FormMain")
        .pick("TABS", 3)
        .run([](Window& w) {
            EXPECT_EQ(w.text("TITLE"), "Spring");
            EXPECT_EQ(w.text("EVENTID"), "E123");
            EXPECT_EQ(w.text("GENDER"), "Open");
            EXPECT_EQ(w.selected("CLASSID"), 3);
            EXPECT_EQ(w.text("UPLOADCODE"), "DRYPASS");
            // "G" begins "Gold", so only Blue is added.
            EXPECT_EQ(Items(w, "FLEETORDER"),
                      (std::vector<std::string>{"Gold", "Repechage", "Silver", "Bronze", "Blue"}));
            EXPECT_EQ(Items(w, "FILTER"),
                      (std::vector<std::string>{"All boats included", "Fleet = Gold", "Fleet = Blue", "Fleet = G"}));
            // No person has been matched yet.
            EXPECT_FALSE(w.hidden("WARNING"));
            EXPECT_FALSE(w.enabled("SUBMIT"));
            EXPECT_FALSE(w.enabled("SAVETOFILE"));
        })
        .close();
    EXPECT_EQ(RunMainForm(state_), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(state_.people.COUNT(), 3);
}

TEST_F(MainFormTest, WithoutCompetitorsTheButtonsAreOpenAndFleetsMoveWithinTheList)
{
    Script s;
    s.window("FormMain")
        .pick("TABS", 3)
        .run([](Window& w) {
            EXPECT_TRUE(w.hidden("WARNING"));
            EXPECT_TRUE(w.enabled("SUBMIT"));
            EXPECT_EQ(Items(w, "FILTER"), (std::vector<std::string>{"All boats included"}));
            EXPECT_EQ(w.selected("CLASSID"), 1); // an empty class begins every entry
        })
        .press("UP") // nothing selected: nothing moves
        .pick("FLEETORDER", 3)
        .press("UP")
        .run([](Window& w) {
            EXPECT_EQ(Items(w, "FLEETORDER"), (std::vector<std::string>{"Gold", "Silver", "Repechage", "Bronze"}));
            EXPECT_EQ(w.selected("FLEETORDER"), 2);
        })
        .pick("FLEETORDER", 4)
        .press("DOWN")
        .pick("FLEETORDER", 1)
        .press("UP")
        .run([](Window& w) {
            EXPECT_EQ(Items(w, "FLEETORDER"), (std::vector<std::string>{"Gold", "Silver", "Repechage", "Bronze"}));
        })
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(MainFormTest, SaveToFileWritesTheDocumentOrSaysNoFileWasSaved)
{
    UseMatchedSeries();
    Script s;
    s.window("FormMain").pick("TABS", 3).press("SAVETOFILE");
    s.cancel();
    s.window("FormMain").expect("STATUS", "No file saved").press("SAVETOFILE");
    s.file(temp_.file("results"));
    s.window("FormMain").expect("STATUS", "File saved to " + temp_.file("results.xml")).close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Specify Path and Name");
    EXPECT_EQ(platform::ui::LastFileDialog().flags, platform::ui::kSaveFile);
    const std::string xml = km::test::ReadBytes(temp_.file("results.xml"));
    EXPECT_NE(xml.find("<SeriesResult TeamID=\"2\""), std::string::npos);
    EXPECT_EQ(state_.extras[kUploadCode], "DRYPASS");
}

// Save to File replaces the file as every output of the program does, never in place: a document
// that cannot be written whole (the disk fills) leaves the file there as it was, with nothing beside
// it, and says why; a link at the name stays a link, and the file it leads to takes the document.
TEST_F(MainFormTest, SaveToFileReplacesTheFileWholeOrLeavesItAsItWas)
{
    namespace fs = std::filesystem;
    UseMatchedSeries();
    const std::string folder = temp_.file("out");
    fs::create_directory(folder);
    const std::string results = folder + "/results.xml";
    const std::string before = "<?xml version=\"1.0\"?><SailingXRR>last week's results</SailingXRR>\n";
    km::test::WriteBytes(results, before);
    {
        const platform::files::ScopedWriteFault diskFull(100);
        Script s;
        s.window("FormMain").pick("TABS", 3).press("SAVETOFILE");
        s.file(results);
        s.message("Cannot write the file (File System Error (No space left on device))\nFile = " + results);
        s.window("FormMain").expect("STATUS", "No file saved").close();
        RunMainForm(state_);
        EXPECT_TRUE(s.finished());
    }
    EXPECT_EQ(km::test::ReadBytes(results), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "something of the document stayed beside it";

    const std::string link = folder + "/latest.xml";
    fs::create_symlink("results.xml", link);
    Script s;
    s.window("FormMain").pick("TABS", 3).press("SAVETOFILE");
    s.file(link);
    s.window("FormMain").expect("STATUS", "File saved to " + link).close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(km::test::ReadBytes(results).find("<SeriesResult TeamID=\"2\""), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

// Names chosen in the dialog as the system gives them, in folders of such names: the document
// replaces the very file the name's bytes name (there already, as a name of bytes that are no UTF-8
// can only be picked, not typed), the status says where as the system shows the name, and a file
// that another system wrote under the same name in one byte a letter stays as it is.
TEST_F(MainFormTest, SaveToFileWritesTheFileTheChosenNameNames)
{
    namespace fs = std::filesystem;
    UseMatchedSeries();
    for (const auto& name : km::test::SystemNames()) {
        SCOPED_TRACE(name.label);
        const std::string folder = temp_.file(name.label) + "/" + name.bytes;
        fs::create_directories(folder);
        const std::string native = folder + "/" + name.bytes;
        const std::string singleByte = platform::files::Utf8ToCp1252(name.shown);
        ASSERT_NE(singleByte, name.bytes);
        std::ofstream(folder + "/" + singleByte, std::ios::binary) << "another system's file";
        std::ofstream(native, std::ios::binary) << "an older copy";
        const std::string shown =
            platform::files::Utf8ToCp1252(temp_.file(name.label) + "/" + name.shown + "/" + name.shown);
        Script s;
        s.window("FormMain").pick("TABS", 3).press("SAVETOFILE");
        s.systemFile(native);
        s.window("FormMain").expect("STATUS", "File saved to " + shown).close();
        RunMainForm(state_);
        EXPECT_TRUE(s.finished());
        EXPECT_NE(km::test::ReadBytes(native).find("<SeriesResult TeamID=\"2\""), std::string::npos);
        EXPECT_EQ(km::test::ReadBytes(folder + "/" + singleByte), "another system's file");
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected{name.bytes, singleByte};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

TEST_F(MainFormTest, SubmitUploadsToTheFeedAndKeepsTheUploadCode)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    km::test::TempDir site;
    km::test::WebTestServer web(site.path());
    ASSERT_TRUE(web.running());
    web.page("post-reply", "Upload successful");
    state_.feedAddress = web.url("");
    Script s;
    s.window("FormMain")
        .pick("TABS", 3)
        .type("UPLOADCODE", "CODE7")
        .press("SUBMIT")
        .expect("STATUS", "Upload completed successfully")
        .close();
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(state_.extras[kUploadCode], "CODE7");
    EXPECT_NE(web.posts().find("IFUploadCode=\"CODE7\""), std::string::npos);
    // The copy kept in the temporary folder is the document that was posted.
    const std::string kept = km::test::ReadBytes(temp_.file("ISAFout.xml"));
    EXPECT_NE(kept.find("IFUploadCode=\"CODE7\""), std::string::npos);
    EXPECT_NE(web.posts().find(kept), std::string::npos);
}

TEST_F(MainFormTest, TheHelpLinkOpensTheHelpPage)
{
    platform::shell::ClearDesktopRequests();
    platform::shell::SetDesktopOpener([](const std::string&) { return true; });
    state_.helpAddress = "https://help.example/how-do-i-send-results-to-isaf";
    Script s;
    s.window("FormMain").press("HELPLINK").close();
    RunMainForm(state_);
    platform::shell::SetDesktopOpener(nullptr);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(platform::shell::DesktopRequests(),
              std::vector<std::string>{"https://help.example/how-do-i-send-results-to-isaf"});
}

TEST_F(MainFormTest, ClosingWithUnsentChangesAsksFirst)
{
    state_.changed = true;
    Script s;
    s.window("FormMain").close();
    s.window("WinFedQuestion").expect("QUESTION", "Would you like to update Keelmark with the changes").press("NO");
    RunMainForm(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(MainFormTest, TheMainProgramClosingClosesFedlinkWithoutAQuestion)
{
    km::test::ShortTempDir dir;
    km::test::FakeMainProgram main(dir.file("main.sock"),
                                   {{Msg::ExtraRecords, ""}, {Msg::Races, ""}, {Msg::Competitors, ""}});
    ASSERT_TRUE(state_.link.open(dir.file("main.sock"), "token"));
    state_.changed = true;
    Script s;
    // The message comes while the window waits; the loop turns until it has been taken in.
    s.window("FormMain").run([&main](Window&) {
        main.sendClosing();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    });
    EXPECT_EQ(RunMainForm(state_), 0);
    EXPECT_TRUE(s.finished());
}

// The main program closing while Fedlink waits for its reply (here to the competitors of the opening
// fetch) ends the wait at once and Fedlink with it, as when it closes at any other time: no time-out
// message, no question about the changes, and nothing more sent to it.
TEST_F(MainFormTest, TheMainProgramClosingWhileFedlinkWaitsForAReplyClosesFedlinkAtOnce)
{
    km::test::ShortTempDir dir;
    km::test::FakeMainProgram main(dir.file("main.sock"), {{Msg::ExtraRecords, ""}, {Msg::Races, ""}},
                                   {.closingOn = Msg::Competitors});
    ASSERT_TRUE(state_.link.open(dir.file("main.sock"), "token"));
    state_.changed = true;
    Script s; // a time-out message or a question would be input the script lacks
    EXPECT_EQ(RunMainForm(state_), 0);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(state_.fetched);
    EXPECT_EQ(main.numbers(5), (std::vector<Msg>{Msg::Attach, Msg::ExtraRecords, Msg::Races, Msg::Competitors}));
}

} // namespace
} // namespace fedlink
