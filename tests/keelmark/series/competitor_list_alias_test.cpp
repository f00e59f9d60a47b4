#include <gtest/gtest.h>

#include "keelmark/series/list_fillers.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class CompetitorListAlias : public SeriesFileTest {};

// An alias stores the handle of the boat it stands for; the pick list's third value is only the flag,
// whatever that handle is.
TEST_F(CompetitorListAlias, ThirdValueIsTheFlagNotTheHandle)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    for (const auto& [handle, alias] : {std::pair{5, 2}, std::pair{3, 1}}) {
        COMQ.clearRecord();
        COMQ.rec.HANDLE = handle;
        ASSERT_TRUE(COMQ.get(ComByHandle));
        COMQ.rec.ALIAS = alias;
        COMQ.put();
    }
    services::UQ list;
    FillCompetitorList(list, 0, 0);
    ASSERT_EQ(list.rows.size(), 4u);
    for (const auto& row : list.rows) {
        const bool isAlias = row.STR2 == "5" || row.STR2 == "3";
        EXPECT_EQ(row.STR3, isAlias ? "1" : "0") << "competitor " << row.STR2;
    }
}

} // namespace
} // namespace km::series::test
