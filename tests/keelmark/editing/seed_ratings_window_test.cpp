// Assign personal handicaps: the expression's context and the window, driven by scripted input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/editing/competitor_tools.h"
#include "keelmark/editing/personal_handicaps.h"
#include "keelmark/scoring/expr.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/editing/competitor_tools_fixture.h"

namespace km::editing::test {
namespace {

namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;
using Texts = std::vector<std::string>;

// The three ratings differ so that a result shows whose rating was used. Sally alone has figures
// from earlier races; the others fall back on their own rating.
class PersonalHandicaps : public CompetitorToolsTest {
protected:
    void SetUp() override
    {
        CompetitorToolsTest::SetUp();
        SetField(kSally, "rating", "1.25");
        SetField(kTom, "rating", "0.8");
        SetField(kSean, "rating", "1.2345");
        // Sally has a back-calculated rating and a race rating of her own in race 1.
        ChangeResult(kSally, kRace1, [](se::ResRecord& r) {
            r.RWIN = "1.5";
            r.RATING2 = "1.3";
        });
        // This value belongs to race 2 itself, so it must not appear as prevrac when race 2 is
        // calculated: that has to be 1.3 from race 1. Storing a new handicap in race 2 is also
        // expected to clear it.
        ChangeResult(kSally, kRace2, [](se::ResRecord& r) { r.RATING2 = "7"; });
        // Reset last, so that a mark found later comes from the tool and not from this
        // preparation.
        se::SeriesChanged = false;
    }
    // The expression's value for a competitor in the race of a rank.
    static double Handicap(std::int32_t com, int rank, const char* expression)
    {
        // PersonalHandicap receives only the expression; the competitor and the race come from the
        // context, which must therefore be set first. Ranks count from 1.
        SetHandicapContext(com, RaceHandlesByRank(), rank);
        return PersonalHandicap(expression);
    }
    static Texts RaceRatings(std::int32_t race)
    {
        Texts ratings;
        for (const std::int32_t com : kClub) {
            // GetResult loads the result into the shared RESQ record that the next line reads. The
            // ratings come out in the order of kClub, not in display order.
            EXPECT_TRUE(se::GetResult(com, race));
            ratings.push_back(se::RESQ.rec.RATING.str());
        }
        return ratings;
    }
};

// Sean's 1.2345 * 0.9 is 1.11105 but the expected value is 1.111, so the handicap is rounded
// before it is returned.
TEST_F(PersonalHandicaps, TheContextBindsTheEarlierRacesOrTheDefault)
{
    // Race 1 has no earlier race: every variable is the competitor's rating.
    EXPECT_DOUBLE_EQ(Handicap(kSean, 1, "prevbcr * 0.9"), 1.111);
    // All three names stand for Sally's own 1.25, and 3 * 1.25 is 3.75.
    EXPECT_DOUBLE_EQ(Handicap(kSally, 1, "prevbcr + prevrac + default"), 3.75);
    // Race 2: the back-calculated rating and the race rating of race 1.
    EXPECT_DOUBLE_EQ(Handicap(kSally, 2, "prevbcr"), 1.5);
    EXPECT_DOUBLE_EQ(Handicap(kSally, 2, "prevrac"), 1.3);
    EXPECT_DOUBLE_EQ(Handicap(kSally, 2, "default"), 1.25);
    // Race 3 looks back past race 2, which has no back-calculated rating.
    EXPECT_DOUBLE_EQ(Handicap(kSally, 3, "prevbcr"), 1.5);
    // Tom has no earlier figures at all, so both names fall back on his 0.8 and add up to 1.6.
    EXPECT_DOUBLE_EQ(Handicap(kTom, 3, "prevbcr + prevrac"), 1.6);
    // The race and the competitor's result in it are left current for the expression's functions.
    EXPECT_EQ(se::RACQ.rec.HANDLE, kRace3);
    EXPECT_EQ(se::RESQ.rec.COMHANDLE, kTom);
    EXPECT_EQ(se::RESQ.rec.RACHANDLE, kRace3);
}

// With the default expression in race 2, Sally gets 1.5 * 0.9 = 1.35 from her back-calculated
// rating, Tom 0.8 * 0.9 = 0.72 and Sean 1.111. The fourth boat is left out by the selection and
// stays empty, as does all of race 1.
TEST_F(PersonalHandicaps, OkStoresTheRatingsOfTheSelectedCompetitorsInTheChosenRace)
{
    sv::PutSetting("Rating", "Packed", "sailno^GBR 33^^^^^^^^^^^<>^=^=^=^=^=");
    Script s;
    s.window("WinSeedRatings").run([](Window& w) {
        EXPECT_EQ(w.text("EXPR"), "prevbcr * 0.9");
        EXPECT_EQ(w.rowCount("RQ"), 3);
        EXPECT_EQ(w.selected("RQ"), 1);
        EXPECT_FALSE(w.checked("PROPAGATE"));
        EXPECT_TRUE(w.checked("VIEWRATINGS"));
        EXPECT_EQ(w.text("SCOREFIRST"), "Please score the series before using this tool");
    });
    s.pick("RQ", 2).tick("PROPAGATE").press("OK");
    EXPECT_EQ(SeedRatings(), 1);
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(RaceRatings(kRace2), (Texts{"1.35", "0.72", "1.111", ""}));
    ASSERT_TRUE(se::GetResult(kSally, kRace2));
    EXPECT_EQ(se::RESQ.rec.RATING2.str(), "");
    // Ticking PROPAGATE sets this flag on the stored result; the next test leaves it unticked and
    // finds 0.
    EXPECT_EQ(se::RESQ.rec.STICKYRAT, 1);
    EXPECT_EQ(RaceRatings(kRace1), (Texts{"", "", "", ""}));
    EXPECT_EQ(sv::GetSetting("Rating", "Rank", ""), "2");
    EXPECT_EQ(sv::GetSetting("Rating", "Propagate", ""), "1");
    EXPECT_EQ(sv::GetSetting("Rating", "ViewRatings", ""), "1");
}

// The unfinished expression fails for each of the four boats, yet the script answers one message
// only. All of them are still given a rating of 1, so a failure does overwrite the race's ratings.
TEST_F(PersonalHandicaps, AnExpressionThatFailsGivesEveryoneOneAndIsToldOnce)
{
    sv::PutSetting("Rating", "Expr", "prevbcr *");
    sv::PutSetting("Rating", "Rank", "3");
    Script s;
    s.window("WinSeedRatings").expect("EXPR", "prevbcr *").press("OK");
    km::test::AnswerMyMessage(s);
    SeedRatings();
    EXPECT_EQ(RaceRatings(kRace3), (Texts{"1", "1", "1", "1"}));
    ASSERT_TRUE(se::GetResult(kTom, kRace3));
    EXPECT_EQ(se::RESQ.rec.STICKYRAT, 0);
}

// A lone space counts as no expression. The series is already marked as changed when that refusal
// appears, although no rating is written.
TEST_F(PersonalHandicaps, RefusalsKeepTheWindowOpen)
{
    Script s;
    s.window("WinSeedRatings").type("EXPR", " ").press("OK");
    km::test::AnswerMyMessage(s, "Please enter an expression");
    s.window("WinSeedRatings").run([](Window& w) {
        EXPECT_EQ(w.focused(), "EXPR");
        EXPECT_TRUE(se::SeriesChanged);
        // Row 0 clears the race that was selected on opening, so the next OK, now with a usable
        // expression, fails on the race instead.
        w.select("RQ", 0);
    });
    s.type("EXPR", "default").press("OK");
    km::test::AnswerMyMessage(s, "Please select a race");
    s.window("WinSeedRatings").press("TESTEXPR");
    km::test::AnswerMyMessage(s, "Please select a race.  The test function needs it as a context to work in.");
    s.window("WinSeedRatings").run([](Window& w) { EXPECT_EQ(w.focused(), "RQ"); });
    s.press("CANCEL");
    EXPECT_EQ(SeedRatings(), 2);
    EXPECT_EQ(RaceRatings(kRace1), (Texts{"", "", "", ""}));
    EXPECT_EQ(sv::GetSetting("Rating", "Expr", "none"), "none");
}

} // namespace
} // namespace km::editing::test
