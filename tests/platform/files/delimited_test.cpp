/*
 * Checks the reader and the writer of delimited records. The reader is given one width per field
 * and turns bytes from a file or from memory into records with that many fields; ReadText and
 * ReadFile collect them, so one expected table can serve both sources. The writer puts its records
 * in place of the target only on commit, which the tests show by reading the target before the
 * commit, after a writer is dropped and after a failed write. What is written is read back with
 * the same reader, which holds the two halves to one format.
 */
#include "platform/files/delimited.h"

#include "platform/files/file_system.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::files::DelimitedReader;
using platform::files::DelimitedWriter;
using platform::files::FileError;
using Records = std::vector<std::vector<std::string>>;

// One width per field, in bytes, which also fixes how many fields a record has: missing ones come
// back empty and those past the fourth are dropped.
const std::vector<std::size_t> kSeriesWidths = {30, 1000, 20, 20};

using km::test::WriteBytes;

// next() returns false at the end of the data and on an error alike, so a caller that must know
// which asks reader.error() afterwards. The fields vector is reused from record to record, which
// is why each one is copied out.
Records ReadAll(DelimitedReader& reader)
{
    Records records;
    std::vector<std::string> fields;
    while (reader.next(fields)) {
        records.push_back(fields);
    }
    return records;
}

Records ReadText(const std::string& text, std::vector<std::size_t> widths, char delimiter = ',')
{
    DelimitedReader reader(std::move(widths), delimiter);
    reader.openText(text);
    return ReadAll(reader);
}

Records ReadFile(const std::string& path, std::vector<std::size_t> widths, char delimiter = ',')
{
    DelimitedReader reader(std::move(widths), delimiter);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns one. A failed open is therefore reported and the reading still
    // tried.
    EXPECT_FALSE(reader.open(path).failed()) << path;
    Records records = ReadAll(reader);
    // Without this check a read error part way would look like a short file.
    EXPECT_FALSE(reader.error().failed()) << reader.error().text;
    return records;
}

struct ReadCase {
    // Becomes part of the test's name, so it takes letters, digits and underscores only, and no
    // two rows of a table may share one.
    const char* name;
    std::string text;
    std::vector<std::size_t> widths;
    Records expected;
    char delimiter = ',';
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

// Every case is read from memory and from a file: both must give the same records.
TEST_P(ReadingRules, GiveTheseRecords)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(ReadText(c.text, c.widths, c.delimiter), c.expected);
    km::test::TempDir dir;
    WriteBytes(dir.file("case.csv"), c.text);
    EXPECT_EQ(ReadFile(dir.file("case.csv"), c.widths, c.delimiter), c.expected);
}

// A record ends at the line feed, not at the CR. The CR is skipped where a value has yet to start,
// so an empty line gives an empty field, but it stays once a value has begun, even after the
// closing quote. In CutCanFallOnADoubledQuote the width 3 takes a, b and one quote, and the rest
// up to the closing quote is dropped. Literals are split after \x1A because a following a to f
// would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    DelimitedReader, ReadingRules,
    ::testing::Values(
        ReadCase{"SeriesRecordKeepsTheCrOfItsLineEnd",
                 "\"compsailno\",\"1234\",\"17\",\"\"\r\n",
                 kSeriesWidths,
                 {{"compsailno", "1234", "17", "\r"}}},
        ReadCase{"DoubledQuotesGiveOne", "\"say \"\"hi\"\"\",\"\"\"\"\n", {20, 20}, {{"say \"hi\"", "\""}}},
        ReadCase{
            "CrLfInsideQuotesIsData", "\"a\r\nb\",\"c\"\r\n\"d\",\"e\"\n", {10, 10}, {{"a\r\nb", "c\r"}, {"d", "e"}}},
        ReadCase{"DelimiterInsideQuotesIsData", "\"a,b\",c\n", {10, 10}, {{"a,b", "c"}}},
        ReadCase{"QuotesAreOptional", "a,b,c\n", {5, 5, 5}, {{"a", "b", "c"}}},
        ReadCase{"BlanksTabsAndCrBeforeAValueAreSkipped", " \t\r\"a\", \t b  ,\r c\n", {5, 5, 5}, {{"a", "b  ", "c"}}},
        ReadCase{"LongValueIsCutAtItsWidth", "abcdef,xyz\n", {3, 3}, {{"abc", "xyz"}}},
        ReadCase{"CutSkipsTheRestOfAQuotedValueDelimitersIncluded", "\"ab,c,def\",xyz\n", {2, 3}, {{"ab", "xyz"}}},
        ReadCase{"CutCanFallOnADoubledQuote", "\"ab\"\"cd\",x\n", {3, 3}, {{"ab\"", "x"}}},
        ReadCase{"FieldsBeyondTheLastAreIgnored", "a,b,c,d,e\n", {3, 3}, {{"a", "b"}}},
        ReadCase{"MissingFieldsStayEmpty", "a\n\"b\",\n", {3, 3, 3}, {{"a", "", ""}, {"b", "", ""}}},
        ReadCase{"RecordIsClearedBeforeItIsFilled", "a,b,c\nd\n", {3, 3, 3}, {{"a", "b", "c"}, {"d", "", ""}}},
        ReadCase{"CtrlZEndsTheData",
                 "a,b\n\x1A"
                 "c,d\n",
                 {3, 3},
                 {{"a", "b"}}},
        ReadCase{"CtrlZInsideARecordEndsItAndTheData",
                 "a,b\x1A"
                 "c\nd,e\n",
                 {3, 3},
                 {{"a", "b"}}},
        ReadCase{"CtrlZInsideQuotesIsData",
                 "\"a\x1A"
                 "b\",c\nd\n",
                 {3, 3},
                 {{"a\x1A"
                   "b",
                   "c"},
                  {"d", ""}}},
        ReadCase{"MissingClosingQuoteRunsToTheEnd", "x,\"abc,def\nghi\n", {2, 20}, {{"x", "abc,def\nghi\n"}}},
        ReadCase{"LastRecordNeedsNoLineFeed", "a,b\nc,d", {3, 3}, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"EmptyDataHasNoRecords", "", {3, 3}, {}},
        ReadCase{"EmptyLinesAreEmptyRecords", "\n\r\n", {3}, {{""}, {""}}},
        ReadCase{"TextAfterTheClosingQuoteStaysWithTheValue", "\"ab\"cd,e\n", {9, 9}, {{"abcd", "e"}}},
        ReadCase{"QuoteInsideAnUnquotedValueIsData", "ab\"c,d\n", {9, 9}, {{"ab\"c", "d"}}},
        ReadCase{"EmptyQuotedValues", "\"\",\"\"\n", {3, 3}, {{"", ""}}},
        ReadCase{"SemicolonDelimiter", "a;\"b;c\";d\n", {5, 5}, {{"a", "b;c"}}, ';'},
        ReadCase{"CommaIsDataWithAnotherDelimiter", "a,b;c\n", {5, 5}, {{"a,b", "c"}}, ';'},
        ReadCase{"TabDelimiterKeepsEmptyFields", "a\t\tc\n", {3, 3, 3}, {{"a", "", "c"}}, '\t'},
        ReadCase{"EveryByteIsKept",
                 std::string("a\0b,\xFF\xFE\x80\n", 8),
                 {5, 5},
                 {{std::string("a\0b", 3), "\xFF\xFE\x80"}}},
        ReadCase{"WidthZeroMeansNoLimit", "abcdefghij\n", {0}, {{"abcdefghij"}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DelimitedReader, SeriesFileFixtureReadsUpToItsCtrlZ)
{
    const Records records = ReadFile(km::test::FixturePath("files/quoted-line-breaks.blw"), kSeriesWidths);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"sertitle", "Spring \x93Series\x94 2024", "", "\r"}));
    EXPECT_EQ(records[2][1], "Bring \"cash\"\r\nand a pen");
    EXPECT_EQ(records[4][1], "Ren\xE9"
                             "e M\xFCller");
    EXPECT_EQ(records[5], (std::vector<std::string>{"rpts", "3.0", "17", "5\r"}));
}

TEST(DelimitedReader, UnclosedQuoteFixtureEndsWithoutError)
{
    const Records records = ReadFile(km::test::FixturePath("files/unclosed-quote.csv"), {100, 10});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"Class", "Rating\r"}));
    // The quote that is never closed takes in the commas and line breaks up to the end of the
    // file, 24 bytes and well inside the width of 100, and the reader treats that as a normal end.
    EXPECT_EQ(records[1][0], "Laser,200\r\nTopper,1300\r\n");
}

TEST(DelimitedReader, SemicolonFixture)
{
    const Records records = ReadFile(km::test::FixturePath("files/semicolon.csv"), {10, 10, 10}, ';');
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], (std::vector<std::string>{"1234", "Smith; J", "RYC\r"}));
    // The CR goes to the last value the line really has, here the second, and not to the third
    // field, which stays empty.
    EXPECT_EQ(records[2], (std::vector<std::string>{"99", "Jones\r", ""}));
}

TEST(DelimitedReader, CountsItsRecords)
{
    DelimitedReader reader({5});
    reader.openText("a\nb\nc");
    std::vector<std::string> fields;
    EXPECT_EQ(reader.recordNumber(), 0);
    reader.next(fields);
    reader.next(fields);
    EXPECT_EQ(reader.recordNumber(), 2);
    EXPECT_TRUE(reader.next(fields));
    EXPECT_FALSE(reader.next(fields));
    // The third record counts although no line feed ends it; the call that found no more data adds
    // nothing.
    EXPECT_EQ(reader.recordNumber(), 3);
    EXPECT_FALSE(reader.error().failed());
}

// Whether a record lost anything but blanks and control characters to its widths: a value cut, or a
// value beyond the last field; the next record starts afresh.
TEST(DelimitedReader, TellsWhenARecordLostBytesToItsWidths)
{
    struct Case {
        const char* text;
        bool overflowed;
    };
    // There is one field of width 3. abc with three blanks and a CR loses only padding; "ab""c" is
    // four bytes once the doubled quote is one, so it is cut; in a,"" the second value is beyond
    // the last field but empty, so nothing is lost.
    const Case cases[] = {
        {"abc\n", false},        {"abcd\n", true},    {"abc   \r\n", false}, {"\"abcd\"\n", true},
        {"\"ab\"\"c\"\n", true}, {"a,b\n", true},     {"a,\r\n", false},     {"a, \t,\x01\n", false},
        {"a,\"\"\n", false},     {"a,\"x\"\n", true}, {"abc,\n", false},
    };
    for (const Case& c : cases) {
        DelimitedReader reader({3});
        reader.openText(std::string(c.text) + "ok\n");
        std::vector<std::string> fields;
        ASSERT_TRUE(reader.next(fields)) << c.text;
        EXPECT_EQ(reader.overflowed(), c.overflowed) << c.text;
        if (reader.next(fields)) {
            EXPECT_FALSE(reader.overflowed()) << c.text << ": the next record";
        }
    }
}

// The reader reads a file in chunks; values, doubled quotes and line ends that straddle a chunk's
// end must read as they do from one piece of memory.
TEST(DelimitedReader, ChunkEndsChangeNothing)
{
    km::test::TempDir dir;
    // The second record starts at byte pad + 4, after the two quotes, the value between them and
    // the CR LF, so the steps move its first byte from 65524 to 65548. Byte 65536 thus falls in
    // turn on each byte from the closing quote of a CR LF b back through that line break and the
    // doubled quote to the end of the first value.
    for (std::size_t pad = 65520; pad < 65545; ++pad) {
        std::string text = "\"" + std::string(pad, 'p') + "\"\r\n";
        text += "\"x\"\"y\",\"a\r\nb\",  \"c\"\"\"\r\nlast,\"\"\"\"\n";
        WriteBytes(dir.file("chunk.csv"), text);
        // Width 0 sets no limit, so the long first value is compared whole.
        const Records fromFile = ReadFile(dir.file("chunk.csv"), {0, 10, 10});
        ASSERT_EQ(fromFile, ReadText(text, {0, 10, 10})) << "pad " << pad;
        ASSERT_EQ(fromFile.size(), 3u);
        EXPECT_EQ(fromFile[1], (std::vector<std::string>{"x\"y", "a\r\nb", "c\"\r"}));
    }
}

// Random bytes must never crash the reader, and no field may grow past its width.
TEST(DelimitedReader, GarbageNeverGrowsAFieldPastItsWidth)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 engine(20240601);
    // The explicit length keeps the NUL inside the literal, and at 12 also counts the one that
    // ends it. About three bytes in four come from this list, so quotes, delimiters and line ends
    // meet far more often than in evenly random bytes.
    const std::string alphabet = std::string("\",\r\n\t \x1A"
                                             "ab\0\xFF",
                                             12);
    for (int round = 0; round < 200; ++round) {
        std::string text(1 + engine() % 3000, ' ');
        for (char& ch : text) {
            ch = (engine() % 4 == 0) ? static_cast<char>(engine() % 256) : alphabet[engine() % alphabet.size()];
        }
        const Records records = ReadText(text, {3, 7, 1});
        for (const auto& record : records) {
            ASSERT_EQ(record.size(), 3u);
            EXPECT_LE(record[0].size(), 3u);
            EXPECT_LE(record[1].size(), 7u);
            EXPECT_LE(record[2].size(), 1u);
        }
    }
}

// A Ctrl-Z outside quotes ends the data; with more than padding after it the reader tells the line it
// stands on, counting the line breaks inside quoted values too. One inside quotes ends nothing.
TEST(DelimitedReader, TellsTheLineOfAnEndMarkThatEndsTheDataEarly)
{
    struct Case {
        std::string text;
        long records;
        // The line the end mark stands on, counted from 1, or 0 when there is no mark or just
        // padding follows it.
        long line;
    };
    const Case cases[] = {
        {"a\nb\n", 2, 0},
        {"a\nb\n\x1A", 2, 0},
        {std::string("a\nb\n\x1A \t\r\n\x1A\0\r\n", 12), 2, 0},
        {"a\nb\n\x1A"
         "c\n",
         2, 3},
        {"a\n\"x\r\ny\"\nb,\x1A"
         "c\nd\n",
         3, 4},
        {"\r\n\x1A"
         "a\n",
         1, 2},
        {"\x1A"
         "a",
         0, 1},
        {"\"a\x1A"
         "b\"\nc\n",
         2, 0},
        {"\"a\x1A\"\n\x1A\n", 1, 0},
    };
    km::test::TempDir dir;
    for (const Case& c : cases) {
        WriteBytes(dir.file("case.csv"), c.text);
        DelimitedReader fromText({5, 5});
        fromText.openText(c.text);
        DelimitedReader fromFile({5, 5});
        ASSERT_FALSE(fromFile.open(dir.file("case.csv")).failed());
        for (DelimitedReader* reader : {&fromText, &fromFile}) {
            EXPECT_EQ(static_cast<long>(ReadAll(*reader).size()), c.records) << c.text;
            // Asked after ReadAll, since the reader has to reach the mark before it can tell its
            // line.
            EXPECT_EQ(reader->earlyEndMarkLine(), c.line) << c.text;
        }
    }
}

// The end mark's padding is found also where it runs over the chunks the reader reads a file in.
TEST(DelimitedReader, PaddingAfterAnEndMarkRunsOverChunkEnds)
{
    km::test::TempDir dir;
    for (const bool more : {false, true}) {
        const std::string text = "a\n\x1A" + std::string(200000, ' ') + (more ? "b\n" : "\r\n");
        WriteBytes(dir.file("padded.csv"), text);
        DelimitedReader reader({5});
        ASSERT_FALSE(reader.open(dir.file("padded.csv")).failed());
        EXPECT_EQ(ReadAll(reader).size(), 1u);
        EXPECT_EQ(reader.earlyEndMarkLine(), more ? 2 : 0);
    }
}

TEST(DelimitedReader, NextWithoutAnOpenFileSaysFileNotOpen)
{
    DelimitedReader reader({5});
    std::vector<std::string> fields;
    // The result is the same false as at the end of the data; the error is what tells the two
    // apart.
    EXPECT_FALSE(reader.next(fields));
    EXPECT_EQ(reader.error().code, platform::files::kFileNotOpen);
    EXPECT_EQ(reader.error().text, "File Not Open");
}

TEST(DelimitedReader, MissingFileGivesTheOpenError)
{
    km::test::TempDir dir;
    DelimitedReader reader({5});
    const FileError error = reader.open(dir.file("none.blw"));
    EXPECT_EQ(error.code, platform::files::kFileNotFound);
    EXPECT_EQ(error.text, "File Not Found");
    EXPECT_FALSE(reader.isOpen());
}

// ---- writing ------------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::vector<std::string> fields;
    std::string line;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class WritingRules : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritingRules, WriteThisLine)
{
    const WriteCase& c = GetParam();
    const std::vector<std::string_view> views(c.fields.begin(), c.fields.end());
    EXPECT_EQ(platform::files::FormatDelimitedRecord(views), c.line);
}

// Trailing blanks go, leading ones stay, and a tab at the end is kept. A line break inside a value
// is written unchanged between the quotes, where the reader takes it as data and not as the end of
// the record.
INSTANTIATE_TEST_SUITE_P(
    DelimitedWriter, WritingRules,
    ::testing::Values(WriteCase{"EveryFieldQuotedAlsoEmpty",
                                {"compsailno", "1234", "17", ""},
                                "\"compsailno\",\"1234\",\"17\",\"\"\r\n"},
                      WriteCase{"TrailingBlanksRemoved", {"a   ", "  b  "}, "\"a\",\"  b\"\r\n"},
                      WriteCase{"BlanksOnlyIsEmpty", {"    "}, "\"\"\r\n"},
                      WriteCase{"InnerQuotesDoubled", {"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
                      WriteCase{"LineBreaksAndHighBytesAsHeld", {"a\r\nb\x93\xE9"}, "\"a\r\nb\x93\xE9\"\r\n"},
                      WriteCase{"TabIsNotABlank", {"a\t"}, "\"a\t\"\r\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// The lists other programs read (KMCList's CSV export, the results site's lines, the clipboard
// export with commas): a value is quoted only where it must be, and reads back whole.
TEST(QuotedWhereNeeded, QuotesOnlyAValueThatHoldsTheDelimiterAQuoteOrALineBreak)
{
    const struct {
        const char* value;
        char delimiter;
        const char* written;
    } cases[] = {
        {"GBR 12", ',', "GBR 12"},
        {"", ',', ""},
        {"Cork, Harbour", ',', "\"Cork, Harbour\""},
        {"The \"Rat\"", ',', "\"The \"\"Rat\"\"\""},
        {"two\r\nlines", ',', "\"two\r\nlines\""},
        {"bare\nline", ',', "\"bare\nline\""},
        {"bare\rreturn", ',', "\"bare\rreturn\""},
        {"'single'", ',', "'single'"},
        {"R&D <b>", ',', "R&D <b>"},
        {"Real Club N\xE1utico, Vigo", ',', "\"Real Club N\xE1utico, Vigo\""},
        {"a;b", ';', "\"a;b\""},
        {"a,b", ';', "a,b"},
        {"a\tb", '\t', "\"a\tb\""},
    };
    for (const auto& c : cases) {
        const std::string written = platform::files::QuotedWhereNeeded(c.value, c.delimiter);
        EXPECT_EQ(written, c.written) << c.value;
        platform::files::DelimitedReader reader({0, 0}, c.delimiter);
        // The value goes first, with a neighbour after it: written without the quotes it needs, it
        // would spill into the second field, as a;b would then read back as a and b instead of a;b
        // and next.
        reader.openText(written + std::string(1, c.delimiter) + "next\n");
        std::vector<std::string> fields;
        ASSERT_TRUE(reader.next(fields)) << c.value;
        EXPECT_EQ(fields[0], c.value) << "reads back: " << c.value;
        EXPECT_EQ(fields[1], "next") << c.value;
    }
}

TEST(DelimitedWriter, WhatItWritesReadsBack)
{
    km::test::TempDir dir;
    // None of these values ends in a blank, since the writer removes trailing blanks and the
    // record would not read back equal.
    const Records records = {{"sernotes", "Line one|Line \"two\"", "", ""},
                             {"serentrynotes", "a\r\nb, c", "", ""},
                             {"compsailno", "GBR 1", "17", ""},
                             {"rpts", "", "17", "5"}};
    DelimitedWriter writer;
    ASSERT_FALSE(writer.create(dir.file("out.blw")).failed());
    for (const auto& record : records) {
        ASSERT_FALSE(writer.append(record).failed());
    }
    ASSERT_FALSE(writer.commit().failed());
    Records back = ReadFile(dir.file("out.blw"), kSeriesWidths);
    for (auto& record : back) {
        ASSERT_EQ(record.back().back(), '\r');
        record.back().pop_back(); // the CR of the line end
    }
    EXPECT_EQ(back, records);
}

TEST(DelimitedWriter, TargetIsUntouchedUntilCommit)
{
    km::test::TempDir dir;
    const std::string target = dir.file("club.blw");
    WriteBytes(target, "old");
    {
        DelimitedWriter writer;
        ASSERT_FALSE(writer.create(target).failed());
        ASSERT_FALSE(writer.append({"k", "v", "", ""}).failed());
        EXPECT_EQ(km::test::ReadBytes(target), "old");
    } // dropped without commit
    EXPECT_EQ(km::test::ReadBytes(target), "old");
    EXPECT_EQ(platform::files::ListFiles(dir.path(), "*").size(), 1u);
    EXPECT_EQ(platform::files::ListFiles(dir.path(), ".*").size(), 0u);

    DelimitedWriter writer;
    ASSERT_FALSE(writer.create(target).failed());
    ASSERT_FALSE(writer.append({"k", "v", "", ""}).failed());
    ASSERT_FALSE(writer.commit().failed());
    EXPECT_EQ(km::test::ReadBytes(target), "\"k\",\"v\",\"\",\"\"\r\n");
}

TEST(DelimitedWriter, FailingHalfWayLosesNothing)
{
    km::test::TempDir dir;
    const std::string target = dir.file("club.blw");
    WriteBytes(target, "the series as it was");
    DelimitedWriter writer;
    ASSERT_FALSE(writer.create(target).failed());
    // Set after create and in force until the test ends, so it covers the appends and the commit.
    platform::files::ScopedWriteFault diskFull(100);
    long failedAt = 0;
    // The bound of 50 ends the loop if the fault does not strike; failedAt then stays 0 and the
    // check below fails.
    for (long n = 1; n <= 50; ++n) {
        if (writer.append({"compsailno", "1234", "17", ""}).failed()) {
            failedAt = n;
            break;
        }
    }
    EXPECT_EQ(failedAt, 4); // 29 bytes a record: the fourth crosses 100
    // A commit after a failed append must fail as well and give the reason, or a file cut short
    // would take the place of the whole series.
    const FileError error = writer.commit();
    EXPECT_EQ(error.code, platform::files::kFileSystemError);
    EXPECT_EQ(error.message(platform::files::WhenWritingRecord(failedAt)),
              "File System Error (No space left on device) When writing record 4");
    EXPECT_EQ(km::test::ReadBytes(target), "the series as it was");
    EXPECT_EQ(platform::files::ListFiles(dir.path(), ".*").size(), 0u);
}

TEST(DelimitedWriter, CreateInAMissingFolderSaysPathNotFound)
{
    km::test::TempDir dir;
    DelimitedWriter writer;
    // A missing folder is told apart from a missing file, which the reader's open above reports as
    // File Not Found.
    const FileError error = writer.create(dir.file("no/such/folder/club.blw"));
    EXPECT_EQ(error.code, platform::files::kPathNotFound);
    EXPECT_EQ(error.message(platform::files::kWhenCreating), "Path Not Found When creating");
}

} // namespace
