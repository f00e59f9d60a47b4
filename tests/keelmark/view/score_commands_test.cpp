// Scoring from the series window: Rescore scores the open series with its own scoring system,
// Unscore clears what scoring calculated, and the Score button's pop-up names each top system.
#include "keelmark/view/score_commands.h"

#include <gtest/gtest.h>

#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

using ScoreCommands = SeriesWindowTest;

// Script steps are only queued here; Run() plays them against the live window, so the lambdas see
// the state after the presses before them.
TEST_F(ScoreCommands, RescoreFromTheToolbarScoresAndUnscoreClearsThePoints)
{
    OpenFixture("scoring/lowpoint-discards.blw");
    // Clears scores and flag after opening, so a score or a changed flag seen later can come only
    // from the button press.
    km::scoring::ClearScores();
    se::SeriesChanged = false;
    ASSERT_EQ(ScoredResults(), 0);
    Script s;
    s.window("WinSeries").press("RESCOREBUTTON");
    s.run([](Window&) {
        EXPECT_GT(ScoredResults(), 0);
        EXPECT_TRUE(se::SeriesChanged);
    });
    s.press("SERIESCLEARCALCULATEDPOINTS");
    s.run([](Window&) { EXPECT_EQ(ScoredResults(), 0); }).close();
    // Scoring set SeriesChanged, so closing asks whether to save; -1 answers No.
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(ScoreCommands, ScoreSeriesOpensTheScoreSeriesWindowWhichScoresOnlyOnScore)
{
    OpenFixture("scoring/lowpoint-discards.blw");
    km::scoring::ClearScores();
    se::SeriesChanged = false;
    Script s;
    // The menu item and the toolbar button open the same window.
    s.window("WinSeries").press("SCORESERIES");
    // Cancelling must leave both the results and the changed flag as they were; only SCORE in the
    // same window fills them.
    s.window("WinScoreSeriesUI").press("CANCEL");
    s.window("WinSeries").run([](Window&) {
        EXPECT_EQ(ScoredResults(), 0);
        EXPECT_FALSE(se::SeriesChanged);
    });
    s.press("SCOREBUTTON");
    s.window("WinScoreSeriesUI").press("SCORE");
    s.window("WinSeries").run([](Window&) { EXPECT_GT(ScoredResults(), 0); });
    s.close();
    km::test::AnswerConfirm(s, -1);
    Run();
}

TEST_F(ScoreCommands, ThePopUpItemNamesTheFieldASystemScoresOrExtractsBy)
{
    se::SCRQ.rec.NAME = "Handicap|Open";
    // Both fields are set to show the order of choice: FIELD wins as "score by", and FIELD2 is
    // named as "extract by" only once FIELD is empty. The "|" in the name is shown as "/".
    se::SCRQ.rec.FIELD = "Fleet";
    se::SCRQ.rec.FIELD2 = "Class";
    EXPECT_EQ(ScoringSystemPopupItem(), "Handicap/Open (score by Fleet)");
    se::SCRQ.rec.FIELD = "";
    EXPECT_EQ(ScoringSystemPopupItem(), "Handicap/Open (extract by Class)");
    se::SCRQ.rec.FIELD2 = "";
    EXPECT_EQ(ScoringSystemPopupItem(), "Handicap/Open");
}

TEST_F(ScoreCommands, AChoiceInThePopUpRescoresWithThatSystem)
{
    OpenFixture("scoring/lowpoint-discards.blw");
    km::services::UQ systems;
    se::ListTopScoringSystems(systems);
    ASSERT_GE(systems.rows.size(), 1u);
    const std::int32_t last = systems.rows.back().INT;
    km::scoring::ClearScores();
    Script s;
    // Items count from 1, so answering with the row count picks the last row, whose INT is the
    // handle the series must then score with.
    s.popup(static_cast<int>(systems.rows.size()));
    ScoringSystemPopup(sw_);
    EXPECT_EQ(se::SER.serscoringhandle, last);
    EXPECT_GT(ScoredResults(), 0);
    s.popup(0); // dismissed: nothing happens
    // Cleared again, since the scores of the first choice would otherwise hide whether the
    // dismissed pop-up rescored.
    km::scoring::ClearScores();
    ScoringSystemPopup(sw_);
    EXPECT_EQ(ScoredResults(), 0);
}

} // namespace
} // namespace km::view::test
