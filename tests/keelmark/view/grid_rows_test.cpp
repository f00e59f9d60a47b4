#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/result_columns.h"
#include "keelmark/series/scrq.h"
#include "tests/keelmark/view/view_test_support.h"

namespace km::view::test {
namespace {

namespace sv = km::services;

using GridRows = ViewTest;

TEST_F(GridRows, OneRowPerCompetitorInSortOrderWithFieldAndRaceCells)
{
    ASSERT_EQ(BuildGridRows(sw), 0);
    // Sail numbers sort as texts: GBR 101, GBR 202, GBR 33, IRL 7.
    EXPECT_EQ(RowOrder(), (std::vector<std::int32_t>{kSally, kTom, kGbr33, kSean}));
    EXPECT_EQ(se::GRIDCOLQ.records(), kClosingCol);
    EXPECT_EQ(Cell(kSally, kSailNoCol).text, "GBR 101");
    EXPECT_EQ(Cell(kSally, kHelmCol).text, "Sally Jones");
    EXPECT_EQ(Cell(kSally, kRace1Col).text, "1");
    EXPECT_EQ(Cell(kSean, kRace2Col).text, "19:31:05");
    EXPECT_EQ(Cell(kSean, kRace1Col).text, "(DNF)"); // discarded, shown through the discard format
    EXPECT_EQ(Cell(kSally, kClosingCol).text, "");
    for (std::size_t i = 0; i < sw.VQ.size(); ++i) {
        EXPECT_EQ(sw.VQ[i].RANK, static_cast<double>(i + 1));
        EXPECT_EQ(sw.VQ[i].cells.size(), static_cast<std::size_t>(kClosingCol));
    }
    // The races and columns are back in their resting order.
    EXPECT_EQ(se::RACQ.at(1).HANDLE, kRace1);
    EXPECT_EQ(se::COLQ.at(1).WHAT, se::kColField);
}

TEST_F(GridRows, SortColumnsHaveTheirStylesAndTheBarTextsFollowTheSeries)
{
    BuildGridRows(sw);
    EXPECT_EQ(Cell(kTom, kSailNoCol).style, kStyleSort1);
    EXPECT_EQ(Cell(kTom, kRankCol).style, kStyleSort2);
    EXPECT_EQ(Cell(kTom, kHelmCol).style, 0);
    EXPECT_EQ(Cell(kTom, kRace1Col).style, 0);
    EXPECT_EQ(sw.eventString, "Wednesday Evening Series :: Brixham Harbour");
    EXPECT_EQ(sw.scoringString, "Scoring system applied :: Appendix A");

    // A race column as sort column: its results take the sort style, a DNC stays grey.
    se::SER.sersortcol = kRace2Col;
    BuildGridRows(sw);
    EXPECT_EQ(Cell(kTom, kRace2Col).style, kStyleSort1);
    EXPECT_EQ(Cell(kGbr33, kRace2Col).style, kStyleDnc);
}

TEST_F(GridRows, TheScoringSystemTextNamesTheFieldItScoredOrExtractedBy)
{
    se::SCRQ.rec.FIELD2 = "Class";
    se::SCRQ.put();
    BuildGridRows(sw);
    EXPECT_EQ(sw.scoringString, "Scoring system applied :: Appendix A :: extracted by Class");
    se::SCRQ.rec.FIELD = "Fleet";
    se::SCRQ.put();
    BuildGridRows(sw);
    EXPECT_EQ(sw.scoringString, "Scoring system applied :: Appendix A :: scored by Fleet");
}

// The style of a DNC (discarded or not) and of a discarded result in each view mode.
struct StyleCase {
    std::int32_t view;
    bool strike;       // DiscardStrike
    bool hideDiscards; // serhidediscards
    std::int32_t dnc;
    std::int32_t discardedDnc;
    std::int32_t discarded;
};

class ResultStyles : public ViewTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ResultStyles, DncGreyOutsideTheRatingStartAndFlightViewsAndDiscardsStruckWhenShownSo)
{
    const StyleCase c = GetParam();
    se::SER.serelapsedview = c.view;
    se::SER.serhidediscards = c.hideDiscards ? 1 : 0;
    sv::Options.DiscardStrike = c.strike ? 1 : 0;
    ChangeResult(kTom, kRace2, [](se::ResRecord& r) {
        r.RESTYPE = se::kResCode;
        r.CODE = "dnc"; // any case
        r.DISCARD = 1;
    });
    BuildGridRows(sw);
    EXPECT_EQ(Cell(kGbr33, kRace2Col).style, c.dnc);
    EXPECT_EQ(Cell(kTom, kRace2Col).style, c.discardedDnc);
    EXPECT_EQ(Cell(kSean, kRace1Col).style, c.discarded);
    EXPECT_EQ(Cell(kSally, kRace1Col).style, 0);
}

INSTANTIATE_TEST_SUITE_P(ViewModes, ResultStyles,
                         ::testing::Values(StyleCase{1, true, false, 2, 3, 1}, StyleCase{1, false, false, 2, 2, 0},
                                           StyleCase{1, true, true, 2, 2, 0}, StyleCase{3, true, false, 2, 3, 1},
                                           StyleCase{12, false, false, 2, 2, 0}, StyleCase{5, true, false, 0, 1, 1},
                                           StyleCase{8, false, false, 0, 0, 0}, StyleCase{9, true, false, 0, 1, 1},
                                           StyleCase{10, true, true, 0, 0, 0}));

TEST_F(GridRows, AViewModeOutOfRangeBecomesFinishes)
{
    for (const std::int32_t mode : {0, 14, -3}) {
        se::SER.serelapsedview = mode;
        BuildGridRows(sw);
        EXPECT_EQ(se::SER.serelapsedview, 1);
    }
    se::SER.serelapsedview = 13;
    BuildGridRows(sw);
    EXPECT_EQ(se::SER.serelapsedview, 13);
}

TEST_F(GridRows, ANewSeriesShowsTheRankColumnAndSortsByItBothWays)
{
    se::SetColumnView(se::kColField, "Rank", "No");
    se::SER.sersortcol = -1;
    se::SER.sersortdir = -1;
    BuildGridRows(sw);
    const std::int32_t rank = se::GetViewColumnIndex(se::kColField, "Rank");
    ASSERT_NE(rank, 0);
    EXPECT_EQ(se::SER.sersortcol, rank);
    EXPECT_EQ(se::SER.sersortcol2, rank);
    EXPECT_EQ(se::SER.sersortdir, 1);
    EXPECT_EQ(se::SER.sersortdir2, 1);
    EXPECT_EQ(Cell(kSally, rank).style, kStyleSort1);
}

TEST_F(GridRows, ASeriesSplitByFleetShowsTheFleetColumnAndSortsByFleetThenRank)
{
    se::SCRQ.rec.FIELD = "Fleet";
    se::SCRQ.put();
    ChangeCompetitor(kSally, [](se::ComRecord& c) {
        c.FLEET = "Silver";
        c.RANK = "1";
    });
    ChangeCompetitor(kTom, [](se::ComRecord& c) {
        c.FLEET = "Gold";
        c.RANK = "2";
    });
    ChangeCompetitor(kSean, [](se::ComRecord& c) {
        c.FLEET = "Gold";
        c.RANK = "1";
    });
    ChangeCompetitor(kGbr33, [](se::ComRecord& c) {
        c.FLEET = "Silver";
        c.RANK = "2";
    });
    se::SER.sersortcol = -1;
    BuildGridRows(sw);
    const std::int32_t fleet = se::GetViewColumnIndex(se::kColField, "Fleet");
    ASSERT_NE(fleet, 0);
    EXPECT_EQ(se::SER.sersortcol, fleet);
    EXPECT_EQ(se::SER.sersortcol2, se::GetViewColumnIndex(se::kColField, "Rank"));
    EXPECT_EQ(RowOrder(), (std::vector<std::int32_t>{kSean, kTom, kSally, kGbr33}));
    EXPECT_EQ(Cell(kSean, fleet).text, "Gold");
}

TEST_F(GridRows, TheLiveFilterSearchesElevenFieldsInAnyCase)
{
    ChangeCompetitor(kSean, [](se::ComRecord& c) { c.NOTES = "GBR"; });
    sw.filterText = "GBR";
    BuildGridRows(sw);
    EXPECT_EQ(RowOrder(), (std::vector<std::int32_t>{kSally, kTom, kGbr33})); // notes are not searched

    sw.filterText = "\xD3 BRIAIN"; // the helm "Seán Ó Briain", Windows-1252 capitals
    BuildGridRows(sw);
    EXPECT_EQ(RowOrder(), (std::vector<std::int32_t>{kSean}));

    // Each text below stands in one field of Tom's only.
    se::SER.serallowfixedflights = 1;
    ChangeCompetitor(kTom, [](se::ComRecord& c) {
        c.CLASS = "Topper";
        c.CLUB = "Dart SC";
        c.CREWNAME = "Jib Sheet";
        c.FLEET = "Gold";
        c.FLIGHT = "Blue";
        c.NAT = "ESP";
        c.ALTSAILNO = "X9";
        c.DIVISION = "Div2";
        c.BOAT = "Kestrel";
    });
    for (const char* text : {"topper", "dart", "brown", "jib", "gold", "blue", "esp", "202", "x9", "div2", "kestrel"}) {
        sw.filterText = text;
        BuildGridRows(sw);
        EXPECT_EQ(RowOrder(), (std::vector<std::int32_t>{kTom})) << text;
    }
    sw.filterText = "nobody";
    BuildGridRows(sw);
    EXPECT_TRUE(sw.VQ.empty());
}

TEST_F(GridRows, HiddenUnsailedRacesAndExcludedCompetitorsAreLeftOut)
{
    ChangeCompetitor(kTom, [](se::ComRecord& c) { c.EXCLUDE = 1; });
    BuildGridRows(sw);
    EXPECT_EQ(sw.VQ.size(), 4u);
    EXPECT_EQ(se::GetViewColumnIndex(se::kColRaces, std::to_string(kRace3)), kRace3Col);

    se::SER.serhideexcluded = 1;
    se::SER.serhideunsailed = 1;
    BuildGridRows(sw);
    EXPECT_EQ(RowOrder(), (std::vector<std::int32_t>{kSally, kGbr33, kSean}));
    EXPECT_EQ(se::GetViewColumnIndex(se::kColRaces, std::to_string(kRace3)), 0);
    EXPECT_EQ(se::GRIDCOLQ.records(), kClosingCol - 1);
    EXPECT_EQ(Cell(kSally, kRace3Col).text, ""); // now the closing column
}

TEST_F(GridRows, TheCurrentFlightIsTheNextRacesOrElseTheLastSailedRaces)
{
    const auto flights = [](std::int32_t com, const char* r1, const char* r2, const char* r3) {
        ChangeResult(com, kRace1, [&](se::ResRecord& r) { r.RACEFLIGHT = r1; });
        ChangeResult(com, kRace2, [&](se::ResRecord& r) { r.RACEFLIGHT = r2; });
        ChangeResult(com, kRace3, [&](se::ResRecord& r) { r.RACEFLIGHT = r3; });
    };
    flights(kSally, "Red", "Red", "Blue"); // assigned to the next race
    flights(kTom, "Red", "Yellow", "");    // nothing assigned yet: the last sailed race's
    flights(kSean, "Green", "", "Blue");   // the last sailed race had none
    ChangeCompetitor(kGbr33, [](se::ComRecord& c) { c.FLIGHT = "Old"; });
    BuildGridRows(sw);
    EXPECT_EQ(se::test::Competitor(kSally).FLIGHT, "Blue");
    EXPECT_EQ(se::test::Competitor(kTom).FLIGHT, "Yellow");
    EXPECT_EQ(se::test::Competitor(kSean).FLIGHT, "Blue");
    EXPECT_EQ(se::test::Competitor(kGbr33).FLIGHT, "");

    // Fixed flights stay as they were set.
    ChangeCompetitor(kSally, [](se::ComRecord& c) { c.FLIGHT = "Fixed"; });
    se::SER.serallowfixedflights = 1;
    BuildGridRows(sw);
    EXPECT_EQ(se::test::Competitor(kSally).FLIGHT, "Fixed");
}

TEST_F(GridRows, TheFlightOfTheFirstRaceWhileNoRaceIsSailed)
{
    for (const std::int32_t com : {kSally, kTom, kSean, kGbr33}) {
        for (const std::int32_t race : {kRace1, kRace2, kRace3}) {
            ChangeResult(com, race, [&](se::ResRecord& r) {
                r = se::ResRecord{};
                r.COMHANDLE = com;
                r.RACHANDLE = race;
                r.RACEFLIGHT = race == kRace1 ? "First" : "Later";
            });
        }
    }
    BuildGridRows(sw);
    ASSERT_EQ(se::RACQ.at(1).SAILED, 0);
    EXPECT_EQ(se::test::Competitor(kTom).FLIGHT, "First");
}

// The start views find each competitor's start in the flight it sails in the race, as a cell shown
// on its own does.
TEST_F(GridRows, TheStartViewsShowTheStartOfTheFlightSailedInEachRace)
{
    for (const std::int32_t race : {kRace2, kRace3}) {
        ASSERT_TRUE(se::GetRace(race));
        se::RACQ.rec.STARTS = "flight^Red|10:00|Place|Reds~|10:05|Place|";
        se::RACQ.put();
    }
    // Sally sails flight Blue in race 2 and Red in race 3, which becomes her current flight.
    ChangeResult(kSally, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    ChangeResult(kSally, kRace3, [](se::ResRecord& r) { r.RACEFLIGHT = "Red"; });
    const auto cellsAsShownAlone = [&] {
        for (const std::int32_t com : {kSally, kTom, kSean, kGbr33}) {
            for (const auto& [race, col] : {std::pair{kRace1, kRace1Col}, {kRace2, kRace2Col}, {kRace3, kRace3Col}}) {
                ASSERT_TRUE(se::GetResult(com, race));
                EXPECT_EQ(Cell(com, col).text, se::ResultCellText("s")) << com << " " << race;
            }
        }
    };
    se::SER.serelapsedview = 10;
    BuildGridRows(sw);
    EXPECT_EQ(se::test::Competitor(kSally).FLIGHT, "Red");
    EXPECT_EQ(Cell(kSally, kRace2Col).text, "Start 2");
    EXPECT_EQ(Cell(kSally, kRace3Col).text, "++Reds");
    EXPECT_EQ(Cell(kTom, kRace3Col).text, "Start 2");
    cellsAsShownAlone();
    se::SER.serelapsedview = 8;
    BuildGridRows(sw);
    EXPECT_EQ(Cell(kSally, kRace3Col).text, "10:00");
    EXPECT_EQ(Cell(kTom, kRace3Col).text, "10:05");
    cellsAsShownAlone();
}

// A refresh writes over the last refresh's rows, and meets a competitor's results in one walk while
// they are in handle order: a narrower refresh before it, or the results in another order, must not
// change a cell.
TEST_F(GridRows, EveryRefreshShowsTheSameCellsWhateverCameBeforeIt)
{
    const auto shown = [this] {
        std::vector<std::string> cells;
        for (const GridRow& row : sw.VQ) {
            cells.push_back("row " + std::to_string(row.COMHANDLE));
            for (const GridCell& cell : row.cells) {
                cells.push_back(cell.text + " / " + std::to_string(cell.style));
            }
        }
        return cells;
    };
    ChangeResult(kTom, kRace2, [](se::ResRecord& r) { r.RACEFLIGHT = "Blue"; });
    for (const std::int32_t view : {1, 3, 4, 8, 9, 10}) {
        se::SER.serelapsedview = view;
        sw.filterText.clear();
        se::RESQ.sort(se::ResByHandles);
        BuildGridRows(sw);
        const std::vector<std::string> first = shown();
        ASSERT_EQ(sw.VQ.size(), 4u);

        sw.filterText = "sally";
        BuildGridRows(sw);
        ASSERT_EQ(RowOrder(), (std::vector<std::int32_t>{kSally}));
        sw.filterText.clear();
        se::RESQ.sort(se::Key<se::ResRecord>{se::Asc<&se::ResRecord::COMHANDLE>, se::Desc<&se::ResRecord::RACHANDLE>});
        BuildGridRows(sw);
        EXPECT_EQ(shown(), first) << "view " << view;
    }
}

TEST_F(GridRows, TheRepairRunsAtTheFirstRefreshAndThenAtEveryHundredAndFirst)
{
    const auto dropResult = [] {
        ASSERT_TRUE(se::GetResult(kTom, kRace3));
        se::RESQ.remove();
    };
    const auto repaired = [] { return se::GetResult(kTom, kRace3); };
    dropResult();
    BuildGridRows(sw);
    EXPECT_TRUE(repaired());
    ClearMessages();

    dropResult();
    for (int refresh = 2; refresh <= 101; ++refresh) {
        BuildGridRows(sw);
    }
    EXPECT_FALSE(repaired());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(Cell(kTom, kRace3Col).text, ""); // a missing result shows blank
    BuildGridRows(sw);                         // the 102nd
    EXPECT_TRUE(repaired());
}

TEST_F(GridRows, AnEmptySeriesGetsACompetitorAndARaceThatBecomeTheSelection)
{
    km::wiring::ResetAll();
    se::CurrentSeriesFile = "new.blw";
    BuildGridRows(sw);
    ASSERT_EQ(se::COMQ.records(), 1);
    ASSERT_EQ(se::RACQ.records(), 1);
    EXPECT_EQ(sw.selectedCompetitor, se::COMQ.at(1).HANDLE);
    EXPECT_EQ(sw.selectedRace, se::RACQ.at(1).HANDLE);
    // The race is added after the races without starts got theirs: it gets its start next time.
    EXPECT_TRUE(sv::IsBlank(se::RACQ.at(1).STARTS));
    BuildGridRows(sw);
    EXPECT_FALSE(sv::IsBlank(se::RACQ.at(1).STARTS));
    EXPECT_EQ(se::COMQ.records(), 1);
}

TEST_F(GridRows, ARaceWithoutStartsGetsTheDefaultStartAndOthersKeepTheirs)
{
    const std::string kept = se::test::Race(kRace1).STARTS;
    ASSERT_TRUE(se::GetRace(kRace3));
    se::RACQ.rec.STARTS = "";
    se::RACQ.put();
    BuildGridRows(sw);
    EXPECT_EQ(se::test::Race(kRace1).STARTS, kept);
    EXPECT_EQ(sv::FieldAt("|", se::test::Race(kRace3).STARTS.str(), 4), "Start 1");
}

TEST_F(GridRows, TheCellRoutinesKeepToThreeHundredCellsAndTheirStyles)
{
    GridRow row;
    StoreGridCell(row, 0, "x", 0);
    StoreGridCell(row, kMaxGridCells + 1, "x", 0);
    EXPECT_TRUE(row.cells.empty());
    StoreGridCell(row, 3, std::string(300, 'a'), 2);
    ASSERT_EQ(row.cells.size(), 3u);
    EXPECT_EQ(row.cells[2].text.size(), 250u);
    for (int style = 0; style <= 9; ++style) {
        row.cells[0].style = style;
        SetRowHighlight(row, 1);
        EXPECT_EQ(row.cells[0].style, style <= 3 ? style + 6 : style);
        row.cells[0].style = style;
        ClearRowHighlight(row, 1);
        EXPECT_EQ(row.cells[0].style, style >= 6 ? style - 6 : style);
    }
    SetRowHighlight(row, 4); // no such cell
    EXPECT_EQ(row.cells.size(), 3u);
}

// The points and positions views read the results from the columns the scoring keeps while no
// result has changed since; a cell must show what the record gives, and an edit must show at once.
class ScoresFromColumns : public ViewTest {
protected:
    // Every race cell of the grid against the cell and style made from the result's record.
    void expectCellsOfRecords(std::int32_t view, const char* when)
    {
        for (const GridRow& row : sw.VQ) {
            for (const auto& [race, column] :
                 {std::pair{kRace1, kRace1Col}, {kRace2, kRace2Col}, {kRace3, kRace3Col}}) {
                ASSERT_TRUE(se::GetResult(row.COMHANDLE, race));
                const se::ResRecord result = se::RESQ.rec;
                const std::string text = se::ResultCellText("s");
                const GridCell cell = Cell(row.COMHANDLE, column);
                EXPECT_EQ(cell.text, text) << when << ", view " << view << ", competitor " << row.COMHANDLE << ", race "
                                           << race << ", points \"" << result.POINTS.str() << "\"";
                EXPECT_EQ(cell.style, ResultCellStyle(result, view, 0))
                    << when << ", view " << view << ", competitor " << row.COMHANDLE << ", race " << race;
            }
        }
    }
    bool columnsStand() const { return se::ColumnsOfResults() != nullptr && se::ColumnsOfResults()->shownCurrent(); }
};

TEST_F(ScoresFromColumns, AfterAScoringTheCellsAreThoseOfTheRecordsAndAnEditShowsAtOnce)
{
    BuildGridRows(sw); // the window's first refresh, with its repair
    // Points given by hand whose texts are not a whole number's own digits.
    ChangeResult(kTom, kRace1, [](se::ResRecord& r) { r.POINTS = "3.50"; });
    ChangeResult(kGbr33, kRace1, [](se::ResRecord& r) { r.POINTS = "13.0"; });
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    for (const std::int32_t view : {3, 4, 12, 13}) {
        se::SER.serelapsedview = view;
        for (const char* places : {"", "1", "2"}) {
            se::SCRQ.rec.POINTSPLACES = places;
            se::SCRQ.put();
            BuildGridRows(sw);
            ASSERT_TRUE(columnsStand());
            expectCellsOfRecords(view, places);
        }
    }

    // A result edited after the scoring: the columns no longer stand, and the grid shows the edit.
    se::SER.serelapsedview = 3;
    ChangeResult(kSally, kRace1, [](se::ResRecord& r) { r.POINTS = "7.25"; });
    BuildGridRows(sw);
    EXPECT_FALSE(columnsStand());
    EXPECT_EQ(Cell(kSally, kRace1Col).text, se::FormatPoints("7.25"));
    expectCellsOfRecords(3, "after an edit");
}

// Code cells are made once per refresh for each code, points, position and discard mark: two boats
// with the same code, points and position in a race, one with that race discarded and one without,
// must each show their own cell.
TEST_F(ScoresFromColumns, TheSameCodeDiscardedAndNotShowsEachAsItsRecordGives)
{
    // One discard from the second race sailed: GBR 33 discards its DNC in race 2; Sally, with a DNC
    // in both races, discards the first and keeps her DNC in race 2.
    se::SCRQ.rec.DISCARDLIST = "0,1";
    se::SCRQ.put();
    for (const std::int32_t race : {kRace1, kRace2}) {
        ChangeResult(kSally, race, [](se::ResRecord& r) {
            r.RESTYPE = se::kResCode;
            r.CODE = "DNC";
        });
    }
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    ASSERT_TRUE(se::GetResult(kGbr33, kRace2));
    const se::ResRecord gbr33 = se::RESQ.rec;
    ASSERT_TRUE(se::GetResult(kSally, kRace2));
    const se::ResRecord sally = se::RESQ.rec;
    ASSERT_EQ(sally.CODE.str(), gbr33.CODE.str());
    ASSERT_EQ(sally.POINTS.str(), gbr33.POINTS.str());
    ASSERT_EQ(sally.POSITION.str(), gbr33.POSITION.str());
    ASSERT_EQ(sally.DISCARD, 0);
    ASSERT_NE(gbr33.DISCARD, 0);
    for (const std::int32_t view : {3, 4, 12, 13}) {
        se::SER.serelapsedview = view;
        BuildGridRows(sw);
        ASSERT_TRUE(columnsStand());
        expectCellsOfRecords(view, "one discarded, one kept");
        EXPECT_NE(Cell(kSally, kRace2Col).text, Cell(kGbr33, kRace2Col).text) << "view " << view;
    }
}

// Sorting by a race column makes each competitor's sort text where the competitor and its result
// lie (from the columns in the points and positions views): the texts must be those made from the
// current records.
TEST_F(ScoresFromColumns, ARaceSortColumnsTextsAreThoseOfTheRecords)
{
    ChangeResult(kTom, kRace1, [](se::ResRecord& r) { r.POINTS = "3.50"; });
    ASSERT_EQ(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Completed);
    const auto expectSortTexts = [this](const char* when) {
        std::int32_t what = 0;
        std::string spec;
        se::GetViewColumn(se::SER.sersortcol, what, spec);
        ASSERT_EQ(what, se::kColRaces);
        ASSERT_EQ(se::SORTQ.records(), 4);
        for (long i = 1; i <= se::SORTQ.records(); ++i) {
            const se::SortRecord entry = se::SORTQ.at(i);
            ASSERT_TRUE(se::GetCompetitor(entry.HANDLE));
            EXPECT_EQ(entry.STR.str(), se::SortKeyText(what, spec).substr(0, 100))
                << when << ", view " << se::SER.serelapsedview << ", competitor " << entry.HANDLE;
        }
    };
    for (const int column : {kRace1Col, kRace2Col}) {
        se::SER.sersortcol = column;
        for (const std::int32_t view : {1, 2, 3, 4, 5, 9, 11, 12, 13}) {
            se::SER.serelapsedview = view;
            BuildGridRows(sw);
            expectSortTexts("scored");
        }
    }
    se::SER.serelapsedview = 3;
    ChangeResult(kSean, kRace2, [](se::ResRecord& r) { r.POINTS = "0.5"; });
    BuildGridRows(sw);
    expectSortTexts("after an edit");
    EXPECT_EQ(RowOrder().front(), kSean);
}

} // namespace
} // namespace km::view::test
