// A race officer's day with Fedlink, end to end on real widgets (offscreen) with scripted input:
// the series comes from the main program, the day's event and a division are found in the
// federation's feed (a local web server with canned replies), a sailor without an id is found by
// name, every sailor's details are fetched and every person turns green, the ids and the event go
// back to the main program, and the results document is uploaded and accepted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fedlink/event_finder_page.h"
#include "fedlink/fedlink_windows.h"
#include "fedlink/main_form.h"
#include "fedlink/person_matching.h"
#include "fedlink/sailor_page_grid.h"
#include "fedlink/series_exchange.h"
#include "helperlink/series_lines.h"
#include "platform/files/file_system.h"
#include "platform/files/run_files.h"
#include "tests/support/fake_main_program.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/stranger.h"
#include "tests/support/test_servers.h"

namespace fedlink {
namespace {

using km::test::Msg;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

std::string Line(const std::string& key, const std::string& value, const std::string& com)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"\"\r";
}

// 11: Ann Smith helming with Bob Jones, both with their ids; 12: Carl Walsh, whose id nobody has
// entered yet.
std::string Series()
{
    return Line("compnat", "GBR", "11") + Line("compsailno", "101", "11") + Line("comphelmname", "Ann Smith", "11") +
           Line("comphelmsex", "f", "11") + Line("comphelmid", "GBRAS1", "11") +
           Line("compcrewname", "Bob Jones", "11") + Line("compcrewsex", "m", "11") +
           Line("compcrewid", "GBRBJ2", "11") + Line("compfleet", "Gold", "11") + Line("comptotal", "5", "11") +
           Line("compnett", "4", "11") + Line("comprank", "1", "11") + Line("compnat", "IRL", "12") +
           Line("compsailno", "202", "12") + Line("comphelmname", "Carl Walsh", "12") + Line("comphelmsex", "m", "12") +
           Line("compfleet", "Gold", "12") + Line("comptotal", "9", "12") + Line("compnett", "7", "12") +
           Line("comprank", "2", "12") + "\r";
}

std::string Reply(const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SailingXRR>\n" + content + "</SailingXRR>\n";
}

std::string Person(const std::string& id, const std::string& family, const std::string& given, const std::string& noc,
                   const std::string& gender)
{
    return "<Person IFPersonID=\"" + id + "\" FamilyName=\"" + family + "\" GivenName=\"" + given + "\" NOC=\"" + noc +
           "\" Gender=\"" + gender + "\"/>\n";
}

// The day's event: two divisions, the race officer's is the second.
const std::string kEvent = "<Event Title=\"Harbour Week\" IFEventID=\"HBW13\" Type=\"Regatta\">\n"
                           "<Division Type=\"FleetRace\" IFClassID=\"49ER\" Gender=\"Men\" DivisionID=\"D1\"/>\n"
                           "<Division Type=\"FleetRace\" IFClassID=\"470\" Gender=\"Open\" DivisionID=\"D2\"/>\n"
                           "</Event>\n";

// The values sent back in record messages of `number` for `key`, each as "where:value".
std::vector<std::string> Sent(const km::test::FakeMainProgram& main, Msg number, const std::string& key)
{
    std::vector<std::string> values;
    for (const std::string& text : main.texts(number)) {
        if (helperlink::FieldAt(text, 1) == key) {
            values.push_back(helperlink::FieldAt(text, 3) + ":" + helperlink::FieldAt(text, 2));
        }
    }
    return values;
}

bool Contains(const std::vector<std::string>& values, const std::string& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The whole day with the temporary files in `tempFolder`; the document posted.
std::string RunTheDay(const std::string& tempFolder)
{
    RegisterFedlinkWindows();
    km::test::ShortTempDir temp;
    km::test::TempDir site;
    km::test::WebTestServer feed(site.path());
    EXPECT_TRUE(feed.running());
    feed.page("query?type=Event&Date=2013-6-14", Reply(kEvent));
    feed.page("query?type=Person&FamilyName=Walsh&GivenName=Carl&NOC=IRL&Gender=M",
              Reply(Person("IRLCW3", "WALSH", "CARL", "IRL", "M")));
    // Bob is known to the federation as Robert.
    feed.page("query?type=Person&IFPersonID=GBRAS1,GBRBJ2,IRLCW3",
              Reply(Person("GBRAS1", "SMITH", "ANN", "GBR", "F") + Person("GBRBJ2", "JONES", "ROBERT", "GBR", "M") +
                    Person("IRLCW3", "WALSH", "CARL", "IRL", "M")));
    feed.page("post-reply", "  Upload successful\r\n");

    km::test::FakeMainProgram main(temp.file("main.sock"),
                                   {{Msg::ExtraRecords, ""}, {Msg::Races, ""}, {Msg::Competitors, Series()}},
                                   km::test::FakeMainBehaviour{.acknowledgeRecords = true});
    FedlinkState state;
    state.feedAddress = feed.url("");
    state.tempFolder = tempFolder;
    state.documentsFolder = temp.path();
    EXPECT_TRUE(state.link.open(temp.file("main.sock"), "token"));

    const auto painted = [&state](Window& w, int row) { return SailorPageGrid(w, state).paintedColour(row); };
    Script s;
    s.window("FormMain")
        .pick("EVENTDAY", "2013-06-14")
        .expect("EVENTTITLE", "Harbour Week")
        .pick("DIVISIONS", 2)
        .pick("TABS", 2)
        .run([&](Window& w) {
            EXPECT_EQ(state.people.COUNT(), 3);
            EXPECT_EQ(w.cell(kSailorGridControl, 3, kNameColumn + 1), "Carl Walsh");
            EXPECT_EQ(w.cell(kSailorGridControl, 3, kIdColumn + 1), "");
        })
        .pickCell(kSailorGridControl, 3, kNameColumn + 1, Key::MouseRight);
    // The feed knows one Carl Walsh of Ireland: he is taken without the search window.
    s.popup("Find ID from Name");
    s.window("FormMain")
        .expect("GETSENDBUTTON", "Send to Keelmark")
        .press("GETFROMISAF")
        .run([&](Window& w) {
            for (int row = 1; row <= 3; ++row) {
                EXPECT_EQ(painted(w, row), kGreenPaint) << row;
                EXPECT_EQ(state.people.at(row).COLOUR, kAutoGreen) << row;
            }
            EXPECT_EQ(w.cell(kSailorGridControl, 3, kIdColumn + 1), "IRLCW3");
            EXPECT_EQ(w.cell(kSailorGridControl, 2, kGivenNameColumn + 1), "Robert");
            EXPECT_TRUE(state.changed);
        })
        .press("GETSENDBUTTON")
        .expect("STATUS", "All Competitors sent")
        .pick("TABS", 3)
        .expect("TITLE", "Harbour Week")
        .expect("EVENTID", "HBW13")
        .expect("CLASSID", "470")
        .expect("GENDER", "Open")
        .press("SUBMIT")
        .expect("STATUS", "Upload completed successfully")
        .close();
    RunMainForm(state);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(state.changed);

    EXPECT_EQ(feed.gets(), "/query?type=Event&Date=2013-6-14\n"
                           "/query?type=Person&FamilyName=Walsh&GivenName=Carl&NOC=IRL&Gender=M\n"
                           "/query?type=Person&IFPersonID=GBRAS1,GBRBJ2,IRLCW3\n");

    // The main program has the ids, the found one among them, and the chosen event and division.
    const auto helmIds = Sent(main, Msg::EntryRecord, "comphelmid");
    EXPECT_TRUE(Contains(helmIds, "11:GBRAS1"));
    EXPECT_TRUE(Contains(helmIds, "12:IRLCW3"));
    EXPECT_TRUE(Contains(Sent(main, Msg::EntryRecord, "compcrewid"), "11:GBRBJ2"));
    const auto extras = Sent(main, Msg::SeriesLevelRecord, "xtra");
    EXPECT_TRUE(Contains(extras, std::to_string(kEventId) + ":HBW13"));
    EXPECT_TRUE(Contains(extras, std::to_string(kClassId) + ":470"));
    EXPECT_TRUE(Contains(extras, std::to_string(kDivisionId) + ":D2"));
    EXPECT_TRUE(Contains(extras, std::to_string(kUploadCode) + ":DRYPASS"));

    // The uploaded document names the event, the division's class and every sailor by id.
    const std::string posted = feed.posts();
    for (const char* part : {"IFEventID=\"HBW13\"", "IFClassID=\"470\"", "IFPersonID=\"GBRAS1\"",
                             "IFPersonID=\"GBRBJ2\"", "IFPersonID=\"IRLCW3\"", "IFUploadCode=\"DRYPASS\""}) {
        EXPECT_NE(posted.find(part), std::string::npos) << part;
    }
    return posted;
}

TEST(RaceOfficersDay, TheSeriesIsCheckedAgainstTheFeedSentBackAndItsResultsUploaded)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    km::test::TempDir temp;
    RunTheDay(temp.path());
}

// Another user of the machine, who may write in the shared temporary folder, plants a reply, a
// link to a file of the race officer's and a file anyone may write under each name that Fedlink
// uses. The day goes as before in the run's own folder, which the stranger can neither enter nor
// plant in, and nothing the stranger planted is read, followed or written.
TEST(RaceOfficersDay, AStrangersFilesAndLinksInTheSharedFolderChangeNothing)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const std::string shared = platform::files::TempFolder();
    const std::string runFolder = platform::files::RunFolder();
    ASSERT_FALSE(runFolder.empty()) << platform::files::RunFolderError().reason();
    km::test::TempDir own;
    const std::string victim = own.file("the officer's own.blw");
    std::ofstream(victim, std::ios::binary) << "the officer's own series";
    const std::string names[] = {"TempISAF.xml", "TempISAF.csv", "ISAFout.xml"};
    for (const std::string& name : names) {
        std::filesystem::remove(shared + "/" + name);
    }
    const std::string injected = Reply("<Event Title=\"ATTACKER INJECTED EVENT\" IFEventID=\"BAD1\"/>\n");
    const int planted = km::test::AsStranger([&] {
        int done = 0;
        done |=
            std::ofstream(shared + "/TempISAF.xml", std::ios::binary).write(injected.data(), injected.size()) ? 1 : 0;
        done |= ::symlink(victim.c_str(), (shared + "/TempISAF.csv").c_str()) == 0 ? 2 : 0;
        const int open = ::open((shared + "/ISAFout.xml").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        done |= open >= 0 && ::fchmod(open, 0666) == 0 ? 4 : 0;
        // Nothing can be planted inside the run's own folder.
        done |= ::symlink(victim.c_str(), (runFolder + "/TempISAF.xml").c_str()) == 0 ? 8 : 0;
        return done;
    });
    ASSERT_EQ(planted, 7) << "the stranger's plants";

    const std::string posted = RunTheDay(runFolder);

    EXPECT_EQ(posted.find("ATTACKER"), std::string::npos);
    EXPECT_EQ(km::test::ReadBytes(shared + "/TempISAF.xml"), injected);
    EXPECT_TRUE(std::filesystem::is_symlink(shared + "/TempISAF.csv"));
    EXPECT_EQ(km::test::ReadBytes(shared + "/ISAFout.xml"), ""); // the results never went there
    EXPECT_EQ(km::test::ReadBytes(victim), "the officer's own series");
    // The run's copies, in its own folder, readable by the officer alone.
    const std::string kept = km::test::ReadBytes(runFolder + "/ISAFout.xml");
    EXPECT_NE(kept.find("IFEventID=\"HBW13\""), std::string::npos);
    EXPECT_NE(posted.find(kept), std::string::npos);
    for (const std::string& name : names) {
        EXPECT_EQ(std::filesystem::status(runFolder + "/" + name).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << name;
        std::filesystem::remove(shared + "/" + name);
    }
}

// Something found under one of the names inside the folder the temporary files go to (which no
// other user can enter) is never read, followed or written over: the step that needs the name says
// that the file could not be made, and goes no further.
TEST(RaceOfficersDay, ANameTakenInTheTemporaryFolderIsLeftAsItIsAndReported)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    RegisterFedlinkWindows();
    km::test::TempDir site;
    km::test::WebTestServer feed(site.path());
    ASSERT_TRUE(feed.running());
    feed.page("query?type=Event&Date=2013-6-14", Reply(kEvent));
    feed.page("query?type=Person&IFPersonID=GBRAS1,GBRBJ2", Reply(Person("GBRAS1", "SMITH", "ANN", "GBR", "F")));
    feed.page("post-reply", "Upload successful");
    const struct {
        const char* name;
        bool link;
        std::function<void(Script&)> step;
        const char* told;
    } cases[] = {
        {"TempISAF.xml", false, [](Script& s) { s.window("FormMain").pick("EVENTDAY", "2013-06-14"); },
         "Cannot create the file (File System Error (File exists))"},
        {"TempISAF.csv", true, [](Script& s) { s.window("FormMain").pick("TABS", 2).press("GETFROMISAF"); },
         "Cannot create the file (File System Error (File exists))"},
        {"ISAFout.xml", true, [](Script& s) { s.window("FormMain").pick("TABS", 3).press("SUBMIT"); },
         "Error creating XML File\nCannot create the file (File System Error (File exists))"},
    };
    for (const auto& c : cases) {
        km::test::TempDir temp;
        const std::string victim = temp.file("victim.blw");
        std::ofstream(victim, std::ios::binary) << "the officer's own series";
        const std::string taken = temp.file(c.name);
        if (c.link) {
            std::filesystem::create_symlink(victim, taken);
        } else {
            std::ofstream(taken, std::ios::binary) << Reply("<Event Title=\"PLANTED\" IFEventID=\"BAD1\"/>\n");
        }
        FedlinkState state;
        state.feedAddress = feed.url("");
        state.tempFolder = temp.path();
        CompRecord& ann = state.people.at(state.people.ADDCOMP());
        ann.NAME = "Ann Smith";
        ann.ISAFID = "GBRAS1";
        ann.COLOUR = kUserGreen;
        CompRecord& bob = state.people.at(state.people.ADDCOMP());
        bob.NAME = "Bob Jones";
        bob.ISAFID = "GBRBJ2";
        bob.COLOUR = kUserGreen;
        state.fetched = true;
        Script s;
        c.step(s);
        s.message(c.told);
        s.window("FormMain")
            .run([&c](Window& w) {
                EXPECT_NE(w.text("EVENTTITLE"), "PLANTED") << c.name;
                EXPECT_NE(w.text("STATUS"), "Upload completed successfully") << c.name;
            })
            .close();
        RunMainForm(state);
        EXPECT_TRUE(s.finished()) << c.name;
        EXPECT_EQ(std::filesystem::is_symlink(taken), c.link) << c.name;
        EXPECT_EQ(km::test::ReadBytes(victim), "the officer's own series") << c.name;
        EXPECT_EQ(feed.posts(), "") << c.name; // a document that could not be kept is never posted
    }
}

} // namespace
} // namespace fedlink
