/*
 * Pins down how bytes are split into lines on reading and how lines become bytes on writing. Each
 * reading case runs through the reader twice, from memory and from a file, and must give the same
 * lines both ways. Each writing case goes through create, writeLine and commit in that order, and
 * the target's bytes are looked at only after the commit. Single tests add lines of many lengths,
 * a reader that was not opened and a write that fails midway.
 */
#include "platform/files/line_text.h"

#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::files::FileError;
using platform::files::LineTextReader;
using platform::files::LineTextWriter;
using Lines = std::vector<std::string>;

// Stops at the first false from next(), which an error gives as well as the end of the data, so a
// caller that must tell them apart asks error() afterwards.
Lines ReadAll(LineTextReader& reader)
{
    Lines lines;
    std::string line;
    while (reader.next(line)) {
        lines.push_back(line);
    }
    return lines;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::size_t maxLength;
    Lines expected;
};

// googletest finds this overload by argument type and shows the case's name instead of a dump of
// its bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReadingRules, GiveTheseLines)
{
    const ReadCase& c = GetParam();
    LineTextReader fromText(c.maxLength);
    fromText.openText(c.text);
    EXPECT_EQ(ReadAll(fromText), c.expected);

    km::test::TempDir dir;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the reader opens it.
    std::ofstream(dir.file("case.txt"), std::ios::binary) << c.text;
    LineTextReader fromFile(c.maxLength);
    ASSERT_FALSE(fromFile.open(dir.file("case.txt")).failed());
    EXPECT_EQ(ReadAll(fromFile), c.expected);
    EXPECT_FALSE(fromFile.error().failed());
}

// A limit of 3 turns "abcdef" into "abc" and drops "def" up to the line feed, so the next line is
// "xy". The byte case passes its length, 4, because a literal alone would end at its first zero
// byte.
INSTANTIATE_TEST_SUITE_P(
    LineTextReader, LineReadingRules,
    ::testing::Values(ReadCase{"LineEndsAtLineFeed", "a\nb\n", 1000, {"a", "b"}},
                      ReadCase{"CrOfCrLfStaysForTheCaller", "a\r\nb\r\n", 1000, {"a\r", "b\r"}},
                      ReadCase{"LastLineNeedsNoLineFeed", "a\nb", 1000, {"a", "b"}},
                      ReadCase{"EmptyLinesCount", "\n\nx\n", 1000, {"", "", "x"}},
                      ReadCase{"EmptyDataHasNoLines", "", 1000, {}},
                      ReadCase{"LongLineIsCutAndItsRestSkipped", "abcdef\nxy\n", 3, {"abc", "xy"}},
                      ReadCase{"ZeroMeansNoLimit", std::string(5000, 'z') + "\n", 0, {std::string(5000, 'z')}},
                      ReadCase{
                          "EveryByteIsKept", std::string("\0\x1A\xFF\n", 4), 1000, {std::string("\0\x1A\xFF", 3)}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LineTextReader, LinesAcrossChunkEndsReadWhole)
{
    km::test::TempDir dir;
    std::string text;
    Lines expected;
    // Lengths run from 0 to 96 while the letter changes with each line, so line ends fall at
    // shifting offsets and a lost or doubled piece shows up.
    for (int i = 0; i < 3000; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)));
        text += expected.back() + "\n";
    }
    expected.push_back(std::string(70000, 'L'));
    text += expected.back();
    std::ofstream(dir.file("long.txt"), std::ios::binary) << text;
    LineTextReader reader(0);
    ASSERT_FALSE(reader.open(dir.file("long.txt")).failed());
    EXPECT_EQ(ReadAll(reader), expected);
    // 3000 short lines and the unended long one; the last next(), which returns false, adds
    // nothing to the count.
    EXPECT_EQ(reader.lineNumber(), 3001);
}

TEST(LineTextReader, NextWithoutAnOpenFileSaysFileNotOpen)
{
    LineTextReader reader;
    std::string line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.error().code, platform::files::kFileNotOpen);
}

struct WriteCase {
    const char* name;
    std::size_t maxLength;
    Lines lines;
    std::string bytes;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineWritingRules : public ::testing::TestWithParam<WriteCase> {};

TEST_P(LineWritingRules, WriteTheseBytes)
{
    const WriteCase& c = GetParam();
    km::test::TempDir dir;
    LineTextWriter writer(c.maxLength);
    ASSERT_FALSE(writer.create(dir.file("out.htm")).failed());
    for (const std::string& line : c.lines) {
        ASSERT_FALSE(writer.writeLine(line).failed());
    }
    ASSERT_FALSE(writer.commit().failed());
    EXPECT_EQ(km::test::ReadBytes(dir.file("out.htm")), c.bytes);
}

// With a limit of 5, "ab   cd" is first cut to "ab   " and then trimmed to "ab". The CR LF does
// not count towards the limit: "abcde" keeps all five characters.
INSTANTIATE_TEST_SUITE_P(
    LineTextWriter, LineWritingRules,
    ::testing::Values(WriteCase{"EachLineEndsWithCrLf", 1000, {"<html>", "", "</html>"}, "<html>\r\n\r\n</html>\r\n"},
                      WriteCase{"TrailingBlanksRemoved", 1000, {"a  ", "   "}, "a\r\n\r\n"},
                      WriteCase{"LeadingBlanksKept", 1000, {"  <td>"}, "  <td>\r\n"},
                      WriteCase{"CutBeforeTheBlanksAreRemoved", 5, {"ab   cd", "abcdefg"}, "ab\r\nabcde\r\n"},
                      WriteCase{"ZeroMeansNoLimit", 0, {std::string(3000, 'w')}, std::string(3000, 'w') + "\r\n"},
                      WriteCase{"NoLinesGiveAnEmptyFile", 1000, {}, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LineTextWriter, FailureLeavesThePreviousFile)
{
    km::test::TempDir dir;
    const std::string target = dir.file("french.txt");
    std::ofstream(target, std::ios::binary) << "previous";
    LineTextWriter writer;
    ASSERT_FALSE(writer.create(target).failed());
    platform::files::ScopedWriteFault diskFull(10);
    // Eight characters and CR LF make 10 bytes, just the number given to the fault, so this line
    // still passes and the next one fails.
    EXPECT_FALSE(writer.writeLine("12345678").failed());
    EXPECT_TRUE(writer.writeLine("12345678").failed());
    // A failure sticks: later lines and the commit fail too, so a file with a gap in it does not
    // replace the target.
    EXPECT_TRUE(writer.writeLine("more").failed());
    EXPECT_TRUE(writer.commit().failed());
    EXPECT_EQ(km::test::ReadBytes(target), "previous");
}

} // namespace
