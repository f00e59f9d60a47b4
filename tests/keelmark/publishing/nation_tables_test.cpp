// The nation tables of the fixture championship, compared with the tables worked by hand in
// tests/fixtures/championship/expected.md, and the wizard driven by script.
#include "keelmark/publishing/nation_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/publishing/nations_window.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/publishing/championship_support.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace km::publishing::test {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using Lines = std::vector<std::string>;

const PageStamp kStamp{"5/06/26", "14:30"};

// The lines from the first one equal to `first`, `count` of them.
Lines LinesFrom(const Lines& lines, const std::string& first, std::size_t count)
{
    const auto at = std::find(lines.begin(), lines.end(), first);
    if (at == lines.end() || static_cast<std::size_t>(lines.end() - at) < count) {
        return {"(no " + first + ")"};
    }
    return Lines(at, at + static_cast<long>(count));
}

bool Holds(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::vector<km::test::Shown> kShown{
    {"WinPublishNations", nullptr, platform::ui::ControlKind::Window, "Publish nation standings"},
    {"WinPublishNations", "F1", platform::ui::ControlKind::Entry, ""},
    {"WinPublishNations", "C12", platform::ui::ControlKind::Entry, ""},
    {"WinPublishNations", "IF7", platform::ui::ControlKind::Check, "Ignore"},
    {"WinPublishNations", "BUTTON1", platform::ui::ControlKind::Button, "&1 Browse"},
    {"WinPublishNations", "BUTTON10", platform::ui::ControlKind::Button, "&10 Browse"},
    {"WinPublishNations", "BUTTON13", platform::ui::ControlKind::Button, "11 Browse"},
    {"WinPublishNations", "BUTTON14", platform::ui::ControlKind::Button, "12 Browse"},
    {"WinPublishNations", "PUBLISH", platform::ui::ControlKind::Button, "&Publish"},
    {"WinPublishNations", "CANCEL", platform::ui::ControlKind::Button, "&Cancel"},
};

TEST(NationsWindowLayout, ControlsTextsAndTipsWordForWord)
{
    km::test::ExpectLayout(kShown);
}

using NationTables = Championship;

TEST_F(NationTables, StandingsGiveTheHandWorkedOrderWithAbsentNationsCountingTheNumberOfNations)
{
    const std::vector<ClassSeries> classes = ReadClassSeries(ClassSlots());
    ExpectOpenSeriesBack();
    std::vector<std::string> rows;
    for (const NationStanding& s : NationStandings(classes)) {
        rows.push_back(s.nation + " " + std::to_string(s.firsts) + " " + std::to_string(s.seconds) + " " +
                       std::to_string(s.thirds) + " " + std::to_string(s.total));
    }
    // "gbr" and "gbr " are GBR; Dan of the Silver fleet and the excluded Kai do not count.
    EXPECT_EQ(rows, (std::vector<std::string>{"GBR 1 2 0 5", "FRA 1 1 1 6", "ESP 1 0 0 9", "ITA 0 0 1 11"}));

    PublishRun run;
    AppendNationTable(run, NationTable::Standings, classes, kStamp);
    const Lines lines = PageLines(run);
    EXPECT_EQ(lines.at(1), "<tr><td colspan=5><b>NATION STANDINGS</b> - last update was on 5/06/26 at 14:30</td></tr>");
    EXPECT_EQ(LinesFrom(lines, "<tr><th><b>GBR</b></th>", 6),
              (Lines{"<tr><th><b>GBR</b></th>", "<td><img src=\"https://www.keelmark.org/flags/big/GBR.jpg\"></td>",
                     "<td title=\"Amy\" class=\"place1\">1st<br>Laser<br>GBR Amy</td>",
                     "<td title=\"Gus and Hal\" class=\"place2\">2nd<br>420<br>GBR Gus</td>",
                     "<td title=\"Max\" class=\"place2\">2nd<br>RSX<br>GBR Max</td>", "</tr>"}));
    EXPECT_EQ(LinesFrom(lines, "<tr><th><b>ESP</b></th>", 5),
              (Lines{"<tr><th><b>ESP</b></th>", "<td><img src=\"https://www.keelmark.org/flags/big/ESP.jpg\"></td>",
                     "<td>&nbsp;</td>", "<td title=\"Eva and Fay\" class=\"place1\">1st<br>420<br>ESP Eva</td>",
                     "<td>&nbsp;</td>"}));
    EXPECT_EQ(lines.back(), "</table>");
}

TEST_F(NationTables, PlacingsListTheClassesOfEachPlace)
{
    PublishRun run;
    AppendNationTable(run, NationTable::Placings, ReadClassSeries(ClassSlots()), kStamp);
    const Lines lines = PageLines(run);
    const Lines gbr = LinesFrom(lines, "<tr><th><b>GBR</b></th>", 13);
    EXPECT_EQ(gbr.at(2), "<td class=\"place1\"><span title=\"Laser GBR Amy - Amy\">Laser</span><br></td>");
    EXPECT_EQ(gbr.at(3), "<td class=\"place2\"><span title=\"420 GBR Gus - Gus and Hal\">420</span><br>"
                         "<span title=\"RSX GBR Max - Max\">RSX</span><br></td>");
    EXPECT_EQ(gbr.at(4), "<td class=\"place3\"><span title=\"Laser GBR Cat - Cat\">Laser</span><br></td>");
    EXPECT_EQ(gbr.at(5), "<td ><span title=\"RSX GBR Olly - Olly\">RSX</span><br></td>");
    EXPECT_EQ(gbr.at(6), "<td>&nbsp;</td>");
    EXPECT_EQ(gbr.at(12), "</tr>");
}

TEST_F(NationTables, ResultsListEveryBoatThatIsNotExcludedByNation)
{
    PublishRun run;
    AppendNationTable(run, NationTable::Results, ReadClassSeries(ClassSlots()), kStamp);
    const Lines lines = PageLines(run);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 9),
              (Lines{"<div id=\"natlist\">", "<a href=\"#natlistESP\">ESP</a>", "|", "<a href=\"#natlistFRA\">FRA</a>",
                     "|", "<a href=\"#natlistGBR\">GBR</a>", "|", "<a href=\"#natlistITA\">ITA</a>", "</div>"}));
    // Dan of the Silver fleet is listed; the excluded Kai is not.
    EXPECT_TRUE(Holds(lines, "<td>Laser<br>ITA Dan</td>"));
    EXPECT_TRUE(Holds(lines, "<td>Silver</td>"));
    EXPECT_FALSE(Holds(lines, "<td>420<br>FRA Kai</td>"));
    EXPECT_TRUE(Holds(lines, "<td>Gus<br>Hal</td>"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<tr><td><b>GBR</b></td>"), 5);
}

TEST_F(NationTables, TheLeaderboardFillsMissingPlacesWithACompleteSpace)
{
    PublishRun run;
    AppendNationTable(run, NationTable::Leaderboard, ReadClassSeries(ClassSlots()), kStamp);
    const Lines lines = PageLines(run);
    EXPECT_EQ(LinesFrom(lines, "<tr><td>&nbsp;</td>", 5),
              (Lines{"<tr><td>&nbsp;</td>", "<th>Laser</th>", "<th>420</th>", "<th>RSX</th>", "</tr>"}));
    EXPECT_EQ(
        LinesFrom(lines, "<tr><td><b>4th</b></td>", 5),
        (Lines{"<tr><td><b>4th</b></td>",
               "<td title=\"Dan\"><img src=\"https://www.keelmark.org/flags/small/ITA.jpg\"> ITA<br>ITA Dan</td>",
               "<td title=\"Kai\"><img src=\"https://www.keelmark.org/flags/small/FRA.jpg\"> FRA<br>FRA Kai</td>",
               "<td title=\"Olly\"><img src=\"https://www.keelmark.org/flags/small/GBR.jpg\"> GBR<br>GBR Olly</td>",
               "</tr>"}));
    EXPECT_EQ(LinesFrom(lines, "<tr><td><b>5th</b></td>", 5),
              (Lines{"<tr><td><b>5th</b></td>", "<td title=\"\">&nbsp;</td>", "<td title=\"\">&nbsp;</td>",
                     "<td title=\"\">&nbsp;</td>", "</tr>"}));
}

TEST_F(NationTables, NamesAndCaptionsAreEscapedInThePage)
{
    std::vector<SeriesSlot> slots = ClassSlots();
    slots[0].caption = "Laser <Std> & Co";
    PublishRun run;
    AppendNationTable(run, NationTable::Leaderboard, ReadClassSeries(slots), kStamp);
    EXPECT_TRUE(Holds(PageLines(run), "<th>Laser &lt;Std&gt; &amp; Co</th>"));
}

TEST_F(NationTables, TheWizardChecksTheFilesThenPublishesAndPutsTheOpenSeriesBack)
{
    ShowMessageWindows();
    sv::PutSetting("SkipOneTime", "Leader", "1");
    const std::vector<SeriesSlot> slots = ClassSlots();
    PublishRun run;
    Script s;
    s.window("WinPublishNations")
        .run([](Window& w) { EXPECT_EQ(w.caption(), "Publish nation placings"); })
        .type("F1", slots[0].file)
        .type("C1", "Laser")
        .type("F2", slots[1].file)
        .type("C2", "420")
        .type("F3", slots[2].file)
        .type("C3", "RSX")
        .type("F4", File("gone.blw"))
        .type("F6", File("gone too.blw"))
        .press("PUBLISH");
    km::test::AnswerMyMessage(s, "These files do not exist: 4,6");
    s.window("WinPublishNations").tick("IF4").type("F6", "").press("PUBLISH");
    EXPECT_EQ(WinPublishNations(NationTable::Placings, run), platform::ui::kCompleted);
    ExpectOpenSeriesBack();
    const Lines lines = PageLines(run);
    // Slot 6 takes part with a blank caption and no boats: 4 captions in all.
    EXPECT_TRUE(Holds(lines, "<tr><th><b>GBR</b></th>"));
    EXPECT_EQ(sv::GetSetting("leader", "c3", ""), "RSX");
    EXPECT_EQ(sv::GetSetting("leader", "if4", ""), "1");
}

TEST_F(NationTables, CancelKeepsTheSlotsAndWritesNothing)
{
    ShowMessageWindows();
    sv::PutSetting("SkipOneTime", "Leader", "1");
    PublishRun run;
    Script s;
    s.window("WinPublishNations").type("F2", "x.blw").type("C2", "49er").press("BUTTON13").file(File("eleven.blw"));
    s.window("WinPublishNations").expect("F11", File("eleven.blw")).press("CANCEL");
    EXPECT_EQ(WinPublishNations(NationTable::Standings, run), platform::ui::kCancelled);
    EXPECT_EQ(run.HTMLQ.records(), 0U);
    EXPECT_EQ(sv::GetSetting("leader", "f2", ""), "x.blw");
    EXPECT_EQ(sv::GetSetting("leader", "c2", ""), "49er");
    EXPECT_EQ(sv::GetSetting("leader", "f11", ""), File("eleven.blw"));
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Add series");
}

// The browse buttons' dialog speaks the user's language, but for slots 2 and 5, which have always
// shown it in English.
TEST_F(NationTables, TheBrowseDialogIsTranslatedButForSlotsTwoAndFive)
{
    ShowMessageWindows();
    sv::PutSetting("SkipOneTime", "Leader", "1");
    sv::LOCALEMQ.add("Add series", "Ajouter une serie");
    sv::LOCALEMQ.add("Keelmark Files|*.blw", "Fichiers Keelmark|*.blw");
    PublishRun run;
    Script s;
    s.window("WinPublishNations").press("BUTTON1").cancel().run([](Window&) {
        EXPECT_EQ(platform::ui::LastFileDialog().caption, "Ajouter une serie");
        EXPECT_EQ(platform::ui::LastFileDialog().filter, "Fichiers Keelmark|*.blw");
    });
    for (const char* button : {"BUTTON2", "BUTTON5"}) {
        s.press(button).cancel().run([button](Window&) {
            EXPECT_EQ(platform::ui::LastFileDialog().caption, "Add series") << button;
            EXPECT_EQ(platform::ui::LastFileDialog().filter, "Keelmark Files|*.blw") << button;
        });
    }
    s.press("BUTTON14").cancel().run([](Window&) {
        EXPECT_EQ(platform::ui::LastFileDialog().filter, "Fichiers Keelmark|*.blw");
    });
    s.press("CANCEL");
    EXPECT_EQ(WinPublishNations(NationTable::Standings, run), platform::ui::kCancelled);
}

} // namespace
} // namespace km::publishing::test
