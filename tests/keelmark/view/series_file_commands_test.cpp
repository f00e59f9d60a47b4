#include "keelmark/view/series_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/cell_commands.h"
#include "platform/files/file_system.h"
#include "platform/process/start_program.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/services/window_fixture.h"

namespace km::view {
namespace {

namespace fs = std::filesystem;
using km::series::COMQ;
using km::series::CurrentSeriesFile;
using km::series::CurrentSeriesFolder;
using km::series::RACQ;
using km::series::SER;
using km::series::SeriesChanged;
using km::services::GetSetting;
using platform::shell::DesktopRequests;
using platform::ui::Script;
using platform::ui::Window;

constexpr const char* kClub = "series/club-4x3.blw"; // 4 competitors, notes "Club evening series|..."

// Starts with no series open. The current folder and the program folder belong to the whole
// process, so SetUp notes them and TearDown puts them back for the tests that follow.
class SeriesFileCommands : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        startFolder_ = platform::files::CurrentFolder();
        programFolder_ = km::services::ProgramFolder();
        platform::shell::ClearDesktopRequests();
        // The one-time notices are answered "not again", so no window opens unasked.
        km::services::PutSetting("SkipOneTime", "v157", "1");
        km::services::PutSetting("SkipOneTime", "starts", "1");
        // Further instances are not started: the series each would open is kept instead.
        platform::process::SetProgramStarter([this](const std::string&, const std::vector<std::string>& args) {
            // Keeps an argument such as "open=/path/b.blw"; a start without arguments is recorded
            // as an empty string, so it still counts as a start.
            instanceFiles_.push_back(args.empty() ? "" : args.front());
            return true;
        });
    }
    void TearDown() override
    {
        // The starter's lambda captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        platform::process::SetProgramStarter(nullptr);
        // A test may have made its own folder the current one; the process leaves it before the
        // base class tears down.
        platform::files::SetCurrentFolder(startFolder_);
        km::services::SetProgramFolder(programFolder_);
        WindowTest::TearDown();
    }

    // A copy of a fixture series in the test's folder, under its own name.
    std::string Copy(const std::string& fixture, const std::string& name)
    {
        const std::string path = dir_.file(name);
        // The name may hold a folder, as in "club/autumn.blw", which must exist before the copy.
        fs::create_directories(fs::path(path).parent_path());
        fs::copy_file(km::test::FixturePath(fixture), path, fs::copy_options::overwrite_existing);
        return path;
    }
    // Opens a copy of the club series as the user would; its path.
    std::string OpenClub(const std::string& name = "club.blw")
    {
        const std::string path = Copy(kClub, name);
        // The result is 0 for a file that cannot be opened too, so the check of CurrentSeriesFile
        // is what shows that the series opened. These are EXPECTs because an ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_EQ(OpenSeriesFile(sw_, path), 0);
        EXPECT_EQ(CurrentSeriesFile, path);
        return path;
    }
    // The most recent entry of the recent list, or an empty string when nothing has been recorded.
    static std::string Pick1() { return GetSetting("PickList", "Pick1", ""); }

    SeriesWindow sw_;
    std::vector<std::string> instanceFiles_; // the first argument of each further instance started
    std::string startFolder_;
    std::string programFolder_;
};

// ---- Opening ----------------------------------------------------------------------------------------

TEST_F(SeriesFileCommands, OpeningASeriesMakesItTheFileBackedSeriesAndTheMostRecent)
{
    const std::string path = Copy(kClub, "club/autumn.blw");
    // A filter left from before must not hide rows of the series being opened, so opening has to
    // empty it.
    sw_.filterText = "Smith";
    EXPECT_EQ(OpenSeriesFile(sw_, path), 0);
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_EQ(CurrentSeriesFolder, dir_.file("club"));
    EXPECT_TRUE(sw_.FileBacked);
    EXPECT_TRUE(sw_.filterText.empty());
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(Pick1(), path);
    // The menu text is kept apart from the Pick1 setting, so both are checked to have followed the
    // opening.
    EXPECT_EQ(km::services::RecentFileMenuTexts[0], path);
}

// A relative name opens as its full path, walked as the system walks it: "sub/.." after a folder
// that is not there names nothing, as it does for any other program.
TEST_F(SeriesFileCommands, ARelativeNameOpensAsItsFullPath)
{
    const std::string path = Copy(kClub, "club.blw");
    std::filesystem::create_directory(dir_.file("sub"));
    // The names below begin with "./", so they mean the test's files only while its folder is the
    // current one.
    platform::files::SetCurrentFolder(dir_.path());
    Script s;
    // The message shows the name joined to the folder but not shortened. Shortening
    // "missing/../club.blw" as text would give club.blw, which exists, and the file would open.
    km::test::AnswerMyMessage(s, "File does not exist: " + dir_.file("missing/../club.blw"));
    OpenSeriesFile(sw_, "./missing/../club.blw");
    EXPECT_TRUE(CurrentSeriesFile.empty());
    // Here "sub" exists, so "sub/.." leads back to the folder and the series is held under its
    // plain path. The failed attempt before left no series open, so this one opens here and not in
    // a further instance.
    OpenSeriesFile(sw_, "./sub/../club.blw");
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_EQ(CurrentSeriesFolder, dir_.path());
    EXPECT_TRUE(s.finished());
}

TEST_F(SeriesFileCommands, AMissingFileIsReportedAndNothingOpens)
{
    const std::string path = dir_.file("gone.blw");
    Script s;
    km::test::AnswerMyMessage(s, "File does not exist: " + path);
    // A missing file still gives 0; only the message and the untouched state tell the failure from
    // a success.
    EXPECT_EQ(OpenSeriesFile(sw_, path), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
    EXPECT_FALSE(sw_.FileBacked);
    EXPECT_EQ(Pick1(), "");
}

TEST_F(SeriesFileCommands, AFileThatIsNotASeriesIsReportedAndNothingOpens)
{
    const std::string path = dir_.file("notes.blw");
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // file is opened.
    std::ofstream(path) << "Buy more buoys, and rope\r\nCall the harbour master\r\n";
    Script s;
    km::test::ExpectHolds(s.window("WinMyMessage"), "STR", "Could not open " + path);
    km::test::AnswerMyMessage(s, "It is not a series file"); // the one message, with the reason
    EXPECT_EQ(OpenSeriesFile(sw_, path), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
    EXPECT_FALSE(sw_.FileBacked);
    // Nothing of the rejected file may stay in the tables, or a later series would start with rows
    // that are not its own.
    EXPECT_EQ(COMQ.records(), 0);
    EXPECT_EQ(Pick1(), ""); // not a recent series
}

// A series with a damaged record, or cut short, opens with all that could be read, and File > Open
// says what was not: a result that is not read is not scored as DNC unawares. The club series with its
// line 126 (boat 2's place in the first race) replaced by `damage`, or ("cut") cut short after the
// delimiter of its last line.
class DamagedSeriesOpened : public SeriesFileCommands,
                            public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// Each case gives the text to put in and the message to expect. Both kinds of damage go through
// the Open dialog and must still leave a file-backed series with its 4 competitors and 3 races,
// listed as recent.
TEST_P(DamagedSeriesOpened, WithAllThatCouldBeReadAndAMessageNamingWhatWasNot)
{
    const auto& [damage, told] = GetParam();
    const std::string series = km::test::ReadBytes(km::test::FixturePath(kClub));
    const std::string record = "\"rrecpos\",\"1\",\"2\",\"6\"\r\n";
    const std::size_t at = series.find(record);
    // Stops here if the fixture no longer holds the record: the splice below would otherwise be
    // built from a position that means "not found".
    ASSERT_NE(at, std::string::npos);
    // Comparing with a std::string compares the characters; two plain char pointers would be
    // compared by address. The cut drops the last 4 bytes, the line end among them. Otherwise one
    // line is put in place of one line, so all later line numbers stay the same.
    const std::string bytes = damage == std::string("cut")
                                  ? series.substr(0, series.size() - 4)
                                  : series.substr(0, at) + damage + "\r\n" + series.substr(at + record.size());
    const std::string path = dir_.file("damaged.blw");
    // Binary mode writes the carriage returns and line feeds just as they were built.
    std::ofstream(path, std::ios::binary) << bytes;
    Script s;
    s.files({path});
    km::test::AnswerMyMessage(s, told);
    EXPECT_EQ(OpenSeriesDialog(sw_), 0);
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_TRUE(sw_.FileBacked);
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(RACQ.records(), 3);
    EXPECT_EQ(Pick1(), path);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesFileCommands, DamagedSeriesOpened,
    ::testing::Values(std::pair{"\"rrecpos\",\"1\",\"2\"", "Some of this series file could not be read; everything "
                                                           "else was read. 1 damaged records were skipped. At line "
                                                           "126 (rrecpos). The log book lists them."},
                      std::pair{"cut", "1 damaged records were skipped. At line 350 (xtra). The log book lists them. "
                                       "The file may be cut short: its last line has no line end, which every saved "
                                       "series file has."}));

TEST_F(SeriesFileCommands, OpeningWhileASeriesIsOpenLeavesThisOneAloneEvenForTheSameFile)
{
    const std::string open = OpenClub();
    const std::string other = Copy("series/legacy-fleets.blw", "other.blw");
    // The title is changed in memory only. Loading either file here would overwrite it, so its
    // survival shows that the open series was not read again.
    SER.sertitle = "Edited here";
    for (const std::string& file : {other, open}) {
        // Emptied on each pass, so that the list compared below holds only the start made for this
        // file.
        instanceFiles_.clear();
        EXPECT_EQ(OpenSeriesFile(sw_, file), 0);
        EXPECT_EQ(instanceFiles_, std::vector<std::string>{"open=" + file});
        EXPECT_EQ(CurrentSeriesFile, open);
        EXPECT_EQ(COMQ.records(), 4);
        EXPECT_EQ(SER.sertitle, "Edited here");
        // The recent list is left to the instance that opens the file; this one keeps its own
        // series on top.
        EXPECT_EQ(Pick1(), open);
    }
}

TEST_F(SeriesFileCommands, OpenSeriesOpensTheFirstChosenFileHereAndRemembersItsFolder)
{
    const std::string first = Copy(kClub, "club/a.blw");
    const std::string second = Copy(kClub, "club/b.blw");
    const std::string third = Copy(kClub, "club/c.blw");
    // The folder the dialog must start in, chosen to differ from the files' folder so that the
    // later change of the setting can be seen.
    km::services::PutSetting("Paths", "Open", dir_.path());
    platform::files::SetCurrentFolder(startFolder_);
    Script s;
    s.files({first, second, third});
    EXPECT_EQ(OpenSeriesDialog(sw_), 0);
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Open Series");
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir_.path()); // the dialog starts in Paths/Open
    EXPECT_EQ(platform::ui::LastFileDialog().filter, "Keelmark Files|*.blw");
    EXPECT_EQ(CurrentSeriesFile, first);
    // The first file is opened here and the others go to further instances, one each, in the order
    // chosen.
    EXPECT_EQ(instanceFiles_, (std::vector<std::string>{"open=" + second, "open=" + third}));
    EXPECT_EQ(Pick1(), first);
    // The setting moves from the test's folder to the folder of the chosen files, while the
    // process's current folder stays where it was.
    EXPECT_EQ(GetSetting("Paths", "Open", ""), dir_.file("club"));
    EXPECT_EQ(platform::files::CurrentFolder(), startFolder_);
}

TEST_F(SeriesFileCommands, CancelledOpenSeriesOpensNothing)
{
    Script s;
    s.cancel();
    EXPECT_EQ(OpenSeriesDialog(sw_), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
    // The default comes back only if the setting was never stored, so getting "xyzzy" shows that
    // cancelling wrote nothing.
    EXPECT_EQ(GetSetting("Paths", "Open", "xyzzy"), "xyzzy");
}

TEST_F(SeriesFileCommands, ARecentMenuItemOpensItsSeries)
{
    const std::string path = Copy(kClub, "recent.blw");
    // Puts the file in slot 1 of the recent list and leaves slot 2 empty, which is the hidden item
    // tried first.
    km::services::UpdateRecentFiles("", path);
    EXPECT_EQ(OpenRecentSlot(sw_, 2), 0); // a hidden item does nothing
    EXPECT_FALSE(km::series::SeriesIsOpen());
    EXPECT_EQ(OpenRecentSlot(sw_, 1), 0);
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_TRUE(sw_.FileBacked);
}

TEST_F(SeriesFileCommands, ASeriesPickedFromTheRecentListOpensAndSetsTheOpenFolder)
{
    const std::string path = Copy(kClub, "club/recent.blw");
    km::services::UpdateRecentFiles("", path);
    Script s;
    // A series opened from the list also stores its folder under Paths/Open, as the Open dialog
    // does.
    s.window("WinViewPickList").pick("OPENEDQ", 1).press("OPENSERIES");
    EXPECT_EQ(OpenRecentSeriesCommand(sw_), 0);
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_EQ(GetSetting("Paths", "Open", ""), dir_.file("club"));
}

TEST_F(SeriesFileCommands, AFolderPickedFromTheRecentListShowsOpenSeriesThere)
{
    const std::string path = Copy(kClub, "club/recent.blw");
    km::services::UpdateRecentFiles("", path);
    Script s;
    // View 2 lists folders instead of series. Picking one opens no series by itself: it shows the
    // Open dialog in that folder, and the file answered there is what opens.
    s.window("WinViewPickList").pick("VIEW", 2).pick("FOLDERSQ", 1).press("OPEN");
    s.files({path});
    EXPECT_EQ(OpenRecentSeriesCommand(sw_), 0);
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir_.file("club"));
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_EQ(platform::files::CurrentFolder(), startFolder_);
}

// ---- New series -------------------------------------------------------------------------------------

TEST_F(SeriesFileCommands, ANewSeriesGetsTheNextNewNameAndNoFile)
{
    // A value left from an earlier series, which a new series must put back to 1.
    SER.serelapsedview = 7;
    Script s;
    s.window("WinNewSeries").type("NUMRACES", "4").type("NUMCOMPS", "6").press("OK");
    EXPECT_EQ(StartNewSeries(sw_), 0);
    // The current file is a bare name with no folder. SeriesIsOpen holds with such a name, so
    // FileBacked, not the name, tells whether there is a file to save to.
    EXPECT_EQ(CurrentSeriesFile, "New series 1.blw");
    EXPECT_EQ(CurrentSeriesFolder, "");
    EXPECT_FALSE(sw_.FileBacked);
    EXPECT_EQ(SER.serelapsedview, 1);
    EXPECT_EQ(RACQ.records(), 4);
    EXPECT_EQ(COMQ.records(), 6);
    // A new series counts as changed from the start, although nothing has been typed into it yet.
    EXPECT_TRUE(SeriesChanged);
}

TEST_F(SeriesFileCommands, ACancelledNewSeriesLeavesNoSeriesOpen)
{
    Script s;
    s.window("WinNewSeries").press("CANCELBUTTON");
    EXPECT_EQ(StartNewSeries(sw_), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
    // Reading with "1" as the default passes both for a counter never stored and for one still at
    // 1; a used-up name would have moved it on.
    EXPECT_EQ(GetSetting("Counters", "Newfile", "1"), "1"); // no name was used up
}

TEST_F(SeriesFileCommands, ASeriesOpenedAfterACancelledNewSeriesIsClean)
{
    Script s;
    s.window("WinNewSeries").press("CANCELBUTTON");
    // A new series sets the changed flag, and a cancelled one must not leave it set for the series
    // opened next, which would then ask to be saved when closed.
    StartNewSeries(sw_);
    OpenClub();
    EXPECT_FALSE(SeriesChanged);
}

TEST_F(SeriesFileCommands, NewSeriesWhileASeriesIsOpenShowsNoWindowHere)
{
    const std::string open = OpenClub();
    EXPECT_EQ(StartNewSeries(sw_), 0); // a window would fail the unscripted test
    EXPECT_EQ(CurrentSeriesFile, open);
    EXPECT_EQ(COMQ.records(), 4);
}

// ---- New series from a pro-forma --------------------------------------------------------------------

TEST_F(SeriesFileCommands, AProFormaMakesANewSeriesWithoutAFileAndShowsItsNotes)
{
    const std::string proForma = Copy(kClub, "forms/Club racing.blw");
    Script s;
    // Answers are used in the order the command asks: first the file dialog, then the options
    // window with the notes.
    s.file(proForma);
    km::test::ExpectHolds(s.window("WinProFormaOptions"), "NOTES", "Club evening series").press("OK");
    EXPECT_EQ(NewSeriesFromProFormaDialog(sw_, false), 0);
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Pick an existing series to base the new file on");
    // The name is "New " and the pro-forma's own file name; its folder is dropped, so a save
    // cannot land on the pro-forma.
    EXPECT_EQ(CurrentSeriesFile, "New Club racing.blw");
    EXPECT_EQ(CurrentSeriesFolder, "");
    EXPECT_FALSE(sw_.FileBacked); // Save stays disabled until Save as
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(GetSetting("Paths", "New", ""), dir_.file("forms"));
    EXPECT_EQ(Pick1(), ""); // a pro-forma is not a recent series
    EXPECT_EQ(platform::files::CurrentFolder(), startFolder_);
}

TEST_F(SeriesFileCommands, TheProgramsOwnProFormasStartInItsNewFolderAndLeaveTheUsersFolderAlone)
{
    // Only for this test; TearDown puts the real program folder back.
    km::services::SetProgramFolder(dir_.file("program"));
    const std::string proForma = Copy(kClub, "program/New/Dinghy.blw");
    Script s;
    s.file(proForma);
    s.window("WinProFormaOptions").press("OK");
    // With true the dialog starts in the program's New folder and Paths/New is left unset; with
    // false, as in the test above, the chosen folder is stored there.
    EXPECT_EQ(NewSeriesFromProFormaDialog(sw_, true), 0);
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir_.file("program") + "/New");
    EXPECT_EQ(CurrentSeriesFile, "New Dinghy.blw");
    EXPECT_EQ(GetSetting("Paths", "New", "xyzzy"), "xyzzy");
}

TEST_F(SeriesFileCommands, AProFormaWithoutNotesShowsNoInformationWindow)
{
    const std::string proForma = Copy("series/legacy-fleets.blw", "plain");
    // Emptied first, so notes found after loading can only have come from the fixture.
    SER.sermynotes = "";
    EXPECT_EQ(NewSeriesFromProForma(sw_, proForma), 0);
    // If the fixture had notes, the missing window would prove nothing, so the test stops here.
    ASSERT_TRUE(SER.sermynotes.empty()) << "the fixture must have no notes";
    EXPECT_EQ(CurrentSeriesFile, "New plain.blw"); // ".blw" given to a name without an extension
}

TEST_F(SeriesFileCommands, AProFormaThatCannotBeReadIsReported)
{
    const std::string path = dir_.file("gone.blw");
    Script s;
    km::test::ExpectHolds(s.window("WinMyMessage"), "STR", "Could not open " + path);
    km::test::AnswerMyMessage(s, "File Not Found"); // the one message, with the reason
    EXPECT_EQ(NewSeriesFromProForma(sw_, path), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
}

TEST_F(SeriesFileCommands, AProFormaWhileASeriesIsOpenLoadsNothingHere)
{
    const std::string open = OpenClub();
    const std::string form = Copy("series/legacy-fleets.blw", "form.blw");
    EXPECT_EQ(NewSeriesFromProForma(sw_, form), 0);
    // A further instance is told "proforma=" and not "open=", so that it makes a new series from
    // the file instead of opening the file itself.
    EXPECT_EQ(instanceFiles_, std::vector<std::string>{"proforma=" + form});
    EXPECT_EQ(CurrentSeriesFile, open);
    EXPECT_TRUE(sw_.FileBacked);
    EXPECT_EQ(COMQ.records(), 4);
}

// ---- Save and Save as -------------------------------------------------------------------------------

TEST_F(SeriesFileCommands, SaveWritesTheFileAndClearsTheChangedFlag)
{
    const std::string path = OpenClub();
    SER.sertitle = "Final Results";
    SeriesChanged = true;
    EXPECT_EQ(SaveSeriesCommand(sw_), 0);
    EXPECT_FALSE(SeriesChanged);
    // Looks for the whole record, name and value in quotes, so the title must have been written as
    // the sertitle field and not just somewhere in the file.
    EXPECT_NE(km::test::ReadBytes(path).find("\"sertitle\",\"Final Results\""), std::string::npos);
}

// A Ctrl-Z pasted into a boat's cell of the example series, saved with Ctrl+S and opened again: the
// whole series is there, and no message comes (the save once wrote the Ctrl-Z, which ended the data
// on opening: one entry and one race were left, and the message said everything else was read).
TEST_F(SeriesFileCommands, ACtrlZPastedIntoABoatCellIsSavedAndOpensAgainWhole)
{
    const std::string path = dir_.file("onedesign.blw");
    fs::copy_file(std::string(KM_EXAMPLES) + "/onedesign.blw", path);
    ASSERT_EQ(OpenSeriesFile(sw_, path), 0);
    ASSERT_EQ(COMQ.records(), 12);
    ASSERT_EQ(RACQ.records(), 6);
    const long results = km::series::RESQ.records();
    // The handle identifies the boat after the series is closed and read again, whatever row it
    // then stands in.
    const std::int32_t boat = COMQ.at(2).HANDLE;
    // Selects the cell as a click in the grid would: the competitor, the field, and race 0 because
    // Boat is not a race column.
    sw_.selectedCompetitor = boat;
    sw_.selectedField = "Boat";
    sw_.selectedRace = 0;
    // The escape ends after 1a because X is not a hexadecimal digit; a letter from A to F there
    // would be read as part of the character.
    platform::ui::SetClipboardText("Tern\x1aX");
    EXPECT_EQ(PasteCellCommand(sw_), 0);
    EXPECT_EQ(SaveSeriesCommand(sw_), 0);
    EXPECT_FALSE(SeriesChanged);
    EXPECT_EQ(km::test::ReadBytes(path).find('\x1a'), std::string::npos);

    // The series has to be closed first: opening with one still open would start a further
    // instance and leave the old rows here to be counted.
    EXPECT_EQ(CloseSeries(sw_), 0);
    ASSERT_FALSE(km::series::SeriesIsOpen());
    ASSERT_EQ(OpenSeriesFile(sw_, path), 0);
    EXPECT_EQ(COMQ.records(), 12);
    EXPECT_EQ(RACQ.records(), 6);
    EXPECT_EQ(km::series::RESQ.records(), results);
    ASSERT_TRUE(km::series::GetCompetitor(boat));
    // Only the control character is dropped; the text on both sides of it is kept and joined.
    EXPECT_EQ(COMQ.rec.BOAT, "TernX");
}

TEST_F(SeriesFileCommands, AFailedSaveLeavesTheSeriesChanged)
{
    const std::string path = OpenClub("gone/club.blw");
    // The folder is removed after the series is open, so the save has a file name but nowhere to
    // write.
    fs::remove_all(dir_.file("gone"));
    SeriesChanged = true;
    Script s;
    km::test::AnswerMyMessage(s);
    EXPECT_EQ(SaveSeriesCommand(sw_), 0);
    // The flag may be cleared only once the file is written; otherwise closing would drop the
    // edits without a question.
    EXPECT_TRUE(SeriesChanged);
    EXPECT_EQ(CurrentSeriesFile, path);
}

TEST_F(SeriesFileCommands, SaveDoesNothingForASeriesWithoutAFile)
{
    // A bare name without a file behind it, as a new series has. Saving it would create the file
    // in the current folder, which the last check rules out.
    CurrentSeriesFile = "New series 1.blw";
    SeriesChanged = true;
    EXPECT_EQ(SaveSeriesCommand(sw_), 0);
    EXPECT_TRUE(SeriesChanged);
    EXPECT_FALSE(fs::exists("New series 1.blw"));
}

// A name as typed in the Save as dialog and the name the file must get: "copy.txt" and "copy.BLW"
// both end up as "copy.blw".
struct SaveAsName {
    const char* typed;
    const char* written;
};

class SaveAsNames : public SeriesFileCommands, public ::testing::WithParamInterface<SaveAsName> {};

TEST_P(SaveAsNames, SaveAsAlwaysWritesASeriesFile)
{
    OpenClub();
    fs::create_directories(dir_.file("copies"));
    SeriesChanged = true;
    // These three paths belong to the series under its old name. After Save as they must be empty,
    // or publishing the copy would write over the pages of the original.
    SER.serentrypath = "/results/entries.htm";
    SER.sersavehtmlpath = "/results/club.htm";
    SER.serpubflightpath = "/results/flights.htm";
    Script s;
    s.file(dir_.file(std::string("copies/") + GetParam().typed));
    EXPECT_EQ(SaveSeriesAs(sw_), 0);
    const std::string written = dir_.file(std::string("copies/") + GetParam().written);
    EXPECT_TRUE(fs::exists(written));
    // From here on the series is the new file: name, folder, recent list and changed flag all
    // follow it, so the next Save writes there.
    EXPECT_EQ(CurrentSeriesFile, written);
    EXPECT_EQ(CurrentSeriesFolder, dir_.file("copies"));
    EXPECT_TRUE(sw_.FileBacked);
    EXPECT_FALSE(SeriesChanged);
    EXPECT_EQ(SER.serentrypath, "");
    EXPECT_EQ(SER.sersavehtmlpath, "");
    EXPECT_EQ(SER.serpubflightpath, "");
    EXPECT_EQ(GetSetting("Paths", "SaveAs", ""), dir_.file("copies"));
    EXPECT_EQ(Pick1(), written);
    EXPECT_EQ(platform::files::CurrentFolder(), startFolder_);
}

INSTANTIATE_TEST_SUITE_P(SeriesFileCommands, SaveAsNames,
                         ::testing::Values(SaveAsName{"copy", "copy.blw"}, SaveAsName{"copy.txt", "copy.blw"},
                                           SaveAsName{"copy.BLW", "copy.blw"}));

TEST_F(SeriesFileCommands, SaveAsProposesTheSeriesNameInTheLastOpenFolderUntilASaveAsFolderIsKnown)
{
    OpenClub("club/Spring.blw");
    // No SaveAs folder is stored yet, so the proposal falls back to Paths/Open; the second half
    // stores one and sees it take over.
    km::services::PutSetting("Paths", "Open", dir_.file("club"));
    Script s;
    s.cancel();
    SaveSeriesAs(sw_);
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir_.file("club/Spring.blw"));
    EXPECT_EQ(platform::ui::LastFileDialog().caption, "Save series as");
    // The flag is one bit among others, so it is masked out and not compared as a whole.
    EXPECT_NE(platform::ui::LastFileDialog().flags & platform::ui::kSaveFile, 0);

    fs::create_directories(dir_.file("saved"));
    km::services::PutSetting("Paths", "SaveAs", dir_.file("saved"));
    s.cancel();
    SaveSeriesAs(sw_);
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir_.file("saved/Spring.blw"));
}

TEST_F(SeriesFileCommands, AFailedOrCancelledSaveAsLeavesTheSeriesAsItWas)
{
    const std::string path = OpenClub();
    SER.serentrypath = "/results/entries.htm";
    SeriesChanged = true;
    Script s;
    // The first attempt fails in the writer because the folder does not exist, and brings its
    // message; the second is cancelled in the dialog. Neither may touch the series.
    s.file(dir_.file("no-such-folder/copy.blw"));
    km::test::AnswerMyMessage(s);
    SaveSeriesAs(sw_);
    s.cancel();
    SaveSeriesAs(sw_);
    EXPECT_EQ(CurrentSeriesFile, path);
    EXPECT_TRUE(sw_.FileBacked);
    EXPECT_TRUE(SeriesChanged);
    // The publishing paths are emptied only after the copy is written, so a failed Save as still
    // has them.
    EXPECT_EQ(SER.serentrypath, "/results/entries.htm");
    EXPECT_EQ(GetSetting("Paths", "SaveAs", "xyzzy"), "xyzzy");
}

TEST_F(SeriesFileCommands, SaveAsGivesANewSeriesItsFile)
{
    // Sets up by hand what StartNewSeries leaves: a name without a folder and no file behind it.
    CurrentSeriesFile = "New series 3.blw";
    sw_.FileBacked = false;
    Script s;
    s.file(dir_.file("regatta"));
    SaveSeriesAs(sw_);
    // With neither a SaveAs nor an Open folder stored, the proposal is the series name in the
    // current folder.
    EXPECT_EQ(platform::ui::LastFileDialog().path, platform::files::CurrentFolder() + "/New series 3.blw");
    EXPECT_EQ(CurrentSeriesFile, dir_.file("regatta.blw"));
    EXPECT_EQ(CurrentSeriesFolder, dir_.path());
    EXPECT_TRUE(sw_.FileBacked);
}

// ---- Save as XML and JSON ---------------------------------------------------------------------------

struct ExportCase {
    ExportKind kind;
    // The name under Paths that holds the last folder for this kind. Each kind has its own, so
    // exporting XML does not move the folder for JSON.
    const char* key;
    const char* title;
    const char* filter;
    const char* proposed;
    // The name typed and the name written differ where the extension is missing or is not that of
    // the kind.
    const char* typed;
    const char* written;
    const char* start; // what the written file starts with
};

class SaveAsExport : public SeriesFileCommands, public ::testing::WithParamInterface<ExportCase> {};

// Exports twice. The first run writes the file and stores its folder; the second is cancelled and
// serves only to see which folder the dialog then proposes.
TEST_P(SaveAsExport, ProposesTheSeriesNameWritesTheKindAndThenShowsTheFile)
{
    const ExportCase& c = GetParam();
    OpenClub("club/Spring.blw");
    fs::create_directories(dir_.file("out"));
    // Set so that the check below can see the export empty it.
    sw_.filterText = "x";
    Script s;
    s.file(dir_.file(std::string("out/") + c.typed));
    EXPECT_EQ(SaveSeriesAsExport(sw_, c.kind), 0);
    const auto& dialog = platform::ui::LastFileDialog();
    EXPECT_EQ(dialog.caption, c.title);
    EXPECT_EQ(dialog.filter, c.filter);
    EXPECT_EQ(dialog.path, dir_.file(std::string("club/") + c.proposed)); // beside the series: no folder known yet
    const std::string written = dir_.file(std::string("out/") + c.written);
    EXPECT_EQ(km::test::ReadBytes(written).substr(0, std::string(c.start).size()), c.start);
    // SetUp emptied the list of desktop requests, so this shows that just the written file was
    // handed over, and once.
    EXPECT_EQ(DesktopRequests(), std::vector<std::string>{written});
    EXPECT_EQ(GetSetting("Paths", c.key, ""), dir_.file("out"));
    EXPECT_TRUE(sw_.filterText.empty());
    EXPECT_EQ(CurrentSeriesFile, dir_.file("club/Spring.blw")); // still the series file
    EXPECT_EQ(platform::files::CurrentFolder(), startFolder_);

    // The next one starts in the folder of this kind.
    s.cancel();
    SaveSeriesAsExport(sw_, c.kind);
    EXPECT_EQ(platform::ui::LastFileDialog().path, dir_.file(std::string("out/") + c.proposed));
}

// JSON is saved with the extension .txt, so "results.json" becomes "results.txt"; XML only gains
// the extension that was left out.
INSTANTIATE_TEST_SUITE_P(SeriesFileCommands, SaveAsExport,
                         ::testing::Values(ExportCase{ExportKind::Xml, "xml", "Save series as XML file",
                                                      "XML Files|*.xml", "Spring.xml", "results", "results.xml", "<"},
                                           ExportCase{ExportKind::Json, "json", "Save series as JSON file",
                                                      "JSON Files|*.txt", "Spring.txt", "results.json", "results.txt",
                                                      "{"}));

TEST_F(SeriesFileCommands, ACancelledOrFailedExportOpensNothing)
{
    OpenClub();
    Script s;
    s.cancel();
    SaveSeriesAsExport(sw_, ExportKind::Json);
    // This folder does not exist, so the writer reports an error; the file must then neither be
    // shown nor have its folder stored.
    s.file(dir_.file("no-such-folder/out.xml"));
    km::test::AnswerMyMessage(s);
    SaveSeriesAsExport(sw_, ExportKind::Xml);
    EXPECT_TRUE(DesktopRequests().empty());
    EXPECT_EQ(GetSetting("Paths", "xml", "xyzzy"), "xyzzy");
}

// ---- Close ------------------------------------------------------------------------------------------

class CloseSeriesTest : public SeriesFileCommands {
protected:
    // Beyond the file name, the folder, the flags, the title and the notes must be empty too, or
    // the next series would inherit them.
    void ExpectClosed()
    {
        EXPECT_FALSE(km::series::SeriesIsOpen());
        EXPECT_EQ(CurrentSeriesFolder, "");
        EXPECT_FALSE(sw_.FileBacked);
        EXPECT_FALSE(SeriesChanged);
        EXPECT_EQ(SER.sertitle, "");
        EXPECT_EQ(SER.sermynotes, "");
    }
    // Compares with the title in the club fixture, so it suits only a series made from that
    // fixture whose title the test has not changed. Closing empties the title, so finding it shows
    // the data is still loaded.
    void ExpectOpen(const std::string& file, bool fileBacked)
    {
        EXPECT_EQ(CurrentSeriesFile, file);
        EXPECT_EQ(sw_.FileBacked, fileBacked);
        EXPECT_EQ(SER.sertitle, "Provisional Results");
    }
};

TEST_F(CloseSeriesTest, AnUnchangedSeriesClosesWithoutAQuestion)
{
    OpenClub();
    SeriesChanged = false;
    EXPECT_EQ(CloseSeries(sw_), 0);
    ExpectClosed();
}

TEST_F(CloseSeriesTest, YesSavesAChangedSeriesThenCloses)
{
    const std::string path = OpenClub();
    SER.sertitle = "Saved on close";
    SeriesChanged = true;
    Script s;
    km::test::AnswerConfirm(s, 1, "Save changes to " + path + "?");
    EXPECT_EQ(CloseSeries(sw_), 0);
    EXPECT_FALSE(km::series::SeriesIsOpen());
    // The edited title is in the file, so the save ran before closing emptied the series.
    EXPECT_NE(km::test::ReadBytes(path).find("Saved on close"), std::string::npos);
}

TEST_F(CloseSeriesTest, AFailedSaveOnCloseKeepsTheSeriesOpen)
{
    const std::string path = OpenClub("gone/club.blw");
    fs::remove_all(dir_.file("gone"));
    SeriesChanged = true;
    Script s;
    // Three answers in the order they are needed: Yes to saving, the writer's error, then the
    // message that closing was given up.
    km::test::AnswerConfirm(s, 1);
    km::test::AnswerMyMessage(s); // the writer's own error
    s.message("There was a problem saving your file.  Try a different location.");
    EXPECT_EQ(CloseSeries(sw_), 0);
    // Closing stops when the save fails, and the series stays loaded and marked as changed, so it
    // can be saved somewhere else.
    ExpectOpen(path, true);
    EXPECT_TRUE(SeriesChanged);
}

TEST_F(CloseSeriesTest, NoClosesAChangedSeriesWithoutSavingAndCancelChangesNothing)
{
    const std::string path = OpenClub();
    const std::string before = km::test::ReadBytes(path);
    SeriesChanged = true;
    Script s;
    // 0 answers Cancel, which is tried first because the series must still be open for the No (-1)
    // that follows.
    km::test::AnswerConfirm(s, 0);
    CloseSeries(sw_);
    ExpectOpen(path, true);
    EXPECT_TRUE(SeriesChanged);

    km::test::AnswerConfirm(s, -1);
    CloseSeries(sw_);
    ExpectClosed();
    // Compares every byte, so neither the Cancel nor the No can have written anything.
    EXPECT_EQ(km::test::ReadBytes(path), before);
}

TEST_F(CloseSeriesTest, ANewSeriesIsOfferedSaveAsEvenWhenUnchanged)
{
    const std::string proForma = Copy(kClub, "forms/Club racing.blw");
    Script s;
    s.window("WinProFormaOptions").press("OK");
    NewSeriesFromProForma(sw_, proForma);
    // Shows that the question does not hang on the flag: a series without a file would be lost on
    // closing even if nothing was edited.
    SeriesChanged = false;

    // Yes, then the Save as dialog is cancelled: the series stays.
    km::test::AnswerConfirm(s, 1, "Save changes to new file?");
    s.cancel();
    CloseSeries(sw_);
    // Cancelling Save as counts as a save that did not happen, so closing is given up and the
    // series keeps its name and stays without a file.
    ExpectOpen("New Club racing.blw", false);

    // Yes and a name: saved, then closed.
    km::test::AnswerConfirm(s, 1, "Save changes to new file?");
    s.file(dir_.file("club2"));
    CloseSeries(sw_);
    ExpectClosed();
    EXPECT_TRUE(fs::exists(dir_.file("club2.blw")));
}

TEST_F(CloseSeriesTest, ANewSeriesDeclinedLeavesNoSeriesAndNoFile)
{
    Script s;
    s.window("WinNewSeries").press("OK");
    StartNewSeries(sw_);
    km::test::AnswerConfirm(s, -1, "Save changes to new file?");
    CloseSeries(sw_);
    ExpectClosed();
    // Looks in the folder that was current at the start, where a save under the bare name would
    // have put the file.
    EXPECT_FALSE(fs::exists(fs::path(startFolder_) / "New series 1.blw"));
}

TEST_F(CloseSeriesTest, WithNoSeriesOpenCloseDoesNothing)
{
    EXPECT_EQ(CloseSeries(sw_), 0); // a question would fail the unscripted test
    EXPECT_FALSE(km::series::SeriesIsOpen());
}

} // namespace
} // namespace km::view
