// The Merge series window driven by script: the checks before merging, the control states of the
// three ways, what it remembers, and a merge that marks the series changed.
#include "keelmark/exchange/merge_series_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/exchange/merge_test_support.h"
#include "tests/support/script.h"
#include "tests/support/window_layout.h"

namespace km::exchange::test {
namespace {

namespace sv = km::services;
using km::test::Shown;
using platform::ui::ControlKind;
using platform::ui::Script;
using platform::ui::Window;
using Rows = std::vector<std::string>;

// Opens WinMergeUI under a Script and checks what it shows, stores and merges. The script is
// written first; its steps, and the checks inside run, take effect when the test then calls
// WinMergeUI, which returns kCancelled or kCompleted. The fixture opens merge-open.blw with
// SeriesChanged cleared, so a set flag afterwards comes from the merge. Remembered choices are
// read back from the settings under "Merge", and merged places through PlacesTable.
const std::vector<Shown> kShown{
    {"WinMergeUI", nullptr, ControlKind::Window, "Merge series"},
    {"WinMergeUI", "COMPOPT", ControlKind::Option, nullptr},
    {"WinMergeUI", "RADIO2", ControlKind::Radio, "Merge/match c&ompetitors and append races/results",
     "Competitors that are not matches are added\r\nto the series."},
    {"WinMergeUI", "RADIO1", ControlKind::Radio, "&Append competitors and merge/match races and results"},
    {"WinMergeUI", "RADIO3", ControlKind::Radio,
     "M&erge/match competitors and create a new race using the series ranks from the merged series"},
    {"WinMergeUI", "STRING1", ControlKind::Prompt, "Tick fields that must match to merge a competitor"},
    {"WinMergeUI", "MATCHCLASS", ControlKind::Check, "Class"},
    {"WinMergeUI", "MATCHSAILNO", ControlKind::Check, "Sail number"},
    {"WinMergeUI", "MATCHHELM", ControlKind::Check, "Helm"},
    {"WinMergeUI", "MATCHCREW", ControlKind::Check, "Crew"},
    {"WinMergeUI", "MATCHBOAT", ControlKind::Check, "Boat name"},
    {"WinMergeUI", "MATCHNAT", ControlKind::Check, "Nationality"},
    {"WinMergeUI", "MATCHFLEET", ControlKind::Check, "Fleet"},
    {"WinMergeUI", "MATCHDIVISION", ControlKind::Check, "Division"},
    {"WinMergeUI", "MATCHAGE", ControlKind::Check, "Helm age"},
    {"WinMergeUI", "MATCHSPARE", ControlKind::Check, "Spare"},
    {"WinMergeUI", "BUTTON1", ControlKind::Button, "Browse..."},
    {"WinMergeUI", "MERGE", ControlKind::Button, "&Merge"},
    {"WinMergeUI", "CANCEL", ControlKind::Button, "&Cancel"},
};

TEST(MergeSeriesWindowLayout, ControlsTextsAndTipsWordForWord)
{
    // The row without a control name is the window itself, and the fifth value on RADIO2 is its
    // tip. COMPOPT groups the radios and has no text of its own.
    km::test::ExpectLayout(kShown);
}

class MergeSeriesWindow : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        OpenFixture("merge-open.blw");
        // Messages must appear as windows here, or the AnswerMyMessage steps would have nothing to
        // answer.
        ShowMessageWindows();
    }
    // "(none)" comes back for a key that was not stored, which keeps it apart from a stored "0".
    static std::string Setting(const char* key) { return sv::GetSetting("Merge", key, "(none)"); }
};

TEST_F(MergeSeriesWindow, OpensWithTheDefaultsAndShowsWhatEachWayUses)
{
    Script s;
    s.window("WinMergeUI").run([](Window& w) {
        // The numbers do not follow the radio names: 2 is appending competitors, while RADIO2
        // gives 1 and RADIO3 gives 3.
        EXPECT_EQ(w.value("COMPOPT"), 2);
        EXPECT_TRUE(w.checked("MATCHCLASS"));
        EXPECT_TRUE(w.checked("MATCHSAILNO"));
        EXPECT_FALSE(w.checked("MATCHHELM"));
        // Appending matches nobody.
        EXPECT_FALSE(w.enabled("MATCHCLASS"));
        EXPECT_FALSE(w.enabled("STRING1"));
        EXPECT_FALSE(w.enabled("USEPOINTS"));
        // With USEPOINTS unticked the rank box shows; ticking it below swaps in the points box.
        EXPECT_FALSE(w.hidden("RANKBOX1"));
        EXPECT_TRUE(w.hidden("POINTSBOX1"));
    });
    s.tick("RADIO2").run([](Window& w) {
        EXPECT_EQ(w.value("COMPOPT"), 1);
        EXPECT_TRUE(w.enabled("MATCHSPARE"));
        EXPECT_FALSE(w.enabled("CARRIEDFWD"));
    });
    // RADIO3 comes first because USEPOINTS is disabled when the window opens and belongs to this
    // way.
    s.tick("RADIO3").tick("USEPOINTS").run([](Window& w) {
        EXPECT_EQ(w.value("COMPOPT"), 3);
        EXPECT_TRUE(w.enabled("USEPOINTS"));
        EXPECT_TRUE(w.enabled("CARRIEDFWD"));
        EXPECT_TRUE(w.hidden("RANKBOX1"));
        EXPECT_FALSE(w.hidden("POINTSBOX1"));
    });
    s.press("CANCEL");
    EXPECT_EQ(WinMergeUI(), platform::ui::kCancelled);
}

TEST_F(MergeSeriesWindow, ABlankFileOrNoMatchFieldIsRefusedAndNothingIsMerged)
{
    const Rows before = PlacesTable();
    Script s;
    s.window("WinMergeUI").press("MERGE");
    km::test::AnswerMyMessage(s, "Please enter a filename.");
    // The file name is given now, so the first check passes and the one on match fields is
    // reached. RADIO2 is needed because appending matches nobody, and both default ticks have to
    // go.
    s.window("WinMergeUI")
        .type("MERGEFILE", ExchangeFixture("merge-reordered.blw"))
        .tick("RADIO2")
        .tick("MATCHCLASS", false)
        .tick("MATCHSAILNO", false)
        .press("MERGE");
    km::test::AnswerMyMessage(s, "Please check some of the boxes to tell Keelmark how to match competitors.");
    // A refusal returns to the window, so the script still has to close it.
    s.window("WinMergeUI").press("CANCEL");
    EXPECT_EQ(WinMergeUI(), platform::ui::kCancelled);
    EXPECT_EQ(PlacesTable(), before);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(MergeSeriesWindow, AMergeMarksTheSeriesChangedAndRemembersEveryChoice)
{
    Script s;
    s.window("WinMergeUI")
        .type("MERGEFILE", ExchangeFixture("merge-ranks.blw"))
        .tick("RADIO3")
        .tick("USEPOINTS")
        .tick("MATCHHELM")
        .press("MERGE");
    km::test::AnswerMyMessage(s, "Series merged OK");
    EXPECT_EQ(WinMergeUI(), platform::ui::kCompleted);
    EXPECT_TRUE(se::SeriesChanged);
    // The third way with points but without CARRIEDFWD adds a sixth race that holds the points:
    // Ann 12, Ben 13. Cy gets nothing from the file and stays blank there; Hal and Ivy are new, so
    // their first five places are blank.
    EXPECT_EQ(PlacesTable(),
              (Rows{"Ann 1 1 1 1 1 12", "Ben 2 2 2 2 2 13", "Cy 3 3 3 3 3 -", "Hal - - - - - 7", "Ivy - - - - - 0"}));
    EXPECT_EQ(Setting("CompOpt"), "3");
    EXPECT_EQ(Setting("File"), ExchangeFixture("merge-ranks.blw"));
    EXPECT_EQ(Setting("MatchHelm"), "1");
    EXPECT_EQ(Setting("UsePoints"), "1");
    EXPECT_EQ(Setting("CarriedFwd"), "0");
    // No step sets RaceOpt, yet a merge writes it as 1; the cancel test below finds it left alone.
    EXPECT_EQ(Setting("RaceOpt"), "1");
}

TEST_F(MergeSeriesWindow, CancelRemembersTheWayFileAndFieldsButNotThePointsChoices)
{
    sv::PutSetting("Merge", "CompOpt", "7"); // out of range: taken as 2
    // A merge would overwrite this with 1, so finding 5 afterwards shows that cancelling did not
    // write it.
    sv::PutSetting("Merge", "RaceOpt", "5");
    Script s;
    s.window("WinMergeUI")
        .run([](Window& w) { EXPECT_EQ(w.value("COMPOPT"), 2); })
        .type("MERGEFILE", "elsewhere.blw")
        .tick("RADIO3")
        .tick("MATCHBOAT")
        .tick("USEPOINTS")
        .tick("CARRIEDFWD")
        .press("CANCEL");
    EXPECT_EQ(WinMergeUI(), platform::ui::kCancelled);
    EXPECT_EQ(Setting("CompOpt"), "3");
    EXPECT_EQ(Setting("File"), "elsewhere.blw");
    EXPECT_EQ(Setting("MatchBoat"), "1");
    EXPECT_EQ(Setting("RaceOpt"), "5");
    // Both boxes were ticked before CANCEL, so the missing keys show that cancelling does not
    // store them.
    EXPECT_EQ(Setting("UsePoints"), "(none)");
    EXPECT_EQ(Setting("CarriedFwd"), "(none)");
}

TEST_F(MergeSeriesWindow, BrowseTakesTheChosenFileAndRemembersItsFolder)
{
    const std::string chosen = ExchangeFixture("merge-3-races.blw");
    Script s;
    // BUTTON1 opens the file dialog, which the file step answers; control then returns to the
    // window.
    s.window("WinMergeUI").press("BUTTON1").file(chosen);
    s.window("WinMergeUI").expect("MERGEFILE", chosen).press("CANCEL");
    EXPECT_EQ(WinMergeUI(), platform::ui::kCancelled);
    // The folder is kept under "Paths", apart from the file name under "Merge".
    EXPECT_EQ(sv::GetSetting("Paths", "Merge", ""), km::services::FolderOf(chosen));
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Merge series");
    EXPECT_EQ(platform::ui::LastFileDialog().filter, "Keelmark Files|*.blw");
}

TEST_F(MergeSeriesWindow, AFileThatCannotBeReadKeepsTheWindowOpen)
{
    Script s;
    // The name is not blank and appending needs no match field, so both checks pass and the
    // failure comes from reading the file.
    s.window("WinMergeUI").type("MERGEFILE", File("missing.blw")).press("MERGE");
    km::test::AnswerMyMessage(s, "Could not open");
    s.window("WinMergeUI").press("CANCEL");
    EXPECT_EQ(WinMergeUI(), platform::ui::kCancelled);
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::exchange::test
