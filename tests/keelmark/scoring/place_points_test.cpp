/*
 * Checks how a boat's place in a race becomes points, from the rounding of single numbers up to
 * the scoring of a whole series. The plain tests call the rounding, comparing, text and tie key
 * functions directly. The first fixture tests write a points system into SCRQ.rec and then call
 * PlacePoints, which takes the system from there and not as an argument, so the record must be set
 * first. The later ones build a race, run ScoreSeriesGroups and read points and positions back
 * from the results.
 */
#include "keelmark/scoring/place_points.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "keelmark/scoring/series_positions.h"
#include "keelmark/scoring/tie_keys.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"

namespace km::scoring::test {

using namespace km::series;
namespace {

// Some of these doubles are not quite the decimals they are written as: 1.005 is held as slightly
// less, so rounding the binary value to 2 places would give 1.00. The expected 1.01 needs the
// number taken as decimal digits first. Negative places round left of the point.
TEST(RoundDecimal, RoundsHalvesAwayFromZeroInDecimal)
{
    struct Case {
        double value;
        int places;
        double expected;
    } cases[] = {
        {0.75, 1, 0.8},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.45, 1, 2.5},
        {1.005, 2, 1.01},
        {22.999999999999996, 0, 23},
        {3.3333333333333335, 1, 3.3},
        {1234.5, -1, 1230},
        {0.04, 1, 0},
        {-0.05, 1, -0.1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundDecimal(c.value, c.places), c.expected) << c.value << " to " << c.places;
    }
}

// The factor 2^-50 is about 8.9e-16. At a magnitude of 1e6 it allows about 8.9e-10, so a gap of
// 1e-10 still counts as equal.
TEST(PointsEqual, ToleranceIsTwoToTheMinusFiftyOfTheLargerMagnitude)
{
    EXPECT_TRUE(PointsEqual(0.1 + 0.2, 0.3));
    EXPECT_TRUE(PointsEqual(0, 1e-16)); // zero counts as magnitude 1
    EXPECT_FALSE(PointsEqual(0, 1e-14));
    EXPECT_FALSE(PointsEqual(10, 10.0001));
    EXPECT_TRUE(PointsEqual(1e6, 1e6 + 1e-10));
}

TEST(PointsRule, RoundsAsRoundDecimalToTheSystemsPlaces)
{
    // Whole numbers are taken as they are; every other number is rounded in decimal.
    struct Case {
        const char* places;
        double value;
        double expected;
    } cases[] = {
        {"0", 7, 7},
        {"0", -7, -7},
        {"0", 2.5, 3},
        {"0", -2.5, -3},
        {"0", 2.4999999999999996, 3}, // to 15 significant digits a half
        {"1", 0.05, 0.1},
        {"1", -0.05, -0.1},
        {"2", 1.005, 1.01},
        {"2", -1.005, -1.01},
        {"3", 2.0004999999, 2},
        {"3", 1.23456789, 1.235},
        {"9", 0.1234567895, 0.12345679},
        {"", 5.5, 6}, // blank: no decimals
        {"0", 999999999999999, 999999999999999},
        {"0", 1e15, 1e15},
        {"0", 4503599627370497.0, 4503599627370500.0}, // past 15 digits: 15 significant ones kept
        {"2", -1234567.125, -1234567.13},
        {"-1", 1234, 1230}, // tens
        {"-1", 1235, 1240},
    };
    for (const auto& c : cases) {
        se::ScrRecord system{};
        system.POINTSPLACES = c.places;
        const PointsRule rule = PointsRule::Of(system);
        EXPECT_EQ(rule.round(c.value), c.expected) << c.value << " to '" << c.places << "'";
        EXPECT_EQ(rule.round(c.value), RoundDecimal(c.value, WholeOf(c.places))) << c.value;
    }
    se::ScrRecord system{};
    system.POINTSPLACES = "2";
    const double zero = PointsRule::Of(system).round(-0.0);
    // A negative zero compares equal to 0.0, so this passes with either sign; the signbit check
    // below is what tells them apart.
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero)); // a negative zero is written and read back as 0
}

TEST(PointsRule, LowPointPlacesAreTheirOwnPointsUnlessRoundedToTens)
{
    // A whole place changes only when the system's places are negative: with -1, 14 gives 10, 15
    // gives 20 and 4 gives 0. A name that is no known system scores as low point, and the 0.75
    // variant alters first place but not fifth.
    struct Case {
        const char* system;
        const char* places;
        std::int32_t place;
        double expected;
    } cases[] = {
        {"Low point", "0", 7, 7},        {"Low point", "", 12, 12},       {"Low point", "3", 1, 1},
        {"Low point", "0", 0, 0},        {"Low point", "0", -2, -2},      {"Low point", "-1", 14, 10},
        {"Low point", "-1", 15, 20},     {"Low point", "-2", 150, 200},   {"Low point", "-1", 4, 0},
        {"anything else", "1", 9, 9},    {"anything else", "-1", 25, 30}, {"low point 0.75", "2", 1, 0.75},
        {"low point 0.75", "-1", 5, 10},
    };
    for (const auto& c : cases) {
        se::ScrRecord system{};
        system.POINTSSYSTEM = c.system;
        system.POINTSPLACES = c.places;
        const double points = PointsRule::Of(system).placePoints(c.place, 10, 10, 10, c.place, 10, 10, 10, 10);
        EXPECT_EQ(points, c.expected) << c.system << " '" << c.places << "' place " << c.place;
        EXPECT_FALSE(points == 0 && std::signbit(points)) << c.system << " '" << c.places << "' place " << c.place;
    }
}

TEST(PointsEqual, TheToleranceStandsAtItsBoundsAndAmongTheSmallestNumbers)
{
    // The bound scales with the larger number: at 1024 it is 1024 * 2^-50 = 2^-40, so 2^-41 apart
    // is equal and 2^-39 is not. At 2^-1070 it would be 2^-1120, below the smallest double, and
    // becomes 0. Equal values then fail too, so the gap must be strictly less than the bound.
    struct Case {
        double a;
        double b;
        bool equal;
    } cases[] = {
        {1, 1 + 0x1p-50, true},   // just within 2^-50 of the larger
        {1, 1 + 0x1p-49, false},  // twice that
        {-1, -1 - 0x1p-50, true}, // negative alike
        {-3, 3, false},
        {1024, 1024 + 0x1p-41, true},
        {1024, 1024 + 0x1p-39, false},
        {0x1p-1000, 0, true},          // a zero counts as magnitude 1
        {0x1p-1070, 0x1p-1072, false}, // among the smallest numbers the tolerance is 0
        {0x1p-1070, 0x1p-1070, false}, // even for equal ones, as before
        {1e300, 1e300 * (1 + 0x1p-52), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointsEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(PointsEqual(c.b, c.a), c.equal) << c.b << " " << c.a;
    }
}

TEST(PointsText, FifteenSignificantDigitsWithoutTrailingZeros)
{
    EXPECT_EQ(PointsText(3), "3");
    EXPECT_EQ(PointsText(2.5), "2.5");
    EXPECT_EQ(PointsText(0.1 + 0.2), "0.3");
    EXPECT_EQ(PointsText(-4), "-4");
    for (double v : {0.0, 1.5, -2.25, 3.3333333333333335, 12345.678, 0.001, 1e-7, 123456789012.5, 2.0 / 3, 1e16}) {
        EXPECT_EQ(PointsText(v), km::services::NumberText(v)) << v;
    }
}

TEST(PointsText, AgreesWithNumberTextOverManyFractions)
{
    // Short decimals (the rounded points, speeds and ratings), long fractions and near-ties of the
    // sixteenth digit, each way round zero.
    for (int k = 1; k < 20000; ++k) {
        for (double v : {k / 1000.0, k / 7.0, k * 0.1 + 1e-9, k * 1234.5678901234, 1.0 / k, 0.1 * k * 3}) {
            ASSERT_EQ(PointsText(v), km::services::NumberText(v)) << v;
            ASSERT_EQ(PointsText(-v), km::services::NumberText(-v)) << -v;
        }
    }
}

TEST(TieKeyScore, KeepsTheOrderOfNegativeScoresAndRoundsInDecimal)
{
    // The score is scaled by its places to a whole number, so 2.3 with 1 place and 23 with 0 give
    // the same key. Keys are compared as strings, so their order matches the numbers only while
    // they have equal length and no minus sign.
    EXPECT_EQ(TieKeyScore(2.3, 1), TieKeyScore(23, 0));
    EXPECT_LT(TieKeyScore(-5, 0), TieKeyScore(5, 0));
    EXPECT_LT(TieKeyScore(-6, 0), TieKeyScore(-5, 0));
    EXPECT_LT(TieKeyScore(0, 0), TieKeyScore(0.4, 1));
    EXPECT_EQ(TieKeyScore(1, 0).size(), TieKeyScore(-12345678901.0, 0).size());
    // Nineteen digits, zeros in front: 0 sits at 2^62, the lowest score at all zeros.
    EXPECT_EQ(TieKeyScore(0, 0), "4611686018427387904");
    EXPECT_EQ(TieKeyScore(-4611686018427387904.0, 0), "0000000000000000000");
    std::string joined = "x";
    AppendTieKeyScore(joined, 2.5, 1);
    EXPECT_EQ(joined, "x" + TieKeyScore(25, 0));
}

class PlacePointsTest : public EngineTest {
protected:
    // The base sets up the engine first; then a system is made, so that UseSystem has a record to
    // change.
    void SetUp() override
    {
        EngineTest::SetUp();
        System();
    }
    void UseSystem(std::string_view name, std::string_view places = "1")
    {
        SCRQ.rec.POINTSSYSTEM = name;
        SCRQ.rec.POINTSPLACES = places;
    }
    // Passes p as first and fifth argument, r as fourth and s for the other six. A rule that tells
    // those counts apart needs a full PlacePoints call, as the formula test makes.
    static double At(std::int32_t p, std::int32_t s = 10, std::int32_t r = 10)
    {
        return PlacePoints(p, s, s, r, p, s, s, s, s);
    }
};

TEST_F(PlacePointsTest, LowPointAndBonusPointTables)
{
    UseSystem("Low point");
    EXPECT_EQ(At(7), 7);
    UseSystem(" LOW POINT 0.75 ");
    EXPECT_EQ(At(1), 0.8); // 0.75 rounded to the one decimal place
    UseSystem("low point 0.75", "2");
    EXPECT_EQ(At(1), 0.75);
    EXPECT_EQ(At(2), 2);
    UseSystem("Bonus point");
    // From seventh place on, the expected points are the place plus 6.
    const double expected[] = {0, 3, 5.7, 8, 10, 11.7, 13, 14, 15};
    for (int p = 1; p <= 9; ++p) {
        EXPECT_DOUBLE_EQ(At(p), expected[p - 1]) << p;
    }
    EXPECT_EQ(At(0), 0);
    UseSystem("anything else");
    EXPECT_EQ(At(4), 4);
}

TEST_F(PlacePointsTest, CustomListsGoOnPastTheirEnd)
{
    UseSystem("Custom");
    SCRQ.rec.CUSTOMPOINTS = "0,3,5.7,8,10";
    EXPECT_DOUBLE_EQ(At(3), 5.7);
    // Past the end of a low point list each place adds 1 to the last entry: seventh is two beyond
    // the fifth entry, so 10 + 2 = 12.
    EXPECT_EQ(At(7), 12);
    SCRQ.rec.CUSTOMPOINTS = "1,2,3,3";
    // A list ending in two equal entries repeats the last one, so sixth stays at 3. The two-entry
    // list below counts on instead: fourth is 1 + 2 = 3.
    EXPECT_EQ(At(6), 3);
    SCRQ.rec.CUSTOMPOINTS = "1,1";
    EXPECT_EQ(At(4), 3); // equal last entries need three entries at least
    SCRQ.rec.CUSTOMPOINTS = "";
    EXPECT_EQ(At(5), 5);
    UseSystem("Custom high point");
    SCRQ.rec.CUSTOMHIGHPOINTS = "100,99,98";
    // High point lists count down past their end: fifth is two beyond 98, so 96.
    EXPECT_EQ(At(5), 96);
    EXPECT_EQ(IsHighPointSystem(), 1);
}

TEST_F(PlacePointsTest, ChipsRinderleAndAustrian)
{
    UseSystem("CHIPS", "2");
    EXPECT_NEAR(At(1, 10), 96.77, 0.005);
    EXPECT_NEAR(At(10, 10), 27.94, 0.005);
    EXPECT_EQ(IsHighPointSystem(), 1);
    UseSystem("Rinderle B", "1");
    EXPECT_DOUBLE_EQ(At(1, 1), 79.1);
    // The factor 28 is 30 - 2, which makes about 114.4175, rounded to 114.4.
    EXPECT_NEAR(At(2, 30), RoundDecimal(3.711340206 * 28 + 10.5, 1), 1e-9);
    UseSystem("Austrian", "3");
    // First of ten is 1000 * log10(10 / 1) + 101 = 1101, and fifth is 1000 * log10(10 / 5) + 101,
    // about 402.03.
    EXPECT_NEAR(At(1, 10, 10), 1101, 1e-9);
    EXPECT_NEAR(At(5, 10, 10), RoundDecimal(1000 * std::log10(2.0) + 101, 3), 1e-9);
    EXPECT_EQ(At(1, 10, 0), 0); // no boat came to the start area
}

TEST_F(PlacePointsTest, FormulasSeeTheRaceCountsAndAreNotRounded)
{
    UseSystem("Low point formula", "0");
    SCRQ.rec.LOWPOINTFORMULA = "p + s / 4";
    // The counts differ so that the result shows which argument a letter reads: 2 + 10 / 4 = 4.5
    // takes s from the second, and 12 - 3 + 1 = 10 below takes c from the last. Rounding to the
    // system's 0 places would have turned 4.5 into 5.
    EXPECT_DOUBLE_EQ(PlacePoints(2, 10, 8, 9, 2, 5, 6, 9, 12), 4.5);
    UseSystem("High point formula", "0");
    SCRQ.rec.HIGHPOINTFORMULA = "c - p + 1";
    EXPECT_DOUBLE_EQ(PlacePoints(3, 10, 8, 9, 3, 5, 6, 9, 12), 10);
    SCRQ.rec.HIGHPOINTFORMULA = "p +";
    EXPECT_DOUBLE_EQ(PlacePoints(3, 10, 8, 9, 3, 5, 6, 9, 12), 1); // an error scores 1 point
    EXPECT_FALSE(messages().empty());
}

// ---- Step 13 and step 20 through a whole scoring -----------------------------------------------

TEST_F(PlacePointsTest, TiedPlacesShareByTheRaceTieRule)
{
    // Three boats on second place take up places 2, 3 and 4. Averaged gives each of them (2 + 3 +
    // 4) / 3 = 3, while Flat and None leave them 2. The next boat has 5 under each rule.
    struct Case {
        const char* rule;
        const char* tied;
        const char* next;
    } cases[] = {{"Averaged", "3", "5"}, {"Flat", "2", "5"}, {"None", "2", "5"}};
    for (const auto& c : cases) {
        km::wiring::ResetAll();
        const auto race = Race();
        const auto coms = Competitors(5);
        System();
        Set([&](ScrRecord& s) { s.RACETIES = c.rule; });
        Place(coms[0], race, "1");
        Place(coms[1], race, "2");
        Place(coms[2], race, "2");
        Place(coms[3], race, "2");
        Place(coms[4], race, "5");
        EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(Points(coms[static_cast<std::size_t>(k)], race), c.tied) << c.rule;
        }
        EXPECT_EQ(Points(coms[4], race), c.next) << c.rule;
        // The tie rule changes points and not positions: with 3 averaged points the tied boats
        // still stand at 2.
        EXPECT_EQ(Position(coms[3], race), "2");
        EXPECT_EQ(Position(coms[4], race), "5");
    }
}

TEST_F(PlacePointsTest, RecordedPlacesFarApartAndOutOfOrderRankInTheirOrder)
{
    // Recorded places close together, shared, with gaps and far beyond the number of boats, given
    // in no order: the race ranks them by place, equal places in competitor order.
    struct Case {
        const char* recorded;
        const char* points;
        const char* position;
    } cases[] = {
        {"1000", "8", "8"}, {"3", "3.5", "3"}, {"3", "3.5", "3"}, {"33", "7", "7"},
        {"2", "2", "2"},    {"32", "6", "6"},  {"1", "1", "1"},   {"5", "5", "5"},
    };
    const auto race = Race();
    const auto coms = Competitors(static_cast<int>(std::size(cases)));
    System();
    Set([](ScrRecord& s) { s.RACETIES = "Averaged"; });
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        Place(coms[k], race, cases[k].recorded);
    }
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // In order the places are 1, 2, 3, 3, 5, 32, 33, 1000, which rank 1, 2, 3, 3, 5, 6, 7, 8. The
    // two boats on 3 share (3 + 4) / 2 = 3.5, and 1000 scores 8.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(Points(coms[k], race), cases[k].points) << "place " << cases[k].recorded;
        EXPECT_EQ(Position(coms[k], race), cases[k].position) << "place " << cases[k].recorded;
    }
}

TEST_F(PlacePointsTest, CorrectedTimesInTheSameWholeSecondSharePlaces)
{
    const auto race = Race();
    const auto coms = Competitors(3);
    System();
    Set([](ScrRecord& s) { s.RATINGSYSTEM = "PY"; });
    SetComField(coms[0], [](se::ComRecord& c) { c.RATING = "1000"; });
    SetComField(coms[1], [](se::ComRecord& c) { c.RATING = "2000"; });
    SetComField(coms[2], [](se::ComRecord& c) { c.RATING = "1000"; });
    // Corrected time is elapsed * 1000 / rating: 3600 s, 7201 / 2 = 3600.5 s and 3601 s. The last
    // two are compared after rounding, so they share second and third place, (2 + 3) / 2 = 2.5,
    // though the exact times differ.
    Elapsed(coms[0], race, "1:00:00");
    Elapsed(coms[1], race, "2:00:01"); // 3600.5 s corrected: rounds to the same whole second 3601
    Elapsed(coms[2], race, "1:00:01");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Result(coms[1], race).CORRECTED.str(), "1:00:01");
    EXPECT_EQ(Points(coms[0], race), "1");
    EXPECT_EQ(Points(coms[1], race), "2.5");
    EXPECT_EQ(Points(coms[2], race), "2.5");
}

TEST_F(PlacePointsTest, FlightsArePlacedPerStartAndNeverAveragedAcrossStarts)
{
    // Each start takes one fleet, so the race can have two boats in first place. Ranked together,
    // those two would average 1.5 and the second red boat would come third.
    const auto race = Race({StartOf(Selecting("fleet", "Blue"), "Blue"), StartOf(Selecting("fleet", "Red"), "Red")});
    const auto blue = Competitor("B1", "Blue");
    const auto red1 = Competitor("R1", "Red");
    const auto red2 = Competitor("R2", "Red");
    System(kCodesFlights);
    Set([](ScrRecord& s) { s.FLIGHTS = "Yes"; });
    Place(blue, race, "1");
    Place(red1, race, "1");
    Place(red2, race, "2");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Points(blue, race), "1");
    EXPECT_EQ(Points(red1, race), "1");
    EXPECT_EQ(Points(red2, race), "2");
    EXPECT_TRUE(problems().empty());
}

TEST_F(PlacePointsTest, HighPointPositionsRunFromTheMostPoints)
{
    const auto race = Race();
    const auto coms = Competitors(3);
    System(kCodesHighPoint);
    Set([](ScrRecord& s) {
        s.POINTSSYSTEM = "Custom high point";
        // Second and third place both score 90, so their boats share position 2 although they
        // finished apart. Ranking from the fewest points would put them ahead of the boat with
        // 100.
        s.CUSTOMHIGHPOINTS = "100,90,90";
        s.RACETIES = "None";
    });
    Finish(race, coms);
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Position(coms[0], race), "1");
    EXPECT_EQ(Position(coms[1], race), "2");
    EXPECT_EQ(Position(coms[2], race), "2");
}

} // namespace
} // namespace km::scoring::test
