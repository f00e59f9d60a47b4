#pragma once

// The club series of four competitors and three races (tests/fixtures/series/club-4x3.blw) as the
// open series, with its messages shown in their windows so that a test's script answers them.

#include <gtest/gtest.h>

#include <cstdint>

#include "keelmark/series/tables.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/script.h"

namespace km::editing::test {

// Handles in club-4x3.blw.
inline constexpr std::int32_t kSally = 2; // GBR 101, HelmSex F
inline constexpr std::int32_t kTom = 3;   // GBR 202
inline constexpr std::int32_t kSean = 4;  // IRL 7
inline constexpr std::int32_t kGbr33 = 5; // GBR 33, HelmSex F
inline constexpr std::int32_t kRace3 = 8; // not sailed

class ClubSeriesTest : public km::series::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        ShowMessageWindows();
        km::series::SeriesChanged = false;
    }

    // Changes one stored result.
    template <class F> static void ChangeResult(std::int32_t com, std::int32_t race, F&& change)
    {
        ASSERT_TRUE(km::series::GetResult(com, race));
        change(km::series::RESQ.rec);
        km::series::RESQ.put();
    }
};

} // namespace km::editing::test
