#include "platform/files/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixtures.h"

namespace platform::files {
namespace {

// What lies under a name decides what is read: only a regular file within the size allowed, and a
// link only where links are followed. A FIFO is answered at once (a reader that opened it would
// wait for a writer for good), as is a folder.
TEST(ReadRegularFile, ReadsOnlyARegularFileOfTheSizeAllowed)
{
    km::test::TempDir dir;
    std::ofstream(dir.file("lock")) << "twelve bytes";
    std::filesystem::create_symlink(dir.file("lock"), dir.file("link"));
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* name;
        std::size_t most;
        Links links;
        RegularFile found;
        const char* bytes;
    };
    const Case cases[] = {
        {"lock", 12, Links::Refused, RegularFile::Read, "twelve bytes"},
        {"lock", 11, Links::Refused, RegularFile::Foreign, ""},
        {"missing", 12, Links::Refused, RegularFile::Missing, ""},
        {"link", 12, Links::Refused, RegularFile::Foreign, ""},
        {"link", 12, Links::Followed, RegularFile::Read, "twelve bytes"},
        {"dangling", 12, Links::Refused, RegularFile::Foreign, ""},
        {"dangling", 12, Links::Followed, RegularFile::Missing, ""},
        {"fifo", 12, Links::Followed, RegularFile::Foreign, ""},
        {"folder", 12, Links::Followed, RegularFile::Foreign, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == Links::Followed ? ", links followed" : "") + ", at most " +
                     std::to_string(c.most));
        std::string bytes = "left from before";
        EXPECT_EQ(ReadRegularFile(dir.file(c.name), c.most, bytes, c.links), c.found);
        EXPECT_EQ(bytes, c.bytes);
    }
}

} // namespace
} // namespace platform::files
