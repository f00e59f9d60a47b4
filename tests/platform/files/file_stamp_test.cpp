#include "platform/files/file_stamp.h"

#include "tests/support/fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

using platform::files::FileStamp;
using platform::files::StampOfFile;

void WriteBytes(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream(path, std::ios::binary | std::ios::out | mode) << bytes;
}

// The file's modification time, to the nanosecond.
timespec ModifiedAt(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mtim;
}

// Gives the file that modification time again, as a coarse clock (a memory stick's two seconds, a
// network share's) would give a write made within the same tick.
void SetModifiedAt(const std::string& path, timespec when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// How someone else may write a file that a program holds in memory: each must give a stamp that
// differs from the one taken before.
struct OtherWrite {
    const char* how;
    std::function<void(const std::string& file, const std::string& folder)> write;
};

void PrintTo(const OtherWrite& write, std::ostream* out)
{
    *out << write.how;
}

class FileStamps : public ::testing::TestWithParam<OtherWrite> {};

TEST_P(FileStamps, TellThatAFileWasWrittenMeanwhile)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "\"serevent\",\"Spring\",\"\",\"\"\r\n");
    const FileStamp before = StampOfFile(file);
    ASSERT_TRUE(before.present);
    ASSERT_TRUE(before.readable);
    EXPECT_EQ(before.size, 27);
    EXPECT_EQ(StampOfFile(file), before); // nothing changed: the same stamp

    GetParam().write(file, dir.path());
    EXPECT_NE(StampOfFile(file), before) << GetParam().how;
}

INSTANTIATE_TEST_SUITE_P(
    FileStamp, FileStamps,
    ::testing::Values(OtherWrite{"rewritten in place at the same size within one tick of the clock",
                                 [](const std::string& file, const std::string&) {
                                     const timespec at = ModifiedAt(file);
                                     WriteBytes(file, "\"serevent\",\"Summer\",\"\",\"\"\r\n");
                                     SetModifiedAt(file, at);
                                 }},
                      OtherWrite{"replaced by a new file of the same bytes and time",
                                 [](const std::string& file, const std::string& folder) {
                                     const timespec at = ModifiedAt(file);
                                     const std::string other = folder + "/.club.blw.Other1";
                                     WriteBytes(other, km::test::ReadBytes(file));
                                     SetModifiedAt(other, at);
                                     ASSERT_EQ(std::rename(other.c_str(), file.c_str()), 0);
                                 }},
                      OtherWrite{"touched",
                                 [](const std::string& file, const std::string&) {
                                     SetModifiedAt(file, timespec{1780304707, 5});
                                 }},
                      OtherWrite{"appended to", [](const std::string& file, const std::string&) {
                                     const timespec at = ModifiedAt(file);
                                     WriteBytes(file, "\"sertitle\",\"Final\",\"\",\"\"\r\n", std::ios::app);
                                     SetModifiedAt(file, at);
                                 }}));

TEST(FileStamp, GivesTheTimeOfTheLastWriteAndFollowsALink)
{
    const km::test::TempDir dir;
    const std::string file = dir.file("club.blw");
    WriteBytes(file, "x");
    SetModifiedAt(file, timespec{1780304707, 123456789}); // 2026-06-01 09:05:07.123456789 UTC
    const FileStamp stamp = StampOfFile(file);
    EXPECT_EQ(stamp.modifiedSeconds, 1780304707);
    EXPECT_EQ(stamp.modifiedNanoseconds, 123456789);
    std::filesystem::create_symlink(file, dir.file("link.blw"));
    EXPECT_EQ(StampOfFile(dir.file("link.blw")), stamp);
}

// Only a regular file is there to be stamped; a FIFO is not read, which would wait for a writer.
TEST(FileStamp, WhatIsNoRegularFileIsNotPresent)
{
    const km::test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.blw").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.blw"));
    for (const char* name : {"missing.blw", "pipe.blw", "folder.blw"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(StampOfFile(dir.file(name)).present);
        EXPECT_EQ(StampOfFile(dir.file(name)), FileStamp{});
    }
}

} // namespace
