// The sequences the seeding tools deal out.
#include "keelmark/editing/seeding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace km::editing {
namespace {

using Values = std::vector<std::string>;

// The four numbers of a Deal are, in order, the method, the repeat count, how many values are
// needed and how many boats the equal groups are worked out for. The other methods give the same
// pattern with the last at 0.
struct DealCase {
    const char* name;
    Values values;
    Deal deal;
    Values head;
    Values expected;
};

TEST(DealSequence, EachMethodDealsItsPattern)
{
    const Values abc{"A", "B", "C"};
    // Dealing goes on in whole passes, so a result may be longer than needed: down and up over
    // three values is a pass of six, and a need of 9 gives 12. A head counts towards the need.
    // Equal groups round the group size, 10 / 3 to 3 and 11 / 3 to 4, and the last value fills
    // what remains.
    const DealCase cases[] = {
        {"down and up", abc, {1, 1, 9, 0}, {}, {"A", "B", "C", "C", "B", "A", "A", "B", "C", "C", "B", "A"}},
        {"up and down", abc, {2, 1, 5, 0}, {}, {"C", "B", "A", "A", "B", "C"}},
        {"down", abc, {3, 1, 7, 0}, {}, {"A", "B", "C", "A", "B", "C", "A", "B", "C"}},
        {"up", abc, {4, 1, 4, 0}, {}, {"C", "B", "A", "C", "B", "A"}},
        {"down, each twice", Values{"A", "B"}, {3, 2, 5, 0}, {}, {"A", "A", "B", "B", "A", "A", "B", "B"}},
        {"down and up, each twice", Values{"A", "B"}, {1, 2, 3, 0}, {}, {"A", "A", "B", "B", "B", "B", "A", "A"}},
        {"repeat below 1 counts as 1", Values{"A", "B"}, {3, 0, 3, 0}, {}, {"A", "B", "A", "B"}},
        {"equal groups of 10", abc, {6, 1, 10, 10}, {}, {"A", "A", "A", "B", "B", "B", "C", "C", "C", "C"}},
        {"equal groups of 11", abc, {6, 1, 11, 11}, {}, {"A", "A", "A", "A", "B", "B", "B", "B", "C", "C", "C", "C"}},
        {"equal groups of 9", abc, {6, 1, 9, 9}, {}, {"A", "A", "A", "B", "B", "B", "C", "C", "C"}},
        {"equal groups of a part", abc, {6, 1, 8, 3}, {}, {"A", "B", "C", "C", "C", "C", "C", "C"}},
        {"equal groups ignore repeat", Values{"A", "B"}, {6, 5, 4, 4}, {}, {"A", "A", "B", "B"}},
        {"fixed head first", Values{"C", "D"}, {3, 1, 8, 0}, {"A", "B"}, {"A", "B", "C", "D", "C", "D", "C", "D"}},
        {"head longer than needed", Values{"C"}, {3, 1, 1, 0}, {"A", "B"}, {"A", "B"}},
        {"no values: only the head", Values{}, {3, 1, 10, 0}, {"A"}, {"A"}},
        {"no values", Values{}, {1, 1, 10, 10}, {}, {}},
        {"unknown method", abc, {7, 1, 10, 0}, {}, {}},
        {"nothing needed", abc, {3, 1, 0, 0}, {}, {}},
    };
    for (const DealCase& c : cases) {
        // A fresh generator for each case keeps the cases independent of their order in the table.
        std::mt19937 random(1);
        EXPECT_EQ(DealSequence(c.values, c.deal, random, c.head), c.expected) << c.name;
    }
}

// Only membership, length and repeatability are checked, not the exact picks.
TEST(DealSequence, RandomDrawsFromTheListAndRepeatsWithTheSameSeed)
{
    const Values list{"A", "B", "C", "D"};
    std::mt19937 first(42);
    const Values dealt = DealSequence(list, {5, 3, 20, 0}, first);
    EXPECT_EQ(dealt.size(), 21U); // whole passes of three
    for (const std::string& v : dealt) {
        EXPECT_NE(std::find(list.begin(), list.end(), v), list.end()) << v;
    }
    // Guards against picks stuck in the second half of the list; the fixed seed keeps the outcome
    // the same from run to run.
    EXPECT_GT(std::count(dealt.begin(), dealt.end(), "A") + std::count(dealt.begin(), dealt.end(), "B"), 0);
    std::mt19937 again(42);
    EXPECT_EQ(DealSequence(list, {5, 3, 20, 0}, again), dealt);
}

// Both bounds are included, reversed bounds mean the same range, and equal bounds leave a single
// possible value.
TEST(RandomWhole, StaysWithinTheBoundsGivenInEitherOrder)
{
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        const int up = RandomWhole(random, 3, 6);
        const int down = RandomWhole(random, 6, 3);
        EXPECT_TRUE(up >= 3 && up <= 6) << up;
        EXPECT_TRUE(down >= 3 && down <= 6) << down;
    }
    EXPECT_EQ(RandomWhole(random, 5, 5), 5);
}

// Trailing spaces are cut, so "B  " becomes B, and the last line counts without a line break after
// it. The setting form puts a bar for each line break, and the way back restores it.
TEST(SeedingLists, LinesAndTheirSettingForm)
{
    EXPECT_EQ(NonBlankLines("A\r\n\r\n  \r\nB  \nC"), (Values{"A", "B", "C"}));
    EXPECT_TRUE(NonBlankLines("\r\n   \r\n").empty());
    EXPECT_EQ(ListToSetting("Gold\r\nSilver\r\nBronze"), "Gold|Silver|Bronze");
    EXPECT_EQ(SettingToList("Gold|Silver"), "Gold\r\nSilver");
}

} // namespace
} // namespace km::editing
