#include <gtest/gtest.h>

#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class OldFlights : public SeriesFileTest {};

// The first race (by rank) holds only old result keys for both boats, so it has no result of its
// own: GBR 1's sticky flight must still carry on to the later races, GBR 2's flight that does not
// stick must not.
TEST_F(OldFlights, StickyFlightCarriesThroughARaceOfOldKeysOnly)
{
    ASSERT_EQ(LoadFixture("old-sticky-flight.blw"), 0);
    const struct {
        std::int32_t com;
        std::int32_t race;
        const char* flight;
    } cases[] = {{1, 31, "Gold"}, {1, 33, "Gold"}, {2, 31, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Result(c.com, c.race).RACEFLIGHT.str(), c.flight) << "competitor " << c.com << " race " << c.race;
    }
    EXPECT_EQ(LRESQ.records(), 0);
}

} // namespace
} // namespace km::series::test
