// Numeric tie-break keys against the fixed-width texts they stand for: the same order and the same
// ties, negative scores, keys that are the start of others and keys of 250 races included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/scoring/tie_keys.h"

namespace km::scoring::test {
namespace {

std::vector<std::uint64_t> Units(const std::vector<double>& scores, int places)
{
    std::vector<std::uint64_t> units;
    for (double s : scores) {
        units.push_back(TieKeyUnit(s, places));
    }
    return units;
}

std::string Text(const std::vector<double>& scores, int places)
{
    std::string key;
    for (double s : scores) {
        AppendTieKeyScore(key, s, places);
    }
    return key;
}

int Sign(int c)
{
    return (c > 0) - (c < 0);
}

struct KeyCase {
    std::vector<double> a;
    std::vector<double> b;
    int places;
    int expected; // -1, 0 or 1
};

TEST(TieKeys, CompareAsTheirTextsDo)
{
    const std::vector<KeyCase> cases = {
        {{}, {}, 0, 0},
        {{1, 2, 3}, {1, 2, 3}, 0, 0},
        {{1, 2, 3}, {1, 2, 4}, 0, -1},
        {{1, 2}, {1, 2, 0}, 0, -1}, // the shorter key first, even before a lower score
        {{1, 2, -7}, {1, 2}, 0, 1}, // and a longer one after, even with a negative score
        {{}, {-1e12}, 1, -1},
        {{-5}, {5}, 0, -1},
        {{-6, 1}, {-5, 0}, 0, -1},
        {{-0.0}, {0.0}, 0, 0},
        {{2.25}, {2.3}, 1, 0}, // both 2.3 to one decimal place
        {{2.34}, {2.36}, 1, -1},
        {{0.4}, {0}, 0, 0},
        {{1.5}, {2}, 0, 0}, // half rounds away from zero
        {{-1.5}, {-2}, 0, 0},
        {{-4611686018427387904.0}, {-5e18}, 0, 0}, // below the lowest unit: all the same
        {{-4611686018427387904.0}, {-4.6e18}, 0, -1},
        {{-12345678901.0, 3}, {1, 3}, 0, -1},
        {{1, 1e-10}, {1, 0}, 9, 0},
        {{1, 2e-9}, {1, 0}, 9, 1},
    };
    for (const auto& c : cases) {
        const auto a = Units(c.a, c.places);
        const auto b = Units(c.b, c.places);
        EXPECT_EQ(Sign(CompareTieKeys(a, b)), c.expected) << Text(c.a, c.places) << " / " << Text(c.b, c.places);
        EXPECT_EQ(Sign(CompareTieKeys(a, b)), Sign(Text(c.a, c.places).compare(Text(c.b, c.places))));
        EXPECT_EQ(Sign(CompareTieKeys(b, a)), -c.expected);
    }
}

TEST(TieKeys, EveryRaceOfALongSeriesCounts)
{
    std::vector<double> a;
    for (int r = 0; r < 250; ++r) {
        a.push_back((r * 37 % 101) - 20.5);
    }
    for (int at : {0, 124, 249}) {
        for (double step : {-0.1, 0.1}) {
            auto b = a;
            b[static_cast<std::size_t>(at)] += step;
            const int expected = step < 0 ? 1 : -1;
            EXPECT_EQ(Sign(CompareTieKeys(Units(a, 1), Units(b, 1))), expected) << at;
            EXPECT_EQ(Sign(Text(a, 1).compare(Text(b, 1))), expected) << at;
        }
    }
    EXPECT_EQ(CompareTieKeys(Units(a, 1), Units(a, 1)), 0);
    auto longer = a;
    longer.push_back(-100);
    EXPECT_LT(CompareTieKeys(Units(a, 1), Units(longer, 1)), 0);
}

TEST(TieKeys, UnitsAreTheDigitsOfTheText)
{
    for (double s : {0.0, -1.0, 1.0, -2.5, 1234.5678, -4611686018427387904.0}) {
        EXPECT_EQ(TieKeyScore(s, 1),
                  std::string(19 - std::to_string(TieKeyUnit(s, 1)).size(), '0') + std::to_string(TieKeyUnit(s, 1)));
    }
}

TEST(TieKeys, WholeScoresAreTheirUnitsWithinTheOffsetAndClampedBeyondIt)
{
    constexpr std::uint64_t kOffset = std::uint64_t{1} << 62;
    constexpr std::uint64_t kMost = 9223372036854775807ULL;
    const struct Case {
        double points;
        int places;
        std::uint64_t unit;
    } cases[] = {
        {0, 0, kOffset},
        {-0.0, 3, kOffset},
        {7, 0, kOffset + 7},
        {-7, 2, kOffset - 700},
        {12, 9, kOffset + 12000000000ULL},
        {2.5, 0, kOffset + 3}, // not whole: rounded half away from zero
        {-2.5, 0, kOffset - 3},
        {5e9, 9, kMost}, // beyond the offset either way: its ends
        {-5e9, 9, 0},
        {4611686018427387904.0, 0, kMost},
        {999999999999999, 0, kOffset + 999999999999999ULL},
        {3, -1, kOffset + 0}, // tens: 3 rounds to 0 tens
        {15, -1, kOffset + 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TieKeyUnit(c.points, c.places), c.unit) << c.points << " to " << c.places << " places";
    }
}

} // namespace
} // namespace km::scoring::test
