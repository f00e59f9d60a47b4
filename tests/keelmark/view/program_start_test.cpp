/*
 * Checks the way from the command line to the first series shown. ParseCommandLine fills
 * SeriesWindow::startUp; ProgramStartUp works on the items handed to SetProgramCommandLine, which
 * must be called first, and writes settings and log lines or, with /generate-tips, the tip pages.
 * OnSeriesViewFirstOpen then chooses from startUp and the Startup option what to open. Results are
 * read from state the services share: the settings, the log, the options, the recent files and the
 * locale table. The first-opening tests fill startUp and the options directly instead of running
 * the start-up.
 */
#include "keelmark/view/program_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/series/open_series.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/log.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/view/harvest_walk.h"
#include "platform/files/file_system.h"
#include "platform/ui/window.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_book.h"
#include "tests/support/script.h"
#include "tests/support/script_store.h"

namespace {

namespace sv = km::services;
using km::view::SeriesWindow;

// A program folder and a settings store of the test's own; the current folder is put back after.
class ProgramStartTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, so store_ must stay above
    // programFolder_, which is derived from it.
    ProgramStartTest() : programFolder_(store_.file("program")), startFolder_(platform::files::CurrentFolder())
    {
        sv::SetSettingsLocation(false, programFolder_);
        sv::SetProgramFolder(programFolder_);
    }
    ~ProgramStartTest() override
    {
        // Runs before the members are destroyed, so the process has left any folder of the test's
        // own while store_ still exists.
        platform::files::SetCurrentFolder(startFolder_);
        // A test may have parsed /stick, which turns RunFromRoot() on for the whole process.
        sv::SetSettingsLocation(false, programFolder_);
    }

    void StartWith(std::vector<std::string> items)
    {
        // A command line begins with the program's own name, so the tests pass only what follows
        // it. items is a copy and can be changed here.
        items.insert(items.begin(), "keelmark");
        km::view::SetProgramCommandLine({programFolder_, items});
        // 0 means the program goes on to its window. The page-writing run ends with kPagesWritten,
        // so that test calls ProgramStartUp itself.
        EXPECT_EQ(km::view::ProgramStartUp(sw_), 0);
    }

    // The three example series where the first run expects them.
    void InstallExamples()
    {
        // std::ofstream creates files but not folders, so the folder has to be there first. Each
        // stream is a temporary that closes its file at the end of its statement.
        std::filesystem::create_directories(programFolder_ + "/Examples");
        for (const char* name : {"onedesign.blw", "elapsed.blw", "startfinish.blw"}) {
            std::ofstream(programFolder_ + "/Examples/" + name) << "\"serversion\",\"2.25.10\",\"\",\"\"\r\n";
        }
    }

    km::test::StoreFolder store_;
    std::string programFolder_;
    std::string startFolder_;
    SeriesWindow sw_;
};

std::vector<std::string> LogLines()
{
    std::vector<std::string> lines;
    // LOGQ is shared by the process. Tests that compare the whole list, or expect it empty, need a
    // log that is empty when they begin.
    for (const auto& row : sv::LOGQ.rows) {
        lines.push_back(row.WHAT);
    }
    return lines;
}

bool Logged(const std::string& line)
{
    const auto lines = LogLines();
    // Matches a whole line; for a line whose end varies, use LoggedStartingWith.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool LoggedStartingWith(const std::string& start)
{
    for (const auto& line : LogLines()) {
        // rfind with position 0 looks only at the start of the line, so a match further along does
        // not count.
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// ---- The command line

struct CommandLineCase {
    std::vector<std::string> args;
    // The full path expected in startUp, without quotes; it is empty when neither open= nor
    // proforma= is given.
    std::string file;
    bool proforma;
    bool isNew;
    // 0 when shear= is missing or is not a number, as with "shear=x".
    int shear;
    bool stick;
};

TEST_F(ProgramStartTest, CommandLineOpenBeforeProFormaBeforeNew)
{
    const std::string here = platform::files::CurrentFolder();
    const std::string leaf = std::filesystem::path(here).filename().string();
    // With /work/run as the current folder, "open=/work/run/../run/b.blw" must become
    // "/work/run/b.blw", and the relative "spring.blw" becomes "/work/run/spring.blw". The first
    // case gives all three ways to open and only open= counts; in the second, proforma= wins
    // although /new comes before it. SHEAR and /STICK show that capitals do not matter.
    const CommandLineCase cases[] = {
        {{"open=/race/a.blw", "proforma=/race/p.blw", "/new"}, "/race/a.blw", false, false, 0, false},
        {{"/new", "proforma=\"/race/club racing.blw\""}, "/race/club racing.blw", true, false, 0, false},
        {{"/new", "shear=4"}, "", false, true, 4, false},
        {{"open=\"spring.blw\"", "SHEAR=12", "/STICK"}, here + "/spring.blw", false, false, 12, true},
        {{"open=" + here + "/../" + leaf + "/b.blw", "shear=x"}, here + "/b.blw", false, false, 0, false},
        {{}, "", false, false, 0, false},
    };
    for (const auto& c : cases) {
        SeriesWindow sw;
        std::vector<std::string> items = c.args;
        items.insert(items.begin(), "keelmark");
        SCOPED_TRACE(::testing::PrintToString(items));
        EXPECT_EQ(km::view::ParseCommandLine(sw, items), 0);
        EXPECT_EQ(sw.startUp.CmdLineFile, c.file);
        EXPECT_EQ(sw.startUp.CmdLineOpenProforma, c.proforma);
        EXPECT_EQ(sw.startUp.CmdLineOpenNew, c.isNew);
        EXPECT_EQ(sw.startUp.CmdLineShear, c.shear);
        // RunFromRoot() outlives each sw. The case after /STICK expects false, so every parse has
        // to set it anew.
        EXPECT_EQ(sv::RunFromRoot(), c.stick);
        EXPECT_FALSE(sv::GenerateTips);
    }
}

TEST_F(ProgramStartTest, CommandLineLogsTheStartUpState)
{
    // The exact list also fixes the order: the file, the two flags, the shear and last the
    // run-from-root switch, with flags written as 0 or 1.
    km::view::ParseCommandLine(sw_, {"keelmark", "proforma=/race/p.blw", "shear=4", "/stick"});
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"CmdLineFile=/race/p.blw", "CmdLineOpenProforma=1",
                                                    "CmdLineOpenNew=0", "CmdLineShear=4", "CmdRunFromRoot=1"}));
}

TEST_F(ProgramStartTest, GenerateTipsReadsAndLogsNothingElse)
{
    // /generate-tips stands after open= and /stick, yet neither may take effect, so it has to be
    // looked for before anything else is read.
    km::view::ParseCommandLine(sw_, {"keelmark", "open=/race/a.blw", "/stick", "/generate-tips", "shear=4"});
    EXPECT_TRUE(sv::GenerateTips);
    EXPECT_EQ(sw_.startUp.CmdLineFile, "");
    EXPECT_EQ(sw_.startUp.CmdLineShear, 0);
    EXPECT_FALSE(sv::RunFromRoot());
    EXPECT_TRUE(LogLines().empty());
}

// ---- The start-up

TEST_F(ProgramStartTest, FirstRunWritesTheDefaultsAndListsTheExamples)
{
    // No LastRun setting is stored, which is what makes this a first run.
    InstallExamples();
    StartWith({});
    const std::string documents = km::services::FullPathName(sv::DocumentsFolder());
    EXPECT_EQ(sv::GetSetting("Version", "LastRun", ""), "2.25.10");
    EXPECT_EQ(sv::GetSetting("Options", "Background", ""), programFolder_ + "/kmlogo80.gif");
    EXPECT_EQ(sv::GetSetting("Paths", "Open", ""), programFolder_ + "/Examples");
    EXPECT_EQ(sv::GetSetting("Paths", "New", ""), documents);
    EXPECT_EQ(sv::GetSetting("Paths", "SaveAs", ""), documents);
    EXPECT_EQ(sv::RecentFileMenuTexts[0], programFolder_ + "/Examples/onedesign.blw");
    EXPECT_EQ(sv::RecentFileMenuTexts[1], programFolder_ + "/Examples/elapsed.blw");
    EXPECT_EQ(sv::RecentFileMenuTexts[2], programFolder_ + "/Examples/startfinish.blw");
    // The options were applied before the defaults were written: the picture shows from the next start.
    EXPECT_EQ(sv::Options.Background, "");
}

TEST_F(ProgramStartTest, NewVersionOnlyNotesTheVersion)
{
    InstallExamples();
    // An older LastRun marks an upgrade. The examples are installed, so the blank recent list
    // below shows that an upgrade does not add them.
    sv::PutSetting("Version", "LastRun", "2.24.3");
    sv::PutSetting("Paths", "Open", "/race/open");
    StartWith({});
    EXPECT_EQ(sv::GetSetting("Version", "LastRun", ""), "2.25.10");
    EXPECT_EQ(sv::GetSetting("Paths", "Open", ""), "/race/open");
    // With "none" as the fallback, a stored blank can be told from a missing setting; here the
    // setting is there and blank.
    EXPECT_EQ(sv::GetSetting("Options", "Background", "none"), "");
    EXPECT_EQ(sv::RecentFileMenuTexts[0], "");
    // Blank folders become the documents folder.
    EXPECT_EQ(sv::GetSetting("Paths", "New", ""), km::services::FullPathName(sv::DocumentsFolder()));
}

TEST_F(ProgramStartTest, SameVersionWritesNothingNew)
{
    // The leading blank is the marker: the value must count as the same version, and any rewriting
    // would lose the blank.
    sv::PutSetting("Version", "LastRun", " 2.25.10");
    StartWith({});
    EXPECT_EQ(sv::GetSetting("Version", "LastRun", ""), " 2.25.10");
}

TEST_F(ProgramStartTest, StartUpFactsGoToTheLogBook)
{
    StartWith({"open=/race/a.blw"});
    const auto lines = LogLines();
    const std::vector<std::string> keys = {
        "CmdLineFile=",   "CmdRunFromRoot=",  "ScreenWidth=",  "ScreenHeight=", "WindowsVersion=",
        "WindowsUser=",   "KeelmarkVersion=", "InstalledOn=",  "InstalledBy=",  "ProgramFolder=",
        "StartInFolder=", "TempFileFolder=",  "MyDocsFolder=", "CommandLine="};
    // at never goes back, so the keys must appear in this order, though other lines may lie
    // between them. CmdLineOpenProforma, CmdLineOpenNew and CmdLineShear, for example, are passed
    // over on the way from CmdLineFile to CmdRunFromRoot. After a missing key, at stays at the end
    // and the later keys fail too.
    std::size_t at = 0;
    for (const auto& key : keys) {
        while (at < lines.size() && lines[at].rfind(key, 0) != 0) {
            ++at;
        }
        EXPECT_LT(at, lines.size()) << key << " is missing or out of order";
    }
    EXPECT_TRUE(Logged("KeelmarkVersion=2.25.10"));
    EXPECT_TRUE(km::test::LoggedEntry("ProgramFolder=" + programFolder_));
    EXPECT_TRUE(Logged("CommandLine=keelmark open=/race/a.blw"));
    // No locale and no /generate-tips: no harvest.
    EXPECT_FALSE(LoggedStartingWith("0 locale items"));
    EXPECT_EQ(km::view::ProgramVersion, "2.25.10");
    EXPECT_EQ(sw_.compString, "Selected competitor");
    EXPECT_EQ(sw_.raceString, "Selected race");
}

TEST_F(ProgramStartTest, GenerateTipsInAnEmptyFolderWritesOnePagePerWindowAndEnds)
{
    const km::test::TempDir pages;
    // Declared after pages, so it is destroyed first, while that folder still exists.
    const km::test::CurrentFolderForTest here(pages.path());
    km::view::SetProgramCommandLine({programFolder_, {"keelmark", "/generate-tips", "open=/race/a.blw"}});
    EXPECT_EQ(km::view::ProgramStartUp(sw_), km::view::kPagesWritten);
    // Both switches are shared by the process and must be off again once the pages are written.
    EXPECT_FALSE(sv::GenerateTips);
    EXPECT_FALSE(sv::HarvestMode);
    EXPECT_EQ(platform::files::CurrentFolder(), pages.path());
    EXPECT_FALSE(LoggedStartingWith("CmdLineFile="));
    // Without a locale no entry is added, and both counts are 0.
    EXPECT_TRUE(Logged("0 locale items need translating"));
    EXPECT_TRUE(Logged("0 locale items are obsolete"));
    EXPECT_EQ(sv::LOCALEQ.records(), 0u);
    // The walk goes through other windows, so the current key has to be back at the series window
    // afterwards.
    EXPECT_EQ(sv::CurrentWindowKey, "WinSeries");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(pages.path())) {
        written.push_back(entry.path().filename().string());
    }
    // The series window is not part of the walk, so its page is added by hand. File names are the
    // window keys in lower case.
    std::vector<std::string> expected{"winseries.htm"};
    for (const auto& window : km::view::HarvestWalk()) {
        expected.push_back(sv::Lower(window.key) + ".htm");
    }
    // directory_iterator gives no fixed order, so both lists are sorted. Comparing them whole also
    // catches a page too many.
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
}

TEST_F(ProgramStartTest, WithALocaleTheHarvestLogsItsCountsAndTheSeriesWindowIsTranslated)
{
    const std::string locale = store_.file("fr.txt");
    // Binary mode keeps each "\r\n" as written. Of the three entries only the File menu is still
    // in use; Gone_for_good and the button of WinNoLonger match nothing, which gives the 2
    // obsolete items expected below.
    std::ofstream(locale, std::ios::binary) << "[WinSeries]\r\n"
                                               "MENU : File\r\n = &Fichier\r\n"
                                               "ITEM : Gone_for_good\r\n = Parti\r\n"
                                               "[WinNoLonger]\r\n"
                                               "BUTTON : OK\r\n = D'accord\r\n";
    sv::PutSetting("Options", "Locale", locale);
    sv::Window series("WinSeries");
    // The window has to be attached before the start-up for its texts to be translated.
    sw_.window = &series;
    StartWith({});
    sw_.window = nullptr;
    // Only a lower bound, because the count changes whenever a window gains or loses a text.
    EXPECT_GT(sv::NewLocaleItems, 100);
    EXPECT_EQ(sv::ObsoleteLocaleItems, 2);
    EXPECT_TRUE(Logged(std::to_string(sv::NewLocaleItems) + " locale items need translating"));
    EXPECT_TRUE(Logged("2 locale items are obsolete"));
    EXPECT_TRUE(LoggedStartingWith("Loaded 3 locale entries from "));
    EXPECT_EQ(series.text("FILE"), "&Fichier");
    // Every window of the walk recorded at least its caption.
    for (const auto& window : km::view::HarvestWalk()) {
        // The locale file names only WinSeries and WinNoLonger, so a row for any other window was
        // added by the harvest.
        const auto& rows = sv::LOCALEQ.rows;
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const sv::LocaleEntry& e) {
            return e.WIN == window.key;
        })) << window.key;
    }
}

// ---- The first opening: which series

class FirstOpenTest : public ProgramStartTest {
protected:
    // Runs the first opening on a window of the test's own; gives the numbers of the events it posted.
    std::vector<int> FirstOpenOnWindow()
    {
        platform::ui::Window w("WinSeries");
        sw_.window = &w;
        EXPECT_EQ(km::view::OnSeriesViewFirstOpen(sw_), 0);
        std::vector<int> posted;
        platform::ui::Script s;
        // Closing first lets the loop below end instead of waiting for a user. Events already
        // posted are still handed out, and the tests rely on that.
        w.close();
        while (const auto ev = w.accept()) {
            if (ev.kind == platform::ui::EventKind::Posted) {
                posted.push_back(ev.number);
            }
        }
        // w ends with this function, while sw_ lives on in the fixture.
        sw_.window = nullptr;
        return posted;
    }
};

TEST_F(FirstOpenTest, StartupOptionPostsTheOpenDialogOrTheRecentList)
{
    // The options are shared by the process, so one test can go through several values. 2 and 3
    // only post an event, and 0 does nothing.
    sv::Options.Startup = 2;
    EXPECT_EQ(FirstOpenOnWindow(), std::vector<int>{km::view::kOpenSeriesDialogEvent});
    sv::Options.Startup = 3;
    EXPECT_EQ(FirstOpenOnWindow(), std::vector<int>{km::view::kOpenRecentSeriesEvent});
    sv::Options.Startup = 0;
    EXPECT_EQ(FirstOpenOnWindow(), std::vector<int>{});
    EXPECT_FALSE(km::series::SeriesIsOpen());
}

TEST_F(FirstOpenTest, CommandLineFileWinsOverTheStartupOption)
{
    // On its own this option would post the open dialog. The empty list below shows that the file
    // was opened directly instead.
    sv::Options.Startup = 2;
    sw_.startUp.CmdLineFile = km::test::FixturePath("series/club-4x3.blw");
    EXPECT_EQ(FirstOpenOnWindow(), std::vector<int>{});
    EXPECT_EQ(km::series::CurrentSeriesFile, km::test::FixturePath("series/club-4x3.blw"));
}

TEST_F(FirstOpenTest, StartupOptionOneOpensTheLastSeries)
{
    sv::Options.Startup = 1;
    // Option 1 takes the first entry of the recent list as the last series; the next test leaves
    // that list alone and expects nothing to open.
    sv::RecentFileMenuTexts[0] = km::test::FixturePath("series/club-4x3.blw");
    EXPECT_EQ(km::view::OnSeriesViewFirstOpen(sw_), 0);
    EXPECT_EQ(km::series::CurrentSeriesFile, km::test::FixturePath("series/club-4x3.blw"));
}

TEST_F(FirstOpenTest, StartupOptionOneWithoutRecentSeriesOpensNothing)
{
    sv::Options.Startup = 1;
    EXPECT_EQ(km::view::OnSeriesViewFirstOpen(sw_), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
}

TEST_F(FirstOpenTest, ShearMovesANormalWindowOnly)
{
    // The value that "shear=4" on the command line would give.
    sw_.startUp.CmdLineShear = 4;
    platform::ui::Window w("WinSeries");
    sw_.window = &w;
    const platform::ui::Rect before = w.geometry();
    km::view::OnSeriesViewFirstOpen(sw_);
    const platform::ui::Rect after = w.geometry();
    // The size of the step is left open: the window must move right, by the same distance down,
    // and keep its width and height.
    EXPECT_GT(after.x, before.x);
    EXPECT_EQ(after.x - before.x, after.y - before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    sw_.window = nullptr;
}

} // namespace
