// The Nations Trophy of the fixture championship, compared with the table worked by hand in
// tests/fixtures/championship/expected.md, and the wizard driven by script.
#include "keelmark/publishing/nations_trophy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/publishing/nations_trophy_window.h"
#include "keelmark/series/scrq.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_io.h"
#include "platform/ui/script.h"
#include "tests/keelmark/publishing/championship_support.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace km::publishing::test {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using Rows = std::vector<std::string>;

const std::vector<km::test::Shown> kShown{
    {"WinSaveVolvoToHTML", nullptr, platform::ui::ControlKind::Window, "Nations Trophy"},
    {"WinSaveVolvoToHTML", "FILESTEXT1", platform::ui::ControlKind::Prompt,
     "Select the files to use for calculation of the Nations Trophy."},
    {"WinSaveVolvoToHTML", "BUTTON10", platform::ui::ControlKind::Button, "&10 Browse"},
    {"WinSaveVolvoToHTML", "IF10", platform::ui::ControlKind::Check, "Ignore"},
    {"WinSaveVolvoToHTML", "SKIPPR", platform::ui::ControlKind::Prompt,
     "Comma separated list of races to e&xclude.  You should exclude any races where only some of the fleets sailed."},
    {"WinSaveVolvoToHTML", "FIELDPR", platform::ui::ControlKind::Prompt, "Competitor &field used"},
    {"WinSaveVolvoToHTML", "CONTESTED", platform::ui::ControlKind::Check,
     "Are the points being contested?  - click here to include a detailed table of contributing scores"},
    {"WinSaveVolvoToHTML", "NONSTD", platform::ui::ControlKind::Check,
     "Use non-standard options - leave at defaults to follow standard SIs for this event"},
    {"WinSaveVolvoToHTML", "BESTPR", platform::ui::ControlKind::Prompt,
     "&Number of scores to count per nation per race"},
    {"WinSaveVolvoToHTML", "WORSEPR", platform::ui::ControlKind::Prompt,
     "&Only consider results up to this many points in a race"},
    {"WinSaveVolvoToHTML", "BUTTON13", platform::ui::ControlKind::Button, "Show points &allocation"},
    {"WinSaveVolvoToHTML", "GOTEXT1", platform::ui::ControlKind::Prompt,
     "You are now ready to publish the Nations Trophy."},
};

TEST(NationsTrophyLayout, ControlsTextsAndTipsWordForWord)
{
    km::test::ExpectLayout(kShown);
}

class NationsTrophyTest : public Championship {
protected:
    TrophyOptions Options() const
    {
        TrophyOptions o;
        for (const SeriesSlot& s : ClassSlots()) {
            o.slots.push_back(SeriesSlot{s.file, "", false});
        }
        return o;
    }
};

Rows TrophyRows(const TrophyResult& t)
{
    Rows rows;
    for (const TrophyNation& n : t.nations) {
        std::string row = n.position + " " + n.nation;
        for (const double p : n.racePoints) {
            row += " " + sv::NumberText(p);
        }
        rows.push_back(row + " = " + sv::NumberText(n.points));
    }
    return rows;
}

TEST_F(NationsTrophyTest, GivesTheHandWorkedTableCountingTheBestFourScoresUpToTen)
{
    const std::string placesBefore = se::SCRQ.rec.POINTSPLACES.str();
    const TrophyResult t = NationsTrophy(Options(), nullptr);
    ExpectOpenSeriesBack();
    EXPECT_EQ(se::SCRQ.rec.POINTSPLACES.str(), placesBefore);
    EXPECT_EQ(t.error, 0);
    EXPECT_EQ(t.races, (Rows{"R1", "R2", "R3"}));
    // "gbr" and "gbr " are GBR: five boats, of which the best four count in races 1 and 2. Dan's 10
    // earns 1 and Ned's 11 nothing; the excluded Kai and the Silver Dan count.
    EXPECT_EQ(TrophyRows(t),
              (Rows{"1st GBR 36 34 16 = 86", "2nd FRA 34 36 10 = 80", "3rd ITA 15 9 0 = 24", "4th ESP 10 10 0 = 20"}));
}

TEST_F(NationsTrophyTest, EqualTotalsArePartedByTheLastCountedRace)
{
    TrophyOptions o = Options();
    o.skip = "3";
    const TrophyResult t = NationsTrophy(o, nullptr);
    EXPECT_EQ(t.races, (Rows{"R1", "R2"}));
    EXPECT_EQ(TrophyRows(t),
              (Rows{"1st FRA 34 36 = 70", "2nd GBR 36 34 = 70", "3rd ITA 15 9 = 24", "4th ESP 10 10 = 20"}));
}

TEST_F(NationsTrophyTest, NationsEqualInEveryRaceShareTheirRank)
{
    TrophyOptions o = Options();
    o.skip = "1,2";
    o.best = 1;
    o.worse = 2; // race 3: GBR 2 earns 1, FRA 1 earns 2, ITA and ESP nothing
    EXPECT_EQ(TrophyRows(NationsTrophy(o, nullptr)),
              (Rows{"1st FRA 2 = 2", "2nd GBR 1 = 1", "3rd ESP 0 = 0", "3rd ITA 0 = 0"}));
}

TEST_F(NationsTrophyTest, ThePageHasTwoDecimalsEscapedNationsAndTheContributingScores)
{
    TrophyOptions o = Options();
    o.contested = true;
    PublishRun run;
    NationsTrophy(o, &run);
    ExpectOpenSeriesBack();
    const Rows lines = PageLines(run);
    EXPECT_EQ(Rows(lines.begin(), lines.begin() + 15),
              (Rows{"<table>", "<tr>", "<th>Rank</th>", "<th>MNA</th>", "<th>R1</th>", "<th>R2</th>", "<th>R3</th>",
                    "<th>Total</th>", "</tr>", "<tr class=odd>", "<td>1st       </td>", "<td>GBR</td>",
                    "<td>36.00</td>", "<td>34.00</td>", "<td>16.00</td>"}));
    const auto head = std::find(lines.begin(), lines.end(), "<h3>Contributing Scores</h3>");
    ASSERT_NE(head, lines.end());
    // Race 1's scores by nation, then by race points: ESP's 1 first.
    EXPECT_EQ(Rows(head + 8, head + 14), (Rows{"<tr class=odd>", "<td>ESP                 </td>", "<td>R1</td>",
                                               "<td>1.00</td>", "<td>10.00</td>", "</tr>"}));
}

TEST_F(NationsTrophyTest, AFileThatCannotBeReadStopsTheReadingAndPutsTheSeriesBack)
{
    TrophyOptions o = Options();
    const platform::files::ScopedUnreadableFile unreadable(o.slots[1].file);
    ShowMessageWindows();
    Script s;
    km::test::AnswerMyMessage(s, "Could not open");
    EXPECT_EQ(NationsTrophy(o, nullptr).error, kReadFailed);
    ExpectOpenSeriesBack();
    for (SeriesSlot& slot : o.slots) {
        slot.ignored = true;
    }
    EXPECT_EQ(NationsTrophy(o, nullptr).error, kNothingRead);
    ExpectOpenSeriesBack();
}

TEST_F(NationsTrophyTest, TheWizardStepsThroughItsPagesAndPublishes)
{
    ShowMessageWindows();
    sv::PutSetting("SkipOneTime", "Volvo", "1");
    sv::PutSetting("volvo", "best", "2"); // read only with the non-standard options
    const TrophyOptions o = Options();
    PublishRun run;
    Script s;
    s.window("WinSaveVolvoToHTML")
        .type("F1", o.slots[0].file)
        .type("F2", File("missing.blw"))
        .type("F3", o.slots[2].file)
        .press("NEXT");
    km::test::AnswerMyMessage(s, "These files do not exist: 2");
    s.window("WinSaveVolvoToHTML")
        .type("F2", o.slots[1].file)
        .press("NEXT")
        .run([](Window& w) {
            EXPECT_EQ(w.value("VIEW"), 2);
            EXPECT_EQ(w.text("CANCEL"), "&Back");
            EXPECT_EQ(w.text("FIELD"), "Nat");
            EXPECT_EQ(w.value("BEST"), 4);
            EXPECT_FALSE(w.enabled("GROUP1"));
        })
        .tick("NONSTD")
        .run([](Window& w) { EXPECT_TRUE(w.enabled("GROUP1")); })
        .type("WORSE", "3")
        .press("BUTTON13");
    km::test::AnswerMyMessage(
        s, "1 race points = 3 Volvo points\r\n2 race points = 2 Volvo points\r\n3 race points = 1 Volvo points");
    s.window("WinSaveVolvoToHTML").tick("NONSTD", false).run([](Window& w) {
        EXPECT_EQ(w.value("WORSE"), 10);
        EXPECT_FALSE(w.enabled("GROUP1"));
    });
    s.type("SKIP", "3").press("NEXT").press("CANCEL").expect("CANCEL", "&Back").press("NEXT").press("NEXT");
    EXPECT_EQ(WinSaveVolvoToHTML(run), platform::ui::kCompleted);
    ExpectOpenSeriesBack();
    EXPECT_EQ(PageLines(run).at(10), "<td>FRA</td>"); // race 3 skipped
    EXPECT_EQ(sv::GetSetting("volvo", "skip", ""), "3");
    EXPECT_EQ(sv::GetSetting("volvo", "f2", ""), o.slots[1].file);
    EXPECT_EQ(sv::GetSetting("volvo", "nonstd", ""), "0");
    EXPECT_EQ(sv::GetSetting("volvo", "worse", ""), "10");
}

// The races-to-exclude entry shows its example while blank, and the browse dialog keeps its English
// texts whatever the user's language.
TEST_F(NationsTrophyTest, TheSkipEntryShowsItsHintAndTheBrowseDialogStaysInEnglish)
{
    ShowMessageWindows();
    sv::PutSetting("SkipOneTime", "Volvo", "1");
    sv::LOCALEMQ.add("Add series", "Ajouter une serie");
    sv::LOCALEMQ.add("Keelmark Files|*.blw", "Fichiers Keelmark|*.blw");
    PublishRun run;
    Script s;
    s.window("WinSaveVolvoToHTML").press("BUTTON3").cancel().run([](Window&) {
        EXPECT_EQ(platform::ui::LastFileDialog().caption, "Add series");
        EXPECT_EQ(platform::ui::LastFileDialog().filter, "Keelmark Files|*.blw");
    });
    s.press("NEXT").run([](Window& w) {
        EXPECT_EQ(w.text("SKIP"), "");
        EXPECT_EQ(w.hint("SKIP"), "e.g. 10,12");
    });
    s.press("CANCEL").press("CANCEL");
    EXPECT_EQ(WinSaveVolvoToHTML(run), platform::ui::kCancelled);
}

TEST_F(NationsTrophyTest, NothingReadKeepsTheWizardOpenAndCancelKeepsOnlyTheFiles)
{
    ShowMessageWindows();
    sv::PutSetting("SkipOneTime", "Volvo", "1");
    PublishRun run;
    Script s;
    s.window("WinSaveVolvoToHTML").type("F4", "").type("SKIP", "9").press("NEXT").press("NEXT").press("NEXT");
    km::test::AnswerMyMessage(s, "No competitors read from any series - nothing to do.");
    s.window("WinSaveVolvoToHTML").press("CANCEL").press("CANCEL").tick("IF5").press("CANCEL");
    EXPECT_EQ(WinSaveVolvoToHTML(run), platform::ui::kCancelled);
    EXPECT_EQ(run.HTMLQ.records(), 0U);
    EXPECT_EQ(sv::GetSetting("volvo", "if5", ""), "1");
    EXPECT_EQ(sv::GetSetting("volvo", "skip", "(none)"), "(none)");
    ExpectOpenSeriesBack();
}

} // namespace
} // namespace km::publishing::test
