// Writers of one file meet on one lock whatever their rights on its folder: in a folder its owner
// may read and another user may only write into, each adds its lines through an output file's
// commit with the check a save makes (the file unchanged since it was read), and no line is lost.
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "tests/support/fixtures.h"
#include "tests/support/stranger.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;

std::string Read(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds one line to the file as a save does: reads it, writes it anew with the line, and replaces it
// only while it is as read; a file changed meanwhile is read again. False when a step failed.
bool AddLine(const std::string& name, const std::string& line)
{
    for (;;) {
        const std::string read = Read(name);
        files::OutputFile file;
        if (file.create(name).failed() || file.write(read + line + "\n").failed()) {
            return false;
        }
        const files::FileError error =
            file.commit([&](const files::OutputFile::Written&) { return Read(file.foundName()) == read; });
        if (error.code != files::kTargetKept) {
            return !error.failed();
        }
    }
}

// A writer in a process of its own, as the user `uid` (the superuser's own where it is 0): its lines
// "<who> <n>". Its exit status is 0 when every line went in.
pid_t StartWriter(const std::string& name, const std::string& who, int lines, uid_t uid, gid_t gid)
{
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
        ::_exit(126);
    }
    for (int n = 0; n < lines; ++n) {
        if (!AddLine(name, who + " " + std::to_string(n))) {
            ::_exit(1);
        }
    }
    ::_exit(0);
}

TEST(SharedWriters, WritersWithOtherRightsOnTheFolderLoseNoLine)
{
    if (!km::test::StrangerAvailable()) {
        GTEST_SKIP() << "only root can play another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const km::test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    // The folder's owner reads it and locks it; the other user may write into it but not read it.
    const std::string folder = dir.file("shared");
    ASSERT_EQ(::mkdir(folder.c_str(), 0733), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0733), 0);
    const std::string name = folder + "/lines.txt";
    km::test::WriteBytes(name, "");
    ASSERT_EQ(::chmod(name.c_str(), 0666), 0);

    constexpr int kWriters = 3;
    constexpr int kLines = 25;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(StartWriter(name, "owner" + std::to_string(w), kLines, 0, 0));
        writers.push_back(StartWriter(name, "other" + std::to_string(w), kLines, nobody->pw_uid, nobody->pw_gid));
    }
    for (const pid_t writer : writers) {
        int status = -1;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    std::istringstream in(Read(name));
    std::multiset<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    std::multiset<std::string> expected;
    for (int w = 0; w < kWriters; ++w) {
        for (int n = 0; n < kLines; ++n) {
            expected.insert("owner" + std::to_string(w) + " " + std::to_string(n));
            expected.insert("other" + std::to_string(w) + " " + std::to_string(n));
        }
    }
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_TRUE(lines == expected) << "lines lost or doubled";
    DIR* listed = ::opendir(folder.c_str());
    ASSERT_NE(listed, nullptr);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listed)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(listed);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "lines.txt"}));
}

// Another program that holds the file's own lock past the wait (the folder being free) keeps the
// file as it is, and the refusal says that it is the file that is held, not the folder.
TEST(SharedWriters, ALockHeldOnTheFileIsToldAsTheFiles)
{
    for (const bool onTheFile : {false, true}) {
        SCOPED_TRACE(onTheFile ? "the file held" : "the folder held");
        const km::test::TempDir dir;
        const std::string name = dir.file("club.blw");
        km::test::WriteBytes(name, "as it was");
        const int held = ::open(onTheFile ? name.c_str() : dir.path().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        files::OutputFile file;
        ASSERT_FALSE(file.create(name).failed());
        ASSERT_FALSE(file.write("new").failed());
        const files::FileError error = file.commit({}, files::HeldLock::Refuse);
        ::close(held);
        EXPECT_EQ(error.code, files::kSharingViolation);
        EXPECT_EQ(files::IsHeldOnTheFile(error), onTheFile);
        EXPECT_EQ(Read(name), "as it was");
    }
}

} // namespace
