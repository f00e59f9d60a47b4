// The series window's ways into one result: a double-click on a race cell, the Edit result menu
// item, and the scoring-problem window's Edit result button; a double-click in the first column
// toggles a competitor's exclusion.
#include "keelmark/view/result_commands.h"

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
    km::test::AnswerMyMessage(s, "not available yet");
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(Excluded(kTom), 0);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.close();
    Run();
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
