// Import race results, driven by scripted input: each line finds its one competitor (or makes one),
// the result's parts in each form, the line errors, and a bad line that leaves the series as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/services/registry.h"
#include "platform/shell/text_editor.h"
#include "tests/keelmark/exchange/import_test_support.h"

namespace km::exchange::test {
namespace {

namespace se = km::series;
using platform::ui::Script;

class ImportRaceResults : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Columns mapped by an earlier import are proposed again; the guess button maps the rest.
        services::PutSetting("CSVMap", "SailNo", "SailNo");
        services::PutSetting("CSVMap", "Nat", "Nat");
    }
    // File, List and Map pages passed, the columns mapped by the guess button; waits on the Action page.
    Script& ToActionPage(Script& s, const std::string& file, bool createNew)
    {
        s.window("WinImportCSVResults").type("FILENAME", file).press("NEXT").expect("NEXT", "&Next >").press("NEXT");
        s.press("BUTTON7").press("NEXT").expect("NEXT", "Fi&nish").tick("CREATENEW", createNew);
        return s;
    }
};

TEST_F(ImportRaceResults, RecordsEachLineForItsCompetitorAndCreatesTheUnknownOne)
{
    const std::string file = Csv("r.csv", "SailNo,Race,Place\r\nGBR 202,1,1\r\nGBR 99,1,2\r\ngbr 101 ,2,3\r\n");
    Script s;
    ToActionPage(s, file, true).press("NEXT");
    EXPECT_EQ(WinImportCSVResults(), 1);
    EXPECT_EQ(Result(kTom, kRace1).RECORDEDPOS.str(), "1");
    EXPECT_EQ(Result(kTom, kRace1).RESTYPE, se::kResPlace);
    const std::int32_t created = CompetitorOfSailNo("GBR 99");
    ASSERT_NE(created, 0);
    EXPECT_EQ(Result(created, kRace1).RECORDEDPOS.str(), "2");
    // Case and surrounding blanks do not count when competitor fields are compared.
    EXPECT_EQ(Result(kSally, kRace2).RECORDEDPOS.str(), "3");
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(services::GetSetting("CSVMap", "Race", ""), "RaceNo");
    EXPECT_EQ(services::GetSetting("Remember", "ImportCSVRaceFile", ""), file);
}

// Flight is a part of the result, not of who sails: a boat created for its first line, sailing its
// second race in another flight, is found again and not created twice.
TEST_F(ImportRaceResults, ABoatCreatedForOneLineIsFoundAgainWhenItSailsAnotherFlight)
{
    const std::string file =
        Csv("f.csv", "SailNo,Race,Place,Flight\r\nGBR 99,1,1,Gold\r\nGBR 99,2,1,Silver\r\nGBR 98,2,2,Silver\r\n");
    services::PutSetting("CSVMap", "Flight", "Flight"); // the column mapped to the competitor field Flight
    const long before = se::COMQ.records();
    Script s;
    ToActionPage(s, file, true).press("NEXT");
    EXPECT_EQ(WinImportCSVResults(), 1);
    EXPECT_EQ(se::COMQ.records(), before + 2);
    long named = 0;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        named += se::COMQ.at(i).SAILNO.str() == "GBR 99" ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
    const std::int32_t boat = CompetitorOfSailNo("GBR 99");
    ASSERT_NE(boat, 0);
    EXPECT_EQ(Result(boat, kRace1).RACEFLIGHT.str(), "Gold");
    EXPECT_EQ(Result(boat, kRace2).RACEFLIGHT.str(), "Silver");
    EXPECT_EQ(Result(boat, kRace2).RECORDEDPOS.str(), "1");
    // The created boat takes the flight of the line that created it.
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        if (se::COMQ.at(i).HANDLE == boat) {
            EXPECT_EQ(se::COMQ.at(i).FLIGHT.str(), "Gold");
        }
    }
    EXPECT_EQ(Result(CompetitorOfSailNo("GBR 98"), kRace2).RECORDEDPOS.str(), "2");
}

TEST_F(ImportRaceResults, ABadLineIsNamedAndNothingBeforeItIsRecorded)
{
    struct Case {
        const char* bytes;
        bool createNew;
        const char* message;
    };
    const Case cases[] = {
        {"SailNo,Race,Place\r\nGBR 202,1,1\r\n\r\nGBR 77,1,3\r\n", false, "Error: Line 4: no competitors matched."},
        {"Race,Place\r\n1,1\r\n", true, "Error: Line 2: more then one competitor matched."},
        {"SailNo,Race,Place\r\nGBR 202,1,1\r\nGBR 77,,2\r\n", true, "Error: Line 3: no race number specified."},
        {"SailNo,Race,Place\r\nGBR 202,1,1\r\nGBR 33,251,2\r\n", true,
         "Error: Line 3: the specified race does not exist."},
        {"SailNo,Race,Place\r\nGBR 202,-1,1\r\n", true, "Error: Line 2: the specified race does not exist."},
        {"SailNo,Race,Place\r\nGBR 202,1e30,1\r\n", true, "Error: Line 2: the specified race does not exist."},
        // A time is checked as Edit result checks it when typed: one whose digits would read as
        // another time is refused by its line, not stored.
        {"SailNo,Race,Finish\r\nGBR 202,1,10:50:00\r\nGBR 101,1,10:52:10\r\n\r\nIRL 7,1,10:55:00\r\n"
         "GBR 33,1,11:1x:30\r\n",
         false,
         "Error: Line 6: The finish time cannot be read: \"11:1x:30\". Type it as hours:minutes:seconds, for "
         "example 15:30:30."},
        {"SailNo,Race,Start,Finish\r\nGBR 202,1,10:0o:00,10:50:00\r\n", false,
         "Error: Line 2: The start time cannot be read: \"10:0o:00\"."},
        {"SailNo,Race,Elapsed\r\nGBR 202,1,0:45:30\r\nGBR 101,1,abc\r\n", false,
         "Error: Line 3: The elapsed time cannot be read: \"abc\"."},
    };
    for (const Case& c : cases) {
        const std::string before = Snapshot();
        Script s;
        ToActionPage(s, Csv("bad.csv", c.bytes), c.createNew).press("NEXT").message(c.message);
        s.window("WinImportCSVResults").expect("NEXT", "Fi&nish").press("CANCEL");
        EXPECT_EQ(WinImportCSVResults(), 2) << c.bytes;
        EXPECT_EQ(Snapshot(), before) << c.bytes;
        EXPECT_FALSE(se::SeriesChanged) << c.bytes;
        EXPECT_EQ(services::GetSetting("CSVMap", "Race", "none"), "none");
    }
}

TEST_F(ImportRaceResults, TakesTimesCodesAndPlacesInEachForm)
{
    const std::string file = Csv("t.csv", "SailNo,Race,Start,Finish,Code,Place,Laps\r\n"
                                          "GBR 101,1,10:00:00,10:45:30,,,\r\n"
                                          "GBR 202,1,,10:50:00,,,3.0\r\n"
                                          "IRL 7,1,,,DNF,2,\r\n"
                                          "GBR 33,1,,,,,\r\n"
                                          "GBR 33,5,,,,3rd,\r\n");
    Script s;
    ToActionPage(s, file, false).press("NEXT");
    EXPECT_EQ(WinImportCSVResults(), 1);
    EXPECT_EQ(Result(kSally, kRace1).ELAPSED.str(), "0:45:30");
    EXPECT_EQ(Result(kSally, kRace1).RESTYPE, se::kResFinish);
    EXPECT_EQ(Result(kTom, kRace1).STARTTIME.str(), "00:00");
    EXPECT_EQ(Result(kTom, kRace1).FINISHTIME.str(), "10:50:00");
    EXPECT_EQ(Result(kTom, kRace1).LAPS.str(), "3");
    EXPECT_EQ(Result(kIrl7, kRace1).RECORDEDPOS.str(), "2");
    EXPECT_EQ(Result(kIrl7, kRace1).CODE.str(), "DNF");
    EXPECT_EQ(Result(kIrl7, kRace1).RESTYPE, se::kResCode);
    // A blank place cell is place 0.
    EXPECT_EQ(Result(kAnn, kRace1).RECORDEDPOS.str(), "0");
    EXPECT_EQ(Result(kAnn, kRace1).RESTYPE, se::kResPlace);
    // Race 5 in a series of 3: races 4 and 5 are added.
    ASSERT_EQ(se::RACQ.records(), 5);
    const std::int32_t race5 = se::RACQ.at(5).HANDLE;
    EXPECT_EQ(Result(kAnn, race5).RECORDEDPOS.str(), "3");
}

TEST_F(ImportRaceResults, ColumnsTellCompetitorsApartAndUnmappedColumnsKeepTheWizardOnTheMap)
{
    const std::string file = Csv("u.csv", "Nat,Race,Place,Remark\r\nIRL,2,1,x\r\n");
    Script s;
    s.window("WinImportCSVResults").type("FILENAME", file).press("NEXT").press("NEXT");
    s.press("BUTTON7").press("NEXT").message("Some CSV fields are not mapped to Keelmark fields yet.");
    s.window("WinImportCSVResults").press("BUTTON8").press("NEXT").press("NEXT");
    EXPECT_EQ(WinImportCSVResults(), 1);
    EXPECT_EQ(Result(kIrl7, kRace2).RECORDEDPOS.str(), "1");
    EXPECT_EQ(services::GetSetting("CSVMap", "Remark", ""), "IGNORE");
}

TEST_F(ImportRaceResults, EnterOnTheMapListOpensItsMenuAndTheMenuOffersTheResultParts)
{
    const std::string file = Csv("e.csv", "Boat id,Race,Place\r\nGBR 33,3,1\r\n");
    Script s;
    s.window("WinImportCSVResults").type("FILENAME", file).key(platform::ui::Key::Enter, "FILENAME");
    s.expect("SHEET", "List").key(platform::ui::Key::Enter, "CSVCOLQ").expect("SHEET", "Map");
    s.pick("MAPCOLQ", 1).key(platform::ui::Key::Enter, "MAPCOLQ").popup("SailNo");
    s.pick("MAPCOLQ", 2, platform::ui::Key::MouseRight).popup("RaceNo");
    s.pick("MAPCOLQ", 3, platform::ui::Key::MouseRight).popup("Place");
    s.run([](platform::ui::Window& w) {
        EXPECT_EQ(w.cell("MAPCOLQ", 1, 2), "SailNo");
        EXPECT_EQ(w.cell("MAPCOLQ", 3, 2), "Place");
    });
    s.press("NEXT").press("NEXT");
    EXPECT_EQ(WinImportCSVResults(), 1);
    EXPECT_EQ(Result(kAnn, se::RACQ.at(3).HANDLE).RECORDEDPOS.str(), "1");
    EXPECT_EQ(services::GetSetting("CSVMap", "Boat id", ""), "SailNo");
}

TEST_F(ImportRaceResults, TheFilePageTellsAMissingFileAndAFileWithoutData)
{
    Script s;
    s.window("WinImportCSVResults").type("FILENAME", File("none.csv")).press("NEXT").message("The file does not exist");
    s.window("WinImportCSVResults").type("FILENAME", Csv("blank.csv", "\r\n , \r\n")).press("NEXT");
    s.message("cannot find any CSV data in this file; please check it's format");
    s.window("WinImportCSVResults").press("BUTTON5").press("CANCEL");
    platform::shell::ClearTextEditorRequests();
    EXPECT_EQ(WinImportCSVResults(), 2);
    // The text editor was asked for the file, by its name alone.
    EXPECT_EQ(platform::shell::TextEditorRequests(), std::vector<std::string>{File("blank.csv")});
}

// The example one-design series (twelve boats, six races): race 6 takes every line of the file. A
// Ctrl-Z inside the quotes of line 6 ("5577","6","8^Z") is taken out with the other characters below a
// space and the seven lines after it are read; one outside quotes (5577,6,8^Z) with lines after it is
// told, by its line, and race 6 keeps its places.
TEST_F(ImportRaceResults, ACtrlZInsideQuotesEndsNothingAndOneOutsideWithLinesAfterItIsTold)
{
    const std::vector<std::pair<std::string, int>> places = {{"5512", 12}, {"5340", 11}, {"5608", 10}, {"4987", 9},
                                                             {"5577", 8},  {"5121", 7},  {"5455", 6},  {"5233", 5},
                                                             {"5602", 4},  {"5019", 3},  {"5390", 2},  {"5148", 1}};
    for (const bool inQuotes : {true, false}) {
        ASSERT_EQ(km::series_file::LoadSeries(std::string(KM_EXAMPLES) + "/onedesign.blw", true, true, false), 0);
        const std::int32_t race6 = se::RACQ.at(6).HANDLE;
        const std::string before = Snapshot();
        const std::string file =
            km::test::FixturePath(inQuotes ? "csv/results-ctrl-z-in-quotes.csv" : "csv/results-early-end-mark.csv");
        Script s;
        if (!inQuotes) {
            s.window("WinImportCSVResults").type("FILENAME", file).press("NEXT");
            km::test::AnswerMessageList(s, "This CSV file ends early, at an end-of-file mark (Ctrl-Z) on line 6: the "
                                           "lines after that line were not read.");
            s.window("WinImportCSVResults").expect("NEXT", "&Next >").press("CANCEL");
            EXPECT_EQ(WinImportCSVResults(), 2);
            EXPECT_EQ(Snapshot(), before);
            continue;
        }
        ToActionPage(s, file, false).press("NEXT");
        EXPECT_EQ(WinImportCSVResults(), 1);
        std::vector<int> count(13, 0);
        for (const auto& [sailNo, place] : places) {
            const std::string recorded = Result(CompetitorOfSailNo(sailNo), race6).RECORDEDPOS.str();
            EXPECT_EQ(recorded, std::to_string(place)) << sailNo;
            ++count[static_cast<std::size_t>(std::stoi(recorded.empty() ? "0" : recorded))];
        }
        EXPECT_EQ(std::count(count.begin() + 1, count.end(), 1), 12) << "each place once";
    }
}

} // namespace
} // namespace km::exchange::test
