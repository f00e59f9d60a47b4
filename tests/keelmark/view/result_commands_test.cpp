// The series window's ways into one result: a double-click on a race cell, the Edit result menu
// item, and the scoring-problem window's Edit result button; a double-click in the first column
// toggles a competitor's exclusion.
#include "keelmark/view/result_commands.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/view/refresh.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Key;
using platform::ui::Script;
using platform::ui::Window;

constexpr std::int32_t kSally = 2; // GBR 101: nothing recorded in race 2
constexpr std::int32_t kTom = 3;   // GBR 202
constexpr std::int32_t kRace2 = 7; // its first start records finish times from 18:35:00

class ResultCommands : public SeriesWindowTest {
protected:
    void SetUp() override
    {
        SeriesWindowTest::SetUp();
        OpenFixture("series/club-4x3.blw");
        // The rows and columns as the window's first refresh will show them.
        BuildGridRows(sw_);
    }
    int RowOf(std::int32_t competitor) const
    {
        for (std::size_t i = 0; i < sw_.VQ.size(); ++i) {
            if (sw_.VQ[i].COMHANDLE == competitor) {
                return static_cast<int>(i) + 1;
            }
        }
        ADD_FAILURE() << "no row for competitor " << competitor;
        return 1;
    }
    // The grid column of a race, or of a competitor field (race 0).
    static int ColumnOf(std::int32_t race, const std::string& field = "")
    {
        std::int32_t what = 0;
        std::string spec;
        for (int column = 1; se::GetViewColumn(column, what, spec); ++column) {
            if (race != 0 ? what == se::kColRaces && se::TextToWhole(spec) == race
                          : what == se::kColField && spec == field) {
                return column;
            }
        }
        ADD_FAILURE() << "no column for race " << race << " " << field;
        return 1;
    }
    static std::int32_t Excluded(std::int32_t competitor)
    {
        EXPECT_TRUE(se::GetCompetitor(competitor));
        return se::COMQ.rec.EXCLUDE;
    }
    static std::string FinishTime(std::int32_t competitor, std::int32_t race)
    {
        EXPECT_TRUE(se::GetResult(competitor, race));
        return se::RESQ.rec.FINISHTIME.str();
    }
    // Closes the series window without saving.
    static void CloseWithoutSaving(Script& s)
    {
        s.window("WinSeries").close();
        km::test::AnswerConfirm(s, -1);
    }
};

TEST_F(ResultCommands, DoubleClickingARaceCellEditsThatResult)
{
    Script s;
    s.window("WinSeries").pickCell("VQ", RowOf(kSally), ColumnOf(kRace2), Key::MouseLeft2);
    km::test::ExpectHolds(s.window("WinEditResult"), "FORMATTEDCOMP", "GBR 101");
    s.expect("STARTTIME", "18:35:00").type("FINISHTIME", "19:00:00").press("OK");
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(FinishTime(kSally, kRace2), "19:00:00");
        EXPECT_TRUE(se::SeriesChanged);
    });
    CloseWithoutSaving(s);
    Run();
}

TEST_F(ResultCommands, TheMenuItemEditsTheResultOfTheSelectedCell)
{
    Script s;
    s.window("WinSeries").pickCell("VQ", RowOf(kTom), ColumnOf(kRace2)).press("RESULTEDITRESULT");
    km::test::ExpectHolds(s.window("WinEditResult"), "FORMATTEDCOMP", "GBR 202");
    s.expect("CODE", "DPI").press("CANCEL");
    s.window("WinSeries").run([](Window&) { EXPECT_FALSE(se::SeriesChanged); }).close();
    Run();
}

TEST_F(ResultCommands, DoubleClickingTheFirstColumnTogglesExclusionAndMarksTheSeriesChanged)
{
    const int row = RowOf(kTom);
    Script s;
    s.window("WinSeries").pickCell("VQ", row, 1, Key::MouseLeft2).run([](Window&) {
        EXPECT_EQ(Excluded(kTom), 1);
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.pickCell("VQ", row, 1, Key::MouseLeft2).run([](Window&) { EXPECT_EQ(Excluded(kTom), 0); });
    CloseWithoutSaving(s);
    Run();
}

TEST_F(ResultCommands, DoubleClickingAnotherCellOfACompetitorLeavesTheCompetitorAlone)
{
    Script s;
    s.window("WinSeries").pickCell("VQ", RowOf(kTom), ColumnOf(0, "SailNo"), Key::MouseLeft2);
    s.window("WinEditCompetitor").press("CANCEL"); // Edit competitor, at the field
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(Excluded(kTom), 0);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
}

// The series window's grid as it is drawn.
QTableView* SeriesGrid()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("WinSeries") && top->isVisible()) {
            return top->findChild<QTableView*>(QStringLiteral("VQ"));
        }
    }
    ADD_FAILURE() << "no series window";
    return nullptr;
}

// The first result of a new race gives its column a new look (no longer grey): the grid stays
// scrolled where the user had it, so that the spot double-clicked is still that race's cell and a
// second double-click there edits that result again.
TEST_F(ResultCommands, TheGridStaysScrolledWhereItWasWhenANewRaceGetsItsFirstResult)
{
    const int row = RowOf(kSally);
    const int newRace = ColumnOf(RaceAtRank(3)) + 1;
    int sideways = 0;
    QPoint spot;
    Script s;
    s.window("WinSeries").maximize().press("NEWRACE");
    s.window("WinNewRaceUI").press("OK");
    s.window("WinSeries").pickCell("VQ", row, newRace, Key::MouseLeft2);
    km::test::ExpectHolds(s.window("WinEditResult"), "FORMATTEDRACE", "R4");
    s.run([&](Window&) {
        QTableView* grid = SeriesGrid();
        ASSERT_NE(grid, nullptr);
        sideways = grid->horizontalScrollBar()->value();
        EXPECT_GT(sideways, 0); // the new race's column is out of the grid's first view
        spot = grid->visualRect(grid->model()->index(row - 1, newRace - 1)).center();
    });
    s.tick("TYPEELAPSED").type("ELAPSED", "0:40:00").press("OK");
    s.window("WinSeries").run([&](Window& w) {
        QTableView* grid = SeriesGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->horizontalScrollBar()->value(), sideways);
        EXPECT_EQ(grid->indexAt(spot), grid->model()->index(row - 1, newRace - 1));
        EXPECT_EQ(w.selected("VQ"), row);
        EXPECT_EQ(w.selectedColumn("VQ"), newRace);
    });
    // The cell at that spot double-clicked again.
    s.pickCell("VQ", row, newRace, Key::MouseLeft2);
    km::test::ExpectHolds(s.window("WinEditResult"), "FORMATTEDRACE", "R4");
    s.expect("ELAPSED", "0:40:00").press("CANCEL");
    CloseWithoutSaving(s);
    Run();
    EXPECT_TRUE(s.finished());
}

TEST_F(ResultCommands, TheScoringProblemWindowEditsTheResultItNames)
{
    Script s;
    s.window("WinScoreMessage").press("EDITRESULT");
    s.window("WinEditResult").type("FINISHTIME", "19:20:00").press("OK");
    s.window("WinScoreMessage").press("OK");
    km::services::ScoringProblem("Elapsed time is zero", kSally, kRace2);
    EXPECT_EQ(FinishTime(kSally, kRace2), "19:20:00");
    EXPECT_TRUE(se::SeriesChanged);
}

} // namespace
} // namespace km::view::test
