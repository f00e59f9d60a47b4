#include "keelmark/services/util.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/file_io.h"
#include "platform/ui/script.h"
#include "tests/keelmark/services/window_fixture.h"

namespace {

using km::services::EditCodeFormat;
using km::services::EditFile;
using km::services::EditString;
using km::services::ParseRaceList;
using km::services::RaceRank;
using km::services::UQ;
using km::services::WindowResponse;
using platform::ui::Script;
using platform::ui::Window;

class UtilityWindows : public km::test::WindowTest {
protected:
    void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
};

TEST_F(UtilityWindows, EditStringOkGivesTheValueCutToTheCallersLength)
{
    std::string value = "old";
    Script s;
    s.window("WinEditString")
        .run([](Window& w) { EXPECT_EQ(w.caption(), "Edit string"); })
        .expect("SNAME", "Pick1")
        .expect("SVALUE", "old")
        .type("SVALUE", "a new value")
        .press("OK");
    EditString("Pick1", "  ", 5, value);
    EXPECT_EQ(value, "a new");
    EXPECT_EQ(WindowResponse, 1);
}

TEST_F(UtilityWindows, EditStringUnchangedOkStillCompletesAndCancelKeepsTheValue)
{
    std::string value = "same";
    Script s;
    s.window("WinEditString").run([](Window& w) { EXPECT_EQ(w.caption(), "Picklist"); }).press("OK");
    EditString("Pick1", "Picklist", 255, value);
    EXPECT_EQ(WindowResponse, 1);
    EXPECT_EQ(value, "same");
    s.window("WinEditString").type("SVALUE", "changed").press("CANCEL");
    EditString("Pick1", "Picklist", 255, value);
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(value, "same");
    s.window("WinEditString").type("SVALUE", "changed").close();
    EditString("Pick1", "Picklist", 255, value);
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(value, "same");
}

TEST_F(UtilityWindows, EditCodeFormatOkWritesBothAndCancelNeither)
{
    std::string code = "DNF";
    std::string format = "c (p)";
    Script s;
    s.window("WinEditCodeFormat").expect("C", "DNF").expect("P", "c (p)").press("OK");
    EditCodeFormat(20, code, 20, format);
    EXPECT_EQ(code, "DNF");
    EXPECT_EQ(format, "c (p)");
    s.window("WinEditCodeFormat").type("C", "DNS").type("P", "p/c").press("OK");
    EditCodeFormat(2, code, 20, format);
    EXPECT_EQ(code, "DN");
    EXPECT_EQ(format, "p/c");
    s.window("WinEditCodeFormat").type("C", "RET").type("P", "").press("CANCEL");
    EditCodeFormat(20, code, 20, format);
    EXPECT_EQ(code, "DN");
    EXPECT_EQ(format, "p/c");
    s.window("WinEditCodeFormat").type("C", "RET").close();
    EditCodeFormat(20, code, 20, format);
    EXPECT_EQ(code, "DN");
    EXPECT_EQ(WindowResponse, 2);
}

TEST_F(UtilityWindows, EditFileShowsTheLinesAndSavesTheLastLineWithoutItsLineEnd)
{
    const std::string path = dir_.file("notes.txt");
    WriteFile(path, "first\r\nsecond\nthird");
    Script s;
    s.window("WinEditFile")
        .run([](Window& w) { EXPECT_EQ(w.caption(), "Notes"); })
        .expect("STEXT", "first\r\nsecond\r\nthird\r\n")
        .type("STEXT", "one  \r\ntwo\r\nlast")
        .press("SAVE");
    EditFile("", path, "Notes");
    EXPECT_EQ(WindowResponse, 1);
    EXPECT_EQ(km::test::ReadBytes(path), "one\r\ntwo\r\nlast\r\n");
}

TEST_F(UtilityWindows, EditFileSavedUnchangedWritesTheFileUnchanged)
{
    const std::string path = dir_.file("notes.txt");
    WriteFile(path, "one\r\n\r\nthree\r\n");
    Script s;
    s.window("WinEditFile").press("SAVE");
    EditFile("", path, "");
    EXPECT_EQ(WindowResponse, 1);
    EXPECT_EQ(km::test::ReadBytes(path), "one\r\n\r\nthree\r\n");
}

TEST_F(UtilityWindows, EditFileClosedWithoutSavingLeavesTheFileUntouched)
{
    const std::string path = dir_.file("notes.txt");
    WriteFile(path, "as it was\n");
    Script s;
    s.window("WinEditFile").type("STEXT", "changed").press("CLOSE");
    s.window("WinEditFile").type("STEXT", "changed again").close();
    EditFile("", path, "");
    EXPECT_EQ(WindowResponse, 2);
    EditFile("", path, "");
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(km::test::ReadBytes(path), "as it was\n");
}

TEST_F(UtilityWindows, EditFileOnAMissingFileShowsTheErrorAndEndsAtOnce)
{
    Script s;
    s.message("File Not Found");
    EditFile("", dir_.file("missing.txt"), "");
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(WindowResponse, 2);
}

TEST_F(UtilityWindows, EditFileWhoseSaveFailsKeepsTheFileAndTheWindowOpen)
{
    const std::string path = dir_.file("notes.txt");
    const std::string original = "keep me\r\nwhole\r\n";
    WriteFile(path, original);
    {
        platform::files::ScopedWriteFault fault(8);
        Script s;
        s.window("WinEditFile").type("STEXT", std::string(5000, 'z') + "\r\nmore").press("SAVE");
        km::test::AnswerMyMessage(s);
        s.window("WinEditFile").expect("STEXT", std::string(5000, 'z') + "\r\nmore").press("CLOSE");
        EditFile("", path, "");
        EXPECT_TRUE(s.finished());
    }
    EXPECT_EQ(WindowResponse, 2);
    EXPECT_EQ(km::test::ReadBytes(path), original);
}

// ---- ParseRaceList

class RaceLists : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        UseRaces(8);
    }
    void TearDown() override
    {
        km::services::SetRaceListSource(nullptr);
        WindowTest::TearDown();
    }
    // Races ranked 1..count with handles 100 + rank, listed in handle order as the table keeps them.
    static void UseRaces(int count)
    {
        km::services::SetRaceListSource([count] {
            std::vector<RaceRank> races;
            for (int rank = count; rank >= 1; --rank) {
                races.push_back(RaceRank{rank, 100 + rank});
            }
            return races;
        });
    }
    static std::string Numbers(const UQ& list)
    {
        std::string text;
        for (const auto& row : list.rows) {
            text += (text.empty() ? "" : ",") + std::to_string(std::stol(row.STR)) + ":" + std::to_string(row.INT);
        }
        return text;
    }
};

struct RaceListCase {
    const char* races;
    const char* expected; // number:handle pairs
};

class RaceListCases : public RaceLists, public testing::WithParamInterface<RaceListCase> {};

TEST_P(RaceListCases, GivesTheRacesInNumericOrder)
{
    UQ list;
    EXPECT_EQ(ParseRaceList(GetParam().races, list), 1);
    EXPECT_EQ(Numbers(list), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    RaceLists, RaceListCases,
    testing::Values(RaceListCase{"1-3,5-7", "1:101,2:102,3:103,5:105,6:106,7:107"},
                    RaceListCase{"8-5", "5:105,6:106,7:107,8:108"}, RaceListCase{"3,1,3", "1:101,3:103,3:103"},
                    RaceListCase{"*", "1:101,2:102,3:103,4:104,5:105,6:106,7:107,8:108"}, RaceListCase{"", ""},
                    RaceListCase{"   ", ""}, RaceListCase{"0", "0:0"}, RaceListCase{" 2 , 4", "2:102,4:104"},
                    RaceListCase{"1-2,2-3", "1:101,2:102,2:102,3:103"}, RaceListCase{"-2", "0:0,1:101,2:102"}));

TEST_F(RaceLists, EntriesHoldTenDigitNumbers)
{
    UQ list;
    ASSERT_EQ(ParseRaceList("7", list), 1);
    ASSERT_EQ(list.records(), 1U);
    EXPECT_EQ(list.rows[0].STR, "0000000007");
}

TEST_F(RaceLists, StarWithFourRaces)
{
    UseRaces(4);
    UQ list;
    EXPECT_EQ(ParseRaceList("*", list), 1);
    EXPECT_EQ(Numbers(list), "1:101,2:102,3:103,4:104");
}

TEST_F(RaceLists, NonNumericRaceIsReported)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races - non numeric race encountered.");
    UQ list;
    EXPECT_EQ(ParseRaceList("2,x", list), 0);
    EXPECT_TRUE(s.finished());
}

TEST_F(RaceLists, MissingRaceIsReportedByNumber)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races - race 9 does not exist");
    UQ list;
    EXPECT_EQ(ParseRaceList("9", list), 0);
    EXPECT_TRUE(s.finished());
}

TEST_F(RaceLists, UnboundedRangeStopsOnePastTheLastRace)
{
    Script s;
    km::test::AnswerMyMessage(s, "Error parsing races - race 9 does not exist");
    UQ list;
    EXPECT_EQ(ParseRaceList("1-2000000000", list), 0);
    EXPECT_EQ(list.records(), 9U); // 1..8 and the 9 that does not exist, not two thousand million
    km::test::AnswerMyMessage(s, "race 1000000 does not exist");
    EXPECT_EQ(ParseRaceList("2000000000-1000000", list), 0);
    EXPECT_EQ(list.records(), 1U);
}

} // namespace
