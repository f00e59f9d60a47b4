// Names that the system opens as a file already open (/dev/stdout, /dev/fd/N, /proc/self/fd/N): the
// output is written in place as the system opens the file, adding to what is there, and nothing is
// ever renamed over it: a log the shell appends to keeps its lines, a pipe gets the page, a file
// removed since gets it too and no new file is made in its folder.
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

using km::test::ReadBytes;
using km::test::WriteBytes;

constexpr std::string_view kPage = "<html>the page</html>\r\n";

files::FileError WritePage(const std::string& name, const files::OutputFile::ReplaceCheck& mayReplace = {},
                           std::string_view page = kPage)
{
    files::OutputFile out;
    if (files::FileError error = out.create(name); error.failed()) {
        return error;
    }
    if (files::FileError error = out.write(page); error.failed()) {
        return error;
    }
    return out.commit(mayReplace);
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A log the shell opened to append to (">> app.log"), reached by each of the names the system gives
// an open file: the page, small or larger than an output's buffer, goes after its lines, and the log
// stays the file it was.
TEST(OpenFileNames, ALogOpenedToAppendToKeepsItsLines)
{
    const std::string large = std::string(3'000'000, 'x') + "\r\n";
    for (const auto& [through, page] :
         {std::pair{"/proc/self/fd/", std::string(kPage)}, std::pair{"/dev/fd/", large}}) {
        SCOPED_TRACE(through);
        const km::test::TempDir dir;
        const std::string log = dir.file("app.log");
        WriteBytes(log, "earlier lines\n");
        const int appended = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(appended, 0);
        struct stat before {};
        ASSERT_EQ(::fstat(appended, &before), 0);

        const files::FileError error = WritePage(through + std::to_string(appended), {}, page);
        EXPECT_FALSE(error.failed()) << error.reason();
        EXPECT_EQ(ReadBytes(log), "earlier lines\n" + page);
        struct stat after {};
        ASSERT_EQ(::stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "nothing renamed over the log";
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"app.log"});
        ::close(appended);
    }
}

// A pipe ("| less"): the page comes out at its other end.
TEST(OpenFileNames, APipeGetsThePage)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const files::FileError error = WritePage("/proc/self/fd/" + std::to_string(ends[1]));
    EXPECT_FALSE(error.failed()) << error.reason();
    ::close(ends[1]);
    std::string got(100, '\0');
    const ssize_t size = ::read(ends[0], got.data(), got.size());
    ::close(ends[0]);
    ASSERT_GE(size, 0);
    got.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(got, "<html>the page</html>\r\n");
}

// A file removed since it was opened: written in place, and no file named after it ("gone.htm
// (deleted)") is made in its folder.
TEST(OpenFileNames, AFileRemovedSinceGetsThePageAndNoNewFileIsMade)
{
    const km::test::TempDir dir;
    const std::string gone = dir.file("gone.htm");
    const int open = ::open(gone.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(open, 0);
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    const files::FileError error = WritePage("/proc/self/fd/" + std::to_string(open));
    EXPECT_FALSE(error.failed()) << error.reason();
    std::string got(100, '\0');
    const ssize_t size = ::pread(open, got.data(), got.size(), 0);
    ::close(open);
    ASSERT_GE(size, 0);
    got.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(got, "<html>the page</html>\r\n");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{});
}

// The check a commit asks (a page never goes into a series) is asked before anything is written: a
// refusal leaves the file behind the name as it was.
TEST(OpenFileNames, ARefusalAtTheCommitWritesNothing)
{
    const km::test::TempDir dir;
    const std::string series = dir.file("club.blw");
    WriteBytes(series, "the series");
    const int appended = ::open(series.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appended, 0);
    std::string looked;
    const files::FileError error =
        WritePage("/dev/fd/" + std::to_string(appended), [&looked](const files::OutputFile::Written&) {
            looked = ReadBytes(files::FileBeingReplaced());
            return false;
        });
    ::close(appended);
    EXPECT_EQ(error.code, files::kTargetKept);
    EXPECT_EQ(looked, "the series") << "the check looks at the file behind the name";
    EXPECT_EQ(ReadBytes(series), "the series");
}

} // namespace
