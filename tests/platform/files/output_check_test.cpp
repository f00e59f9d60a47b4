// The check an output file's commit asks just before the new file takes the target's name: it is
// given the stamp of what was written, which is the target's once the new file is in place, and
// it is asked again when another writer came while it was asked.
#include "platform/files/file_error.h"
#include "platform/files/file_io.h"
#include "platform/files/file_stamp.h"
#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace files = platform::files;
using files::FileStamp;

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted (hidden ones too).
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Another program replaces the file as a whole: a new file renamed over it.
void AnotherWriterReplaces(const std::string& file, const std::string& bytes)
{
    WriteBytes(file + ".other", bytes);
    std::filesystem::rename(file + ".other", file);
}

// How a file is written: the stamp handed to the check is the one the file has once in place.
struct Written {
    const char* how;
    bool asNewFile; // by createNew, which takes a name only while it is free
    std::size_t bytes;
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << written.how;
}

class NewFileStamps : public ::testing::TestWithParam<Written> {};

TEST_P(NewFileStamps, AreTheStampOfTheFileOnceInPlace)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    std::string bytes;
    for (std::size_t n = 0; bytes.size() < GetParam().bytes; ++n) {
        bytes += "\"compsailno\",\"GBR " + std::to_string(n) + "\",\"" + std::to_string(n) + "\",\"\"\r\n";
    }
    files::OutputFile out;
    if (GetParam().asNewFile) {
        ASSERT_FALSE(out.createNew(file).failed());
    } else {
        WriteBytes(file, "old");
        ASSERT_FALSE(out.create(file).failed());
    }
    ASSERT_FALSE(out.write(bytes).failed());
    FileStamp written;
    ASSERT_FALSE(out.commit([&written](const FileStamp& ours) {
                        written = ours;
                        return true;
                    })
                     .failed());
    EXPECT_TRUE(written.readable);
    EXPECT_EQ(written.size, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(written, files::StampOfFile(file));
    EXPECT_EQ(km::test::ReadBytes(file), bytes);
}

// Several megabytes: more than the output's buffer, and many chunks of the stamp's reading.
INSTANTIATE_TEST_SUITE_P(OutputFileCheck, NewFileStamps,
                         ::testing::Values(Written{"over a file", false, 100},
                                           Written{"over a file, several megabytes", false, 5'700'000},
                                           Written{"as a new file", true, 100}));

TEST(OutputFileCheck, ThatKeepsTheTargetLeavesItAndNothingElse)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "theirs");
    files::OutputFile out;
    ASSERT_FALSE(out.create(file).failed());
    ASSERT_FALSE(out.write("ours").failed());
    EXPECT_EQ(out.commit([](const FileStamp&) { return false; }).code, files::kTargetKept);
    EXPECT_EQ(km::test::ReadBytes(file), "theirs");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

// The test seam plays another writer just before the check and just after the rename; a writer
// that comes while the check is asked (the user answering a question) has it asked again, and the
// new file goes in place only once the target stayed as the check last saw it.
TEST(OutputFileCheck, IsAskedAgainWhenAnotherWriterCameWhileItWasAsked)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "first");
    std::vector<std::string> seen; // what each step found at the file
    const files::ScopedAroundRename around(
        file,
        [&] {
            seen.push_back("before: " + km::test::ReadBytes(file));
            AnotherWriterReplaces(file, "second");
        },
        [&] {
            seen.push_back("after: " + km::test::ReadBytes(file));
            AnotherWriterReplaces(file, "fourth");
        });
    files::OutputFile out;
    ASSERT_FALSE(out.create(file).failed());
    ASSERT_FALSE(out.write("ours").failed());
    ASSERT_FALSE(out.commit([&](const FileStamp&) {
                        seen.push_back("check: " + km::test::ReadBytes(file));
                        if (seen.size() == 2) {
                            AnotherWriterReplaces(file, "third");
                        }
                        return true;
                    })
                     .failed());
    EXPECT_EQ(seen, (std::vector<std::string>{"before: first", "check: second", "check: third", "after: ours"}));
    EXPECT_EQ(km::test::ReadBytes(file), "fourth");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"club.blw"});
}

} // namespace
