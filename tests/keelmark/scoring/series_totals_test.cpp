// Discards, totals, qualification, series ranks and tie-breaks through whole scorings.
#include <gtest/gtest.h>

#include "keelmark/scoring/discards_totals.h"
#include "keelmark/scoring/series_positions.h"
#include "keelmark/wiring/modules.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"

namespace km::scoring::test {

using namespace km::series;
namespace {

// These tests build small series through the engine fixture, score them whole with
// ScoreSeriesGroups and compare points rows, nett and total scores, positions and ranks as text.
// Each test creates races and competitors, calls System, adjusts scoring settings with Set, then
// enters finishes and codes before scoring. Results live in state shared by the fixture's helpers,
// so a second scoring in the same test works on the results and settings left by the first. Tests
// that need a second, separate series call ResetAll before building it.
struct RacesAndBoats {
    std::vector<std::int32_t> races;
    std::vector<std::int32_t> coms;
};

// Adds one ready-made series to the engine fixture, for the tests that follow the same discard
// through a single scoring and through repeated rescoring.
class SeriesTotalsTest : public EngineTest {
protected:
    // Five boats in four races, one discard; the first boat places 1, 5, 5, 2.
    RacesAndBoats FiveBoatsInFourRacesOneDiscard()
    {
        const auto races = Races(4);
        const auto coms = Competitors(5);
        System();
        // The number of discards is picked by races sailed: the fourth entry gives one discard for
        // four races, the first three give none.
        Set([](ScrRecord& s) { s.DISCARDLIST = "0,0,0,1"; });
        Finish(races[0], coms);
        // The first boat goes to the end of the order here and in the next race, which produces
        // the two equal worst scores of 5.
        Finish(races[1], {coms[1], coms[2], coms[3], coms[4], coms[0]});
        Finish(races[2], {coms[1], coms[2], coms[3], coms[4], coms[0]});
        Finish(races[3], {coms[1], coms[0], coms[2], coms[3], coms[4]});
        return {races, coms};
    }
};

TEST_F(SeriesTotalsTest, TheEarlierOfEqualWorstScoresIsDiscarded)
{
    const auto [races, coms] = FiveBoatsInFourRacesOneDiscard();
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // Parentheses mark the discarded score. Of the two 5s the one in race 2 goes, so the total is
    // 1 + 5 + 5 + 2 = 13 and the nett 13 - 5 = 8.
    EXPECT_EQ(Row(coms[0]), "1 (5) 5 2");
    EXPECT_EQ(Nett(coms[0]), "8");
    EXPECT_EQ(Total(coms[0]), "13");
}

TEST_F(SeriesTotalsTest, ARescoringMovesTheDiscardAndPositionsAsTheResultsChange)
{
    const auto [races, coms] = FiveBoatsInFourRacesOneDiscard();
    // The steps are cumulative: each one changes the series as the previous step left it, so their
    // order matters. A null change rescores untouched results and must give the same answer. The
    // change is a plain function pointer, so its lambdas cannot capture and receive the races and
    // competitors as arguments.
    struct Step {
        const char* what;
        void (*change)(const std::vector<std::int32_t>& races, const std::vector<std::int32_t>& coms);
        const char* row;
        const char* nett;
        const char* total;
        const char* positions; // of the first competitor, race by race
    } steps[] = {
        {"first", nullptr, "1 (5) 5 2", "8", "13", "1 5 5 2"},
        {"unchanged", nullptr, "1 (5) 5 2", "8", "13", "1 5 5 2"},
        {"last in the first race: the earlier of three equal worst",
         [](const std::vector<std::int32_t>& r, const std::vector<std::int32_t>& c) {
             Finish(r[0], {c[1], c[2], c[3], c[4], c[0]});
         },
         "(5) 5 5 2", "12", "17", "5 5 5 2"},
        {"unchanged again", nullptr, "(5) 5 5 2", "12", "17", "5 5 5 2"},
        {"a DNF in the last race is the worst",
         [](const std::vector<std::int32_t>& r, const std::vector<std::int32_t>& c) { Code(c[0], r[3], "DNF"); },
         "5 5 5 (6)", "15", "21", "5 5 5 5"},
        {"first again in the first race",
         [](const std::vector<std::int32_t>& r, const std::vector<std::int32_t>& c) { Finish(r[0], c); }, "1 5 5 (6)",
         "11", "17", "1 5 5 5"},
    };
    for (const auto& step : steps) {
        if (step.change != nullptr) {
            step.change(races, coms);
        }
        // A failed scoring ends the test here, since the later steps build on this one.
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << step.what;
        EXPECT_EQ(Row(coms[0]), step.row) << step.what;
        EXPECT_EQ(Nett(coms[0]), step.nett) << step.what;
        EXPECT_EQ(Total(coms[0]), step.total) << step.what;
        std::string positions;
        for (const auto race : races) {
            // Joins the positions with single spaces, with none before the first, to match the
            // expected text.
            positions += (positions.empty() ? "" : " ") + Position(coms[0], race);
        }
        EXPECT_EQ(positions, step.positions) << step.what;
    }
}

TEST_F(SeriesTotalsTest, TheWorstScoresAreDiscardedEarliestRaceFirstAmongEquals)
{
    // Competitor 1 places 3, 5, 2, 5, 4, 5 in six races.
    const struct Case {
        const char* discards;
        const char* row;
        const char* nett;
    } cases[] = {
        {"0,0,0,0,0,1", "3 (5) 2 5 4 5", "19"},        {"0,0,0,0,0,2", "3 (5) 2 (5) 4 5", "14"},
        {"0,0,0,0,0,3", "3 (5) 2 (5) 4 (5)", "9"},     {"0,0,0,0,0,4", "3 (5) 2 (5) (4) (5)", "5"},
        {"0,0,0,0,0,5", "(3) (5) 2 (5) (4) (5)", "2"},
    };
    for (const auto& c : cases) {
        // Each case builds its own six races and six boats, so the previous case's series has to
        // be gone first.
        km::wiring::ResetAll();
        const auto races = Races(6);
        const auto coms = Competitors(6);
        System();
        Set([&](ScrRecord& s) { s.DISCARDLIST = c.discards; });
        const int places[] = {3, 5, 2, 5, 4, 5};
        for (std::size_t r = 0; r < races.size(); ++r) {
            // Starts with the other five boats and inserts the first boat at its place: place 3 is
            // index 2, with two boats ahead of it. Five others are enough for every place from 1
            // to 6.
            std::vector<std::int32_t> order(coms.begin() + 1, coms.end());
            order.insert(order.begin() + places[r] - 1, coms[0]);
            Finish(races[r], order);
        }
        EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
        EXPECT_EQ(Row(coms[0]), c.row) << c.discards;
        EXPECT_EQ(Nett(coms[0]), c.nett) << c.discards;
        EXPECT_EQ(Total(coms[0]), "24");
    }
}

TEST_F(SeriesTotalsTest, AlwaysDiscardStartsGoFirstAndUndiscardableCodesNever)
{
    TestStart always;
    always.alwaysDiscard = 1;
    const auto r1 = Race();
    const auto r2 = Race({always});
    const auto r3 = Race();
    const auto coms = Competitors(4);
    System();
    Set([](ScrRecord& s) { s.DISCARDLIST = "1"; });
    Finish(r1, coms);
    Finish(r2, coms);
    Finish(r3, coms);
    Code(coms[0], r3, "DGM"); // not discardable
    // With four boats both codes score 5. The DGM in race 3 also moves this boat up from second to
    // first there, hence the 1 at the end of its row.
    Code(coms[1], r1, "DNF");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Row(coms[0]), "1 (1) 5");
    EXPECT_EQ(Row(coms[1]), "5 (2) 1"); // DNF 5 in race 1 is worse but the always-discard start goes first
}

TEST_F(SeriesTotalsTest, StartWeightsMultiplyOrDivideByTheSystem)
{
    TestStart heavy;
    heavy.weight = 2;
    const auto race = Race({heavy});
    const auto coms = Competitors(3);
    System();
    Finish(race, coms);
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // Third place is 3 points: multiplied by the weight 2 it gives 6, and after LOWWEIGHT is set
    // to No it is divided, 3 / 2 = 1.5.
    EXPECT_EQ(Points(coms[2], race), "6");
    Set([](ScrRecord& s) { s.LOWWEIGHT = "No"; });
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Points(coms[2], race), "1.5");
}

TEST_F(SeriesTotalsTest, AverageAccumulationDividesByCountedRacesAndNeverByZero)
{
    const auto races = Races(2);
    const auto coms = Competitors(4);
    System();
    Set([](ScrRecord& s) {
        s.POINTSACCUMULATION = "Average";
        s.DISCARDLIST = "0";
    });
    SetComField(coms[1], [](se::ComRecord& c) { c.CARRIEDFWD = "10"; });
    Finish(races[0], {coms[0], coms[1], coms[2]});
    Finish(races[1], {coms[0], coms[2], coms[1]});
    se::COMQ.rec.HANDLE = coms[3];
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Nett(coms[1]), "7.5"); // (10 + 2 + 3) / 2
    // The total is not averaged: it stays the plain sum 10 + 2 + 3.
    EXPECT_EQ(Total(coms[1]), "15");

    // Every race discarded: no counted race; the nett is what was carried in.
    Set([](ScrRecord& s) { s.DISCARDLIST = "2"; });
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Nett(coms[1]), "10");
    EXPECT_EQ(Nett(coms[0]), "0");
}

TEST_F(SeriesTotalsTest, TooFewRacesSailedIsDnqAndUnranked)
{
    const auto races = Races(3);
    const auto coms = Competitors(3);
    System();
    Set([](ScrRecord& s) {
        s.QUALPROFILE = "3";
        s.DISCARDLIST = "0";
    });
    for (auto r : races) {
        Finish(r, {coms[0], coms[1]});
    }
    // Without the DNF this boat would have only two races and miss the three required by the
    // profile.
    Code(coms[1], races[2], "DNF"); // a DNF counts as a race
    Place(coms[2], races[0], "3");  // the other two are DNC
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Rank(coms[0]), "1");
    EXPECT_EQ(Rank(coms[1]), "2");
    EXPECT_EQ(Rank(coms[2]), "DNQ");
}

TEST_F(SeriesTotalsTest, EqualScoresShareARankWithoutTieBreaks)
{
    const auto races = Races(2);
    const auto coms = Competitors(3);
    System();
    Set([](ScrRecord& s) {
        s.TIE1 = "No";
        s.TIE2 = "No";
        s.DISCARDLIST = "0";
    });
    Finish(races[0], {coms[0], coms[1], coms[2]});
    Finish(races[1], {coms[1], coms[0], coms[2]});
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Rank(coms[0]), "1");
    EXPECT_EQ(Rank(coms[1]), "1");
    // Both leaders have 1 + 2 = 3 points and share rank 1, so the next boat is third and rank 2 is
    // left out.
    EXPECT_EQ(Rank(coms[2]), "3");
}

TEST_F(SeriesTotalsTest, A81ThenA82BreakTies)
{
    const auto races = Races(3);
    const auto coms = Competitors(5);
    System();
    Set([](ScrRecord& s) { s.DISCARDLIST = "0"; });
    // A scores 1, 4, 6 and B 2, 3, 6: both 11; A's best score is better (A8.1).
    Finish(races[0], coms);
    Finish(races[1], {coms[2], coms[3], coms[1], coms[0], coms[4]});
    Finish(races[2], {coms[2], coms[3], coms[4]});
    Code(coms[0], races[2], "DNF");
    Code(coms[1], races[2], "DNF");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // The rank comparison only says something about tie-breaking if the netts are equal, so the
    // test stops here otherwise. The ranks are compared with each other because two other boats,
    // with 5 and 8 points, finish ahead of both.
    ASSERT_EQ(Nett(coms[0]), "11");
    ASSERT_EQ(Nett(coms[1]), "11");
    EXPECT_EQ(std::stoi(Rank(coms[0])) + 1, std::stoi(Rank(coms[1])));

    // Equal scores: the last race decides (A8.2), or the first with TIE2BACK.
    km::wiring::ResetAll();
    const auto r = Races(2);
    const auto two = Competitors(2);
    System();
    Set([](ScrRecord& s) { s.DISCARDLIST = "0"; });
    // Each boat gets a first and a second, so their sorted scores are identical and A8.1 cannot
    // separate them.
    Finish(r[0], {two[0], two[1]});
    Finish(r[1], {two[1], two[0]});
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Rank(two[1]), "1");
    EXPECT_EQ(Rank(two[0]), "2");
    Set([](ScrRecord& s) { s.TIE2BACK = "Yes"; });
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Rank(two[0]), "1");
}

TEST_F(SeriesTotalsTest, TieKeysHoldEveryRaceOfALongSeries)
{
    const auto races = Races(250);
    const auto coms = Competitors(2);
    System();
    Set([](ScrRecord& s) {
        s.DISCARDLIST = "0";
        // With the last-race tie-break off, only the comparison of best scores can separate the
        // two boats. Left on, it would favour the second boat, which wins the final race.
        s.TIE2 = "No";
    });
    for (std::size_t k = 0; k < races.size(); ++k) {
        Finish(races[k],
               k % 2 == 0 ? std::vector<std::int32_t>{coms[0], coms[1]} : std::vector<std::int32_t>{coms[1], coms[0]});
    }
    // Equal totals; A's 126th best score (1.9) beats B's (2): a difference far past the 99th.
    Code(coms[0], races[1], "RDG", "", "2.1");
    // The two redress scores replace two second places and still sum to 4, so both boats stay at
    // 375. Each has 125 firsts; the next best score is then 1.9 against 2.
    Code(coms[0], races[3], "RDG", "", "1.9");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    ASSERT_EQ(Nett(coms[0]), Nett(coms[1]));
    EXPECT_EQ(Rank(coms[0]), "1");
    EXPECT_EQ(Rank(coms[1]), "2");
}

TEST_F(SeriesTotalsTest, MedalRaceDoublesPointsRanksMedalistsFirstAndBreaksTies)
{
    const auto races = Races(3);
    const auto coms = Competitors(4);
    System();
    Set([](ScrRecord& s) {
        s.MEDAL = "Yes";
        s.MEDALRACE = "3";
        s.MEDALMAX = "2";
        s.DISCARDLIST = "0";
    });
    Finish(races[0], coms);
    Finish(races[1], {coms[1], coms[0], coms[2], coms[3]});
    // After two races both leaders have 3 points, against 6 and 8 for the others. This scoring
    // must come before the medal race is set up, because its start selects boats by the MEDALIST
    // value written here.
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed); // medal race not sailed: the two best become medalists
    EXPECT_EQ(Com(coms[0]).MEDALIST.str(), "Yes");
    EXPECT_EQ(Com(coms[1]).MEDALIST.str(), "Yes");
    EXPECT_EQ(Com(coms[2]).MEDALIST.str(), "");

    // Medal race for the medalists; the others have a DNC there that is doubled too.
    const std::string notInMedalStart = Selecting("medalist", "Yes");
    se::RACQ.rec.HANDLE = races[2];
    // Loads the whole race record before changing its starts, so that put writes the other fields
    // back as they were.
    se::RACQ.get(se::RacByHandle);
    se::RACQ.rec.STARTS = StartsText({StartOf(notInMedalStart, "Medal"), StartOf("", "Rest")});
    se::RACQ.put();
    Finish(races[2], {coms[1], coms[0]});
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // Second place in the medal race counts double, 2 x 2 = 4, for a sum of 7; the winner's 1 x 2
    // brings it to 5 and breaks the earlier tie.
    EXPECT_EQ(Row(coms[0]), "1 2 4");
    EXPECT_EQ(Row(coms[1]), "2 1 2");
    EXPECT_EQ(Rank(coms[1]), "1");
    EXPECT_EQ(Rank(coms[0]), "2");
    EXPECT_EQ(Rank(coms[2]), "3");                 // 3 + 3 + 10 after both medalists whatever the nett
    EXPECT_EQ(Com(coms[0]).MEDALIST.str(), "Yes"); // no longer changed once the medal race is sailed
}

} // namespace
} // namespace km::scoring::test
