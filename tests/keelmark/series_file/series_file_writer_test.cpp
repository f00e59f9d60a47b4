#include "keelmark/series_file/series_file_writer.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series_file/series_file_on_disk.h"
#include "platform/files/file_io.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/documents.h"
#include "tests/support/script.h"

namespace km::series::test {
namespace {

using km::series::SCRCODEQ;
using km::series::SCRQ;

class SeriesFileWriter : public SeriesFileTest {
protected:
    // One competitor, one race with two starts, their result and one scoring system with a code.
    void SmallSeries()
    {
        DefaultColumns();
        SER.serevent = "Autumn \"Frostbite\"";
        SER.sermynotes = "first line\r\nsecond line";
        SCRQ.clearRecord();
        SCRQ.rec.HANDLE = system = NextId();
        SCRQ.rec.NAME = "Appendix A";
        SCRQ.add(km::series::ScrHandleKey());
        SCRCODEQ.clearRecord();
        SCRCODEQ.rec.CODE = "DNF";
        SCRCODEQ.rec.HANDLE = system;
        km::series::AddCodeInKeyOrder(SCRCODEQ);
        UIQ.clearRecord();
        UIQ.rec.LITE = 1;
        UIQ.rec.NATPUB = 1;
        UIQ.add();
        COMQ.clearRecord();
        COMQ.rec.HANDLE = com = NextId();
        COMQ.rec.BOAT = "Say \"hi\"";
        COMQ.rec.SAILNO = "GBR 1   ";
        COMQ.rec.PRIVATENOTES = "a\r\nb";
        COMQ.add(ComByHandle);
        RACQ.clearRecord();
        RACQ.rec.HANDLE = race = NextId();
        RACQ.rec.RANK = 1;
        RACQ.rec.STARTS = "first|09:00~second|09:10";
        RACQ.add(RacByHandle);
        RESQ.clearRecord();
        RESQ.rec.COMHANDLE = com;
        RESQ.rec.RACHANDLE = race;
        RESQ.rec.RESTYPE = kResPlace;
        RESQ.rec.RECORDEDPOS = "1";
        RESQ.add(ResByHandles);
    }
    static std::string Line(const std::string& key, const std::string& value, std::int32_t c = 0, std::int32_t r = 0)
    {
        auto handle = [](std::int32_t h) { return h == 0 ? std::string() : std::to_string(h); };
        return "\"" + key + "\",\"" + value + "\",\"" + handle(c) + "\",\"" + handle(r) + "\"\r\n";
    }

    std::int32_t system = 0;
    std::int32_t com = 0;
    std::int32_t race = 0;
};

TEST_F(SeriesFileWriter, FollowsThePhysicalRulesToTheByte)
{
    SmallSeries();
    const std::string bytes = SaveBytes();
    // Quotes doubled, line breaks as "|", trailing blanks removed, zero written, blanks skipped.
    EXPECT_NE(bytes.find(Line("serevent", "Autumn \"\"Frostbite\"\"")), std::string::npos);
    EXPECT_NE(bytes.find(Line("sermynotes", "first line|second line")), std::string::npos);
    EXPECT_NE(bytes.find(Line("compboat", "Say \"\"hi\"\"", com)), std::string::npos);
    EXPECT_NE(bytes.find(Line("compsailno", "GBR 1", com)), std::string::npos);
    EXPECT_NE(bytes.find(Line("compprivatenotes", "a|b", com)), std::string::npos);
    EXPECT_NE(bytes.find(Line("compexclude", "0", com)), std::string::npos);
    EXPECT_NE(bytes.find(Line("comphigh", "0", com)), std::string::npos);
    EXPECT_EQ(bytes.find("\"compclub\""), std::string::npos);
    EXPECT_EQ(bytes.find("\"rcod\""), std::string::npos);
    EXPECT_NE(bytes.find(Line("rrecpos", "1", com, race)), std::string::npos);
    EXPECT_NE(bytes.find(Line("rdisc", "0", com, race)), std::string::npos);
    EXPECT_NE(bytes.find(Line("racestart", "first|09:00", 0, race) + Line("racestart", "second|09:10", 0, race)),
              std::string::npos);
    EXPECT_NE(bytes.find(Line("ui", "1|0|0|0|0|0|0|0|0|0|0|0|0|0|1")), std::string::npos);
    EXPECT_NE(bytes.find(Line("scrname", "Appendix A", system)), std::string::npos);
    EXPECT_NE(bytes.find(Line("scrcode", "DNF|||||||spare|spare|spare|spare||||" + std::to_string(system) + "||")),
              std::string::npos);
    // Every record is one line of four quoted fields ended by CR LF.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(bytes[i - 1], '\r');
            ++lines;
        }
    }
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_GT(lines, 100u);
}

TEST_F(SeriesFileWriter, WritesTheFamiliesInTheirOrder)
{
    SmallSeries();
    XTRAQ.clearRecord();
    XTRAQ.rec.CONTENTTYPE = 3;
    XTRAQ.rec.CONTENT = "x";
    XTRAQ.add(XtraByType);
    SERPRIZEQ.clearRecord();
    SERPRIZEQ.rec.NUM = 2;
    SERPRIZEQ.rec.CATEGORY = "Overall";
    SERPRIZEQ.add();
    const std::string bytes = SaveBytes();
    const char* order[] = {
        "\"sermynotes\"", "\"serelapsedview\"", "\"scrfollowchamp\"", "\"scrcode\"",  "\"ui\"",
        "\"prize\"",      "\"compboat\"",       "\"comphigh\"",       "\"racerank\"", "\"racestart\"",
        "\"rrecpos\"",    "\"rrset\"",          "\"column\"",         "\"xtra\""};
    std::size_t next = 0;
    for (const char* key : order) {
        const std::size_t at = bytes.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GE(at, next) << key;
        next = at + 1;
    }
}

TEST_F(SeriesFileWriter, CodesFollowTheirOwnSystemWhateverTheTableOrder)
{
    SmallSeries();
    SCRQ.clearRecord();
    SCRQ.rec.HANDLE = NextId();
    const std::int32_t second = SCRQ.rec.HANDLE;
    SCRQ.rec.NAME = "Second";
    SCRQ.add(km::series::ScrHandleKey());
    SCRCODEQ.clearRecord();
    SCRCODEQ.rec.CODE = "ZZZ";
    SCRCODEQ.rec.HANDLE = second;
    SCRCODEQ.addAt(1); // before the first system's code
    const std::string bytes = SaveBytes();
    const std::size_t secondName = bytes.find(Line("scrname", "Second", second));
    const std::size_t dnf = bytes.find("\"scrcode\",\"DNF");
    const std::size_t zzz = bytes.find("\"scrcode\",\"ZZZ");
    ASSERT_NE(zzz, std::string::npos);
    EXPECT_LT(dnf, secondName);
    EXPECT_GT(zzz, secondName);
}

TEST_F(SeriesFileWriter, AnEmptySeriesWritesNoCompetitorRaceOrResultRecords)
{
    DefaultColumns();
    const std::string bytes = SaveBytes();
    EXPECT_NE(bytes.find("\"serelapsedview\",\"0\""), std::string::npos);
    EXPECT_NE(bytes.find("\"column\""), std::string::npos);
    EXPECT_EQ(bytes.find("\"comp"), std::string::npos);
    EXPECT_EQ(bytes.find("\"race"), std::string::npos);
    EXPECT_EQ(bytes.find("\"rrestyp\""), std::string::npos);
}

struct NameCase {
    const char* name;
    long result;
    const char* written; // the file that appears, empty when none
};

class SeriesFileName : public SeriesFileWriter, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SeriesFileName, NeedsTheBlwExtensionInAnyCase)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(SaveSeries(File(c.name), kModeSeriesFile), c.result);
    if (c.result == 0) {
        EXPECT_TRUE(std::filesystem::exists(File(c.written)));
        EXPECT_TRUE(messages().empty());
    } else {
        // The name is the file's as given: "club.blw  " is not club.blw, and no file is made.
        EXPECT_FALSE(std::filesystem::exists(File(c.name)));
        EXPECT_FALSE(std::filesystem::exists(File("club.blw")));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], "Series files must have a .blw extension");
    }
}

INSTANTIATE_TEST_SUITE_P(SeriesFileWriter, SeriesFileName,
                         ::testing::Values(NameCase{"club.blw", 0, "club.blw"}, NameCase{"CLUB.BLW", 0, "CLUB.BLW"},
                                           NameCase{" club.blw", 0, " club.blw"}, NameCase{"club.blw  ", 1, ""},
                                           NameCase{"club.txt", 1, ""}, NameCase{"blw", 1, ""}));

TEST_F(SeriesFileWriter, SavingLeavesNoBackupBehind)
{
    SmallSeries();
    SaveBytes("club.blw");
    EXPECT_FALSE(std::filesystem::exists(File("club.bl~")));
    SaveBytes("club.blw"); // over the existing file
    EXPECT_FALSE(std::filesystem::exists(File("club.bl~")));
    EXPECT_EQ(BackupName("a/club.blw"), "a/club.bl~");
}

TEST_F(SeriesFileWriter, AWriteThatFailsHalfWayLosesNothingAndLeavesNothingBeside)
{
    SmallSeries();
    const std::string before = SaveBytes("club.blw");
    SER.serevent = "Changed";
    long result = 0;
    {
        // The backup is a second name of the file, which writes nothing; the new file fails half-way.
        platform::files::ScopedWriteFault fault(before.size() / 2);
        result = SaveSeries(File("club.blw"), kModeSeriesFile);
    }
    EXPECT_NE(result, 0);
    EXPECT_EQ(km::test::ReadBytes(File("club.blw")), before) << (messages().empty() ? "" : messages()[0]);
    // Neither the backup nor the new file stays: the file itself is the previous version.
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"club.blw"});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(" When writing record "), std::string::npos) << messages()[0];

    // The next save goes as ever.
    ClearMessages();
    EXPECT_NE(SaveBytes("club.blw").find("\"Changed\""), std::string::npos);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"club.blw"});
}

// What a failed save tells: the step's text with the system's reason, the file, and what became of it.
struct FailedSave {
    const char* name;
    bool existed;        // the file was there before the save
    bool readOnly;       // the user made it read-only
    std::size_t faultAt; // bytes written before the disk is full; 0: none
    const char* step;
    const char* outcome;
};

void PrintTo(const FailedSave& c, std::ostream* out)
{
    *out << c.name << (c.readOnly ? " (read-only)" : "") << ": " << c.step;
}

class FailedSaves : public SeriesFileWriter, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaves, SayWhichFileWhyAndThatThePreviousVersionIsUntouched)
{
    const FailedSave& c = GetParam();
    SmallSeries();
    const std::string file = File(c.name);
    std::string before;
    if (c.existed) {
        before = SaveBytes(c.name);
        SER.serevent = "Changed";
    }
    if (c.readOnly) {
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    }
    const std::vector<std::string> contents = FolderContents();
    ShowMessageWindows();
    platform::ui::Script s;
    s.window("WinMyMessage").run([&](platform::ui::Window&) {
        // A failed save has taken away what it made beside the file (its backup, its new file)
        // before it says so: nothing of it is left while the message waits.
        EXPECT_EQ(FolderContents(), contents);
    });
    km::test::ExpectHolds(s, "STR", c.step);
    km::test::ExpectHolds(s, "STR", "The series was not saved to " + file + ". ");
    km::test::ExpectHolds(s, "STR", c.outcome);
    s.press("OK");
    long result = 0;
    {
        std::optional<platform::files::ScopedWriteFault> fault;
        if (c.faultAt > 0) {
            fault.emplace(c.faultAt);
        }
        result = SaveSeries(file, kModeSeriesFile);
    }
    EXPECT_NE(result, 0);
    EXPECT_TRUE(s.finished());
    if (c.existed) {
        EXPECT_EQ(km::test::ReadBytes(file), before);
    } else {
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(FolderContents(), contents);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesFileWriter, FailedSaves,
    ::testing::Values(
        FailedSave{"club.blw", true, false, 100, "File System Error (No space left on device) When writing record ",
                   "The previous version of the file is untouched."},
        FailedSave{"club.blw", true, true, 0, "Access Denied When creating",
                   "The previous version of the file is untouched."},
        FailedSave{"new.blw", false, false, 100, "File System Error (No space left on device) When writing record ",
                   "No file was made."},
        FailedSave{"missing/new.blw", false, false, 0, "Path Not Found When creating", "No file was made."}));

TEST_F(SeriesFileWriter, ALinkIsSavedThroughOnlyWhenItPointsAtASeriesFile)
{
    SmallSeries();
    km::test::WriteBytes(File("notes.txt"), "not a series");
    std::filesystem::create_symlink(File("notes.txt"), File("s.blw"));
    EXPECT_EQ(SaveSeries(File("s.blw"), kModeSeriesFile), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Series files must have a .blw extension");
    EXPECT_EQ(km::test::ReadBytes(File("notes.txt")), "not a series");
    EXPECT_TRUE(std::filesystem::is_symlink(File("s.blw")));

    ClearMessages();
    const std::string saved = SaveBytes("real.blw");
    std::filesystem::create_symlink(File("real.blw"), File("link.blw"));
    SER.serevent = "Through the link";
    EXPECT_EQ(SaveSeries(File("link.blw"), kModeSeriesFile), 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(std::filesystem::is_symlink(File("link.blw")));
    EXPECT_NE(km::test::ReadBytes(File("real.blw")).find("Through the link"), std::string::npos);
}

// A save reads its new file back only where it looks whether another program wrote the file since
// it was read (Save, which remembers the file as saved), and then once; a save that does not look
// (the command-line tool's) reads nothing back.
TEST_F(SeriesFileWriter, ASaveReadsItsNewFileBackOnlyToRememberItAndThenOnce)
{
    SmallSeries();
    SaveBytes("club.blw");
    long before = platform::files::OutputReadBacks();
    EXPECT_EQ(SaveSeries(File("club.blw"), kModeSeriesFile), 0);
    EXPECT_EQ(platform::files::OutputReadBacks() - before, 0);
    km::series_file::RememberSeriesFile(File("club.blw"));
    before = platform::files::OutputReadBacks();
    EXPECT_EQ(km::series_file::SaveOverSeriesFile(File("club.blw")), 0);
    EXPECT_EQ(platform::files::OutputReadBacks() - before, 1);
}

// What stands at the backup's name and is not the user's own file (a colleague's backup that a save
// of theirs, killed, left beside the series; the user's own link or pipe) stays as it is, and the
// save goes on without a backup: the series is replaced only once the new one is whole anyway.
TEST_F(SeriesFileWriter, WhatHoldsTheBackupsNameNeverStopsTheSave)
{
    const passwd* nobody = ::getpwnam("nobody");
    const struct {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"a colleague's backup", true,
         [&](const std::string& name) {
             km::test::WriteBytes(name, "the colleague's backup");
             ASSERT_EQ(::chown(name.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
         }},
        {"the user's own link", false,
         [&](const std::string& name) { std::filesystem::create_symlink("notes", name); }},
        {"the user's own pipe", false, [&](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
    };
    SmallSeries();
    km::test::WriteBytes(File("notes"), "my notes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && (::geteuid() != 0 || nobody == nullptr)) {
            continue;
        }
        SaveBytes("club.blw");
        c.plant(File("club.bl~"));
        const std::vector<std::string> contents = FolderContents();
        SER.serevent = c.what;
        EXPECT_EQ(SaveSeries(File("club.blw"), kModeSeriesFile), 0);
        EXPECT_TRUE(messages().empty()) << messages()[0];
        EXPECT_NE(km::test::ReadBytes(File("club.blw")).find(c.what), std::string::npos);
        EXPECT_EQ(FolderContents(), contents);
        EXPECT_EQ(km::test::ReadBytes(File("notes")), "my notes");
        std::filesystem::remove(File("club.bl~"));
        ClearMessages();
    }
}

// A save refused at the series' name says what was refused there and why: a pipe put in the file's
// place while the series was written, when it was to take its place; a link to a folder, as the
// folder it stands for.
TEST_F(SeriesFileWriter, ARefusedNameIsToldAsWhatStandsThere)
{
    SmallSeries();
    const std::string before = SaveBytes("club.blw");
    {
        const platform::files::ScopedAroundRename meanwhile(File("club.blw"), [&] {
            std::filesystem::remove(File("club.blw"));
            ASSERT_EQ(::mkfifo(File("club.blw").c_str(), 0600), 0);
        });
        EXPECT_NE(SaveSeries(File("club.blw"), kModeSeriesFile), 0);
    }
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].substr(0, messages()[0].find('\r')),
              "Access Denied (club.blw is a pipe, not a file) When replacing");
    EXPECT_TRUE(std::filesystem::is_fifo(File("club.blw")));
    std::filesystem::remove(File("club.blw"));

    ClearMessages();
    std::filesystem::create_directory(File("results"));
    std::filesystem::create_directory_symlink("results", File("link.blw"));
    EXPECT_NE(SaveSeries(File("link.blw"), kModeSeriesFile), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].substr(0, messages()[0].find('\r')),
              "Access Denied (results is a folder, not a file) When creating");
    EXPECT_TRUE(std::filesystem::is_empty(File("results")));
}

TEST_F(SeriesFileWriter, TheLongestNamesSaveAndASaveRemovesWhatAKilledSaveLeft)
{
    SmallSeries();
    for (const std::size_t length : {248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'e') + ".blw";
        const std::string first = SaveBytes(name);
        EXPECT_TRUE(messages().empty()) << messages()[0];
        // A save killed mid-way leaves its hidden new file; the next save of the name removes it.
        const std::string leftover = File("." + name.substr(0, 237) + ".~keelmark~KiLLd1");
        km::test::WriteBytes(leftover, first.substr(0, first.size() / 2));
        EXPECT_EQ(SaveBytes(name), first);
        EXPECT_FALSE(std::filesystem::exists(leftover));
    }
}

// Hidden files beside the series that the program did not make, though they look like a save's new
// file (six letters or digits after the name): a user's backup and dated copy, a copy of the backup,
// another program's temporary file. A save keeps them, and so does a save that is refused (a
// read-only series), which tells only that.
TEST_F(SeriesFileWriter, ASaveAndARefusedSaveKeepTheHiddenFilesBesideThatItDidNotMake)
{
    SmallSeries();
    const std::string theirs[] = {".club.blw.backup", ".club.blw.260517", ".club.bl~.before", ".club.blw.Ab12Cd"};
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "refused" : "saved");
        const std::string before = SaveBytes("club.blw");
        for (const std::string& name : theirs) {
            km::test::WriteBytes(File(name), "the user's own " + name);
        }
        if (readOnly) {
            std::filesystem::permissions(File("club.blw"), std::filesystem::perms::owner_read);
        }
        ClearMessages();
        SER.serevent = "Changed";
        EXPECT_EQ(SaveSeries(File("club.blw"), kModeSeriesFile) != 0, readOnly);
        EXPECT_EQ(messages().size(), readOnly ? 1u : 0u);
        for (const std::string& name : theirs) {
            EXPECT_EQ(km::test::ReadBytes(File(name)), "the user's own " + name) << name;
        }
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{".club.blw.260517", ".club.blw.Ab12Cd",
                                                              ".club.blw.backup", ".club.bl~.before", "club.blw"}));
        if (readOnly) {
            EXPECT_EQ(km::test::ReadBytes(File("club.blw")), before);
        }
    }
}

TEST_F(SeriesFileWriter, ASuccessfulSaveRemembersTheFormsForTheNextSeries)
{
    SmallSeries();
    SER.serentrytitle = "Entries";
    SER.seronoffrows = 30;
    SaveBytes();
    EXPECT_EQ(services::GetSetting("Remember", "SerEntryTitle", ""), "Entries");
    EXPECT_EQ(services::GetSetting("Remember", "SerOnOffRows", ""), "30");
    EXPECT_EQ(services::GetSetting("Remember", "SerEvent", ""), "Autumn \"Frostbite\"");
}

// Competitors, races and results whose values need every rule of the file: delimiters, quotes,
// line breaks and control characters inside texts, Windows-1252 accents, trailing and leading
// blanks, values of blanks or tabs only (skipped), negative and extreme numbers, points with
// fractions, codes, a handle of 0 and the largest handle.
void AwkwardSeries()
{
    DefaultColumns();
    const std::int32_t handles[] = {0, 7, 2147483647};
    for (const std::int32_t handle : handles) {
        COMQ.clearRecord();
        COMQ.rec.HANDLE = handle;
        COMQ.rec.ISHIGHPT = handle == 7 ? -1 : 0;
        COMQ.rec.EXCLUDE = handle == 7 ? 1 : 0;
        COMQ.rec.ALIAS = handle == 0 ? -2147483647 - 1 : handle;
        COMQ.rec.BOAT = "Say \"hi\", then \"\"";
        COMQ.rec.SAILNO = "  GBR\t1  ";
        COMQ.rec.CLUB = "Caf\xE9 \xC0 la Mer, \x80";
        COMQ.rec.NAT = "\t";
        COMQ.rec.FLEET = std::string_view("a\0b", 3);
        COMQ.rec.DIVISION = std::string_view("\0", 1);
        COMQ.rec.NOTES = "one\r\ntwo\x01\x7F\x1A";
        COMQ.rec.PRIVATENOTES = "a\r\n\r\nb\n";
        COMQ.rec.MEDICAL = "\r\n";
        COMQ.rec.HELMNAME = "\"";
        COMQ.rec.TEAM = "|~;";
        COMQ.add(ComByHandle);
    }
    const struct {
        std::int32_t handle, rank, sailed;
        const char *date, *name, *notes, *starts;
    } races[] = {
        {0, -3, 1, "2026-12-15", "Race \"A\", long,", "line1\r\nline2|x\r", "first|09:00~  ~~third \"x\"|10:00 ~"},
        {5, 2147483647, -1, "", "\xE9t\xE9", "", "~"},
        {6, 0, 0, "\t", "", "\r", ""},
    };
    for (const auto& r : races) {
        RACQ.clearRecord();
        RACQ.rec.HANDLE = r.handle;
        RACQ.rec.RANK = r.rank;
        RACQ.rec.SAILED = r.sailed;
        RACQ.rec.DATE = r.date;
        RACQ.rec.TIME = "09:00:00 ";
        RACQ.rec.NAME = r.name;
        RACQ.rec.NOTES = r.notes;
        RACQ.rec.STARTS = r.starts;
        RACQ.add(RacByHandle);
    }
    for (const std::int32_t com : handles) {
        for (const auto& race : races) {
            RESQ.clearRecord();
            RESQ.rec.COMHANDLE = com;
            RESQ.rec.RACHANDLE = race.handle;
            if (com == 7) {
                RESQ.rec.RACEFLIGHT = "Gold, \"A\"";
                RESQ.rec.FINISHTIME = "12:34:56.7";
                RESQ.rec.STARTTIME = " ";
                RESQ.rec.CODE = "DNF";
                RESQ.rec.CODEPOINTS = "-0.5";
                RESQ.rec.POINTS = "12.25";
                RESQ.rec.POSITION = "3=";
                RESQ.rec.DISCARD = -1;
                RESQ.rec.CORRECTED = "1:02:03.45";
                RESQ.rec.LAPS = "\t";
                RESQ.rec.RECORDEDPOS = "0";
                RESQ.rec.RESTYPE = kResCode;
                RESQ.rec.ELAPSED = std::string_view("\0\0", 2);
                RESQ.rec.RATING = "0.987\x01";
                RESQ.rec.STICKYRAT = -2147483647 - 1;
                RESQ.rec.EWIN = "\xE9t\xE9";
                RESQ.rec.RWIN = "x\r\ny";
                RESQ.rec.AVESPEED = "5,5 \"kn\"";
                RESQ.rec.RESET = 2147483647;
            } else if (com == 2147483647) {
                RESQ.rec.POINTS = "(1e3)";
                RESQ.rec.RECORDEDPOS = "-2";
                RESQ.rec.RESTYPE = kResPlace;
                RESQ.rec.CODE = "ZFP 20%";
            }
            RESQ.add(ResByHandles);
        }
    }
}

// The golden file, and what it reads back as: every competitor, race and result, each text as the
// reader takes it (a line break between two words a blank, every other control character gone). A
// Ctrl-Z written inside a value once ended the data there, and the records after it were lost.
TEST_F(SeriesFileWriter, AwkwardValuesSaveAsTheGoldenFileAndReadBackWhole)
{
    AwkwardSeries();
    const std::string saved = SaveBytes();
    // Read back in a child process, which starts the test program afresh ("threadsafe") and runs this
    // test up to here: the largest handle the series holds spends the handle counter, which stays
    // spent there. The child writes what it found wrong on its error output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string faults;
            const auto expect = [&faults](const std::string& what, const std::string& read,
                                          const std::string& expected) {
                if (read != expected) {
                    faults += what + ": [" + read + "], not [" + expected + "]\n";
                }
            };
            Clean();
            expect("load", std::to_string(LoadSeries(File("saved.blw"), true, true, false)), "0");
            expect("messages", std::to_string(messages().size()), "0");
            expect("competitors", std::to_string(COMQ.records()), "3");
            expect("races", std::to_string(RACQ.records()), "3");
            expect("results", std::to_string(RESQ.records()), "9");
            for (const std::int32_t handle : {0, 7, 2147483647}) {
                const std::string of = " of " + std::to_string(handle);
                const ComRecord read = Competitor(handle);
                expect("handle" + of, std::to_string(read.HANDLE), std::to_string(handle));
                expect("boat" + of, read.BOAT.str(), "Say \"hi\", then \"\"");
                expect("sail number" + of, read.SAILNO.str(), "GBR1");
                expect("fleet" + of, read.FLEET.str(), "ab");
                expect("notes" + of, read.NOTES.str(), "one two\x7F");
                expect("helm" + of, read.HELMNAME.str(), "\"");
            }
            expect("race name", Race(5).NAME.str(), "\xE9t\xE9");
            for (const std::int32_t r : {0, 5, 6}) {
                const std::string of = " in race " + std::to_string(r);
                expect("wind" + of, Result(7, r).RWIN.str(), "x y");
                expect("rating" + of, Result(7, r).RATING.str(), "0.987");
                expect("speed" + of, Result(7, r).AVESPEED.str(), "5,5 \"kn\"");
                expect("reset" + of, std::to_string(Result(7, r).RESET), "2147483647");
                expect("code" + of, Result(2147483647, r).CODE.str(), "ZFP 20%");
            }
            std::fputs(faults.c_str(), stderr);
            std::exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    km::test::ExpectGoldenFile(saved, "series/awkward-values-saved.blw");
    EXPECT_EQ(ControlCharacterInAField(saved), "");
}

TEST_F(SeriesFileWriter, SavingChangesNothingInMemory)
{
    SmallSeries();
    const ComRecord before = COMQ.at(1);
    SaveBytes();
    EXPECT_EQ(COMQ.at(1).PRIVATENOTES, before.PRIVATENOTES);
    EXPECT_EQ(RACQ.at(1).STARTS, "first|09:00~second|09:10");
    EXPECT_EQ(COMQ.records(), 1);
}

} // namespace
} // namespace km::series::test
