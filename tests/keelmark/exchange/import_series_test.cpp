// Import series, driven by scripted input: a new competitor per line, race columns mapped by the
// guess button or the pop-up menu (a run of columns numbered from the one chosen), places and
// elapsed times in each form, the race limit, and appending to a series that has races.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/exchange/import_test_support.h"

namespace km::exchange::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;

// Drives the import wizard behind WinImportCSVSummary end to end. Each test writes a small CSV
// file, queues page inputs and expected messages in a Script, then calls the window function,
// which works through them and returns 1 after an import or 2 after a cancel. The checks then read
// the shared series tables and the saved settings, so the script must be complete before the call.
// Failing and cancelled runs compare a Snapshot taken beforehand with one taken afterwards.
class ImportSeries : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // With these two headings already mapped, a test has only its race columns left to map, by
        // the guess button or the menu.
        services::PutSetting("CSVMap", "Helm", "HelmName");
        services::PutSetting("CSVMap", "Club", "Club");
    }
    // Looks a race up by rank because races made by an import get handles the test cannot know
    // beforehand; 0 means no race has that rank.
    static std::int32_t RaceAtRank(std::int32_t rank)
    {
        for (long i = 1; i <= se::RACQ.records(); ++i) {
            if (se::RACQ.at(i).RANK == rank) {
                return se::RACQ.at(i).HANDLE;
            }
        }
        return 0;
    }
    // The files here have no sail number column, so the helm's name identifies an imported
    // competitor. The first match wins, and 0 means none.
    static std::int32_t CompetitorOfHelm(const std::string& helm)
    {
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            if (se::COMQ.at(i).HELMNAME.str() == helm) {
                return se::COMQ.at(i).HANDLE;
            }
        }
        return 0;
    }
};

TEST_F(ImportSeries, EveryLineIsACompetitorWithItsPlacesOrCodes)
{
    const std::string file = Csv("s.csv", "Helm,Club,R1,R2\r\nAnn,Harbour SC,1,DNF\r\nBob,Lake SC,2,\r\n");
    Script s;
    // Deleting the series first makes the later record counts those of the file alone. The two
    // NEXT presses pass the File and List pages.
    s.window("WinImportCSVSummary").type("FILENAME", file).tick("DELETESERIES", true).press("NEXT").press("NEXT");
    s.press("BUTTON7").press("NEXT").expect("NEXT", "Fi&nish").pick("RACEFIELDS", 1).press("NEXT");
    EXPECT_EQ(WinImportCSVSummary(), 1);
    ASSERT_EQ(se::COMQ.records(), 2);
    ASSERT_EQ(se::RACQ.records(), 2);
    const std::int32_t ann = CompetitorOfHelm("Ann");
    const std::int32_t bob = CompetitorOfHelm("Bob");
    ASSERT_TRUE(se::GetCompetitor(ann));
    EXPECT_EQ(se::COMQ.rec.CLUB.str(), "Harbour SC");
    EXPECT_EQ(Result(ann, RaceAtRank(1)).RECORDEDPOS.str(), "1");
    EXPECT_EQ(Result(ann, RaceAtRank(1)).RESTYPE, se::kResPlace);
    EXPECT_EQ(Result(ann, RaceAtRank(2)).CODE.str(), "DNF");
    EXPECT_EQ(Result(ann, RaceAtRank(2)).RESTYPE, se::kResCode);
    EXPECT_EQ(Result(bob, RaceAtRank(2)).CODE.str(), "");
    // Bob's blank R2 cell still becomes a code result, with an empty code, rather than staying
    // kResNone.
    EXPECT_EQ(Result(bob, RaceAtRank(2)).RESTYPE, se::kResCode);
    // The imported columns are shown under the file's headings.
    ASSERT_TRUE(se::GetColumn(se::kColField, "Club"));
    EXPECT_EQ(se::COLQ.rec.NAME.str(), "Club");
    EXPECT_EQ(se::COLQ.rec.VIEW.str(), "Yes");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(services::GetSetting("CSVMap", "R2", ""), "R2");
    EXPECT_EQ(services::GetSetting("Remember", "ImportCSVDeleteSeries", ""), "1");
}

TEST_F(ImportSeries, ARaceChosenFromTheMenuNumbersTheColumnsAfterItAndElapsedTimesTakeEachForm)
{
    // The same time in three forms: 3725 seconds is 1 x 3600 + 2 x 60 + 5, or 1:02:05, and "|3"
    // adds a lap count.
    const std::string file = Csv("t.csv", "Helm,A,B,C,D\r\nAnn,3725,1:02:05,1:02:05|3,DNC\r\n");
    Script s;
    s.window("WinImportCSVSummary").type("FILENAME", file).tick("DELETESERIES", true).press("NEXT").press("NEXT");
    // Row 2 of the map is column A. Choosing race 3 for it makes B, C and D races 4, 5 and 6.
    s.pick("MAPCOLQ", 2, Key::MouseRight).popup("3");
    s.run([](platform::ui::Window& w) {
        EXPECT_EQ(w.cell("MAPCOLQ", 2, 2), "R3");
        EXPECT_EQ(w.cell("MAPCOLQ", 5, 2), "R6");
    });
    s.press("NEXT").tick("RACEFIELDS2").press("NEXT");
    EXPECT_EQ(WinImportCSVSummary(), 1);
    // The highest mapped number decides how many races exist: four race columns, but six races.
    ASSERT_EQ(se::RACQ.records(), 6);
    const std::int32_t ann = CompetitorOfHelm("Ann");
    EXPECT_EQ(Result(ann, RaceAtRank(3)).ELAPSED.str(), "1:02:05");
    EXPECT_EQ(Result(ann, RaceAtRank(4)).ELAPSED.str(), "1:02:05");
    EXPECT_EQ(Result(ann, RaceAtRank(5)).ELAPSED.str(), "1:02:05");
    EXPECT_EQ(Result(ann, RaceAtRank(5)).LAPS.str(), "3");
    EXPECT_EQ(Result(ann, RaceAtRank(5)).RESTYPE, se::kResElapsed);
    EXPECT_EQ(Result(ann, RaceAtRank(6)).CODE.str(), "DNC");
    EXPECT_EQ(Result(ann, RaceAtRank(6)).RESTYPE, se::kResCode);
    // Races 1 and 2 keep blank results.
    EXPECT_EQ(Result(ann, RaceAtRank(1)).RESTYPE, se::kResNone);
}

TEST_F(ImportSeries, AnElapsedTimeThatCannotBeReadIsToldByItsLineAndNothingIsImported)
{
    const std::string file = Csv("e.csv", "Helm,R1,R2\r\nAnn,1:02:05,3725\r\n\r\nBob,1:1x:30,1:02:05\r\n"
                                          "Cal,1:03:00|3,1:02:05:07:09|2\r\n");
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVSummary").type("FILENAME", file).tick("DELETESERIES", true).press("NEXT").press("NEXT");
    s.press("BUTTON7").press("NEXT").tick("RACEFIELDS2").press("NEXT");
    // "1:1x:30" holds a letter: a code, as a code cell is read. The time before a lap count is read
    // as a time.
    s.message("Error: Line 5: The elapsed time cannot be read: \"1:02:05:07:09\". Type it as hours:minutes:seconds, "
              "for example 1:25:30.");
    s.window("WinImportCSVSummary").expect("NEXT", "Fi&nish").press("CANCEL");
    EXPECT_EQ(WinImportCSVSummary(), 2);
    // Deleting the series was ticked, so this also shows that the old series is not cleared before
    // the whole file has been read successfully.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(se::SeriesChanged);
    EXPECT_EQ(services::GetSetting("CSVMap", "R1", "none"), "none");
}

TEST_F(ImportSeries, MoreThan250RacesImportNothing)
{
    const std::string file = Csv("m.csv", "Helm,A,B\r\nAnn,1,2\r\n");
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVSummary").type("FILENAME", file).press("NEXT").press("NEXT");
    // Race 250 is itself allowed, but column B after it becomes 251, one over the limit. The
    // refusal comes at the last page, not on the map.
    s.pick("MAPCOLQ", 2, Key::MouseRight).popup("250");
    s.press("NEXT").press("NEXT").message("Max races is 250");
    s.window("WinImportCSVSummary").press("CANCEL");
    EXPECT_EQ(WinImportCSVSummary(), 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(services::GetSetting("CSVMap", "A", "none"), "none");
}

TEST_F(ImportSeries, AppendsToTheRacesOfASeriesThatHasThem)
{
    const std::string file = Csv("a.csv", "Helm,R2\r\nZoe,4\r\n");
    Script s;
    s.window("WinImportCSVSummary").type("FILENAME", file).tick("DELETESERIES", false).press("NEXT").press("NEXT");
    s.press("BUTTON7").press("NEXT").press("NEXT");
    EXPECT_EQ(WinImportCSVSummary(), 1);
    EXPECT_EQ(se::COMQ.records(), 5);
    EXPECT_EQ(se::RACQ.records(), 3);
    // The heading R2 maps to the race already there, so its old handle finds Zoe's result and the
    // series still has three races.
    EXPECT_EQ(Result(CompetitorOfHelm("Zoe"), kRace2).RECORDEDPOS.str(), "4");
    EXPECT_EQ(CompetitorOfSailNo("GBR 202"), kTom);
}

// A Ctrl-Z inside quotes ends nothing and a line break inside them reads as a blank; one outside
// quotes with lines after it is told by its line, and nothing is imported.
TEST_F(ImportSeries, ACtrlZInsideQuotesEndsNothingAndOneOutsideWithLinesAfterItIsTold)
{
    const std::string before = Snapshot();
    Script s;
    s.window("WinImportCSVSummary")
        .type("FILENAME", Csv("z.csv", "Helm,Club,R1\r\nAnn,Harbour SC,1\x1A\r\nBob,,2\r\n"));
    s.press("NEXT");
    km::test::AnswerMessageList(s, "This CSV file ends early, at an end-of-file mark (Ctrl-Z) on line 2: the lines "
                                   "after that line were not read.");
    s.window("WinImportCSVSummary").press("CANCEL");
    EXPECT_EQ(WinImportCSVSummary(), 2);
    EXPECT_EQ(Snapshot(), before);

    // The escape in "An\x1An" ends at the A because n is not a hex digit; a letter from a to f
    // there would be taken into it. With the Ctrl-Z removed, the name reads Ann.
    const std::string file =
        Csv("q.csv", "Helm,Club,R1\r\n\"An\x1An\",\"Harbour\r\nSC\",\"1\x1A\"\r\nBob,Lake SC,2\r\n");
    Script t;
    t.window("WinImportCSVSummary").type("FILENAME", file).tick("DELETESERIES", true).press("NEXT").press("NEXT");
    t.press("BUTTON7").press("NEXT").expect("NEXT", "Fi&nish").pick("RACEFIELDS", 1).press("NEXT");
    EXPECT_EQ(WinImportCSVSummary(), 1);
    ASSERT_EQ(se::COMQ.records(), 2);
    const std::int32_t ann = CompetitorOfHelm("Ann");
    ASSERT_TRUE(se::GetCompetitor(ann));
    // The carriage return and line feed inside the quotes together give a single blank.
    EXPECT_EQ(se::COMQ.rec.CLUB.str(), "Harbour SC");
    EXPECT_EQ(Result(ann, RaceAtRank(1)).RECORDEDPOS.str(), "1");
    EXPECT_EQ(Result(CompetitorOfHelm("Bob"), RaceAtRank(1)).RECORDEDPOS.str(), "2");
}

} // namespace
} // namespace km::exchange::test
