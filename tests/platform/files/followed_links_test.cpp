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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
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
                                           Chain("a chain of 45 links", 45)));

// A chain the system follows is followed to its end, and the file at its end replaced.
TEST(OutputNames, AChainOfLinksTheSystemFollowsIsFollowedToItsEnd)
{
    const km::test::TempDir dir;
    WriteBytes(dir.file("notes.txt"), "old page");
    for (const auto& [name, text] : Chain("30 links", 30).links) {
        fs::create_symlink(text, dir.file(name));
    }
    ASSERT_FALSE(WritePage(dir.file("l0.htm")).failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("notes.txt")), "<html>the page</html>\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.file("l0.htm")));
}

// Another user's link in a shared sticky folder (as the system's temporary folder), pointing at the
// user's own file: followed only where the system follows it for this user. With the system's link
// protection on it refuses, and so does the writer: the user's file keeps its bytes.
TEST(OutputNames, AnotherUsersLinkInASharedFolderIsFollowedOnlyWhereTheSystemFollowsIt)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const km::test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string notes = dir.file("notes.txt");
    WriteBytes(notes, "my notes");
    const std::string link = shared + "/results.htm";
    ASSERT_EQ(km::test::AsStranger([&] { return ::symlink(notes.c_str(), link.c_str()) == 0 ? 0 : 1; }), 0);

    const int fd = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
    const bool systemFollows = fd >= 0;
    const int systemError = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    const files::FileError error = WritePage(link);
    if (systemFollows) {
        // The system's link protection is off here: the link is the user's way to the file.
        EXPECT_FALSE(error.failed()) << error.reason();
        EXPECT_EQ(km::test::ReadBytes(notes), "<html>the page</html>\r\n");
    } else {
        EXPECT_EQ(systemError, EACCES);
        EXPECT_EQ(error.reason(), "Access Denied (Permission denied)");
        EXPECT_EQ(km::test::ReadBytes(notes), "my notes");
        EXPECT_EQ(files::LinkedFileName(link), link);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path(notes));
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
        {"pipe.htm", "Access Denied (a pipe, not a file)"},
        {"to-pipe.htm", "Access Denied (a pipe, not a file)"},
        {"socket.htm", "Access Denied (a socket, not a file)"},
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
