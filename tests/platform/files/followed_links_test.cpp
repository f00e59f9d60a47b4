// An output's name is followed exactly where the system itself follows it for this user: where the
// system refuses (a loop of links, more links than it follows, another user's link in a shared
// sticky folder while its link protection is on), the writer refuses with the system's reason and
// writes nothing; what stands at the name and is not a file (a pipe, a socket) is not replaced.
// Names are tidied only where the system's walk gives the same file.
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"
#include "platform/files/line_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

using km::test::WriteBytes;

// Every name in a folder with what it is: a link's text, or a file's bytes.
std::vector<std::string> Contents(const std::string& folder)
{
    std::vector<std::string> seen;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            seen.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_regular_file()) {
            seen.push_back(name + ": " + km::test::ReadBytes(entry.path().string()));
        } else {
            seen.push_back(name + " (other)");
        }
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

// A page written to the name as every writer of the program writes: created, written, committed.
files::FileError WritePage(const std::string& name)
{
    files::LineTextWriter writer;
    if (files::FileError error = writer.create(name); error.failed()) {
        return error;
    }
    if (files::FileError error = writer.writeLine("<html>the page</html>"); error.failed()) {
        return error;
    }
    return writer.commit();
}

// Links the system will not follow, whatever they lead to: the page is refused with the system's
// words, the user's notes keep their bytes and the links stay as they were.
struct LinkCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links; // name, text; the page goes to the first
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.what;
}

LinkCase Chain(const char* what, int links)
{
    LinkCase c{what, {}};
    for (int k = 0; k < links; ++k) {
        c.links.emplace_back("l" + std::to_string(k) + ".htm",
                             k + 1 < links ? "l" + std::to_string(k + 1) + ".htm" : std::string("notes.txt"));
    }
    return c;
}

class LinksTheSystemRefuses : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinksTheSystemRefuses, AreRefusedWithItsReasonAndNothingIsWritten)
{
    const km::test::TempDir dir;
    WriteBytes(dir.file("notes.txt"), "my notes");
    for (const auto& [name, text] : GetParam().links) {
        fs::create_symlink(text, dir.file(name));
    }
    const std::vector<std::string> before = Contents(dir.path());
    const std::string page = dir.file(GetParam().links.front().first);

    const files::FileError error = WritePage(page);
    EXPECT_EQ(error.code, files::kFileSystemError);
    EXPECT_EQ(error.system, "Too many levels of symbolic links");
    EXPECT_EQ(Contents(dir.path()), before);
    EXPECT_EQ(files::LinkedFileName(page), page) << "a name the system does not follow stands for itself";
    fs::path followed;
    EXPECT_EQ(files::FollowLinks(page, followed).code, files::kFileSystemError);
    EXPECT_EQ(followed, fs::path(page));
}

INSTANTIATE_TEST_SUITE_P(OutputNames, LinksTheSystemRefuses,
                         ::testing::Values(LinkCase{"a link to itself", {{"loop.htm", "loop.htm"}}},
                                           LinkCase{"two links to each other",
                                                    {{"a.htm", "b.htm"}, {"b.htm", "a.htm"}}},
                                           Chain("a chain of 41 links, one more than the system follows", 41),
                                           Chain("a chain of 45 links", 45)));

// A chain the system follows is followed to its end, and the file at its end replaced: up to the
// system's own limit of 40 links.
TEST(OutputNames, AChainOfLinksTheSystemFollowsIsFollowedToItsEnd)
{
    for (const int links : {30, 40}) {
        SCOPED_TRACE(links);
        const km::test::TempDir dir;
        WriteBytes(dir.file("notes.txt"), "old page");
        for (const auto& [name, text] : Chain("links", links).links) {
            fs::create_symlink(text, dir.file(name));
        }
        ASSERT_FALSE(WritePage(dir.file("l0.htm")).failed());
        EXPECT_EQ(km::test::ReadBytes(dir.file("notes.txt")), "<html>the page</html>\r\n");
        EXPECT_TRUE(fs::is_symlink(dir.file("l0.htm")));
        EXPECT_EQ(files::LinkedFileName(dir.file("l0.htm")), dir.file("notes.txt"));
    }
}

// A relative link deep down that climbs up and down again through long folder names, where the
// names joined as text would be longer than the system takes: the system follows it, and so does
// the writer.
TEST(OutputNames, ALinkTheSystemFollowsIsFollowedHoweverLongTheNamesOnItsWay)
{
    const km::test::TempDir dir;
    std::string deep = dir.path();
    std::string down;
    std::string up;
    for (int level = 0; level < 12; ++level) {
        const std::string part = std::string(199, 'a' + level) + "d";
        deep += "/" + part;
        down += part + "/";
        up += "../";
    }
    fs::create_directories(deep);
    WriteBytes(deep + "/notes.htm", "old page");
    fs::create_symlink(up + down + "notes.htm", deep + "/page.htm");
    ASSERT_GT(deep.size() + up.size() + down.size(), std::size_t{PATH_MAX});

    const files::FileError error = WritePage(deep + "/page.htm");
    EXPECT_FALSE(error.failed()) << error.reason();
    EXPECT_EQ(km::test::ReadBytes(deep + "/notes.htm"), "<html>the page</html>\r\n");
    EXPECT_TRUE(fs::is_symlink(deep + "/page.htm"));
    EXPECT_TRUE(fs::equivalent(files::LinkedPath(deep + "/page.htm"), deep + "/notes.htm"));
}

// The system's protection of links in shared sticky folders (fs.protected_symlinks), set for as
// long as the object lives and put back after, also when a test fails. Only the superuser can set
// it; set() says whether it was.
class ScopedLinkProtection {
public:
    explicit ScopedLinkProtection(int value)
    {
        std::ifstream in(kSetting);
        if (!(in >> old_)) {
            return;
        }
        set_ = Write(value);
    }
    ~ScopedLinkProtection()
    {
        if (set_) {
            (void)Write(old_);
        }
    }
    ScopedLinkProtection(const ScopedLinkProtection&) = delete;
    ScopedLinkProtection& operator=(const ScopedLinkProtection&) = delete;

    bool set() const { return set_; }

private:
    static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";

    static bool Write(int value)
    {
        std::ofstream out(kSetting);
        out << value << std::flush;
        std::ifstream in(kSetting);
        int now = -1;
        return out && in >> now && now == value;
    }

    int old_ = 0;
    bool set_ = false;
};

// Another user's link in a shared sticky folder (as the system's temporary folder), pointing at the
// user's own file: followed only where the system follows it for this user. With the system's link
// protection on it refuses, and so does the writer: the user's file keeps its bytes. Each way is
// played with the protection set so, whatever the machine's own setting.
TEST(OutputNames, AnotherUsersLinkInASharedFolderIsFollowedOnlyWhereTheSystemFollowsIt)
{
    if (!km::test::StrangerAvailable()) {
        if (std::getenv("CI") != nullptr) {
            FAIL() << "only root can play another user and set the system's link protection";
        }
        GTEST_SKIP() << "only root can play another user and set the system's link protection";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    for (const int protection : {1, 0}) {
        SCOPED_TRACE(protection == 1 ? "protection on" : "protection off");
        const ScopedLinkProtection set(protection);
        if (!set.set()) {
            std::cout << "The system's link protection could not be set here: the refusal is not tested.\n";
            if (std::getenv("CI") != nullptr) {
                FAIL() << "could not set /proc/sys/fs/protected_symlinks";
            }
            GTEST_SKIP() << "could not set /proc/sys/fs/protected_symlinks";
        }
        // The user ("nobody") keeps notes in a folder of his own; the shared folder belongs to a
        // third user, and the link in it to the test's (root's), so nothing makes it the user's.
        const km::test::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
        const std::string home = dir.file("home");
        fs::create_directory(home);
        const std::string notes = home + "/notes.txt";
        WriteBytes(notes, "my notes");
        ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(notes.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        const std::string shared = dir.file("shared");
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), nobody->pw_uid + 1, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const std::string link = shared + "/results.htm";
        fs::create_symlink(notes, link);

        // What the user's writer made of it, a bit each.
        const int seen = km::test::AsStranger([&] {
            const files::FileError error = WritePage(link);
            return (error.failed() ? 1 : 0) | (error.reason() == "Access Denied (Permission denied)" ? 2 : 0) |
                   (files::LinkedFileName(link) == link ? 4 : 0);
        });
        if (protection == 1) {
            EXPECT_EQ(seen, 1 | 2 | 4);
            EXPECT_EQ(km::test::ReadBytes(notes), "my notes");
        } else {
            EXPECT_EQ(seen, 0);
            EXPECT_EQ(km::test::ReadBytes(notes), "<html>the page</html>\r\n");
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), fs::path(notes));
    }
}

// Another user's link to a folder, in a shared sticky folder, on the way of a name: the system's
// protection covers the last part of a name only, and the system follows it, so the writer does too.
TEST(OutputNames, AnotherUsersLinkOnTheWayIsFollowedAsTheSystemFollowsIt)
{
    if (!km::test::StrangerAvailable()) {
        if (std::getenv("CI") != nullptr) {
            FAIL() << "only root can play another user and set the system's link protection";
        }
        GTEST_SKIP() << "only root can play another user and set the system's link protection";
    }
    const ScopedLinkProtection set(1);
    if (!set.set()) {
        if (std::getenv("CI") != nullptr) {
            FAIL() << "could not set /proc/sys/fs/protected_symlinks";
        }
        GTEST_SKIP() << "could not set /proc/sys/fs/protected_symlinks";
    }
    const km::test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::create_directory(dir.file("pages"));
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string target = dir.file("pages");
    ASSERT_EQ(km::test::AsStranger([&] { return ::symlink(target.c_str(), (shared + "/to-pages").c_str()); }), 0);
    const std::string name = shared + "/to-pages/results.htm";

    const int byTheSystem = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(byTheSystem, 0) << "the system follows it";
    ::close(byTheSystem);
    const files::FileError error = WritePage(name);
    EXPECT_FALSE(error.failed()) << error.reason();
    EXPECT_EQ(km::test::ReadBytes(dir.file("pages/results.htm")), "<html>the page</html>\r\n");
    // The last part is still the system's to refuse: the link itself as the name.
    EXPECT_EQ(WritePage(shared + "/to-pages").reason(), "Access Denied (Permission denied)");
}

// Links spread over the parts of a name (a chain of linked folders, then a chain of links to the
// file) count together towards the system's limit: the writer follows exactly as far as the system.
TEST(OutputNames, LinksSpreadOverTheNameCountTogetherAsTheSystemCountsThem)
{
    for (const int folders : {20, 39}) {
        for (const int total : {40, 41}) {
            SCOPED_TRACE(std::to_string(folders) + " linked folders, " + std::to_string(total) + " links");
            const km::test::TempDir dir;
            fs::create_directory(dir.file("real"));
            for (int k = 0; k < folders; ++k) {
                fs::create_directory_symlink(k + 1 < folders ? "d" + std::to_string(k + 1) : std::string("real"),
                                             dir.file("d" + std::to_string(k)));
            }
            const int files = total - folders;
            for (int k = 0; k < files; ++k) {
                fs::create_symlink(k + 1 < files ? "f" + std::to_string(k + 1) : std::string("notes.txt"),
                                   dir.file("real/f" + std::to_string(k)));
            }
            WriteBytes(dir.file("real/notes.txt"), "old");
            const std::string name = dir.file("d0/f0");
            const int byTheSystem = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            const int refused = errno;
            if (byTheSystem >= 0) {
                ::close(byTheSystem);
            }
            const files::FileError error = WritePage(name);
            EXPECT_EQ(error.failed(), byTheSystem < 0) << error.reason();
            if (byTheSystem < 0) {
                EXPECT_EQ(refused, ELOOP);
                EXPECT_EQ(error.system, "Too many levels of symbolic links");
                EXPECT_EQ(km::test::ReadBytes(dir.file("real/notes.txt")), "old");
            } else {
                EXPECT_EQ(km::test::ReadBytes(dir.file("real/notes.txt")), "<html>the page</html>\r\n");
            }
        }
    }
}

// The commit locks, syncs and renames in the folder that the name was followed to when the page was
// begun, not in the one the name stands for by then: a link of the folder pointed elsewhere while
// the page is written, to a folder another program holds, neither holds the commit up nor gets the page.
TEST(OutputNames, TheCommitWorksInTheFolderFoundNotTheOneItsNameStandsForNow)
{
    const km::test::TempDir dir;
    fs::create_directory(dir.file("real"));
    fs::create_directory(dir.file("other"));
    fs::create_directory_symlink("real", dir.file("shared"));
    const int other = ::open(dir.file("other").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    files::OutputFile page;
    ASSERT_FALSE(page.create(dir.file("shared/page.htm")).failed());
    ASSERT_FALSE(page.write("the page").failed());
    fs::remove(dir.file("shared"));
    fs::create_directory_symlink("other", dir.file("shared"));
    const files::FileError error = page.commit({}, files::HeldLock::Refuse);
    ::close(other);
    EXPECT_FALSE(error.failed()) << error.reason();
    EXPECT_EQ(km::test::ReadBytes(dir.file("real/page.htm")), "the page");
    EXPECT_EQ(Contents(dir.file("other")), std::vector<std::string>{});
}

// A pipe or a socket at the name, or behind a link of it, is something other than a file: the
// writer refuses, saying what is there, and leaves it as it is.
TEST(OutputNames, APipeOrASocketAtTheNameIsNotReplaced)
{
    const km::test::ShortTempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.htm").c_str(), 0600), 0);
    fs::create_symlink("pipe.htm", dir.file("to-pipe.htm"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketName = dir.file("socket.htm");
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketName.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"pipe.htm", "Access Denied (pipe.htm is a pipe, not a file)"},
        {"to-pipe.htm", "Access Denied (pipe.htm is a pipe, not a file)"},
        {"socket.htm", "Access Denied (socket.htm is a socket, not a file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WritePage(dir.file(c.name)).reason(), c.said);
    }
    ::close(listener);
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe.htm")));
    EXPECT_TRUE(fs::is_symlink(dir.file("to-pipe.htm")));
    EXPECT_TRUE(fs::is_socket(dir.file("socket.htm")));
    EXPECT_EQ(Contents(dir.path()),
              (std::vector<std::string>{"pipe.htm (other)", "socket.htm (other)", "to-pipe.htm -> pipe.htm"}));
}

// The name is followed once, when the page is begun: pointed elsewhere while the page is written,
// the link changes nothing about which file the page replaces, and the check asked as it takes its
// place looks at that file (foundName), never at where the link points by then. A series that came
// to that file meanwhile is kept; the file the link points at now is never touched.
TEST(OutputNames, ALinkPointedElsewhereWhileThePageIsWrittenChangesNotWhichFileIsCheckedAndReplaced)
{
    for (const bool seriesComes : {true, false}) {
        SCOPED_TRACE(seriesComes ? "a series comes to the old file" : "nothing comes");
        const km::test::TempDir dir;
        WriteBytes(dir.file("old.htm"), "last week's page");
        WriteBytes(dir.file("new.htm"), "another page");
        fs::create_symlink("old.htm", dir.file("page.htm"));
        files::OutputFile page;
        ASSERT_FALSE(page.create(dir.file("page.htm")).failed());
        ASSERT_FALSE(page.write("the page").failed());
        const files::ScopedAroundRename meanwhile(dir.file("old.htm"), [&] {
            fs::remove(dir.file("page.htm"));
            fs::create_symlink("new.htm", dir.file("page.htm"));
            if (seriesComes) {
                WriteBytes(dir.file("moved.blw"), "SERIES");
                fs::rename(dir.file("moved.blw"), dir.file("old.htm"));
            }
        });
        std::vector<std::string> looked;
        const files::FileError error = page.commit([&](const files::OutputFile::Written&) {
            EXPECT_EQ(files::FileBeingReplaced(), page.foundName());
            const std::string bytes = km::test::ReadBytes(page.foundName());
            looked.push_back(bytes);
            return bytes != "SERIES";
        });
        EXPECT_EQ(error.code, seriesComes ? files::kTargetKept : files::kNoError);
        EXPECT_EQ(files::FileBeingReplaced(), "") << "named only while a check is asked";
        EXPECT_EQ(looked, std::vector<std::string>{seriesComes ? "SERIES" : "last week's page"});
        EXPECT_EQ(km::test::ReadBytes(dir.file("old.htm")), seriesComes ? "SERIES" : "the page");
        EXPECT_EQ(km::test::ReadBytes(dir.file("new.htm")), "another page");
        EXPECT_EQ(Contents(dir.path()),
                  (std::vector<std::string>{"new.htm: another page",
                                            std::string("old.htm: ") + (seriesComes ? "SERIES" : "the page"),
                                            "page.htm -> new.htm"}));
    }
}

// Something other than a file put at the name while the page is written (a pipe, a link to
// another file) is not replaced: the page is refused saying what is there, which stays as it is.
TEST(OutputNames, APipeOrALinkPutAtTheNameWhileThePageIsWrittenIsNotReplaced)
{
    const struct {
        const char* what;
        bool fileThere;
        bool pipe;
        const char* said;
    } cases[] = {
        {"a pipe in the file's place", true, true, "Access Denied (page.htm is a pipe, not a file)"},
        {"a pipe where there was no file", false, true, "Access Denied (page.htm is a pipe, not a file)"},
        {"a link in the file's place", true, false, "Access Denied (page.htm is a link, not a file)"},
        {"a link where there was no file", false, false, "Access Denied (page.htm is a link, not a file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const km::test::TempDir dir;
        WriteBytes(dir.file("notes.txt"), "my notes");
        if (c.fileThere) {
            WriteBytes(dir.file("page.htm"), "last week's page");
        }
        files::OutputFile page;
        ASSERT_FALSE(page.create(dir.file("page.htm")).failed());
        ASSERT_FALSE(page.write("the page").failed());
        const files::ScopedAroundRename meanwhile(dir.file("page.htm"), [&] {
            fs::remove(dir.file("page.htm"));
            if (c.pipe) {
                ASSERT_EQ(::mkfifo(dir.file("page.htm").c_str(), 0600), 0);
            } else {
                fs::create_symlink("notes.txt", dir.file("page.htm"));
            }
        });
        EXPECT_EQ(page.commit().reason(), c.said);
        EXPECT_EQ(
            Contents(dir.path()),
            (std::vector<std::string>{"notes.txt: my notes", c.pipe ? "page.htm (other)" : "page.htm -> notes.txt"}));
    }
}

// A name is tidied where the system's walk of it gives the same file: "." parts go, and a real
// folder with the ".." after it; a ".." after a linked folder leaves the folder the link stands
// for, so it stays, as does one after a name that is no folder.
TEST(TidiedPath, DropsOnlyWhatTheSystemsWalkMakesNoDifferenceTo)
{
    const km::test::TempDir dir;
    fs::create_directories(dir.file("w/real/sub"));
    fs::create_directory_symlink("real/sub", dir.file("w/dl"));
    WriteBytes(dir.file("w/file.txt"), "x");
    const std::string w = dir.file("w");
    const struct {
        std::string given;
        std::string tidied;
    } cases[] = {
        {w + "/./real//sub/", w + "/real/sub"},
        {w + "/real/sub/../results.htm", w + "/real/results.htm"},
        {w + "/real/sub/../../results.htm", w + "/results.htm"},
        {w + "/dl/../results.htm", w + "/dl/../results.htm"},
        {w + "/real/../dl/../results.htm", w + "/dl/../results.htm"},
        {w + "/missing/../results.htm", w + "/missing/../results.htm"},
        {w + "/file.txt/../results.htm", w + "/file.txt/../results.htm"},
        {"/../" + w.substr(1) + "/results.htm", w + "/results.htm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::TidiedPath(c.given).string(), c.tidied) << c.given;
    }
    // The name kept with its ".." is the file the system writes: the one beside the folder the link
    // stands for.
    WriteBytes(dir.file("w/real/results.htm"), "the real one");
    ASSERT_FALSE(WritePage(files::TidiedPath(w + "/dl/../results.htm")).failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("w/real/results.htm")), "<html>the page</html>\r\n");
    EXPECT_FALSE(fs::exists(dir.file("w/results.htm")));
}

} // namespace
