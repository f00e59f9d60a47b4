// The All crew tab of Edit competitor, its photo and the buttons that open links on the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "keelmark/editing/edit_competitor.h"
#include "keelmark/editing/national_codes.h"
#include "keelmark/series/options.h"
#include "keelmark/services/html.h"
#include "keelmark/services/registry.h"
#include "platform/shell/open_with_desktop.h"
#include "tests/keelmark/editing/competitor_window_support.h"
#include "tests/support/fixtures.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::shell::DesktopRequests;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;
using Texts = std::vector<std::string>;

constexpr const char* kWindow = "WinEditCompetitor";

// Desktop requests are kept outside the fixture, so they are cleared before and after each test.
// DesktopRequests() then gives only what the running test opened, in order.
class CompetitorCrew : public CompetitorWindowTest {
protected:
    void SetUp() override
    {
        CompetitorWindowTest::SetUp();
        platform::shell::ClearDesktopRequests();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the requests go first, then the base class takes down the series.
        platform::shell::ClearDesktopRequests();
        CompetitorWindowTest::TearDown();
    }
    // A file among the test's pictures with the given permissions.
    std::string MakeFile(const std::string& name, bool executable) const
    {
        const std::string path = pictures_.file(name);
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before its permissions change.
        std::ofstream(path) << "x";
        namespace fs = std::filesystem;
        // The execute permission is what sets the program apart from the document in the photo
        // test; the contents are the same single letter.
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return path;
    }

    // The pictures' folder: the series keeps a photo's name in a field of 100 characters.
    km::test::ShortTempDir pictures_;
};

// One set of PER controls serves all the crew roles, so picking another CREWSHEET tab has to store
// the role being left and load the one picked. Here 14 is the owner and 15 the guest. The helm's
// name is checked at the end because it would be the one overwritten if a role were stored in the
// wrong place.
TEST_F(CompetitorCrew, EachRoleIsStoredOnLeavingItAndShownAgain)
{
    Script s;
    s.window(kWindow)
        .pick("SHEET", 3)
        .expect("PERNAME", "Sally Jones")
        .expect("PERSEX", "F")
        .pick("CREWSHEET", 14)
        .expect("PERNAME", "")
        .type("PERNAME", "Owen Owner")
        .type("PEREMAIL", "owen@example.org")
        .pick("CREWSHEET", 15)
        .expect("PERNAME", "")
        .type("PERNAME", "Gus Guest")
        .pick("CREWSHEET", 14)
        .expect("PERNAME", "Owen Owner")
        .expect("PEREMAIL", "owen@example.org")
        .press("OK");
    EditCompetitor(kSally);
    // Reads the stored competitor into COMQ.rec again, so the checks look at the table and not at
    // whatever the window left in the record.
    km::series::GetCompetitor(kSally);
    EXPECT_EQ(std::string(se::COMQ.rec.OWNERNAME), "Owen Owner");
    EXPECT_EQ(std::string(se::COMQ.rec.OWNEREMAIL), "owen@example.org");
    EXPECT_EQ(std::string(se::COMQ.rec.GUESTNAME), "Gus Guest");
    EXPECT_EQ(std::string(se::COMQ.rec.HELMNAME), "Sally Jones");
}

// An address typed over two lines is held, saved and opened again with its lines a blank apart: the
// series file holds no line break inside a value, a line break read back never joins two words, and
// the open series holds the text as the saved file will give it back from the moment it is typed.
TEST_F(CompetitorCrew, AnAddressTypedOverTwoLinesReadsBackWithItsWordsApart)
{
    // The address is entered with keyboard, so that Enter arrives as a key press inside the entry
    // and makes the line break.
    Script s;
    s.window(kWindow)
        .pick("SHEET", 3)
        .expect("PERNAME", "Sally Jones")
        .keyboard("PERADDRESS", "12 Quay St")
        .keyboard("PERADDRESS", Key::Enter)
        .keyboard("PERADDRESS", "Poole, Dorset")
        .press("OK");
    EditCompetitor(kSally);
    EXPECT_TRUE(s.finished());
    const std::string typed = Stored(kSally).HELMADDRESS;
    EXPECT_EQ(typed, "12 Quay St Poole, Dorset");

    const std::string saved = SaveBytes("address.blw");
    EXPECT_NE(saved.find("\"comphelmaddress\",\"12 Quay St Poole, Dorset\",\"2\""), std::string::npos);
    Clean();
    ASSERT_EQ(km::series_file::LoadSeries(File("address.blw"), true, true, false), 0);
    // Set again once the series has been emptied and loaded, so that the second window opens under
    // the same switches as the first.
    SetSwitches(true);
    EXPECT_EQ(std::string(Stored(kSally).HELMADDRESS), "12 Quay St Poole, Dorset");
    Script again;
    again.window(kWindow).pick("SHEET", 3).expect("PERADDRESS", "12 Quay St Poole, Dorset").press("CANCEL");
    EditCompetitor(kSally);
    EXPECT_TRUE(again.finished());
}

// HELM and CREW on the first tab and PERNAME on the crew tab are two views of the same names. A
// change to HELM reaches PERNAME only while the Helm role shows; with the Crew role showing it
// must go to the stored name alone, or the helm's name would be saved as the crew's.
TEST_F(CompetitorCrew, TheHelmAndCrewNamesFollowThePersonNames)
{
    Script s;
    s.window(kWindow)
        .type("HELM", "Sal Jones")
        .pick("SHEET", 3)
        .expect("PERNAME", "Sal Jones") // the Helm role shows
        .pick("CREWSHEET", 2)
        .pick("SHEET", 1)
        .type("HELM", "Sally Jones-Smith")
        .pick("SHEET", 3)
        .expect("PERNAME", "") // the Crew role shows: only the stored helm name changed
        .type("PERNAME", "Chris Crew")
        .expect("CREW", "Chris Crew")
        .pick("CREWSHEET", 1)
        .expect("PERNAME", "Sally Jones-Smith")
        .press("OK");
    EditCompetitor(kSally);
    km::series::GetCompetitor(kSally);
    EXPECT_EQ(std::string(se::COMQ.rec.HELMNAME), "Sally Jones-Smith");
    EXPECT_EQ(std::string(se::COMQ.rec.CREWNAME), "Chris Crew");
}

// The threshold is on the length alone: "GBRSJ" has five characters and keeps both buttons hidden,
// "GBRSJ1" has six and shows them.
TEST_F(CompetitorCrew, TheLookUpButtonsShowOnceTheNumberHasSixCharacters)
{
    Script s;
    s.window(kWindow)
        .pick("SHEET", 3)
        .run([](Window& w) { EXPECT_FALSE(w.enabled("GETISAF")); })
        .type("PERID", "GBRSJ")
        .run([](Window& w) {
            EXPECT_TRUE(w.hidden("GETISAF"));
            EXPECT_TRUE(w.hidden("VIEWPERBIO"));
        })
        .type("PERID", "GBRSJ1")
        .run([](Window& w) {
            EXPECT_FALSE(w.hidden("GETISAF"));
            EXPECT_TRUE(w.enabled("VIEWPERBIO"));
        })
        .press("CANCEL");
    EditCompetitor(kSally);
}

TEST_F(CompetitorCrew, LinkButtonsOpenMailWebAndProfileAddresses)
{
    // The "*" marks where the person's number goes: with "GBRSJ12" the link ends in "id=GBRSJ12".
    se::SER.serisaflink = "https://example.org/sailor?id=*";
    Script s;
    s.window(kWindow)
        .pick("SHEET", 3)
        .run([](Window& w) { EXPECT_FALSE(w.enabled("PERSENDEMAIL")); })
        .type("PEREMAIL", "sally@example.org ")
        .press("PERSENDEMAIL")
        .type("PERWEBSITE", "https://sally.example.org")
        .press("PERVIEWWEBSITE")
        .type("PERID", "GBRSJ12")
        .press("VIEWPERBIO")
        .pick("SHEET", 4)
        .type("TEAMWEBSITE", "www.team.example.org")
        .press("TEAMWEBSITEBUTTON")
        .type("SPONSOREMAIL", "money@example.org")
        .press("SPONSOREMAILBUTTON")
        .press("CANCEL");
    EditCompetitor(kSally);
    EXPECT_EQ(DesktopRequests(),
              (Texts{"mailto:sally@example.org", "https://sally.example.org", "https://example.org/sailor?id=GBRSJ12",
                     "http://www.team.example.org", "mailto:money@example.org"}));
}

TEST_F(CompetitorCrew, EnsureHttpKeepsSecureAddresses)
{
    EXPECT_EQ(sv::EnsureHttp("https://a.example.org"), "https://a.example.org");
    EXPECT_EQ(sv::EnsureHttp("HTTPS://a.example.org"), "HTTPS://a.example.org");
    EXPECT_EQ(sv::EnsureHttp("a.example.org"), "http://a.example.org");
}

// A series file can come from someone else, so neither its photo name nor its profile link may
// start a program. The executable photo and the xterm link each bring a message and no desktop
// request; the plain picture typed afterwards does open.
TEST_F(CompetitorCrew, APhotoOrProfileFromTheSeriesOpensOnlyAsADocumentOrWebAddress)
{
    const std::string photo = MakeFile("sally.jpg", false);
    const std::string program = MakeFile("sally.sh", true);
    // Written straight into the record, as a loaded series would hold it, and not typed in the
    // window.
    ChangeCompetitor(kSally, [&](se::ComRecord& c) { c.HELMPHOTO = program; });
    se::SER.serisaflink = "/usr/bin/xterm -e *";
    Script s;
    s.window(kWindow).pick("SHEET", 3).press("REGION1");
    km::test::AnswerMyMessage(s, "opens only web addresses");
    s.window(kWindow).type("PERID", "GBRSJ12").press("VIEWPERBIO");
    km::test::AnswerMyMessage(s, "xterm");
    s.window(kWindow).type("PERPHOTO", photo).press("REGION1").press("CANCEL");
    EditCompetitor(kSally);
    EXPECT_EQ(DesktopRequests(), Texts{photo});
}

TEST_F(CompetitorCrew, ChoosingAPhotoRemembersItsFolder)
{
    // Only a path: no file is made here, as the test needs just the name and its folder.
    const std::string chosen = pictures_.file("sally.jpg");
    Script s;
    s.window(kWindow).pick("SHEET", 3).press("PERSETPHOTO");
    s.file(chosen);
    s.window(kWindow).expect("PERPHOTO", chosen).press("OK");
    EditCompetitor(kSally);
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Select photo");
    EXPECT_EQ(platform::ui::LastFileDialog().filter, "Photos|*.jpg;*.gif;*.bmp;*.pcx|All files|*.*");
    // The setting holds the folder without the file name.
    EXPECT_EQ(sv::GetSetting("Paths", "Photo", ""), pictures_.path());
    km::series::GetCompetitor(kSally);
    EXPECT_EQ(std::string(se::COMQ.rec.HELMPHOTO), chosen);
}

TEST(NationalCodes, MergeIntoTheValuesInUseEachOnceInByteOrder)
{
    sv::UQ list;
    FillNationCodes(list);
    ASSERT_EQ(list.rows.size(), 147U);
    EXPECT_EQ(list.rows.front().STR, "AHO");
    EXPECT_EQ(list.rows[1].STR, "ALG");
    EXPECT_EQ(list.rows.back().STR, "ZIM");

    // The values in use go in first and the codes are merged into them: 3 + 147 less the shared
    // "GBR" makes 149. "gbr" differs in case and so stays a value of its own.
    sv::UQ inUse;
    for (const char* nat : {"GBR", "Wales", "gbr"}) {
        inUse.rec.STR = nat;
        AddNationCode(inUse);
    }
    FillNationCodes(inUse);
    EXPECT_EQ(inUse.rows.size(), 149U);
    EXPECT_EQ(std::count_if(inUse.rows.begin(), inUse.rows.end(), [](const auto& r) { return r.STR == "GBR"; }), 1);
    // Byte order: upper case before lower case.
    EXPECT_EQ(inUse.rows[inUse.rows.size() - 3].STR, "Wales");
    EXPECT_EQ(inUse.rows[inUse.rows.size() - 2].STR, "ZIM");
    EXPECT_EQ(inUse.rows.back().STR, "gbr");
}

} // namespace
} // namespace km::editing::test
