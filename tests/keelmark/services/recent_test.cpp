/*
 * Checks the lists of recently opened series and their folders, and the window that offers them.
 * UpdateRecentFiles reads the stored PickList settings, puts the given path on top, drops missing
 * files and repeats, and writes the result to the settings, the table OPENEDQ and the menu texts,
 * with the folders going to FOLDERSQ. OpenRecentSeries then shows both tables, returns the chosen
 * path and reports through its argument whether it is a series (1) or a folder (2). Paths must
 * belong to real files, so the tests create each series before adding it.
 */
#include "keelmark/services/recent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "keelmark/service_windows/recent_window.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::FOLDERSQ;
using km::services::OPENEDQ;
using km::services::OpenRecentSeries;
using km::services::PutSetting;
using km::services::RecentFileMenuTexts;
using km::services::UpdateRecentFiles;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

class RecentSeries : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base has to be called by name. The lists
        // and menu texts are global and would otherwise bring entries over from an earlier test.
        WindowTest::SetUp();
        OPENEDQ.clear();
        FOLDERSQ.clear();
        RecentFileMenuTexts.fill("");
    }
    // Creates a series file and returns its path.
    std::string Series(const std::string& name)
    {
        const std::string path = dir_.file(name);
        // A name may include a folder, as "club/a.blw" does, and ofstream does not create folders
        // itself.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "\"sertitle\",\"x\",\"\",\"\"\r\n";
        return path;
    }
    // Reads one stored place, counted from 1; an unset place and an emptied one both give "".
    static std::string Pick(int i) { return km::services::GetSetting("PickList", "Pick" + std::to_string(i), ""); }
};

TEST_F(RecentSeries, NewSeriesNamesCountUpFromOne)
{
    EXPECT_EQ(km::services::NewSeriesFileName(), "New series 1.blw");
    // The counter holds the next number to hand out, not the last one used, so it is 2 after "New
    // series 1.blw".
    EXPECT_EQ(Setting("Counters", "Newfile"), "2");
    EXPECT_EQ(km::services::NewSeriesFileName(), "New series 2.blw");
}

TEST_F(RecentSeries, SavingTheTwentyFirstOverwritesTheLeastRecent)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= 20; ++i) {
        paths.push_back(Series("s" + std::to_string(i) + ".blw"));
        // The twenty entries go straight into the settings and not into OPENEDQ, so the update has
        // to read them from there.
        PutSetting("PickList", "Pick" + std::to_string(i), paths.back());
    }
    const std::string added = Series("new.blw");
    UpdateRecentFiles("", added);
    ASSERT_EQ(OPENEDQ.records(), 20U);
    EXPECT_EQ(Pick(1), added);
    EXPECT_EQ(Pick(2), paths[0]);
    EXPECT_EQ(Pick(20), paths[18]); // the former 19th; the 20th is gone
    EXPECT_EQ(RecentFileMenuTexts[0], added);
    // Menu texts count from 0 and the stored places from 1, so index 9 is place 10. The new file
    // took place 1, which moves s9, held in paths[8], from place 9 to place 10.
    EXPECT_EQ(RecentFileMenuTexts[9], paths[8]);
    EXPECT_EQ(OPENEDQ.rows[19].RANK, 20);
}

TEST_F(RecentSeries, ReopeningMovesTheFileToTheTopWithoutASecondEntry)
{
    const std::string a = Series("a.blw");
    const std::string b = Series("b.blw");
    const std::string c = Series("c.blw");
    UpdateRecentFiles("", a);
    UpdateRecentFiles("", b);
    UpdateRecentFiles("", c);
    // The list stands at c, b, a before this call. Taking a out and putting it on top gives a, c,
    // b, still three entries.
    UpdateRecentFiles("", a);
    ASSERT_EQ(OPENEDQ.records(), 3U);
    EXPECT_EQ(Pick(1), a);
    EXPECT_EQ(Pick(2), c);
    EXPECT_EQ(Pick(3), b);
    EXPECT_EQ(Pick(4), "");
    EXPECT_EQ(RecentFileMenuTexts[3], "");
}

TEST_F(RecentSeries, MissingFilesDropOutAndEqualPathsLeaveOneEntry)
{
    const std::string a = Series("a.blw");
    PutSetting("PickList", "Pick1", dir_.file("gone.blw"));
    // The same file as Pick3, written with a "/./" in its path, so comparing the texts as stored
    // would not find the repeat.
    PutSetting("PickList", "Pick2", dir_.path() + "/./a.blw");
    PutSetting("PickList", "Pick3", a);
    // With both arguments empty nothing is added, but the stored list is still cleaned. Places 2
    // and 3 have to be emptied too, or the old paths would come back at the next reading.
    UpdateRecentFiles("", "");
    ASSERT_EQ(OPENEDQ.records(), 1U);
    EXPECT_EQ(OPENEDQ.rows[0].FIL, a);
    EXPECT_EQ(Pick(1), a);
    EXPECT_EQ(Pick(2), "");
    EXPECT_EQ(Pick(3), "");
}

TEST_F(RecentSeries, SeriesInOneFolderGiveOneFolderWithTheMostRecentRank)
{
    const std::string other = Series("other/x.blw");
    UpdateRecentFiles("", Series("club/a.blw"));
    UpdateRecentFiles("", other);
    UpdateRecentFiles("", Series("club/b.blw"));
    UpdateRecentFiles("", Series("club/c.blw"));
    ASSERT_EQ(FOLDERSQ.records(), 2U);
    EXPECT_NE(FOLDERSQ.rows[0].FIL.find("club"), std::string::npos);
    EXPECT_EQ(FOLDERSQ.rows[0].RANK, 1);
    EXPECT_NE(FOLDERSQ.rows[1].FIL.find("other"), std::string::npos);
    // The series stand in the order c, b, x, a with ranks 1 to 4. The club folder takes the best
    // of its ranks, 1, and the other folder keeps 3 from x.blw, so folder ranks may have gaps.
    EXPECT_EQ(FOLDERSQ.rows[1].RANK, 3);
}

TEST_F(RecentSeries, ClearEmptiesTheListsAndTheSettings)
{
    UpdateRecentFiles("", Series("a.blw"));
    km::services::ClearRecentFiles();
    EXPECT_EQ(OPENEDQ.records(), 0U);
    EXPECT_EQ(FOLDERSQ.records(), 0U);
    EXPECT_EQ(Pick(1), "");
}

TEST_F(RecentSeries, CloseBoxLeavesTheRememberedTabAlone)
{
    UpdateRecentFiles("", Series("a.blw"));
    // The stored tab differs from the one picked in the script, so a close box that saved the tab
    // would turn "2" into "1".
    PutSetting("Remember", "HistoryTab", "2");
    Script s;
    s.window("WinViewPickList").pick("VIEW", 1).close();
    std::int32_t kind = 0;
    EXPECT_EQ(OpenRecentSeries(kind), "");
    EXPECT_EQ(Setting("Remember", "HistoryTab"), "2");
}

// ---- The "Open a recent series" window

TEST_F(RecentSeries, WindowOpensTheSelectedSeriesAndRemembersTheTab)
{
    const std::string a = Series("club/a.blw");
    const std::string b = Series("club/b.blw");
    UpdateRecentFiles("", a);
    UpdateRecentFiles("", b);
    Script s;
    s.window("WinViewPickList")
        .run([&](Window& w) {
            EXPECT_EQ(w.value("VIEW"), 1);
            EXPECT_EQ(w.rowCount("OPENEDQ"), 2);
            // The file added last is in row 1 and selected at opening, so picking row 2 below must
            // return a and not the preselected b.
            EXPECT_EQ(w.cell("OPENEDQ", 1, 1), b);
            EXPECT_EQ(w.selected("OPENEDQ"), 1);
            EXPECT_TRUE(w.enabled("OPEN"));
        })
        .pick("OPENEDQ", 2)
        .press("OPENSERIES");
    std::int32_t kind = 0;
    EXPECT_EQ(OpenRecentSeries(kind), a);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(Setting("Remember", "HistoryTab"), "1");
}

TEST_F(RecentSeries, DoubleClickOnAFolderOpensIt)
{
    const std::string a = Series("club/a.blw");
    UpdateRecentFiles("", a);
    Script s;
    // The double click both selects the folder and closes the window; no button is pressed.
    s.window("WinViewPickList").pick("VIEW", 2).pick("FOLDERSQ", 1, Key::MouseLeft2);
    std::int32_t kind = 0;
    const std::string folder = OpenRecentSeries(kind);
    EXPECT_EQ(kind, 2);
    EXPECT_NE(folder.find("club"), std::string::npos);
    EXPECT_EQ(Setting("Remember", "HistoryTab"), "2");
    // The Folders tab comes forward next time.
    s.window("WinViewPickList").run([](Window& w) { EXPECT_EQ(w.value("VIEW"), 2); }).press("CANCEL");
    EXPECT_EQ(OpenRecentSeries(kind), "");
    // This 2 is left over from the first call, since cancelling does not touch the argument.
    // Callers must look at the returned path first and use the kind only when it is not empty.
    EXPECT_EQ(kind, 2);
}

TEST_F(RecentSeries, DeleteWithoutSelectionBeepsAndOpenWithoutSelectionStaysOpen)
{
    const std::string a = Series("a.blw");
    const std::string b = Series("b.blw");
    UpdateRecentFiles("", a);
    UpdateRecentFiles("", b);
    // The count runs on through the whole program, so the test compares against its value before
    // the window opens.
    const int beeps = platform::ui::BeepCount();
    Script s;
    s.window("WinViewPickList")
        .run([](Window& w) { w.select("OPENEDQ", 0); })
        .press("DELETE")
        .press("OPENSERIES")
        .run([&](Window& w) {
            EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
            EXPECT_EQ(w.rowCount("OPENEDQ"), 2);
        })
        .pick("OPENEDQ", 1)
        .press("DELETE")
        .run([&](Window& w) {
            EXPECT_EQ(w.rowCount("OPENEDQ"), 1);
            EXPECT_EQ(w.cell("OPENEDQ", 1, 1), a);
        })
        .close();
    // 7 is neither of the two kinds, so finding it again shows that the argument was left alone.
    std::int32_t kind = 7;
    EXPECT_EQ(OpenRecentSeries(kind), "");
    EXPECT_EQ(kind, 7);
    // The deletion had already reached the settings, so leaving by the close box does not undo it.
    EXPECT_EQ(Pick(1), a);
    EXPECT_TRUE(std::filesystem::exists(b));           // only the list entry goes
    EXPECT_EQ(Setting("Remember", "HistoryTab"), "1"); // the open button remembers the tab even so
}

TEST_F(RecentSeries, EmptyListShowsTheOneTimeHintAndDisablesOpeningAFolder)
{
    Script s;
    // With no series to list, the hint comes up before the window, and the script must answer it
    // first. The tick given here keeps it away at the second opening.
    km::test::AnswerOnceMessage(s, true, "Each series you open will appear in this list");
    s.window("WinViewPickList")
        .run([](Window& w) {
            EXPECT_FALSE(w.enabled("OPEN"));
            EXPECT_EQ(w.rowCount("OPENEDQ"), 0);
        })
        .press("CANCEL");
    std::int32_t kind = 0;
    EXPECT_EQ(OpenRecentSeries(kind), "");
    s.window("WinViewPickList").press("BUTTON3").press("CANCEL"); // the hint is not shown again
    EXPECT_EQ(OpenRecentSeries(kind), "");
    EXPECT_TRUE(s.finished());
}

TEST_F(RecentSeries, ClearListsInTheWindowEmptiesBothLists)
{
    UpdateRecentFiles("", Series("a.blw"));
    Script s;
    s.window("WinViewPickList")
        .press("BUTTON3")
        .run([](Window& w) {
            EXPECT_EQ(w.rowCount("OPENEDQ"), 0);
            EXPECT_EQ(w.rowCount("FOLDERSQ"), 0);
            EXPECT_FALSE(w.enabled("OPEN"));
        })
        .press("CANCEL");
    std::int32_t kind = 0;
    OpenRecentSeries(kind);
    // CANCEL does not bring cleared lists back; the stored places are empty as well.
    EXPECT_EQ(Pick(1), "");
}

TEST_F(RecentSeries, ChangingTabKeepsTheRowsSelectedAtOpening)
{
    const std::string a = Series("club/a.blw");
    const std::string b = Series("fleet/b.blw");
    UpdateRecentFiles("", a);
    UpdateRecentFiles("", b);
    Script s;
    // No folder row is picked here, so OPEN has to work with the row selected when the window
    // opened, although the Folders tab was not in front then.
    s.window("WinViewPickList").pick("VIEW", 2).press("OPEN");
    std::int32_t kind = 0;
    const std::string folder = OpenRecentSeries(kind);
    EXPECT_EQ(kind, 2);
    EXPECT_NE(folder.find("fleet"), std::string::npos) << folder; // the most recent series' folder
    // The first opening stored the Folders tab, so the script goes back to tab 1. Opening a folder
    // has not changed the order of the series, and b is still the selected row.
    s.window("WinViewPickList").pick("VIEW", 1).press("OPENSERIES");
    EXPECT_EQ(OpenRecentSeries(kind), b);
    EXPECT_EQ(kind, 1);
}

} // namespace
