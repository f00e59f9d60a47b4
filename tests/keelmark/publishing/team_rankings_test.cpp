// Team rankings on tests/fixtures/championship/team-clubs.blw, compared with the tables worked by
// hand in expected.md beside it, and the wizard driven by script from its first page to Finish.
#include "keelmark/publishing/team_rankings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/team_rankings_window.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/ui/script.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace km::publishing::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using Rows = std::vector<std::string>;

// Checks the team rankings twice: as data from RankTeams and as HTML from the wizard
// WinSaveTeamToHTML. RankTeams takes only its options and works on the series that is loaded at
// the time, so the fixture loads the championship file before each test that ranks. The wizard
// takes its starting values from the teamrank settings or from defaults, and on Finish it appends
// its table to the run's HTMLQ and stores the choices. Its input is queued in a Script before the
// call that opens the window. This list holds the wizard's expected texts for the layout test.
const std::vector<km::test::Shown> kShown{
    {"WinSaveTeamToHTML", nullptr, platform::ui::ControlKind::Window, "Publish team rankings"},
    {"WinSaveTeamToHTML", "INTRO", platform::ui::ControlKind::Prompt,
     "Use the options below to define how the team rankings for this event will be calculated.  The series must be "
     "scored before using this wizard; it uses the values in the net series points or rank columns."},
    {"WinSaveTeamToHTML", "TITLEPR", platform::ui::ControlKind::Prompt, "&Title"},
    {"WinSaveTeamToHTML", "TEAMFIELD", platform::ui::ControlKind::Option,
     "Define the &teams by unique values of this field"},
    {"WinSaveTeamToHTML", "TEAMFIELD2", platform::ui::ControlKind::Radio, "Nationality"},
    {"WinSaveTeamToHTML", "TEAMUSE", platform::ui::ControlKind::Option, "Select Nett Points or Rank"},
    {"WinSaveTeamToHTML", "TEAMSIZE", platform::ui::ControlKind::Spin, nullptr},
    {"WinSaveTeamToHTML", "NOTES", platform::ui::ControlKind::Text, nullptr,
     "You can include HTML tags in this report."},
    {"WinSaveTeamToHTML", "GOTEXT", platform::ui::ControlKind::Prompt,
     "Keelmark will now calculate the team rankings and send them to the standard publishing options selector."},
};

TEST(TeamRankingsLayout, ControlsTextsAndTipsWordForWord)
{
    km::test::ExpectLayout(kShown);
}

class TeamRankings : public se::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no ranking is made on a
        // series that did not load.
        ASSERT_EQ(km::series_file::LoadSeries(km::test::FixturePath("championship/team-clubs.blw"), true, true, false),
                  0);
    }
};

Rows RankRows(const std::vector<TeamRank>& teams)
{
    Rows rows;
    for (const TeamRank& t : teams) {
        // A row reads as position, name and points. The team without a name leaves its place
        // blank, which is why the expected rows show two blanks, as in "6  26".
        rows.push_back(std::to_string(t.position) + " " + t.name + " " + sv::NumberText(t.points));
    }
    return rows;
}

struct TeamCase {
    const char* use;
    Rows expected;
};

TEST_F(TeamRankings, GiveTheHandWorkedTablesWithThePaddingValueAndSharedRanks)
{
    // With two to count and 6 for a missing member, Charlie's 8 is 2 + 6 and Echo & Co's 12 is 6 +
    // 6. Teams with equal points share a position and the next one is skipped: 1, 2, 2, 4. Teams
    // that share a position stand in order of name.
    const TeamCase cases[] = {
        {"Nett Points", {"1 Alpha 3", "2 Bravo 8", "2 Charlie 8", "4 Delta 11", "5 Echo & Co 12", "6  26"}},
        {"Rank", {"1 Alpha 3", "2 Charlie 9", "3 Bravo 10", "4 Delta 12", "4 Echo & Co 12", "6  14"}},
    };
    for (const TeamCase& c : cases) {
        TeamOptions o;
        o.teamUse = c.use;
        o.teamSize = 2;
        o.missingPoints = 6;
        EXPECT_EQ(RankRows(RankTeams(o)), c.expected) << c.use;
    }
}

TEST_F(TeamRankings, CountOnlyTheTeamSizeAndPadEvenWithALowerValue)
{
    TeamOptions o;
    o.teamUse = "Nett Points";
    // With three to count, Alpha's total grows from 3 to 12 through its third member's 9. Charlie
    // now has 2 + 0 + 0 = 2, and Echo & Co leads with nothing but padding.
    o.teamSize = 3;
    o.missingPoints = 0; // lower than any member's points: still counted for the missing ones
    // Alpha's three members count; the others are padded with 0.
    EXPECT_EQ(RankRows(RankTeams(o)),
              (Rows{"1 Echo & Co 0", "2 Charlie 2", "3 Bravo 8", "4 Delta 11", "5 Alpha 12", "6  20"}));
    // With nobody to count there is no padding either: every team has 0 points and they all share
    // position 1.
    o.teamSize = 0;
    for (const TeamRank& t : RankTeams(o)) {
        EXPECT_EQ(t.position, 1) << t.name;
        EXPECT_EQ(t.points, 0) << t.name;
    }
}

TEST_F(TeamRankings, AFieldOutsideTheFourFormsNoTeam)
{
    TeamOptions o;
    // Such a field gives an empty list, not one nameless team holding everybody.
    o.teamField = "Division";
    EXPECT_TRUE(RankTeams(o).empty());
}

TEST_F(TeamRankings, TheWizardStepsToFinishAndAppendsTheEscapedTable)
{
    ShowMessageWindows();
    PublishRun run;
    Script s;
    s.window("WinSaveTeamToHTML")
        .run([](Window& w) {
            // These are the values offered when nothing is stored yet; they are read before the
            // script types anything.
            EXPECT_EQ(w.value("WIZ"), 1);
            EXPECT_EQ(w.text("TITLE"), "Team Ranking Table");
            EXPECT_EQ(w.value("TEAMFIELD"), 1); // Club
            EXPECT_EQ(w.value("TEAMUSE"), 2);   // Rank
            EXPECT_EQ(w.value("TEAMSIZE"), 5);
            EXPECT_EQ(w.value("MISSINGPOINTS"), 12); // 11 competitors + 1
            EXPECT_EQ(w.text("PREV"), "&Cancel");
        })
        .type("TITLE", "Clubs <best>")
        .tick("TEAMUSE1")
        .type("TEAMSIZE", "2")
        .type("MISSINGPOINTS", "6")
        .press("NEXT")
        .type("NOTES", "Line <b>one</b>\r\nLine two")
        .press("NEXT")
        .run([](Window& w) {
            // The third page is the last. PREV goes back to the notes page, where NEXT must have
            // its ordinary text again; the two presses after that return to the last page and
            // finish.
            EXPECT_EQ(w.text("NEXT"), "&Finish");
            EXPECT_EQ(w.text("PREV"), "&Previous");
        })
        .press("PREV")
        .expect("NEXT", "&Next")
        .press("NEXT")
        .press("NEXT");
    // The window opens here and the queued steps are played; the call returns when the wizard is
    // finished.
    EXPECT_EQ(WinSaveTeamToHTML(run), platform::ui::kCompleted);
    Rows lines;
    for (const std::string_view row : run.HTMLQ) {
        lines.emplace_back(row);
    }
    ASSERT_GE(lines.size(), 9U);
    // The title is escaped on the page, whereas the notes further down keep their tags.
    EXPECT_EQ(lines[0], "<p class=title>Clubs &lt;best&gt;</p>");
    EXPECT_EQ(lines[4], "<th class=prizeth>Club</th>");
    // The table's heading row ends at index 6. Each team then takes five lines: the opening tag,
    // three cells and the closing tag. Cell classes alternate from team to team, prizetd and then
    // prizetd2.
    const Rows firstRows(lines.begin() + 7, lines.begin() + 17);
    EXPECT_EQ(firstRows, (Rows{"<tr>", "<td class=prizetd>1st</td>", "<td class=prizetd>Alpha</td>",
                               "<td class=prizetd>3</td>", "</tr>", "<tr>", "<td class=prizetd2>2nd</td>",
                               "<td class=prizetd2>Bravo</td>", "<td class=prizetd2>8</td>", "</tr>"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<td class=prizetd>Echo &amp; Co</td>"), lines.end());
    const Rows tail(lines.end() - 3, lines.end());
    // The line break typed in the notes splits them into two queue lines inside one paragraph. The
    // closing sentence is built from the team size and the field.
    EXPECT_EQ(tail, (Rows{"<p class=notes>Line <b>one</b>", "Line two</p>",
                          "<p class=notes>Best 2 overall results from each Club</p>"}));
    EXPECT_EQ(sv::GetSetting("teamrank", "TeamUse", ""), "Nett Points");
    EXPECT_EQ(sv::GetSetting("teamrank", "TeamSize", ""), "2");
    EXPECT_EQ(sv::GetSetting("teamrank", "MissingPoints", ""), "6");
    // The setting keeps the title as typed, not in its escaped form.
    EXPECT_EQ(sv::GetSetting("teamrank", "Title", ""), "Clubs <best>");
}

TEST_F(TeamRankings, AStoredFieldOutsideTheFourIsToldOnceAndGivesAnEmptyTable)
{
    ShowMessageWindows();
    // No radio button stands for this value, so the option group opens with nothing chosen, which
    // reads as 0.
    sv::PutSetting("teamrank", "TeamField", "Division");
    PublishRun run;
    Script s;
    s.window("WinSaveTeamToHTML").run([](Window& w) { EXPECT_EQ(w.value("TEAMFIELD"), 0); });
    s.press("NEXT").press("NEXT").press("NEXT");
    km::test::AnswerMyMessage(s, "Please select a field to define the teams.");
    EXPECT_EQ(WinSaveTeamToHTML(run), platform::ui::kCompleted);
    const Rows lines = [&run] {
        Rows all;
        for (const std::string_view row : run.HTMLQ) {
            all.emplace_back(row);
        }
        return all;
    }();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "<tr>") - lines.begin(), 2);
    EXPECT_EQ(lines.at(7), "</table>");
}

TEST_F(TeamRankings, CancelAppendsAndStoresNothing)
{
    ShowMessageWindows();
    PublishRun run;
    Script s;
    // The first PREV returns from the second page to the first; the second PREV, pressed on the
    // first page, cancels.
    s.window("WinSaveTeamToHTML").type("TEAMSIZE", "3").press("NEXT").press("PREV").press("PREV");
    EXPECT_EQ(WinSaveTeamToHTML(run), platform::ui::kCancelled);
    EXPECT_EQ(run.HTMLQ.records(), 0U);
    EXPECT_EQ(sv::GetSetting("teamrank", "TeamSize", "(none)"), "(none)");
}

} // namespace
} // namespace km::publishing::test
