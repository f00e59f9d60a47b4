// Finding a row's federation id by its name against a local feed with canned replies: a search
// that finds exactly one person takes that person at once (after the question when the row held
// another id), one that finds nobody or several opens the "Find Competitor" window, and a name too
// short to search still opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fedlink/fedlink_windows.h"
#include "fedlink/sailor_id_commands.h"
#include "fedlink/sailor_page_grid.h"
#include "tests/fedlink/recording_sailor_grid.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"
#include "tests/support/test_servers.h"

namespace fedlink {
namespace {

using platform::ui::Script;
using platform::ui::Window;

constexpr int kRow = 3;

const char* const kJan = R"(<Person IFPersonID="NEDJD1" FamilyName="VAN DIJK" GivenName="JAN" NOC="NED" Gender="M">)"
                         R"(<Other Type="DOB" Value="1985-07-08"/></Person>)";
// A second person without a date of birth or gender of his own.
const char* const kJanToo = R"(<Person IFPersonID="NEDJD2" FamilyName="VAN DIJK" GivenName="JAN PIET"/>)";

std::string Reply(const std::string& persons)
{
    return persons.empty() ? "<?xml version=\"1.0\"?><SailingXRR/>"
                           : "<?xml version=\"1.0\"?><SailingXRR>" + persons + "</SailingXRR>";
}

class FindIdFromNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!km::test::WebTestServer::available()) {
            GTEST_SKIP() << "no /usr/bin/python3 for the test web server";
        }
        ASSERT_TRUE(web_.running());
        RegisterFedlinkWindows();
    }

    // A state whose one person, on kRow, is `name` of the Netherlands holding `id`.
    void Start(const std::string& name, const std::string& id)
    {
        state_ = std::make_unique<FedlinkState>();
        state_->feedAddress = web_.url("");
        state_->tempFolder = temp_.path();
        state_->status = [this](const std::string& text) { statuses_.push_back(text); };
        CompRecord& p = state_->people.at(state_->people.ADDCOMP());
        p.ROW = kRow;
        p.NAME = name;
        p.NOC = "NED";
        p.GENDERS = "M";
        p.ISAFID = id;
        grid_ = test::RecordingSailorGrid();
        grid_.setCellText(kRow, kNatColumn, p.NOC);
        grid_.setCellText(kRow, kNameColumn, p.NAME);
        grid_.setCellText(kRow, kMainGenderColumn, p.GENDERS);
        grid_.setCellText(kRow, kIdColumn, p.ISAFID);
        statuses_.clear();
        std::remove((site_.path() + "/gets.txt").c_str());
    }

    bool Told(const std::string& status) const
    {
        return std::find(statuses_.begin(), statuses_.end(), status) != statuses_.end();
    }

    km::test::TempDir site_;
    km::test::TempDir temp_;
    km::test::WebTestServer web_{site_.path()};
    std::unique_ptr<FedlinkState> state_;
    test::RecordingSailorGrid grid_;
    std::vector<std::string> statuses_;
};

TEST_F(FindIdFromNameTest, ExactlyOnePersonFoundIsTakenWithoutTheWindow)
{
    const struct {
        const char* held;
        const char* answer; // nullptr: no question
        const char* id;     // the row's id afterwards
    } cases[] = {
        {"", nullptr, "NEDJD1"},
        {"NEDJD1", nullptr, "NEDJD1"},
        {"NEDXX9", "YES", "NEDJD1"},
        {"NEDXX9", "NO", "NEDXX9"},
    };
    web_.page("query", Reply(kJan));
    for (const auto& c : cases) {
        Start("Jan van Dijk", c.held);
        Script s;
        if (c.answer != nullptr) {
            s.window("WinFedQuestion")
                .expect("QUESTION", std::string("Change ISAFID from ") + c.held + " to NEDJD1")
                .press(c.answer);
        }
        FindIdFromName(*state_, grid_, kRow);
        EXPECT_TRUE(s.finished()) << c.held;
        EXPECT_EQ(web_.gets(), "/query?type=Person&FamilyName=van%20Dijk&GivenName=Jan&NOC=NED&Gender=M\n");
        EXPECT_TRUE(Told("Processing ID NEDJD1")) << c.held;
        const CompRecord& p = state_->people.at(1);
        EXPECT_EQ(p.ISAFID, c.id) << c.held;
        const bool taken = std::string(c.id) == "NEDJD1";
        EXPECT_EQ(state_->changed, taken) << c.held;
        EXPECT_EQ(p.LASTNAME, taken ? "van Dijk" : "") << c.held;
        EXPECT_EQ(p.GENDERI, taken ? "M" : "") << c.held;
        EXPECT_EQ(p.DOB, taken ? "1985-07-08" : "") << c.held;
        EXPECT_EQ(grid_.cellText(kRow, kIdColumn), taken ? "NEDJD1" : c.held) << c.held;
        EXPECT_EQ(grid_.cellText(kRow, kGivenNameColumn), taken ? "Jan" : "") << c.held;
    }
}

TEST_F(FindIdFromNameTest, NobodyOrSeveralFoundOpenTheWindowWhereClosingChangesNothing)
{
    // The reply's persons, and how many of them the window lists.
    const std::vector<std::pair<std::string, int>> replies = {{std::string(kJan) + kJanToo, 2}, {"", 0}};
    for (const auto& [persons, listed] : replies) {
        web_.page("query", Reply(persons));
        Start("Jan van Dijk", "NEDXX9");
        Script s;
        s.window("FormFindCompetitor")
            .expect("FAMILYNAME", "van Dijk")
            .expect("GIVENNAME", "Jan")
            .run([n = listed](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), n); })
            .close();
        FindIdFromName(*state_, grid_, kRow);
        EXPECT_TRUE(s.finished()) << listed;
        EXPECT_EQ(state_->people.at(1).ISAFID, "NEDXX9") << listed;
        EXPECT_EQ(grid_.cellText(kRow, kIdColumn), "NEDXX9") << listed;
        EXPECT_FALSE(state_->changed) << listed;
    }
}

// One person before the fault is no person found: the user is told once, the window opens on an
// empty list (not telling the reply again) and closing it changes nothing.
TEST_F(FindIdFromNameTest, AReplyThatCannotBeReadIsToldOnceAndFindsNobody)
{
    const std::string replies[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE SailingXRR [<!ENTITY e \"x\">]>\n" + Reply(kJan),
        Reply(kJan).substr(0, Reply(kJan).size() - 3),
    };
    for (const std::string& reply : replies) {
        web_.page("query", reply);
        Start("Jan van Dijk", "");
        Script s;
        s.message("The reply from ISAF could not be read");
        s.window("FormFindCompetitor").run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 0); }).close();
        FindIdFromName(*state_, grid_, kRow);
        EXPECT_TRUE(s.finished()) << reply;
        EXPECT_EQ(state_->people.at(1).ISAFID, "") << reply;
        EXPECT_EQ(grid_.cellText(kRow, kIdColumn), "") << reply;
        EXPECT_FALSE(state_->changed) << reply;
    }
}

TEST_F(FindIdFromNameTest, APersonPickedInTheWindowAmongSeveralIsTaken)
{
    web_.page("query", Reply(std::string(kJan) + kJanToo));
    Start("Jan van Dijk", "");
    Script s;
    s.window("FormFindCompetitor").pick("PERSONS", 2);
    FindIdFromName(*state_, grid_, kRow);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(state_->people.at(1).ISAFID, "NEDJD2");
    EXPECT_EQ(state_->people.at(1).FIRSTNAM, "Jan-Piet");
    EXPECT_EQ(grid_.cellText(kRow, kIdColumn), "NEDJD2");
    EXPECT_TRUE(state_->changed);
}

TEST_F(FindIdFromNameTest, ANameTooShortToSearchSaysNobodyWasFoundAndStillOpensTheWindow)
{
    web_.page("query", Reply(kJan));
    Start("J", "");
    Script s;
    s.message("No Persons Found"); // never the reply file that a search too short has not made
    s.window("FormFindCompetitor")
        .expect("FAMILYNAME", "J")
        .run([](Window& w) { EXPECT_EQ(w.rowCount("PERSONS"), 0); })
        .close();
    FindIdFromName(*state_, grid_, kRow);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(web_.gets(), "");
    EXPECT_EQ(state_->people.at(1).ISAFID, "");
    EXPECT_FALSE(state_->changed);
}

} // namespace
} // namespace fedlink
