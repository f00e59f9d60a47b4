/*
 * Runs the New Series window and the series information window from scripts and checks the tables,
 * the settings and the changed flag afterwards. Each script is written first and plays when
 * NewSeries or ProFormaOptions is called. NewSeries returns 0 when a series was created and 1 when
 * it was not. The numbers accepted with OK are kept under "Remember" and offered the next time, so
 * tests that depend on them set or read those settings themselves.
 */
#include "keelmark/editing/new_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/services/window_fixture.h"
#include "tests/support/window_layout.h"

namespace km::editing {
namespace {

using km::series::COMQ;
using km::series::RACQ;
using km::series::RESQ;
using km::series::SeriesChanged;
using km::services::GetSetting;
using km::services::PutSetting;
using platform::ui::Script;

using platform::ui::ControlKind;
using platform::ui::Window;

using NewSeriesWindow = km::test::WindowTest;

// The "1" in both spins is the text of the bare layout; a running window replaces it with the
// remembered numbers or with 3 and 10.
TEST(NewSeriesLayouts, ControlsTextsAndTipsAreTheWindowsOwn)
{
    const std::vector<km::test::Shown> shown{
        {"WinNewSeries", nullptr, ControlKind::Window, "New Series", ""},
        {"WinNewSeries", "NUMRACESPROMPT", ControlKind::Prompt, "Initial number of &races", ""},
        {"WinNewSeries", "NUMRACES", ControlKind::Spin, "1", "You can change the number of races later."},
        {"WinNewSeries", "NUMCOMPSPROMPT", ControlKind::Prompt, "Initial number of c&ompetitors", ""},
        {"WinNewSeries", "NUMCOMPS", ControlKind::Spin, "1", "You can change the number of competitors later."},
        {"WinNewSeries", "OK", ControlKind::Button, "&OK", ""},
        {"WinNewSeries", "CANCELBUTTON", ControlKind::Button, "&Cancel", ""},
        {"WinProFormaOptions", nullptr, ControlKind::Window, "New series information", ""},
        {"WinProFormaOptions", "NOTES", ControlKind::Text, "", ""},
        {"WinProFormaOptions", "OK", ControlKind::Button, "&OK", ""},
    };
    km::test::ExpectLayout(shown, km::test::Sizing::Unchecked); // New Series keeps its size
}

// With nothing remembered the window offers 3 and 10. Each race and competitor pair gets a result
// record, so 3 times 10 gives 30, and OK stores both numbers even though they were not changed.
TEST_F(NewSeriesWindow, AFirstUseOffersThreeRacesAndTenCompetitors)
{
    Script s;
    s.window("WinNewSeries").expect("NUMRACES", "3").expect("NUMCOMPS", "10").press("OK");
    EXPECT_EQ(NewSeries(), 0);
    EXPECT_EQ(RACQ.records(), 3);
    EXPECT_EQ(COMQ.records(), 10);
    EXPECT_EQ(RESQ.records(), 30);
    EXPECT_EQ(GetSetting("Remember", "NewNumRaces", ""), "3");
    EXPECT_EQ(GetSetting("Remember", "NewNumComps", ""), "10");
}

TEST_F(NewSeriesWindow, TheNumbersChosenAreCreatedNumberedAndOfferedNextTime)
{
    Script s;
    s.window("WinNewSeries").type("NUMRACES", "5").type("NUMCOMPS", "7").press("OK");
    EXPECT_EQ(NewSeries(), 0);
    EXPECT_EQ(RACQ.records(), 5);
    ASSERT_EQ(COMQ.records(), 7);
    // TALLY numbers the competitors from 1 in table order, so the seventh holds "7".
    for (long i = 1; i <= COMQ.records(); ++i) {
        EXPECT_EQ(COMQ.at(i).TALLY.str(), std::to_string(i));
    }
    EXPECT_TRUE(SeriesChanged);

    // The same script object is extended after its first run. The second call offers 5 and 7,
    // which shows that the first OK stored them.
    s.window("WinNewSeries").expect("NUMRACES", "5").expect("NUMCOMPS", "7").press("CANCELBUTTON");
    EXPECT_EQ(NewSeries(), 1);
}

// Cancel keeps the two races and four competitors and stores neither typed number, yet it sets
// SeriesChanged. Callers cannot take that flag as proof that a new series exists; the return value
// tells them.
TEST_F(NewSeriesWindow, CancellingLeavesTheTablesAndTheNumbersButMarksTheSeriesChanged)
{
    km::series::InitSeriesData(2, 4, false);
    SeriesChanged = false;
    // Only the number of races is stored. The "<missing>" default below then shows that Cancel
    // wrote no number of competitors.
    PutSetting("Remember", "NewNumRaces", "6");
    Script s;
    s.window("WinNewSeries").expect("NUMRACES", "6").type("NUMRACES", "9").type("NUMCOMPS", "20").press("CANCELBUTTON");
    EXPECT_EQ(NewSeries(), 1);
    EXPECT_EQ(RACQ.records(), 2);
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_TRUE(SeriesChanged);
    EXPECT_EQ(GetSetting("Remember", "NewNumRaces", ""), "6");
    EXPECT_EQ(GetSetting("Remember", "NewNumComps", "<missing>"), "<missing>");

    // Closing the window counts as Cancel: it returns 1 and leaves the tables alone.
    s.window("WinNewSeries").close();
    EXPECT_EQ(NewSeries(), 1);
    EXPECT_EQ(RACQ.records(), 2);
}

// The upper limits are 52 races and 10000 competitors, both included, and 0 competitors is too
// few. A refused entry puts back the last accepted number: 53 returns to 52, while 0 and 10001
// return to 10.
TEST_F(NewSeriesWindow, CountsOutsideTheSpinsAreRefusedWithABeep)
{
    Script s;
    const int beeps = platform::ui::BeepCount();
    s.window("WinNewSeries")
        .type("NUMRACES", "52")
        .type("NUMRACES", "53")
        .expect("NUMRACES", "52")
        .type("NUMCOMPS", "0")
        .expect("NUMCOMPS", "10")
        .type("NUMCOMPS", "10001")
        .expect("NUMCOMPS", "10")
        .type("NUMCOMPS", "10000")
        .expect("NUMCOMPS", "10000")
        .type("NUMCOMPS", "2")
        .press("OK");
    EXPECT_EQ(NewSeries(), 0);
    // One beep each for 53, 0 and 10001; the accepted entries are silent.
    EXPECT_EQ(platform::ui::BeepCount() - beeps, 3);
    EXPECT_EQ(RACQ.records(), 52);
    EXPECT_EQ(COMQ.records(), 2);
}

// Takes both upper limits at once, the largest tables the window can ask for.
TEST_F(NewSeriesWindow, TheLargestSeriesIsCreated)
{
    Script s;
    s.window("WinNewSeries").type("NUMRACES", "52").type("NUMCOMPS", "10000").press("OK");
    EXPECT_EQ(NewSeries(), 0);
    EXPECT_EQ(RACQ.records(), 52);
    EXPECT_EQ(COMQ.records(), 10000);
    EXPECT_EQ(GetSetting("Remember", "NewNumComps", ""), "10000");
}

// The notes are for display only. The text is changed in the control before OK, and the series
// still holds its own notes afterwards, line break included.
TEST_F(NewSeriesWindow, TheInformationWindowShowsTheSeriesNotesAndWritesNothingBack)
{
    km::series::SER.sermynotes = "Bring a whistle.\r\nBriefing at 10:00";
    Script s;
    s.window("WinProFormaOptions")
        .expect("NOTES", "Bring a whistle.\r\nBriefing at 10:00")
        .run([](platform::ui::Window& w) { w.setText("NOTES", "changed"); })
        .press("OK");
    ProFormaOptions();
    EXPECT_EQ(km::series::SER.sermynotes, "Bring a whistle.\r\nBriefing at 10:00");
}

// In harvest mode NewSeries returns 1 as it does after Cancel, but here SeriesChanged stays false.
TEST_F(NewSeriesWindow, HarvestOpensNeitherWindowForInput)
{
    km::services::HarvestMode = true;
    EXPECT_EQ(NewSeries(), 1); // a window waiting for input would fail the unscripted test
    ProFormaOptions();
    EXPECT_FALSE(SeriesChanged);
}

} // namespace
} // namespace km::editing
