#include "kmhelper/handicap_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "tests/support/fixtures.h"

namespace kmhelper {
namespace {

constexpr Real kMinute = 1.0L / 1440;

HandicapRow Boat(Real rating, Real minutes, std::string code = "")
{
    HandicapRow row;
    row.r = rating;
    row.rating = rating;
    row.e = minutes * kMinute;
    row.code = std::move(code);
    return row;
}

Real Sum(const std::vector<HandicapRow>& rows, Real HandicapRow::*member)
{
    Real sum = 0;
    for (const auto& row : rows) {
        sum += row.*member;
    }
    return sum;
}

TEST(HandicapCalc, TheWorkedExampleOfOneBoat)
{
    // r 1.000, 1 h 30 min, K 1.1: the achieved rating 1.2222 moves the rating by 0.3 of the way.
    const Real e = 0.0625L;
    const Real v = SpeedIndex(e);
    EXPECT_NEAR(static_cast<double>(v), 100.0 / 90, 1e-12);
    const Real a = 1.1L * v;
    EXPECT_NEAR(static_cast<double>(a), 1.2222, 1e-4);
    const HandicapParameters p;
    EXPECT_NEAR(static_cast<double>(Blend(a, 1.0L, p.adjustP, p.adjustN)), 1.0667, 1e-4);
    // At or below the current rating the other weight applies.
    EXPECT_NEAR(static_cast<double>(Blend(0.9L, 1.0L, p.adjustP, p.adjustN)), 0.985, 1e-12);
    EXPECT_NEAR(static_cast<double>(Blend(1.0L, 1.0L, p.adjustP, p.adjustN)), 1.0, 1e-12);
}

TEST(HandicapCalc, NewRatingsAddUpToTheRatingFieldsAndAnExtremeBoatMovesLess)
{
    std::vector<HandicapRow> rows{Boat(1.05L, 60), Boat(0.98L, 64 + 17.0L / 60), Boat(1.00L, 61 + 40.0L / 60),
                                  Boat(1.02L, 63)};
    const HandicapOutcome outcome = CalculateNewRatings(rows, HandicapParameters{});
    ASSERT_TRUE(outcome.recalculated) << outcome.note;
    EXPECT_NEAR(static_cast<double>(Sum(rows, &HandicapRow::n)), 4.05, 1e-12);
    EXPECT_FALSE(rows[0].extreme);
    EXPECT_TRUE(rows[3].extreme);
    // The extreme boat moved towards its blended rating, scaled like the others.
    const Real scale = rows[0].n / Blend(rows[0].b, rows[0].r, 0.3L, 0.15L);
    EXPECT_NEAR(static_cast<double>(rows[3].n), static_cast<double>(scale * rows[3].x), 1e-12);
    EXPECT_NEAR(static_cast<double>(rows[0].n), 1.04872, 1e-5);
    EXPECT_NEAR(static_cast<double>(rows[3].n), 1.01831, 1e-5);
}

TEST(HandicapCalc, TooFewFinishersCarryTheRatingsOver)
{
    struct Case {
        int minFin;
        std::vector<HandicapRow> rows;
        bool recalculated;
    };
    HandicapRow omitted = Boat(1.0L, 62);
    omitted.omit = true;
    const Case cases[] = {
        {3, {Boat(1.0L, 60), Boat(1.0L, 61), Boat(1.1L, 63)}, true},
        {3, {Boat(1.0L, 60), Boat(1.0L, 61), Boat(1.1L, 0)}, false},
        // A coded result that kept its time counts in the scales but not as a finisher.
        {3, {Boat(1.0L, 60), Boat(1.0L, 61), Boat(1.1L, 63, "SCP")}, false},
        {2, {Boat(1.0L, 60), Boat(1.0L, 61), Boat(1.1L, 63, "SCP")}, true},
        {3, {Boat(1.0L, 60), Boat(1.0L, 61), omitted}, false},
        // No finisher at all, whatever the minimum says.
        {0, {Boat(1.0L, 0), Boat(1.1L, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("min " + std::to_string(c.minFin) + ", " + std::to_string(c.rows.size()) + " rows");
        HandicapParameters p;
        p.minFin = c.minFin;
        std::vector<HandicapRow> rows = c.rows;
        const HandicapOutcome outcome = CalculateNewRatings(rows, p);
        EXPECT_EQ(outcome.recalculated, c.recalculated);
        EXPECT_EQ(outcome.note.empty(), c.recalculated);
        if (!c.recalculated) {
            for (const auto& row : rows) {
                EXPECT_EQ(row.n, row.r);
            }
        }
    }
}

TEST(HandicapCalc, FiguresThatWouldDivideByZeroLeaveTheRatingsAlone)
{
    // Every boat sailed exactly to its rating: no spread of the ratios.
    std::vector<HandicapRow> same{Boat(1.0L, 60), Boat(1.2L, 50), Boat(0.8L, 75)};
    HandicapOutcome outcome = CalculateNewRatings(same, HandicapParameters{});
    EXPECT_FALSE(outcome.recalculated);
    EXPECT_NE(outcome.note.find("same ratio"), std::string::npos);
    for (const auto& row : same) {
        EXPECT_EQ(row.n, row.r);
        EXPECT_FALSE(std::isnan(static_cast<double>(row.n)));
    }
    // Finishers whose ratings are all zero have no corrected time to scale by.
    std::vector<HandicapRow> unrated{Boat(0, 60), Boat(0, 61), Boat(0, 62)};
    outcome = CalculateNewRatings(unrated, HandicapParameters{});
    EXPECT_FALSE(outcome.recalculated);
    for (const auto& row : unrated) {
        EXPECT_EQ(row.n, 0);
    }
}

TEST(HandicapCalc, BoatsWithoutATimeKeepTheirRatingAndAnUnratedBoatGetsOne)
{
    std::vector<HandicapRow> rows{Boat(1.0L, 60), Boat(1.0L, 61), Boat(1.1L, 63), Boat(1.05L, 0), Boat(0, 62)};
    const HandicapOutcome outcome = CalculateNewRatings(rows, HandicapParameters{});
    ASSERT_TRUE(outcome.recalculated) << outcome.note;
    EXPECT_EQ(rows[3].n, 1.05L); // no result
    // Rating 0 with a time: the achieved rating times AdjustP, scaled like the others.
    const Real scale = rows[0].n / Blend(rows[0].b, rows[0].r, 0.3L, 0.15L);
    EXPECT_GT(rows[4].b, 0);
    EXPECT_NEAR(static_cast<double>(rows[4].n), static_cast<double>(scale * rows[4].b * 0.3L), 1e-12);
}

TEST(HandicapCalc, ParametersComeFromTheIniFileBesideTheProgram)
{
    km::test::TempDir dir;
    const HandicapParameters builtIn = LoadHandicapParameters(dir.path());
    EXPECT_EQ(builtIn.adjustP, 0.3L);
    EXPECT_EQ(builtIn.minFin, 3);
    std::ofstream(dir.file("kmhelper.ini")) << "[Parameters]\nAdjustP=0.4\nSD_Over=x\nMinFin=5\n";
    const HandicapParameters read = LoadHandicapParameters(dir.path());
    EXPECT_NEAR(static_cast<double>(read.adjustP), 0.4, 1e-12);
    EXPECT_EQ(read.sdOver, 0);                                     // not a number
    EXPECT_NEAR(static_cast<double>(read.adjustNX), 0.075, 1e-12); // missing key: its default
    EXPECT_EQ(read.minFin, 5);
}

} // namespace
} // namespace kmhelper
