// The series grid's column widths as a race officer meets them in a fresh series: the widths the
// columns are given are dialog units of the grid's own font, so that a race column shows every
// code, two-digit points and finish times whole, and the race headings are not cut; on a wide
// window the names show whole too. The checks look at the grid as it is drawn, in each family that
// the grid's font resolves to on the machines the program meets.
#include <QTableView>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_file_commands.h"
#include "tests/keelmark/view/grid_drawn.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

// Each test runs in each family of kGridFamilies.
class GridWidths : public SeriesWindowTest, public ::testing::WithParamInterface<const char*> {};

// Every race column of the grid is at least as wide as each text needs to show whole.
void ExpectRaceColumnsHold(Window& w, const std::vector<std::string>& texts)
{
    const auto columns = w.gridColumns("VQ");
    int races = 0;
    for (long c = 1; c <= se::GRIDCOLQ.records() && c <= static_cast<long>(columns.size()); ++c) {
        if (se::GRIDCOLQ.at(c).WHAT != se::kColRaces) {
            continue;
        }
        ++races;
        const auto& column = columns[static_cast<std::size_t>(c - 1)];
        for (const std::string& text : texts) {
            EXPECT_GE(column.width, w.gridTextWidth("VQ", text)) << "\"" << text << "\" is cut in column " << c;
        }
        EXPECT_GE(column.width, w.gridHeadingWidth("VQ", column.heading)) << "the heading of column " << c << " is cut";
    }
    EXPECT_GT(races, 0);
}

// A fresh series of `races` races and `boats` boats, as the New series window makes it.
void NewSeries(Script& s, SeriesWindow& sw, int races, int boats)
{
    s.window("WinNewSeries")
        .type("NUMRACES", std::to_string(races))
        .type("NUMCOMPS", std::to_string(boats))
        .press("OK");
    ASSERT_EQ(StartNewSeries(sw), 0);
}

TEST_P(GridWidths, AFreshSeriesShowsEveryCodeTwoDigitPointsAndTimesWhole)
{
    Script s;
    NewSeries(s, sw_, 10, 3);
    // The race columns keep the width every new series is given.
    se::COLQ.clearRecord();
    se::COLQ.rec.WHAT = se::kColRaces;
    ASSERT_TRUE(se::COLQ.get(se::ColByKind));
    EXPECT_EQ(se::COLQ.rec.WIDTH, 15);
    ChooseGridFamily(s, GetParam());
    s.window("WinSeries").run([](Window& w) {
        ExpectRaceColumnsHold(w, {"DNF", "DNC", "DSQ", "OCS", "RET", "12.0", "99", "13:12:40", "1:05:30"});
    });
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
}

// The results a race officer enters, by competitor and race in turn: codes, places of two digits,
// finish and elapsed times.
void EnterResults()
{
    struct Entered {
        std::int32_t type;
        const char* text;
    };
    constexpr std::array<Entered, 9> kEntered{{{se::kResCode, "DNF"},
                                               {se::kResCode, "DNC"},
                                               {se::kResCode, "RAF"},
                                               {se::kResPlace, "12"},
                                               {se::kResFinish, "13:12:40"},
                                               {se::kResElapsed, "1:05:30"},
                                               {se::kResCode, "OCS"},
                                               {se::kResPlace, "99"},
                                               {se::kResCode, "DSQ"}}};
    std::size_t n = 0;
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        for (long r = 1; r <= se::RACQ.records(); ++r) {
            ASSERT_TRUE(se::GetResult(se::COMQ.at(c).HANDLE, se::RACQ.at(r).HANDLE));
            const Entered& e = kEntered[n++ % kEntered.size()];
            se::ResRecord& result = se::RESQ.rec;
            result.RESTYPE = e.type;
            if (e.type == se::kResCode) {
                result.CODE = e.text;
            } else if (e.type == se::kResPlace) {
                result.RECORDEDPOS = e.text;
            } else if (e.type == se::kResFinish) {
                result.FINISHTIME = e.text;
            } else {
                result.ELAPSED = e.text;
            }
            se::RESQ.rec.POINTS = std::to_string(10 + static_cast<int>(n % 90)) + ".0";
            se::RESQ.put();
        }
    }
}

// The grid drawn in the finishes view (codes, places and times) and in the scored points: every
// race cell and every race heading is whole.
TEST_P(GridWidths, AFreshSeriesDrawsEveryRaceCellAndHeadingWhole)
{
    Script s;
    NewSeries(s, sw_, 6, 9);
    EnterResults();
    ChooseGridFamily(s, GetParam());
    s.window("WinSeries").run([this](Window& w) {
        QTableView* grid = ShownGrid();
        ASSERT_NE(grid, nullptr);
        for (const std::int32_t view : {1, 3, 12}) {
            se::SER.serelapsedview = view;
            RefreshView(sw_);
            SCOPED_TRACE("view " + std::to_string(view));
            ExpectCellsDrawnWhole(w, grid, GridColumnsOf(se::kColRaces));
            ExpectHeadingsDrawnWhole(grid, GridColumnsOf(se::kColRaces));
        }
    });
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
}

// Long names of real sailors on a main window 1,600 pixels wide: the name columns show them whole.
TEST_P(GridWidths, LongNamesShowWholeOnAWideWindow)
{
    const std::array<const char*, 4> helms{"Alexandra Montgomery-Fitzgerald", "Jean-Baptiste de La Rochefoucauld",
                                           "Maximiliane von Hohenzollern-Sigmaringen", "Sean O'Sullivan-Murphy"};
    const std::array<const char*, 4> crews{"Guillermo Fern\xE1ndez de C\xF3rdoba", "Siobh\xE1n N\xED Mhaolchatha",
                                           "Bartholomew Featherstonehaugh", "Ana"};
    Script s;
    NewSeries(s, sw_, 6, 4);
    for (long c = 1; c <= se::COMQ.records(); ++c) {
        se::COMQ.get(c);
        se::COMQ.rec.HELMNAME = helms[static_cast<std::size_t>(c - 1)];
        se::COMQ.rec.CREWNAME = crews[static_cast<std::size_t>(c - 1)];
        se::COMQ.put();
    }
    s.window("WinSeries").resize(1600, 900);
    ChooseGridFamily(s, GetParam());
    s.window("WinSeries").run([](Window& w) {
        ASSERT_GE(w.geometry().width, 1600);
        QTableView* grid = ShownGrid();
        ASSERT_NE(grid, nullptr);
        for (const char* field : {"HelmName", "CrewName"}) {
            SCOPED_TRACE(field);
            const std::vector<int> columns = GridColumnsOf(se::kColField, field);
            ASSERT_EQ(columns.size(), 1U);
            ExpectCellsDrawnWhole(w, grid, columns);
            ExpectHeadingsDrawnWhole(grid, columns);
        }
    });
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
}

// A name column the user drags narrower keeps the width the user gave it when the grid is drawn again,
// and the series keeps it.
TEST_P(GridWidths, ANameColumnTheUserNarrowsKeepsItsWidth)
{
    Script s;
    NewSeries(s, sw_, 3, 2);
    se::COMQ.get(1);
    se::COMQ.rec.HELMNAME = "Alexandra Montgomery-Fitzgerald";
    se::COMQ.put();
    BuildGridRows(sw_);
    const std::vector<int> helm = GridColumnsOf(se::kColField, "HelmName");
    ASSERT_EQ(helm.size(), 1U);
    const auto column = static_cast<std::size_t>(helm.front());
    s.window("WinSeries").resize(1600, 900);
    ChooseGridFamily(s, GetParam());
    s.window("WinSeries").run([column](Window& w) {
        EXPECT_GT(w.gridColumns("VQ")[column].width, 60) << "the name is shown whole first";
    });
    // Sorting by another column draws every heading again.
    s.window("WinSeries").resizeColumn("VQ", helm.front() + 1, 30).clickHeading("VQ", helm.front());
    s.window("WinOnceMsg").press("OK");
    s.window("WinSeries").run([column](Window& w) {
        EXPECT_EQ(w.gridColumns("VQ")[column].width, 30);
        se::COLQ.clearRecord();
        se::COLQ.rec.WHAT = se::kColField;
        se::COLQ.rec.SPEC = "HelmName";
        ASSERT_TRUE(se::COLQ.get(se::ColByKind));
        EXPECT_EQ(se::COLQ.rec.WIDTH, 30);
    });
    s.window("WinSeries").close();
    km::test::AnswerConfirm(s, -1);
    Run();
    EXPECT_TRUE(s.finished());
}

INSTANTIATE_TEST_SUITE_P(Fonts, GridWidths, ::testing::ValuesIn(kGridFamilies),
                         [](const auto& test) { return FamilyName(test.param); });

} // namespace
} // namespace km::view::test
