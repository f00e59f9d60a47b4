/*
 * Turns elapsed-time texts into whole seconds and back, and checks that both directions agree. The
 * reader keeps its results in a cache that outlives a single call, so the tests that read through
 * it derive from a fixture that empties it first. Cache behaviour is observed through row and hit
 * counts, and taking those counts also resets them. The formatter borrows its separator from a
 * sample text, which links it to the separator lookup tested beside it. A stricter check tells
 * whether a text was typed in a form that is read as meant.
 */
#include "keelmark/services/elapsed_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace km::services;

// Each test starts with an empty cache.
class Elapsed : public testing::Test {
protected:
    // One call both reports and resets, so what lands in rows_ and hits_ here is left over from
    // earlier tests and is not asserted.
    void SetUp() override { TakeElapsedCacheStats(rows_, hits_); }
    std::int32_t rows_ = 0;
    std::int32_t hits_ = 0;
};

// The value is signed 32-bit, the reader's result type, so the table can name its two limits as
// expected results.
struct DeformatCase {
    const char* text;
    std::int32_t seconds;
};

// Built on Elapsed so that each text is really converted and not answered from a row that an
// earlier case stored.
class DeformatElapsedCases : public Elapsed, public testing::WithParamInterface<DeformatCase> {};

TEST_P(DeformatElapsedCases, ReadsWholeSeconds)
{
    // The quotes in the failure message make empty and blank texts visible.
    EXPECT_EQ(DeformatElapsed(GetParam().text), GetParam().seconds) << '"' << GetParam().text << '"';
}

// With four fields the first is days: 1:02:03:04 is 86400 + 7200 + 180 + 4 = 93784. Hours may pass
// 23, so 25:00:00 is 90000. An empty field counts as zero, which makes 1::5 equal 3600 + 0 + 5 =
// 3605. With five fields the separators drop out and 1:2:3:4:5 reads as 12345.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeformatElapsedCases,
    testing::Values(
        // h:m:s, m:s, s and d:h:m:s
        DeformatCase{"1:02:03", 3723}, DeformatCase{"2:00", 120}, DeformatCase{"90", 90},
        DeformatCase{"1:02:03:04", 93784}, DeformatCase{"0:00:00", 0}, DeformatCase{"25:00:00", 90000},
        // every separator, mixed too
        DeformatCase{"1.30", 90}, DeformatCase{"1-02-03", 3723}, DeformatCase{"1/02/03", 3723},
        DeformatCase{"1;02;03", 3723}, DeformatCase{"1:02.03", 3723}, DeformatCase{"10.30.00", 37800},
        // negative: the leading "-" is itself a separator, so -1:30 is ["", 1, 30]
        DeformatCase{"-1:30", -90}, DeformatCase{"-90", -90}, DeformatCase{"-1:02:03", -3723},
        // leading blanks: fields are counted on the left-justified text
        DeformatCase{"  1:02:03", 3723},
        // five or more fields, or one: the whole text is read as a number
        DeformatCase{"1:2:3:4:5", 12345}, DeformatCase{"1h 20", 120}, DeformatCase{"abc", 0}, DeformatCase{"", 0},
        DeformatCase{"   ", 0},
        // parts are truncated toward zero; letters read as the number rule reads them
        DeformatCase{"1:30x", 90}, DeformatCase{"dnq", 9999}, DeformatCase{"1::5", 3605},
        // far too large: held at the 32-bit limit instead of wrapping
        DeformatCase{"99999999:0:0:0", std::numeric_limits<std::int32_t>::max()},
        DeformatCase{"-9999999:0:0", std::numeric_limits<std::int32_t>::min()}, DeformatCase{"1e3", 1000}));

// Three reads give two rows: the first 1:02:03 stores one, its repeat is the hit, and 2:00 stores
// the other. The second take shows that the first one reset both counts.
TEST_F(Elapsed, SameTextTwiceIsOneRowAndOneHit)
{
    EXPECT_EQ(DeformatElapsed("1:02:03"), 3723);
    EXPECT_EQ(DeformatElapsed("1:02:03"), 3723);
    EXPECT_EQ(DeformatElapsed("2:00"), 120);
    std::int32_t rows = 0;
    std::int32_t hits = 0;
    TakeElapsedCacheStats(rows, hits);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(hits, 1);
    TakeElapsedCacheStats(rows, hits);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(hits, 0);
}

TEST_F(Elapsed, TextsAlikeInTheirFirstTwentyCharactersShareOneValue)
{
    // Cut to 20 characters, this text is 0:0:1 followed by blanks, which matches the key of the
    // short text.
    const std::string first = "0:0:1" + std::string(15, ' ') + "9"; // 21 characters: the 9 is beyond the key
    // The short text has to be read first, because its row is what answers the longer one below.
    EXPECT_EQ(DeformatElapsed("0:0:1"), 1);
    EXPECT_EQ(DeformatElapsed(first), 1);
    std::int32_t rows = 0;
    std::int32_t hits = 0;
    TakeElapsedCacheStats(rows, hits);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(hits, 1);
}

// Blank text gives 0 without being looked up or stored, so neither count moves.
TEST_F(Elapsed, BlankTextLeavesTheCacheAlone)
{
    EXPECT_EQ(DeformatElapsed(""), 0);
    EXPECT_EQ(DeformatElapsed("  "), 0);
    std::int32_t rows = 0;
    std::int32_t hits = 0;
    TakeElapsedCacheStats(rows, hits);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(hits, 0);
}

struct SeparatorCase {
    const char* text;
    char separator;
};

class TimeSeparators : public testing::TestWithParam<SeparatorCase> {};

TEST_P(TimeSeparators, FirstSeparatorOfTheText)
{
    EXPECT_EQ(TimeSeparatorOf(GetParam().text), GetParam().separator) << GetParam().text;
}

// In a mixed text the leftmost separator decides, so 10:30.00 gives a colon. Without a separator,
// as in 1030 or an empty text, the colon is the fallback.
INSTANTIATE_TEST_SUITE_P(Texts, TimeSeparators,
                         testing::Values(SeparatorCase{"10.30.00", '.'}, SeparatorCase{"10:30.00", ':'},
                                         SeparatorCase{"1-2", '-'}, SeparatorCase{"1/2", '/'},
                                         SeparatorCase{"1;2", ';'}, SeparatorCase{"1030", ':'},
                                         SeparatorCase{"", ':'}));

// The sample contributes its separator and nothing else; its digits do not reach the result.
struct FormatCase {
    std::int64_t seconds;
    const char* sample;
    const char* text;
};

class FormatElapsedCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatElapsedCases, ShowsHoursMinutesSeconds)
{
    EXPECT_EQ(FormatElapsed(GetParam().seconds, GetParam().sample), GetParam().text);
}

// Days appear once there is at least one, and hours stay unpadded even behind them: 90061 seconds
// is 1:1:01:01. The last case does not fit in 32 bits: 34722 days take 2999980800 seconds, and the
// remaining 19200 are 5:20:00.
INSTANTIATE_TEST_SUITE_P(Values, FormatElapsedCases,
                         testing::Values(FormatCase{3723, ":", "1:02:03"}, FormatCase{65, ".", "0.01.05"},
                                         FormatCase{86400 + 3600 + 60 + 1, ":", "1:1:01:01"},
                                         FormatCase{-125, ":", "-0:02:05"}, FormatCase{0, "", "0:00:00"},
                                         FormatCase{36000, "10-00", "10-00-00"}, FormatCase{59, "1;2", "0;00;59"},
                                         FormatCase{86400, "/", "1/0/00/00"},
                                         FormatCase{3000000000LL, ":", "34722:5:20:00"}));

TEST_F(Elapsed, FormattedTextReadsBackToTheSameSeconds)
{
    // The values sit on both sides of the minute, hour and day limits, where a field appears or
    // carries over. For instance 86399 is 23:59:59 and 86400 is 1:0:00:00.
    for (const std::int32_t seconds : {0, 1, 59, 60, 3599, 3600, 86399, 86400, 93784, 1000000}) {
        for (const char* sample : {":", ".", "-", "/", ";"}) {
            EXPECT_EQ(DeformatElapsed(FormatElapsed(seconds, sample)), seconds) << seconds << sample;
        }
    }
}

struct ReadableCase {
    const char* text;
    bool readable;
};

class ReadableElapsedCases : public testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableElapsedCases, OnlyTextsReadAsMeantAreReadable)
{
    EXPECT_EQ(IsReadableElapsed(GetParam().text), GetParam().readable) << '"' << GetParam().text << '"';
}

// Stricter than the conversion: 1::5 converts to 3605 but is refused here because of its empty
// part. A leading minus uses up one of the four fields, so -1:02:03 passes while -1:02:03:04 would
// need five. Blanks around the text are accepted, a blank inside it is not. The text 1:3O ends in
// a letter, not a zero.
INSTANTIATE_TEST_SUITE_P(Texts, ReadableElapsedCases,
                         testing::Values(
                             // every form DeformatElapsed reads as meant, and nothing typed
                             ReadableCase{"", true}, ReadableCase{"  ", true}, ReadableCase{"1:02:03", true},
                             ReadableCase{"2:00", true}, ReadableCase{"90", true}, ReadableCase{"1:02:03:04", true},
                             ReadableCase{"1.02-03", true}, ReadableCase{" 1:02:03 ", true},
                             ReadableCase{"-1:30", true}, ReadableCase{"-1:02:03", true}, ReadableCase{"0:00:00", true},
                             // letters, empty parts, too many parts, a sign alone
                             ReadableCase{"abc", false}, ReadableCase{"1:3O", false}, ReadableCase{"1h 20", false},
                             ReadableCase{"1::5", false}, ReadableCase{":30", false}, ReadableCase{"1:30:", false},
                             ReadableCase{"1:2:3:4:5", false}, ReadableCase{"-1:02:03:04", false},
                             ReadableCase{"-", false}, ReadableCase{"1e3", false}, ReadableCase{"dnq", false},
                             ReadableCase{"1 30", false}));

} // namespace
