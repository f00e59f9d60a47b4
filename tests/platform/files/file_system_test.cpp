/*
 * Checks the file layer against real files on the disk: names, error codes, opening, listing,
 * copying, backups, links, replacement and temporary files. Tests that touch the disk make their
 * own temporary folder, put files there with plain streams or system calls, run the code under
 * test, and read the result back by another way than the one that wrote it. Replacement runs in a
 * fixed order: create makes a new file beside the name, write fills it, and commit puts it in
 * place. The system-wide state that tests change, TMPDIR and the current folder, has to be put
 * back, since later tests in the same process see it too.
 */
#include "platform/files/backup_file.h"
#include "platform/files/file_system.h"

#include "platform/files/codepage.h"
#include "platform/files/delimited.h"
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/line_text.h"
#include "platform/files/run_files.h"
#include "platform/files/temp_names.h"
#include "tests/support/fixtures.h"
#include "tests/support/system_names.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;
using files::FileError;

// Takes the name as program text and converts it, so a Windows-1252 name lands under its UTF-8
// name on disk. A file already there is emptied first. The stream closes on return, so the bytes
// can be read at once by whatever the test calls next.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(files::ToNativePath(path), std::ios::binary);
    out << bytes;
}

// ---- names as the system gives them ------------------------------------------------------------

// A file under each name is found, read and replaced under that name: no other file appears.
TEST(SystemNames, AFileIsFoundReadAndReplacedUnderItsOwnBytes)
{
    const km::test::TempDir dir;
    for (const auto& name : km::test::SystemNames()) {
        const std::string folder = dir.file(name.label);
        // One folder per name, so that the listing and the count of entries at the end can speak
        // of this name alone.
        std::filesystem::create_directory(folder);
        const std::string native = folder + "/" + name.bytes;
        // Written straight to the system's bytes and not through WriteBytes, whose conversion
        // would change the very name under test.
        std::ofstream(native, std::ios::binary) << "old";
        const std::vector<std::string> listed = files::ListFiles(folder, "*.blw");
        ASSERT_EQ(listed.size(), 1U) << name.label;
        // The listed name is program text, so it is compared with the converted form of the native
        // path. That same form must then lead back to the file when it is passed to FileExists and
        // create.
        EXPECT_EQ(listed[0], files::NameFromSystem(native)) << name.label;
        EXPECT_TRUE(files::FileExists(listed[0])) << name.label;
        files::OutputFile out;
        ASSERT_FALSE(out.create(listed[0]).failed()) << name.label;
        ASSERT_FALSE(out.write("new").failed()) << name.label;
        ASSERT_FALSE(out.commit().failed()) << name.label;
        std::string held;
        std::ifstream(native, std::ios::binary) >> held;
        EXPECT_EQ(held, "new") << name.label;
        // Counts directory entries whatever their names, so both a second file under a re-encoded
        // name and a new file left behind by the commit would make this 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << name.label;
    }
}

// ---- errors -------------------------------------------------------------------------------------

struct ErrnoCase {
    // The system's error number, the input of the case. Several may share one code: EACCES, EROFS
    // and EISDIR all give 5, and only the reason still tells them apart.
    int errnoValue;
    long code;
    const char* text;
    const char* reason; // the text with the system's own words
};

class ErrorTexts : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrorTexts, MapTheSystemErrorToCodeAndText)
{
    const FileError error = files::ErrorOfErrno(GetParam().errnoValue);
    EXPECT_EQ(error.code, GetParam().code);
    EXPECT_EQ(error.text, GetParam().text);
    EXPECT_EQ(error.reason(), GetParam().reason);
}

// The first row is success: errno 0 gives code 0 and empty texts, with no empty brackets added to
// the reason. Errors without a text of their own, such as ENOSPC and EIO, share code 90 and carry
// the system's words in the text itself.
INSTANTIATE_TEST_SUITE_P(
    FileError, ErrorTexts,
    ::testing::Values(ErrnoCase{0, 0, "", ""},
                      ErrnoCase{ENOENT, 2, "File Not Found", "File Not Found (No such file or directory)"},
                      ErrnoCase{ENOTDIR, 3, "Path Not Found", "Path Not Found (Not a directory)"},
                      ErrnoCase{EMFILE, 4, "Too Many Open Files", "Too Many Open Files (Too many open files)"},
                      ErrnoCase{EACCES, 5, "Access Denied", "Access Denied (Permission denied)"},
                      ErrnoCase{EROFS, 5, "Access Denied", "Access Denied (Read-only file system)"},
                      ErrnoCase{EISDIR, 5, "Access Denied", "Access Denied (Is a directory)"},
                      ErrnoCase{EBADF, 37, "File Not Open", "File Not Open (Bad file descriptor)"},
                      ErrnoCase{ENAMETOOLONG, 45, "Invalid Filename", "Invalid Filename (File name too long)"},
                      // The system's words are in the text already: not twice.
                      ErrnoCase{ENOSPC, 90, "File System Error (No space left on device)",
                                "File System Error (No space left on device)"},
                      ErrnoCase{EIO, 90, "File System Error (Input/output error)",
                                "File System Error (Input/output error)"}));

TEST(FileError, MessageIsTheTextABlankAndWhatWasBeingDone)
{
    // Made from a code and not from an errno, so the message has no system words in brackets. The
    // phrase constants bring their own "When", and message puts just the blank between.
    const FileError denied = files::ErrorOfCode(files::kAccessDenied);
    EXPECT_TRUE(denied.failed());
    EXPECT_EQ(denied.message(files::kWhenCopying), "Access Denied When copying");
    EXPECT_EQ(denied.message(files::kWhenCreating), "Access Denied When creating");
    EXPECT_EQ(denied.message(files::kWhenOpening), "Access Denied When opening");
    EXPECT_EQ(denied.message(files::kWhenTruncating), "Access Denied When truncating");
    // The record number goes into the phrase as plain digits, with no thousands separator or
    // padding.
    EXPECT_EQ(denied.message(files::WhenWritingRecord(312)), "Access Denied When writing record 312");
    EXPECT_FALSE(files::ErrorOfCode(files::kNoError).failed());
}

// ---- opening for reading ------------------------------------------------------------------------

// The access mode of the descriptor that the process holds on `path`, from /proc.
int AccessModeOfOpenFile(const std::string& path)
{
    // The links in /proc/self/fd show resolved paths. Without resolving this one too, a temporary
    // folder reached through a link would match no descriptor.
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // Takes the error of an entry that cannot be read as a link. The call then returns an
        // empty path, which does not match, and the search goes on instead of throwing.
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == wanted) {
            // The fdinfo file holds pairs such as "pos: 0" and "flags: 0100000", which the loop
            // below reads word by word until it meets the flags.
            std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
            std::string key;
            std::string value;
            while (info >> key >> value) {
                if (key == "flags:") {
                    // The flags are written in octal, hence base 8. The mask drops everything but
                    // the access mode: 0100000 leaves 0, which is O_RDONLY, and 0100002 leaves 2,
                    // which is O_RDWR.
                    return static_cast<int>(std::stol(value, nullptr, 8)) & O_ACCMODE;
                }
            }
        }
    }
    // No access mode has this value, so a file that is not open at all fails the comparison with
    // O_RDONLY, which is 0.
    return -1;
}

// The readers have to stay open while the mode is looked up, because the lookup goes through the
// descriptors the process holds at that moment.
TEST(OpenForReading, AsksForReadAccessOnly)
{
    km::test::TempDir dir;
    const std::string path = dir.file("club.blw");
    WriteBytes(path, "\"k\",\"v\",\"\",\"\"\r\n");
    files::DelimitedReader reader({30, 1000, 20, 20});
    ASSERT_FALSE(reader.open(path).failed());
    EXPECT_EQ(AccessModeOfOpenFile(path), O_RDONLY);
    files::LineTextReader lines;
    ASSERT_FALSE(lines.open(path).failed());
    EXPECT_EQ(AccessModeOfOpenFile(path), O_RDONLY);
}

TEST(OpenForReading, ReadOnlyFileOpens)
{
    km::test::TempDir dir;
    const std::string path = dir.file("readonly.blw");
    WriteBytes(path, "\"sertitle\",\"Spring\",\"\",\"\"\r\n");
    // With no write permission for anyone, an open that asked for writing as well would be refused
    // here, unless the superuser runs the test.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    files::DelimitedReader reader({30, 1000, 20, 20});
    ASSERT_FALSE(reader.open(path).failed());
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.next(fields));
    // Index 1 is the second field of the line, delivered without its quotes.
    EXPECT_EQ(fields[1], "Spring");
}

struct OpenFailure {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // and made of letters, digits or underscores only.
    const char* name;
    // Path inside the test's folder. Empty stands for the empty file name itself and is not joined
    // to the folder.
    std::string relative;
    long code;
    const char* reason;
};

class OpenFailures : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailures, GiveTheirError)
{
    km::test::TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    // A file without read permission, denied by the seam too (the superuser reads any file).
    std::ofstream(dir.file("unreadable.txt")) << "text\n";
    // The file is written first and loses its permissions afterwards, as a file without any could
    // not be opened for writing by an ordinary user.
    std::filesystem::permissions(dir.file("unreadable.txt"), std::filesystem::perms::none);
    const files::ScopedUnreadableFile unreadable(dir.file("unreadable.txt"));
    files::LineTextReader reader;
    // Joining the folder to an empty name would give a path, and the case would no longer test
    // what an empty name does.
    const std::string name = GetParam().relative.empty() ? "" : dir.file(GetParam().relative);
    const FileError error = reader.open(name);
    EXPECT_EQ(error.code, GetParam().code);
    EXPECT_EQ(error.reason(), GetParam().reason);
    EXPECT_FALSE(reader.isOpen());
}

// The system reports ENOENT both for a missing file and for a file in a missing folder. The
// expected codes differ, so the open has to find out which of the two it was; the missing folder's
// reason then carries no system words.
INSTANTIATE_TEST_SUITE_P(
    OpenForReading, OpenFailures,
    ::testing::Values(
        OpenFailure{"MissingFile", "none.txt", files::kFileNotFound, "File Not Found (No such file or directory)"},
        OpenFailure{"MissingFolder", "nofolder/none.txt", files::kPathNotFound, "Path Not Found"},
        OpenFailure{"AFolder", "folder", files::kAccessDenied, "Access Denied (Is a directory)"},
        OpenFailure{"Unreadable", "unreadable.txt", files::kAccessDenied, "Access Denied (Permission denied)"},
        OpenFailure{"EmptyName", "", files::kInvalidFileName, "Invalid Filename"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- names --------------------------------------------------------------------------------------

TEST(FileNames, ProgramTextNamesAreUtf8OnDisk)
{
    km::test::TempDir dir;
    // A hex escape runs on as long as hex digits follow. These two end correctly because "g" and
    // "." are not hex digits; a letter from a to f straight after would be swallowed.
    const std::string name = dir.path() + "/R\xE9gate \x80.blw"; // Windows-1252 é and €
    WriteBytes(name, "x");
    // Looks for the name with the standard library and not with the code under test: the single
    // byte E9 must have become C3 A9 on disk, and 80 must have become E2 82 AC.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/R\u00e9gate \u20ac.blw"));
    EXPECT_TRUE(files::FileExists(name));
    // The way back: the listing must return the same Windows-1252 bytes that the file was written
    // under, not the UTF-8 ones.
    EXPECT_EQ(files::ListFiles(dir.path(), "*.blw"), std::vector<std::string>{name});
}

// Each check is false for the other kind, so FileExists on a folder is as false as on a missing
// name. An empty name counts as no file.
TEST(FileNames, ExistsTellsFilesFromFolders)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("a.txt"), "");
    EXPECT_TRUE(files::FileExists(dir.file("a.txt")));
    EXPECT_FALSE(files::FolderExists(dir.file("a.txt")));
    EXPECT_TRUE(files::FolderExists(dir.path()));
    EXPECT_FALSE(files::FileExists(dir.path()));
    EXPECT_FALSE(files::FileExists(dir.file("b.txt")));
    EXPECT_FALSE(files::FileExists(""));
}

TEST(ListFiles, MatchesWithoutCaseSortedFilesOnly)
{
    km::test::TempDir dir;
    for (const char* name : {"py.csv", "IRC.CSV", "notes.txt", "a.csv.bak", "b1.csv", "b22.csv"}) {
        WriteBytes(dir.file(name), "");
    }
    // Its name fits the pattern, so only its being a folder can keep it out of the list.
    std::filesystem::create_directory(dir.file("old.csv"));
    EXPECT_EQ(
        files::ListFiles(dir.path(), "*.csv"),
        (std::vector<std::string>{dir.file("IRC.CSV"), dir.file("b1.csv"), dir.file("b22.csv"), dir.file("py.csv")}));
    // The question mark stands for exactly one character: "b1.csv" fits, "b22.csv" has one too
    // many.
    EXPECT_EQ(files::ListFiles(dir.path(), "b?.csv"), std::vector<std::string>{dir.file("b1.csv")});
    // A missing folder gives an empty list, so a caller cannot tell it from a folder without
    // matches by this call alone.
    EXPECT_TRUE(files::ListFiles(dir.file("missing"), "*.csv").empty());
}

// ---- copy, rename, remove -----------------------------------------------------------------------

TEST(CopyFile, CopiesEveryByteOverTheTarget)
{
    km::test::TempDir dir;
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // As 7 and 256 have no common factor, the pattern runs through all 256 byte values before
        // it repeats: 0, 7, 14 up to 252, then 3. Zero bytes and line ends are therefore among the
        // data, and a copy that treats it as text would show.
        bytes[i] = static_cast<char>(i * 7 % 256);
    }
    WriteBytes(dir.file("club.blw"), bytes);
    WriteBytes(dir.file("club.bl~"), "old backup");
    ASSERT_FALSE(files::CopyFile(dir.file("club.blw"), dir.file("club.bl~")).failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.bl~")), bytes);
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.blw")), bytes);
}

TEST(CopyFile, MissingSourceLeavesTheTarget)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("club.blw"), "kept");
    const FileError error = files::CopyFile(dir.file("none.bl~"), dir.file("club.blw"));
    EXPECT_EQ(error.code, files::kFileNotFound);
    // The target must not be emptied before the source is known to open, or a missing backup would
    // cost the user the series file.
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.blw")), "kept");
}

TEST(CopyFile, KeepsThePermissionsOfTheFileItReplaces)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("from"), "new");
    WriteBytes(dir.file("to"), "old");
    // A mode that a new file does not get under the common umask of 022, which would give 0644.
    // Finding it afterwards shows that it was carried over from the replaced file.
    ASSERT_EQ(::chmod(dir.file("to").c_str(), 0640), 0);
    ASSERT_FALSE(files::CopyFile(dir.file("from"), dir.file("to")).failed());
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("to").c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Replaces `name` as a save does: a new file renamed over it.
void ReplaceAsASaveDoes(const std::string& name, const std::string& line)
{
    // An assertion that fails in this helper ends the helper only; the calling test goes on and
    // reports what it then finds. writeLine ends the line with CR LF, so "saved" is read back as
    // "saved\r\n".
    files::LineTextWriter writer;
    ASSERT_FALSE(writer.create(name).failed());
    ASSERT_FALSE(writer.writeLine(line).failed());
    ASSERT_FALSE(writer.commit().failed());
}

TEST(BackupOfFile, KeepsTheOldBytesWhenTheFileIsReplacedAndReplacesAnOldBackup)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("club.blw"), "as it was");
    WriteBytes(dir.file("club.bl~"), "older backup");
    files::BackupOfFile backup;
    ASSERT_FALSE(backup.make(dir.file("club.blw"), dir.file("club.bl~")).failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.bl~")), "as it was");
    // The save puts a new file under the name and does not write into the old one. The backup
    // therefore keeps its bytes even if it is a second name of the old file and not a copy.
    ReplaceAsASaveDoes(dir.file("club.blw"), "saved");
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.blw")), "saved\r\n");
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.bl~")), "as it was");
    // Nothing else is left in the folder.
    EXPECT_EQ(files::ListFiles(dir.path(), "*").size(), 2u);
    // Hidden names are asked for separately, because the new files made beside a name begin with a
    // dot.
    EXPECT_EQ(files::ListFiles(dir.path(), ".*").size(), 0u);
}

TEST(BackupOfFile, OfALinkKeepsTheFileItPointsAt)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("real.blw"), "old");
    std::filesystem::create_symlink(dir.file("real.blw"), dir.file("link.blw"));
    files::BackupOfFile backup;
    ASSERT_FALSE(backup.make(dir.file("link.blw"), dir.file("link.bl~")).failed());
    // The backup has to hold the contents itself. Were it a link to real.blw, it would show the
    // new bytes after the save below, which writes through the link.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("link.bl~")));
    ReplaceAsASaveDoes(dir.file("link.blw"), "new");
    EXPECT_EQ(km::test::ReadBytes(dir.file("real.blw")), "new\r\n");
    EXPECT_EQ(km::test::ReadBytes(dir.file("link.bl~")), "old");
}

TEST(BackupOfFile, MissingSourceLeavesTheOldBackup)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("club.bl~"), "kept");
    files::BackupOfFile backup;
    const FileError error = backup.make(dir.file("club.blw"), dir.file("club.bl~"));
    EXPECT_EQ(error.code, files::kFileNotFound);
    // Failing on the source must come before anything happens to the old backup, which may be the
    // only copy left.
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.bl~")), "kept");
    EXPECT_EQ(files::ListFiles(dir.path(), ".*").size(), 0u);
}

TEST(BackupOfFile, OntoASecondNameOfTheSameFileLeavesNoNewNameBehind)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("club.blw"), "as it was");
    // An earlier backup that is still a second name of the series file: a rename onto it does nothing.
    ASSERT_EQ(::link(dir.file("club.blw").c_str(), dir.file("club.bl~").c_str()), 0);
    // All three live until the test ends, so the folder is checked before any destructor has run:
    // what is gone by then was removed by make itself. When both names belong to one file, the
    // system's rename reports success and leaves both in place.
    files::BackupOfFile backups[3];
    for (files::BackupOfFile& backup : backups) {
        ASSERT_FALSE(backup.make(dir.file("club.blw"), dir.file("club.bl~")).failed());
    }
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.bl~")), "as it was");
    EXPECT_EQ(files::ListFiles(dir.path(), ".*"), std::vector<std::string>{});
}

// A hidden file beside a name: "." + the name + `between`, as a save killed mid-way leaves its new
// file (with this program's mark) or as a user or another program keeps one.
std::string HiddenBeside(const km::test::TempDir& dir, const std::string& name, const std::string& between)
{
    // For "club.blw" and ".before" this gives ".club.blw.before". The leading dot is added here,
    // so `between` has to bring its own separator.
    const std::string hidden = dir.file("." + name + between);
    WriteBytes(hidden, std::string(4096, 'x'));
    return hidden;
}

// A hidden new file of a name's pattern, as a save killed mid-way leaves it.
std::string Leftover(const km::test::TempDir& dir, const std::string& name, const std::string& suffix)
{
    // The suffix is what differs from one new file to the next: "club.blw" with "Ab12cD" gives
    // ".club.blw.~keelmark~Ab12cD".
    return HiddenBeside(dir, name, ".~keelmark~" + suffix);
}

TEST(OutputFile, RemovesTheLeftoversOfKilledRunsOfItsNameButNotThoseInUseOrOthers)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("club.blw"), "old");
    // Six letters or digits after the mark is the form that counts as a leftover. Of the other
    // marked files below, one is locked, one belongs to another name and one has a suffix of
    // thirteen characters.
    const std::string killed = Leftover(dir, "club.blw", "Ab12cD");
    const std::string backupKilled = Leftover(dir, "club.bl~", "x9Y8z7");
    const std::string inUse = Leftover(dir, "club.blw", "InUse1");
    const std::string otherName = Leftover(dir, "other.blw", "Ab12cD");
    const std::string notOurs = Leftover(dir, "club.blw", "toolongsuffix");
    // The user's own hidden copies and other programs' temporary files beside the file: six letters
    // or digits after the name, but without this program's mark.
    const std::string lookAlikes[] = {
        HiddenBeside(dir, "club.blw", ".backup"),          HiddenBeside(dir, "club.blw", ".260517"),
        HiddenBeside(dir, "club.blw", ".before"),          HiddenBeside(dir, "club.bl~", ".before"),
        HiddenBeside(dir, "club.blw", ".Ab12cD"),          HiddenBeside(dir, "club.blw", ".~keelmark~"),
        HiddenBeside(dir, "club.blw", ".~keelmark.Ab12cD")};
    // A writer of another process holds its new file.
    const int held = ::open(inUse.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file and not to the process, so this separate open
    // conflicts with the writer's own, just as one from another process would. It has to stay held
    // until the checks are done, since closing the descriptor releases it.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    files::BackupOfFile backup;
    // Two writes are needed, as each clears up for its own name: the backup writes club.bl~ and
    // the save writes club.blw.
    ASSERT_FALSE(backup.make(dir.file("club.blw"), dir.file("club.bl~")).failed());
    ReplaceAsASaveDoes(dir.file("club.blw"), "new");
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_FALSE(std::filesystem::exists(backupKilled));
    EXPECT_TRUE(std::filesystem::exists(inUse));
    EXPECT_TRUE(std::filesystem::exists(otherName));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
    for (const std::string& lookAlike : lookAlikes) {
        EXPECT_TRUE(std::filesystem::exists(lookAlike)) << lookAlike;
    }
    ::close(held);
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.blw")), "new\r\n");
    EXPECT_EQ(km::test::ReadBytes(dir.file("club.bl~")), "old");
}

TEST(OutputFile, LeavesALinkOfTheLeftoversPatternAndWhatItPointsAt)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("precious"), "keep");
    // The name fits the leftover pattern exactly, so only its being a link can spare it. Opening
    // it without regard to that would reach the user's file behind it.
    std::filesystem::create_symlink(dir.file("precious"), dir.file(".club.blw.~keelmark~Ab12cD"));
    ReplaceAsASaveDoes(dir.file("club.blw"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(".club.blw.~keelmark~Ab12cD")));
    EXPECT_EQ(km::test::ReadBytes(dir.file("precious")), "keep");
}

// Another user's file under exactly such a name, in a folder both write: a run of this user never
// made it, so it is not this user's leftover, and stays.
TEST(OutputFile, LeavesAnotherUsersFileOfTheLeftoversPattern)
{
    const passwd* nobody = ::getpwnam("nobody");
    // Changing a file's owner needs root, and the account has to exist on the machine; otherwise
    // the case cannot be set up and is skipped.
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    km::test::TempDir dir;
    WriteBytes(dir.file("s.blw"), "old");
    const std::string theirs = Leftover(dir, "s.blw", "Mal123");
    // Root may delete any file, so permissions cannot be what keeps this one: the owner has to be
    // compared.
    ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
    ReplaceAsASaveDoes(dir.file("s.blw"), "new");
    EXPECT_EQ(km::test::ReadBytes(theirs), std::string(4096, 'x'));
    EXPECT_EQ(km::test::ReadBytes(dir.file("s.blw")), "new\r\n");
}

// A new file that another process took hold of in the moment between its making and its writer's
// lock (anyone who may read the folder can open and lock it) is never waited for: the writer gives it
// up, removing it, and makes another.
TEST(OutputFile, ANewFileAnotherProcessHoldsIsGivenUpNotWaitedFor)
{
    km::test::TempDir dir;
    const std::string made = dir.file(".s.blw.~keelmark~Ab12cD");
    WriteBytes(made, "");
    const int writer = ::open(made.c_str(), O_RDWR | O_CLOEXEC);
    // Opened a second time and not duplicated, because a duplicate would share the writer's lock
    // and there would be no conflict.
    const int other = ::open(made.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // The other lock is released only after this call, so an attempt that waited for it would hang
    // the test instead of failing it.
    EXPECT_FALSE(files::detail::HoldNewTemp(writer, made));
    EXPECT_FALSE(std::filesystem::exists(made));
    ::close(writer);
    ::close(other);
}

// Names up to the longest a folder takes: the new file beside each fits too.
class LongestNames : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongestNames, AreReplacedAndBackedUpAndTheirLeftoversRemoved)
{
    km::test::TempDir dir;
    const std::size_t length = GetParam();
    // The length counts the four characters of the extension, so 5 gives "r.blw". A value below 4
    // would wrap around, as the type is unsigned.
    std::string name = std::string(length - 4, 'r') + ".blw";
    std::string backup = name;
    // Changes one character and keeps the length, so the backup's name is just as close to the
    // limit as the file's.
    backup.back() = '~';
    WriteBytes(dir.file(name), "old");
    // What a killed run left: the name cut to leave room for the dot, the mark and the suffix.
    const std::string leftover =
        dir.file("." + name.substr(0, std::min<std::size_t>(length, 237)) + ".~keelmark~Ab12cD");
    WriteBytes(leftover, "half");
    files::BackupOfFile made;
    ASSERT_FALSE(made.make(dir.file(name), dir.file(backup)).failed());
    ReplaceAsASaveDoes(dir.file(name), "new");
    EXPECT_EQ(km::test::ReadBytes(dir.file(name)), "new\r\n");
    EXPECT_EQ(km::test::ReadBytes(dir.file(backup)), "old");
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(files::ListFiles(dir.path(), ".*"), std::vector<std::string>{});
}

// A new file's name adds a dot, the mark of 11 characters and a suffix of 6, which is 18 in all.
// With 255 bytes as the longest name, 237 is the last length kept whole and 238 the first one cut.
// The other values lie on both sides of that edge and go up to the limit itself.
INSTANTIATE_TEST_SUITE_P(OutputFile, LongestNames, ::testing::Values(5, 200, 237, 238, 247, 248, 250, 254, 255));

TEST(LinkedFileName, IsWhereALinkEndsOrTheNameItself)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("notes.txt"), "x");
    std::filesystem::create_symlink(dir.file("notes.txt"), dir.file("s.blw"));
    std::filesystem::create_symlink(dir.file("s.blw"), dir.file("t.blw"));
    // The link's text is relative, and the system reads it from the link's own folder, not from
    // the current one. The expected result below therefore lies beside the link.
    std::filesystem::create_symlink("missing.blw", dir.file("dangling.blw"));
    // Two links in a row: t.blw leads to s.blw and that to notes.txt, so following only one step
    // would give the wrong name.
    EXPECT_EQ(files::LinkedFileName(dir.file("t.blw")), dir.file("notes.txt"));
    EXPECT_EQ(files::LinkedFileName(dir.file("s.blw")), dir.file("notes.txt"));
    EXPECT_EQ(files::LinkedFileName(dir.file("notes.txt")), dir.file("notes.txt"));
    // Nothing is there under this name, which is no error: a file about to be made is its own
    // target.
    EXPECT_EQ(files::LinkedFileName(dir.file("new.blw")), dir.file("new.blw"));
    EXPECT_EQ(files::LinkedFileName(dir.file("dangling.blw")), dir.file("missing.blw"));
}

// A link whose text leads through a linked folder and then "..", as the system follows it: ".."
// leaves the folder the linked folder stands for ("d/../x", with d a link to "real/sub", is
// "real/x", not the "x" beside d that the text reads as). The file named is the one a replacement
// through the link writes, whether it is there or not yet, and the link stays a link.
TEST(LinkedFileName, DotDotAfterALinkedFolderLeavesTheFolderItStandsFor)
{
    namespace fs = std::filesystem;
    km::test::TempDir dir;
    fs::create_directories(dir.file("r/real/sub/deeper"));
    fs::create_directory_symlink("real/sub", dir.file("r/d"));
    // Leads through d, itself a link, so "deep" stands for r/real/sub/deeper and one name takes
    // two links to resolve.
    fs::create_directory_symlink(dir.file("r/d/deeper"), dir.file("r/deep"));
    WriteBytes(dir.file("r/real/results.htm"), "a series");
    // Traced for "deep/../../results.htm": deep is real/sub/deeper, the first ".." gives real/sub,
    // the second real, and so real/results.htm. For "d/../../real/new.htm", d is real/sub, the two
    // steps up lead to real and then r, and real/new.htm follows from there.
    const struct {
        const char* link;   // the link's text, in r
        const char* target; // what it stands for, in r
    } cases[] = {
        {"d/../results.htm", "real/results.htm"},
        {"./d/./../results.htm", "real/results.htm"},
        {"d/../sub/../results.htm", "real/results.htm"},
        {"deep/../../results.htm", "real/results.htm"},
        {"d/../results", "real/results"},
        {"d/../../real/new.htm", "real/new.htm"},
        {"d/deeper/../../new.htm", "real/new.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string link = dir.file("r/l.htm");
        fs::create_symlink(c.link, link);
        const std::string target = dir.file(std::string("r/") + c.target);
        // Both sides are resolved before comparing, so that only the place counts and not the
        // spelling. The weak form is needed because some targets do not exist, on which the strict
        // one would throw.
        EXPECT_EQ(fs::weakly_canonical(files::LinkedFileName(link)), fs::weakly_canonical(target));
        // Removes the link and not its target, which frees the name for the next case.
        fs::remove(link);
    }

    // A replacement through the link writes that file, beside "real/sub", and nothing beside the link.
    fs::create_symlink("d/../results.htm", dir.file("r/l.htm"));
    ReplaceAsASaveDoes(dir.file("r/l.htm"), "a page");
    EXPECT_EQ(km::test::ReadBytes(dir.file("r/real/results.htm")), "a page\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.file("r/l.htm")));
    // This is where the file would land if "d/.." were cancelled out as text.
    EXPECT_FALSE(fs::exists(dir.file("r/results.htm")));
    // A link to a file not there yet makes that file.
    fs::create_symlink("d/../new.htm", dir.file("r/n.htm"));
    ReplaceAsASaveDoes(dir.file("r/n.htm"), "new");
    EXPECT_EQ(km::test::ReadBytes(dir.file("r/real/new.htm")), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.file("r/n.htm")));
}

// One file under the names a user reaches it by is one file; two files whose names differ only in
// case are two. Names of no file are compared as the paths they resolve to.
TEST(SameFile, TellsOneFileFromTwoByTheFilesNotTheirNames)
{
    km::test::TempDir dir;
    std::filesystem::create_directories(dir.file("2026-spring"));
    WriteBytes(dir.file("2026-spring/club-series.blw"), "x");
    // Needs a file system that tells upper from lower case; on one that does not, this would
    // overwrite the file above.
    WriteBytes(dir.file("2026-spring/Club-Series.blw"), "y");
    std::filesystem::create_directory_symlink(dir.file("2026-spring"), dir.file("link-dir"));
    std::filesystem::create_hard_link(dir.file("2026-spring/club-series.blw"), dir.file("second-name.blw"));
    std::filesystem::create_symlink(dir.file("2026-spring/club-series.blw"), dir.file("link.blw"));
    const std::string file = dir.file("2026-spring/club-series.blw");
    // The file on the other side of each comparison is always club-series.blw under its plain
    // path. `same` has to hold in both directions, so the loop asks twice with the arguments
    // exchanged.
    const struct {
        const char* label;
        std::string other;
        bool same;
    } cases[] = {
        {"the same path", file, true},
        {"through a linked folder", dir.file("link-dir/club-series.blw"), true},
        {"through ..", dir.file("2026-spring/../2026-spring/club-series.blw"), true},
        {"through . and a doubled slash", dir.path() + "/./2026-spring//club-series.blw", true},
        {"a second hard name", dir.file("second-name.blw"), true},
        {"a link to the file", dir.file("link.blw"), true},
        {"another file differing in case", dir.file("2026-spring/Club-Series.blw"), false},
        {"a name of no file differing in case", dir.file("2026-Spring/club-series.blw"), false},
        {"another file", dir.file("link-dir/Club-Series.blw"), false},
        {"blank", "", false},
        {"blanks", "   ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(files::SameFile(file, c.other), c.same);
        EXPECT_EQ(files::SameFile(c.other, file), c.same);
    }
    // Names of no file yet: the same path however written, never in another case.
    const std::string missing = dir.file("2026-spring/new.blw");
    // There is no file to compare, so the folders decide: link-dir stands for 2026-spring, ".."
    // leads up to the test's folder, and the rest names the same new.blw.
    EXPECT_TRUE(files::SameFile(missing, dir.file("link-dir/../2026-spring/new.blw")));
    EXPECT_FALSE(files::SameFile(missing, dir.file("2026-spring/New.blw")));
    // An empty name is no file and so not even the same as itself, although the two texts are
    // equal.
    EXPECT_FALSE(files::SameFile("", ""));
}

TEST(RenameFile, ReplacesTheTarget)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("a"), "A");
    WriteBytes(dir.file("b"), "B");
    ASSERT_FALSE(files::RenameFile(dir.file("a"), dir.file("b")).failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("b")), "A");
    EXPECT_FALSE(files::FileExists(dir.file("a")));
    // The first rename has used up "a", so the same call now finds no source. The next one has its
    // source but no target folder, and has to give the code for the path instead.
    EXPECT_EQ(files::RenameFile(dir.file("a"), dir.file("b")).code, files::kFileNotFound);
    EXPECT_EQ(files::RenameFile(dir.file("b"), dir.file("no/c")).code, files::kPathNotFound);
}

TEST(RemoveFile, RemovesAndSaysWhenThereWasNothing)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("club.bl~"), "x");
    EXPECT_FALSE(files::RemoveFile(dir.file("club.bl~")).failed());
    EXPECT_FALSE(files::FileExists(dir.file("club.bl~")));
    // Removing what is not there is reported as an error of its own code, so a caller who does not
    // mind can tell it from a real failure.
    EXPECT_EQ(files::RemoveFile(dir.file("club.bl~")).code, files::kFileNotFound);
}

// ---- output files -------------------------------------------------------------------------------

TEST(OutputFile, OwnerOnlyFileIsReadableByTheOwnerOnly)
{
    km::test::TempDir dir;
    files::LineTextWriter writer;
    // The permissions are given when the new file is made, before the first line is written, and
    // must still hold after the commit.
    ASSERT_FALSE(writer.create(dir.file("secret.ini"), files::Permissions::OwnerOnly).failed());
    ASSERT_FALSE(writer.writeLine("[Options]").failed());
    ASSERT_FALSE(writer.commit().failed());
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("secret.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(OutputFile, ReadOnlyFileIsNotReplaced)
{
    km::test::TempDir dir;
    const std::string target = dir.file("final.blw");
    WriteBytes(target, "protected");
    // Renaming over a file needs write permission on the folder only, so the system alone would
    // let a read-only file be replaced. The refusal has to come from a check of the target, and it
    // comes at create, before any record is written.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    files::DelimitedWriter writer;
    const FileError error = writer.create(target);
    EXPECT_EQ(error.code, files::kAccessDenied);
    EXPECT_EQ(error.message(files::kWhenCreating), "Access Denied When creating");
    EXPECT_EQ(files::CopyFile(dir.file("final.blw"), target).code, files::kAccessDenied);
    EXPECT_EQ(km::test::ReadBytes(target), "protected");
}

TEST(OutputFile, ReplacesTheFileALinkPointsAtAndKeepsTheLink)
{
    km::test::TempDir dir;
    WriteBytes(dir.file("real.blw"), "old");
    std::filesystem::create_symlink(dir.file("real.blw"), dir.file("link.blw"));
    files::LineTextWriter writer;
    ASSERT_FALSE(writer.create(dir.file("link.blw")).failed());
    ASSERT_FALSE(writer.writeLine("new").failed());
    ASSERT_FALSE(writer.commit().failed());
    // A plain rename onto the link's name would replace the link with a file and leave real.blw
    // with its old contents.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.blw")));
    EXPECT_EQ(km::test::ReadBytes(dir.file("real.blw")), "new\r\n");
}

// ---- temporary files ----------------------------------------------------------------------------

class TempFiles : public ::testing::Test {
protected:
    // Points TMPDIR at the fixture's own folder before each test, so that the files made do not
    // mix with those in the machine's temporary folder.
    void SetUp() override
    {
        const char* old = std::getenv("TMPDIR");
        // Remembers unset apart from empty, which are two different states of the variable to put
        // back.
        hadTmpDir_ = old != nullptr;
        // Copied at once, because the setenv below may make the pointer from getenv invalid.
        oldTmpDir_ = old != nullptr ? old : "";
        setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    // Runs before dir_ is destroyed, so TMPDIR does not go on naming a folder that has been
    // removed.
    void TearDown() override
    {
        if (hadTmpDir_) {
            setenv("TMPDIR", oldTmpDir_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    km::test::TempDir dir_;
    bool hadTmpDir_ = false;
    std::string oldTmpDir_;
};

TEST_F(TempFiles, AreNewEmptyUniqueAndPrivateInTheRunsOwnFolder)
{
    EXPECT_EQ(files::TempFolder(), dir_.path());
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        std::string name;
        ASSERT_FALSE(files::CreateTempFile("blw", ".htm", name).failed());
        const std::filesystem::path path(name);
        EXPECT_EQ(path.parent_path().string(), files::RunFolder());
        EXPECT_EQ(path.filename().string().substr(0, 3), "blw");
        EXPECT_EQ(path.extension().string(), ".htm");
        EXPECT_TRUE(files::FileExists(name));
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
        // Compares the whole set of permissions, so any right for the group or others fails the
        // test, and so does an execute bit.
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        names.insert(name);
        // Made by this run, so the run may remove it again.
        if (i % 2 == 0) {
            // Half of the files go while the loop is still running, which frees their names; the
            // count after the loop still asks for 50 different ones.
            EXPECT_FALSE(files::RemoveMadeFile(name).failed());
        }
    }
    // A set keeps equal names once, so a single repeat would make this 49.
    EXPECT_EQ(names.size(), 50u);
}

TEST_F(TempFiles, MissingTemporaryFolderFallsBackToTmp)
{
    // A path inside the test's folder that was never made. TearDown restores the variable even if
    // the check fails.
    setenv("TMPDIR", dir_.file("gone").c_str(), 1);
    EXPECT_EQ(files::TempFolder(), "/tmp");
}

} // namespace

TEST(CurrentFolder, CanBeChangedAndRefusesAMissingFolder)
{
    // The current folder belongs to the whole process, so it is kept here and set again at the
    // end. Otherwise later tests would run in a folder that is removed along with `dir`.
    const std::string before = platform::files::CurrentFolder();
    km::test::TempDir dir;
    ASSERT_TRUE(platform::files::SetCurrentFolder(dir.path()));
    // The system may report the folder with its links resolved, so both sides are resolved before
    // they are compared.
    EXPECT_EQ(std::filesystem::canonical(platform::files::CurrentFolder()), std::filesystem::canonical(dir.path()));
    EXPECT_FALSE(platform::files::SetCurrentFolder(dir.file("missing")));
    EXPECT_FALSE(platform::files::SetCurrentFolder(""));
    ASSERT_TRUE(platform::files::SetCurrentFolder(before));
}
