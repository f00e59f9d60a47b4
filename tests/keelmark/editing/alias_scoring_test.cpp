// An alias made by Create Alias of competitors is scored with the results of its competitor.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "keelmark/editing/competitor_tools.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"
#include "tests/support/script.h"

namespace km::scoring::test {
namespace {

using AliasScoring = EngineTest;

// The alias is made through the window rather than by writing a record, so the test covers both
// the link that the window stores in ALIAS and the scoring that follows it.
TEST_F(AliasScoring, TheAliasScoresTheResultsOfItsCompetitor)
{
    System();
    const auto races = Races(2);
    const auto coms = Competitors(3);
    Finish(races[0], coms);
    // The second race changes the order: coms[1] is listed second, then third, while coms[0] is
    // listed first, then second. Their totals therefore differ, which the last check needs.
    Finish(races[1], {coms[2], coms[0], coms[1]});
    ShowMessageWindows();
    platform::ui::Script s;
    s.window("WinNewAliasUI").pick("SELECTSTR1", "No competitors").tickRow("CQ", 2).press("OK");
    km::test::AnswerConfirm(s, 1, "Create Alias's of the 1 competitors selected?");
    km::editing::NewAliasUI(0);
    ASSERT_EQ(se::COMQ.records(), 4);
    const std::int32_t alias = se::COMQ.at(4).HANDLE;
    ASSERT_EQ(se::COMQ.at(4).ALIAS, coms[1]);

    ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    for (const std::int32_t race : races) {
        // Held by value, so the competitor's result stays as read whatever the next call to Result
        // does.
        const se::ResRecord own = Result(coms[1], race);
        const se::ResRecord& copied = Result(alias, race);
        EXPECT_EQ(copied.RESTYPE, own.RESTYPE);
        EXPECT_EQ(copied.RECORDEDPOS.str(), own.RECORDEDPOS.str());
        EXPECT_EQ(copied.POINTS.str(), own.POINTS.str());
    }
    EXPECT_EQ(Nett(alias), Nett(coms[1]));
    EXPECT_NE(Nett(alias), Nett(coms[0]));
}

} // namespace
} // namespace km::scoring::test
