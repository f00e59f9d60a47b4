// The "Find Competitor" window on real widgets (offscreen) with scripted input: its layout, the
// last reply listed when it opens, a search with the gender filter, and a click that picks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fedlink/fedlink_windows.h"
#include "fedlink/person_queries.h"
#include "platform/files/run_files.h"
#include "platform/ui/application.h"
#include "platform/ui/text_fit.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"
#include "tests/support/window_layout.h"

namespace fedlink {
namespace {

using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;

// Three persons chosen to show what the listing does to a reply: capitals become "Smith" and "van
// Smit", the two given names "ANNA MARIA" become "Anna-Maria", and Kim, who has no DOB element,
// gets an empty date cell. Their order fixes the row numbers picked below, and the start of Kim's
// element is searched for as text to cut the reply short.
const char* const kReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<SailingXRR>
  <Person IFPersonID="GBRJS1" FamilyName="SMITH" GivenName="JOHN" NOC="GBR" Gender="M">
    <Other Type="DOB" Value="1980-02-03"/>
  </Person>
  <Person IFPersonID="GBRAS2" FamilyName="SMITH" GivenName="ANNA MARIA" NOC="GBR" Gender="F">
    <Other Type="DOB" Value="1991-05-06"/>
  </Person>
  <Person IFPersonID="NEDKS3" FamilyName="VAN SMIT" GivenName="KIM" NOC="NED" Gender="F"/>
</SailingXRR>
)";

// Reads the whole list into plain strings, so one comparison checks the number of rows, their
// order and each cell. Rows and columns count from 1.
std::vector<std::vector<std::string>> Rows(const Window& w)
{
    std::vector<std::vector<std::string>> rows;
    for (int row = 1; row <= w.rowCount("PERSONS"); ++row) {
        std::vector<std::string> cells;
        for (int column = 1; column <= 6; ++column) {
            cells.push_back(w.cell("PERSONS", row, column));
        }
        rows.push_back(cells);
    }
    return rows;
}

// The expected cells in column order: nationality, given name, family name, gender, ID, date of
// birth.
const std::vector<std::string> kJohn = {"GBR", "John", "Smith", "M", "GBRJS1", "1980-02-03"};
const std::vector<std::string> kAnna = {"GBR", "Anna-Maria", "Smith", "F", "GBRAS2", "1991-05-06"};
const std::vector<std::string> kKim = {"NED", "Kim", "van Smit", "F", "NEDKS3", ""};

// Gives each test its own temporary folder, search state and record of status texts. A test sets
// up the state and the reply, writes its script, and only then shows the window, since the script
// plays while FRMFINDC_SHOW runs.
class FindCompetitorTest : public ::testing::Test {
protected:
    FindCompetitorTest()
    {
        RegisterFedlinkWindows();
        state_.tempFolder = temp_.path();
        state_.status = [this](const std::string& text) { statuses_.push_back(text); };
    }
    // The reply of the last query, as this run downloaded it.
    void Reply(const std::string& xml) const
    {
        (void)platform::files::RemoveMadeFile(temp_.file("TempISAF.xml"));
        // The reply has to be written through platform::files to count as downloaded by this run:
        // a file put under the same name with a plain stream lists nobody. A failure here ends
        // only this helper, not the test that called it.
        ASSERT_FALSE(platform::files::WriteNewFile(temp_.file("TempISAF.xml"), xml).failed());
    }

    km::test::TempDir temp_;
    FedlinkState state_;
    std::vector<std::string> statuses_;
};

TEST_F(FindCompetitorTest, TheWindowShowsItsTextsAndTipsWholeAndGrows)
{
    // Each row gives the window, the control, its kind, its text and, where there is one, its tip.
    // The row without a control stands for the window itself and its title.
    const km::test::Shown shown[] = {
        {"FormFindCompetitor", nullptr, ControlKind::Unknown, "Find Competitor"},
        {"FormFindCompetitor", "NATPROMPT", ControlKind::Prompt, "Nat"},
        {"FormFindCompetitor", "GIVENPROMPT", ControlKind::Prompt, "Given Name"},
        {"FormFindCompetitor", "FAMILYPROMPT", ControlKind::Prompt, "Family Name"},
        {"FormFindCompetitor", "GENDERPROMPT", ControlKind::Prompt, "Sex"},
        {"FormFindCompetitor", "NAT", ControlKind::Entry, "", "Enter a Nationality to narrow search"},
        {"FormFindCompetitor", "GIVENNAME", ControlKind::Entry, "", "Tip - Try using just an Initial or leave blank"},
        {"FormFindCompetitor", "FAMILYNAME", ControlKind::Entry, "",
         "Tip - try just using one part of a Double barrel name "},
        {"FormFindCompetitor", "GENDER", ControlKind::DropList, nullptr, "Select a Gender to narrow search"},
        {"FormFindCompetitor", "TIPSPROMPT", ControlKind::Prompt, "See Tooltips"},
        {"FormFindCompetitor", "SEARCH", ControlKind::Button, "Search ISAF"},
        {"FormFindCompetitor", "PERSONS", ControlKind::List, nullptr, "Click to select"},
    };
    km::test::ExpectLayout(shown);

    Reply(kReply);
    Script s;
    s.window("FormFindCompetitor")
        .run([](Window& w) {
            // Each cut text is a failure of its own that does not stop the test, so one run names
            // them all.
            for (const auto& cut : platform::ui::CutTexts(w)) {
                ADD_FAILURE() << cut;
            }
            // The size is read back after the change, because a window held to a fixed size would
            // keep its old one.
            platform::ui::Rect larger = w.geometry();
            larger.width += 100;
            larger.height += 100;
            w.setGeometry(larger);
            EXPECT_EQ(w.geometry().width, larger.width);
            EXPECT_EQ(w.geometry().height, larger.height);
        })
        .close();
    FRMFINDC_SHOW(state_);
    EXPECT_TRUE(s.finished());
}

TEST_F(FindCompetitorTest, OpeningListsTheLastReplyWholeAndAClickPicksThePersonAndCloses)
{
    Reply(kReply);
    // The search texts are set before the window opens, to show that it fills its entries from the
    // state. Gender "F" is set on purpose: John must still be listed.
    state_.search.nationality = "GBR";
    state_.search.givenName = "A";
    state_.search.familyName = "Smith";
    state_.search.gender = "F";
    Script s;
    s.window("FormFindCompetitor")
        .expect("NAT", "GBR")
        .expect("GIVENNAME", "A")
        .expect("FAMILYNAME", "Smith")
        .expect("GENDER", "F")
        .run([](Window& w) {
            EXPECT_EQ(w.focused(), "GENDER");
            // The listing at opening lets every gender through.
            EXPECT_EQ(Rows(w), (std::vector<std::vector<std::string>>{kJohn, kAnna, kKim}));
        })
        .pick("PERSONS", 2);
    // Row 2 is Anna, and the pick itself ends the window, so the script has no closing step. The
    // result 1 stands for a person picked; closing without a pick must give something else.
    EXPECT_EQ(FRMFINDC_SHOW(state_), 1);
    EXPECT_TRUE(s.finished());
    const PersonSearch& p = state_.search;
    EXPECT_EQ(p.chosenId, "GBRAS2");
    // The picked name is taken in its listed form, not as "ANNA MARIA" from the reply.
    EXPECT_EQ(p.FIRSTNAM, "Anna-Maria");
    EXPECT_EQ(p.LASTNAME, "Smith");
    EXPECT_EQ(p.GENDER, "F");
    EXPECT_EQ(p.DOB, "1991-05-06");
    EXPECT_EQ(p.familyName, "Smith"); // the search texts outlive the window
    // Kim is the last person in the reply, so her status shows that it was read to its end.
    EXPECT_NE(std::find(statuses_.begin(), statuses_.end(), "Processing ID NEDKS3"), statuses_.end());
}

TEST_F(FindCompetitorTest, WithoutAReplyTheListIsEmptyAndClosingPicksNobody)
{
    // An ID from an earlier pick, which must still be there after the window is closed without
    // one.
    state_.search.chosenId = "GBRXX9";
    // Found under the reply's name but not downloaded by this run: never read.
    std::ofstream(temp_.file("TempISAF.xml"), std::ios::binary)
        << "<SailingXRR><Person IFPersonID=\"GBRAS1\" FamilyName=\"PLANTED\"/></SailingXRR>";
    Script s;
    s.window("FormFindCompetitor").run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 0); }).close();
    EXPECT_NE(FRMFINDC_SHOW(state_), 1);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(state_.search.chosenId, "GBRXX9");
}

TEST_F(FindCompetitorTest, ASearchAsksTheFeedWithTheTypedTextsAndListsOnlyTheChosenGender)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    // Declared before the server, so the folder is still there when the server is destroyed.
    km::test::TempDir site;
    km::test::WebTestServer web(site.path());
    ASSERT_TRUE(web.running());
    state_.feedAddress = web.url("");
    web.page("query", kReply);
    // The window opens on a readable reply without persons, so the rows seen later can only come
    // from the searches.
    Reply("<SailingXRR/>");
    Script s;
    s.window("FormFindCompetitor")
        .type("NAT", "")
        .type("GIVENNAME", "")
        .type("FAMILYNAME", "Smith")
        .pick("GENDER", "F")
        .press("SEARCH")
        .run([](Window& w) {
            // The server sends the same three persons whatever is asked, so John is missing
            // because the window itself filters by gender.
            EXPECT_EQ(Rows(w), (std::vector<std::vector<std::string>>{kAnna, kKim}));
        })
        .pick("GENDER", " ")
        .press("SEARCH")
        .run([](Window& w) {
            EXPECT_EQ(Rows(w), (std::vector<std::vector<std::string>>{kJohn, kAnna, kKim}));
        })
        .close();
    EXPECT_NE(FRMFINDC_SHOW(state_), 1);
    EXPECT_TRUE(s.finished());
    // One request for each press and none for opening. Empty texts are still sent as empty
    // parameters, and the blank gender goes out as %20.
    EXPECT_EQ(web.gets(), "/query?type=Person&FamilyName=Smith&GivenName=&NOC=&Gender=F\n"
                          "/query?type=Person&FamilyName=Smith&GivenName=&NOC=&Gender=%20\n");
    EXPECT_EQ(state_.search.familyName, "Smith");
    EXPECT_EQ(state_.search.gender, " ");
    // Both searches list somebody, so this status comes from the empty reply read at opening.
    EXPECT_NE(std::find(statuses_.begin(), statuses_.end(), "No Persons Found "), statuses_.end());
}

// A reply that cannot be read is told, and lists nobody, not even the persons before the fault.
TEST_F(FindCompetitorTest, AReplyThatCannotBeReadIsToldAndListsNobody)
{
    if (!km::test::WebTestServer::available()) {
        GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
    }
    km::test::TempDir site;
    km::test::WebTestServer web(site.path());
    ASSERT_TRUE(web.running());
    state_.feedAddress = web.url("");
    // Ends just before Kim: John and Anna are complete, but the root element is never closed. A
    // reader that listed persons as it went would show 2 rows here instead of 0.
    const std::string cut = std::string(kReply).substr(0, std::string(kReply).find("<Person IFPersonID=\"NEDKS3\""));
    for (const std::string& reply : {cut, std::string("<html><body>Service unavailable")}) {
        web.page("query", reply);
        // Puts a readable reply back for each round, since the round before ended with one that
        // lists nobody. Starting from 3 rows shows that the failed search empties the list.
        Reply(kReply);
        Script s;
        s.window("FormFindCompetitor")
            .run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 3); })
            .type("FAMILYNAME", "Smith")
            .press("SEARCH");
        s.message("The reply from ISAF could not be read");
        s.window("FormFindCompetitor").run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 0); }).close();
        EXPECT_NE(FRMFINDC_SHOW(state_), 1);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(statuses_.back(), "The reply from ISAF could not be read");
        // Told once: the window opens next time on an empty list, without telling it again.
        Script again;
        // This script expects no message, only the empty list.
        again.window("FormFindCompetitor").run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 0); }).close();
        EXPECT_NE(FRMFINDC_SHOW(state_), 1);
        EXPECT_TRUE(again.finished());
    }
}

// A long reply is read with the window's events still handled: work handed to the window's thread
// runs while the reply is being read, not once it has all been read.
TEST_F(FindCompetitorTest, TheWindowsEventsRunWhileALongReplyIsRead)
{
    std::string persons;
    // The IDs run from GBR100000 to GBR105999, all different and of equal length.
    for (int i = 0; i < 6000; ++i) {
        persons += "<Person IFPersonID=\"GBR" + std::to_string(100000 + i) +
                   "\" FamilyName=\"SMITH\" GivenName=\"ANN\" NOC=\"GBR\" Gender=\"F\"/>\n";
    }
    Reply("<SailingXRR>\n" + persons + "</SailingXRR>\n");
    bool posted = false;
    int ranWhileReading = -1; // not yet run
    // Replaces the fixture's callback, so statuses_ stays empty in this test. The first status
    // text, which comes during the reading, is used as the moment to hand over work.
    state_.status = [&](const std::string&) {
        // Only the first call posts, so later statuses cannot overwrite the result.
        if (!posted) {
            posted = true;
            // The state holds personReply while a reply is being read, so the posted work notes 1
            // if it runs during the reading and 0 if it runs only afterwards.
            platform::ui::RunOnWindowThread([&] { ranWhileReading = state_.personReply != nullptr ? 1 : 0; });
        }
    };
    Script s;
    // Handling events in between must not lose persons: all 6000 are still listed.
    s.window("FormFindCompetitor").run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 6000); }).close();
    FRMFINDC_SHOW(state_);
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(posted);
    EXPECT_EQ(ranWhileReading, 1);
}

} // namespace
} // namespace fedlink
