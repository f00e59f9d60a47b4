#include "platform/files/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fixtures.h"

namespace platform::files {
namespace {

// What lies under a name decides what is read: only a regular file within the size allowed, and a
// link only where links are followed. A FIFO is answered at once (a reader that opened it would
// wait for a writer for good), as is a folder. The start of a file is read however long the file
// is, under the same rules.
TEST(ReadRegularFile, ReadsOnlyARegularFileOfTheSizeAllowed)
{
    km::test::TempDir dir;
    std::ofstream(dir.file("lock")) << "twelve bytes";
    std::filesystem::create_symlink(dir.file("lock"), dir.file("link"));
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    // Far larger than is ever read; sparse, so it takes no room on the disk.
    std::ofstream(dir.file("huge")) << "start";
    std::filesystem::resize_file(dir.file("huge"), std::uintmax_t{1} << 32);
    enum Part { kWhole, kStart };
    struct Case {
        const char* name;
        std::size_t most;
        Links links;
        RegularFile found;
        std::string bytes;
        Part part = kWhole;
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
        {"huge", 8, Links::Refused, RegularFile::Foreign, ""},
        {"lock", 100, Links::Refused, RegularFile::Read, "twelve bytes", kStart},
        {"lock", 6, Links::Refused, RegularFile::Read, "twelve", kStart},
        {"huge", 8, Links::Refused, RegularFile::Read, std::string("start\0\0\0", 8), kStart},
        {"missing", 12, Links::Refused, RegularFile::Missing, "", kStart},
        {"link", 12, Links::Refused, RegularFile::Foreign, "", kStart},
        {"link", 6, Links::Followed, RegularFile::Read, "twelve", kStart},
        {"fifo", 12, Links::Followed, RegularFile::Foreign, "", kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == Links::Followed ? ", links followed" : "") + ", at most " +
                     std::to_string(c.most) + (c.part == kStart ? ", its start" : ""));
        std::string bytes = "left from before";
        const auto read = c.part == kStart ? ReadRegularFileStart : ReadRegularFile;
        EXPECT_EQ(read(dir.file(c.name), c.most, bytes, c.links), c.found);
        EXPECT_EQ(bytes, c.bytes);
    }
}

} // namespace
} // namespace platform::files
