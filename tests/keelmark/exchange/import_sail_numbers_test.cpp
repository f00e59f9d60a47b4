// Import race sail number list, driven by scripted input: places in file order after the start's
// other finishers, codes in capitals, notes, and nothing changed (notes included) until the user
// confirms.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/exchange/import_test_support.h"

namespace km::exchange::test {
namespace {

namespace se = km::series;
using platform::ui::Script;

class ImportSailNumbers : public ImportTest {
protected:
    static Script& ToActionPage(Script& s, const std::string& file, int race)
    {
        s.window("WinImportCSVSailNos").type("FILENAME", file).type("RACRANK", std::to_string(race)).press("NEXT");
        return s.expect("NEXT", "Fi&nish");
    }
    static std::string NotesOf(std::int32_t com)
    {
        EXPECT_TRUE(se::GetCompetitor(com));
        return se::COMQ.rec.NOTES.str();
    }
};

TEST_F(ImportSailNumbers, LinesWithoutACodeArePlacedInFileOrder)
{
    const std::string file = Csv("s.csv", "GBR 202\r\nirl 7,dnf\r\nGBR 33,,Late entry\r\nGBR 202\r\n");
    // One start that records places (the club series' starts record finish times).
    ASSERT_TRUE(se::GetRace(kRace2));
    se::RACQ.rec.STARTS = "";
    se::RACQ.put();
    // Race 2's earlier results of the listed boats go; Sally's stays and the places count on from it.
    ASSERT_TRUE(se::GetResult(kSally, kRace2));
    se::RESQ.rec.RESTYPE = se::kResPlace;
    se::RESQ.rec.RECORDEDPOS = "1";
    se::RESQ.put();
    for (const std::int32_t com : {kTom, kIrl7, kAnn}) {
        ASSERT_TRUE(se::GetResult(com, kRace2));
        se::RESQ.rec.RESTYPE = se::kResCode;
        se::RESQ.rec.CODE = "DNC";
        se::RESQ.put();
    }
    Script s;
    ToActionPage(s, file, 2).press("NEXT");
    km::test::AnswerConfirm(s, 1, "There are existing results for 2 - are you sure you want to update them?");
    EXPECT_EQ(WinImportCSVSailNos(), 2);
    EXPECT_EQ(Result(kIrl7, kRace2).CODE.str(), "DNF");
    EXPECT_EQ(Result(kIrl7, kRace2).RESTYPE, se::kResCode);
    EXPECT_EQ(Result(kAnn, kRace2).RECORDEDPOS.str(), "3");
    EXPECT_EQ(Result(kAnn, kRace2).RESTYPE, se::kResPlace);
    EXPECT_EQ(Result(kAnn, kRace2).CODE.str(), "");
    // Named twice: the second line places it again, one place further on.
    EXPECT_EQ(Result(kTom, kRace2).RECORDEDPOS.str(), "4");
    EXPECT_EQ(NotesOf(kAnn), "Late entry");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(services::GetSetting("Remember", "ImportCSVSailNoRace", ""), "2");
}

TEST_F(ImportSailNumbers, NothingChangesBeforeTheUserConfirms)
{
    const std::string file = Csv("n.csv", "GBR 202,,New note\r\nGBR 33\r\n");
    ASSERT_TRUE(se::GetResult(kTom, kRace1));
    se::RESQ.rec.RESTYPE = se::kResPlace;
    se::RESQ.rec.RECORDEDPOS = "5";
    se::RESQ.put();
    const std::string before = Snapshot();
    Script s;
    ToActionPage(s, file, 1).press("NEXT");
    km::test::AnswerConfirm(s, -1);
    s.window("WinImportCSVSailNos").expect("NEXT", "Fi&nish").press("CANCEL");
    EXPECT_EQ(WinImportCSVSailNos(), 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ImportSailNumbers, AnUnknownSailNumberOrRaceImportsNothing)
{
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVSailNos").type("FILENAME", Csv("u.csv", "GBR 202,,Note\r\nGBR 999\r\n")).press("NEXT");
    km::test::AnswerMyMessage(s, "Cannot find sail number - nothing imported - GBR 999");
    s.window("WinImportCSVSailNos").type("FILENAME", Csv("r.csv", "GBR 202\r\n")).type("RACRANK", "9").press("NEXT");
    km::test::AnswerMyMessage(s, "No such race - nothing imported - 9");
    s.window("WinImportCSVSailNos").type("FILENAME", Csv("e.csv", "\r\n")).press("NEXT");
    km::test::AnswerMyMessage(s, "cannot find any CSV data in this file; please check it's format");
    s.window("WinImportCSVSailNos").press("CANCEL");
    EXPECT_EQ(WinImportCSVSailNos(), 2);
    EXPECT_EQ(Snapshot(), before);
}

// A Ctrl-Z inside quotes ends nothing: the lines after it are placed. One outside quotes with lines
// after it is told by its line, and nothing is imported.
TEST_F(ImportSailNumbers, ACtrlZInsideQuotesEndsNothingAndOneOutsideWithLinesAfterItIsTold)
{
    ASSERT_TRUE(se::GetRace(kRace2));
    se::RACQ.rec.STARTS = "";
    se::RACQ.put();
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVSailNos").type("FILENAME", Csv("z.csv", "GBR 202\x1A\r\nGBR 33\r\n")).type("RACRANK", "2");
    s.press("NEXT");
    km::test::AnswerMessageList(s, "This CSV file ends early, at an end-of-file mark (Ctrl-Z) on line 1: the lines "
                                   "after that line were not read.");
    s.window("WinImportCSVSailNos").press("CANCEL");
    EXPECT_EQ(WinImportCSVSailNos(), 2);
    EXPECT_EQ(Snapshot(), before);

    Script t;
    ToActionPage(t, Csv("q.csv", "GBR 202\r\n\"irl 7\x1A\",\"dnf\",\"Gear\r\nfailure\"\r\nGBR 33\r\n\x1A"), 2);
    t.press("NEXT");
    km::test::AnswerConfirm(t, 1, "There are existing results for 2 - are you sure you want to update them?");
    EXPECT_EQ(WinImportCSVSailNos(), 2);
    EXPECT_EQ(Result(kTom, kRace2).RECORDEDPOS.str(), "1");
    EXPECT_EQ(Result(kIrl7, kRace2).CODE.str(), "DNF");
    EXPECT_EQ(NotesOf(kIrl7), "Gear failure");
    EXPECT_EQ(Result(kAnn, kRace2).RECORDEDPOS.str(), "2");
}

} // namespace
} // namespace km::exchange::test
