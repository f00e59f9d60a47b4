/*
 * Checks how a text given to AddToLog becomes rows of the table LOGQ: control characters and outer
 * blanks go, the rest is cut into pieces of at most 80 characters, and the first piece carries the
 * time. LOGQ and the log clock are shared by the whole program, so the fixture empties the table
 * and fixes the clock for its own tests. The plain tests at the end clear the table themselves and
 * run without the fixed clock.
 */
#include "keelmark/services/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace km::services;
using namespace std::string_literals;

namespace {

class LogBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        LOGQ.clear();
        SetLogClock([] { return std::string("09:15:42"); });
    }
    void TearDown() override
    {
        LOGQ.clear();
        SetLogClock({});
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const auto& row : LOGQ.rows) {
            out.push_back(row.WHAT);
        }
        return out;
    }
};

struct EntryCase {
    std::string name;
    std::string text;
    std::vector<std::string> lines;
};

class LogEntries : public LogBook, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LogEntries, CutIntoLinesOf80)
{
    AddToLog(GetParam().text);
    EXPECT_EQ(Lines(), GetParam().lines);
    for (std::size_t i = 0; i < LOGQ.records(); ++i) {
        // A long entry has its time on its first row and an empty TIME on the rest, so Of200 gives
        // "09:15:42", "", "". The EXPECT_LE below then holds each row to the width of 80.
        EXPECT_EQ(LOGQ.rows[i].TIME, i == 0 ? "09:15:42" : "") << "row " << i + 1;
        EXPECT_LE(LOGQ.rows[i].WHAT.size(), 80u);
    }
}

// The s suffix on TabsAndNuls keeps the whole length; as a plain literal the string would end at
// its NUL and test a single tab. CutInsideWord has 78 + 5 = 83 characters: the first 80 take " w"
// with them and "ord" is left for the second row.
INSTANTIATE_TEST_SUITE_P(
    AddToLog, LogEntries,
    ::testing::Values(
        EntryCase{"Empty", "", {}}, EntryCase{"Blanks", "   ", {}}, EntryCase{"TabsAndNuls", "\t\0 \t"s, {}},
        EntryCase{"Short", "Logbook cleared", {"Logbook cleared"}},
        EntryCase{"LeadingAndTrailingBlanks", "   Opened club.blw   ", {"Opened club.blw"}},
        EntryCase{"Exactly80", std::string(80, 'x'), {std::string(80, 'x')}},
        EntryCase{"Of81", std::string(81, 'x'), {std::string(80, 'x'), "x"}},
        EntryCase{"Of200", std::string(200, 'y'), {std::string(80, 'y'), std::string(80, 'y'), std::string(40, 'y')}},
        // blanks after a cut are dropped; the cut falls inside a word if need be
        EntryCase{"BlanksAfterCut", std::string(80, 'a') + "   next", {std::string(80, 'a'), "next"}},
        EntryCase{"CutInsideWord", std::string(78, 'a') + " word", {std::string(78, 'a') + " w", "ord"}},
        // line breaks are taken out, not replaced
        EntryCase{"CrLfJoined", "first line\r\nsecond", {"first linesecond"}},
        EntryCase{"OnlyControlCharacters", "\r\n\x01", {}}, EntryCase{"AccentedKept", "R\xE9gate", {"R\xE9gate"}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(LogBook, EntriesKeepTheirOrder)
{
    AddToLog("one");
    AddToLog("two");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
    // The second row has a time here because it starts an entry of its own, unlike the second row
    // of one long entry.
    EXPECT_EQ(LOGQ.rows[1].TIME, "09:15:42");
}

TEST_F(LogBook, TrimsToAThousandRowsBeforeAdding)
{
    for (int i = 1; i <= 1000; ++i) {
        AddToLog("entry " + std::to_string(i));
    }
    ASSERT_EQ(LOGQ.records(), 1000u);
    AddToLog("entry 1001");
    ASSERT_EQ(LOGQ.records(), 1001u); // the bound applies before an entry is added
    EXPECT_EQ(LOGQ.rows.front().WHAT, "entry 1");
    AddToLog("entry 1002");
    // The 1001 rows are first cut to 1000, which drops "entry 1", and then the new row is added.
    ASSERT_EQ(LOGQ.records(), 1001u);
    EXPECT_EQ(LOGQ.rows.front().WHAT, "entry 2");
    EXPECT_EQ(LOGQ.rows.back().WHAT, "entry 1002");
}

TEST_F(LogBook, AMultiLineEntryMayTakeTheBookPastTheBound)
{
    for (int i = 1; i <= 1003; ++i) {
        // Filling rec and calling add() goes round the trimming in AddToLog. One-row entries put
        // in through AddToLog would level off at 1001 rows and could not set up the 1003 needed
        // here.
        LOGQ.rec = LogRecord{"", "old " + std::to_string(i)};
        LOGQ.add();
    }
    AddToLog(std::string(240, 'z'));
    ASSERT_EQ(LOGQ.records(), 1003u); // back to 1000, then three rows
    EXPECT_EQ(LOGQ.rows.front().WHAT, "old 4");
}

TEST_F(LogBook, BlankEntryDoesNotTrim)
{
    for (int i = 1; i <= 1005; ++i) {
        LOGQ.rec = LogRecord{"", "old"};
        LOGQ.add();
    }
    // A text that leaves no rows also leaves the table alone, even though 1005 rows are over the
    // bound.
    AddToLog("  ");
    EXPECT_EQ(LOGQ.records(), 1005u);
}

TEST(LogClock, StampsTheTimeOfDayOnTheTwentyFourHourClock)
{
    LOGQ.clear();
    AddToLog("now");
    ASSERT_EQ(LOGQ.records(), 1u);
    EXPECT_TRUE(std::regex_match(LOGQ.rows[0].TIME, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
        << LOGQ.rows[0].TIME;
    LOGQ.clear();
}

TEST(LogTable, GetAndRemoveAreOneBased)
{
    LOGQ.clear();
    AddToLog("a");
    AddToLog("b");
    EXPECT_TRUE(LOGQ.get(2));
    EXPECT_EQ(LOGQ.rec.WHAT, "b");
    EXPECT_FALSE(LOGQ.get(0));
    EXPECT_FALSE(LOGQ.get(3));
    EXPECT_TRUE(LOGQ.remove(1));
    // Removing row 1 moved "b" up to row 1, so there is no row 2 left to remove.
    EXPECT_FALSE(LOGQ.remove(2));
    ASSERT_EQ(LOGQ.records(), 1u);
    EXPECT_EQ(LOGQ.rows[0].WHAT, "b");
    LOGQ.clear();
}

} // namespace
