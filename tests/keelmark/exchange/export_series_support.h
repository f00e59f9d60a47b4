#pragma once

// The club series of four competitors and three races (tests/fixtures/series/club-4x3.blw), or the
// series a test names, scored and in rank order, as the open series of the exports' tests, with the
// date and the clock fixed so that the documents that carry them can be compared with golden files.
//
// Race 1 (handle 6): GBR 101 Sally 1st, GBR 202 Tom 2nd, IRL 7 Sean DNF, GBR 33 Ann 3rd.
// Race 2 (handle 7): Sally no result, Tom DPI, Sean a finish time, Ann DNC. Race 3 is not sailed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "platform/pictures/pictures.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/documents.h"
#include "tests/support/script.h"

namespace km::exchange::test {

namespace se = km::series;

inline constexpr std::int32_t kSally = 2;
inline constexpr std::int32_t kTom = 3;
inline constexpr std::int32_t kSean = 4;
inline constexpr std::int32_t kAnn = 5;
inline constexpr std::int32_t kRace1 = 6;
inline constexpr std::int32_t kRace2 = 7;
inline constexpr std::int32_t kRace3 = 8;

class ExportSeriesTest : public km::series::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        OpenScored(fixture());
        platform::pictures::SetTodayForTesting(platform::pictures::DateNumber(2026, 6, 14));
        platform::pictures::SetClockForTesting(((18 * 60 + 5) * 60 + 9) * 100 + 1);
    }
    // The series the test opens, below tests/fixtures/.
    virtual std::string fixture() const { return "series/club-4x3.blw"; }

    void OpenScored(const std::string& relative)
    {
        ASSERT_EQ(km::series_file::LoadSeries(km::test::FixturePath(relative), true, true, false), 0);
        ASSERT_NE(km::scoring::ScoreSeriesGroups(), km::scoring::ScoringOutcome::Stopped);
        SortViewByRank();
        se::SortCompetitors();
        ShowMessageWindows();
        se::SeriesChanged = false;
    }
    void TearDown() override
    {
        platform::pictures::SetTodayForTesting(0);
        platform::pictures::SetClockForTesting(0);
        SeriesFileTest::TearDown();
    }

    // The series window sorted by its Rank column, as it is after a scoring run.
    static void SortViewByRank()
    {
        se::GRIDCOLQ.free();
        se::GRIDCOLQ.clearRecord();
        se::GRIDCOLQ.rec.WHAT = se::kColField;
        se::GRIDCOLQ.rec.SPEC = "Rank";
        se::GRIDCOLQ.add();
        se::SER.sersortcol = 1;
        se::SER.sersortcol2 = 1;
    }

    template <class F> static void ChangeCompetitor(std::int32_t com, F&& change)
    {
        ASSERT_TRUE(se::GetCompetitor(com));
        change(se::COMQ.rec);
        se::COMQ.put();
    }

    // Splits the series into the fleets Gold (Sally, Tom) and Silver (Sean, Ann) by the scoring
    // system's group field.
    static void GoldAndSilverFleets()
    {
        ChangeCompetitor(kSally, [](se::ComRecord& c) { c.FLEET = "Gold"; });
        ChangeCompetitor(kTom, [](se::ComRecord& c) { c.FLEET = "Gold"; });
        ChangeCompetitor(kSean, [](se::ComRecord& c) { c.FLEET = "Silver"; });
        ChangeCompetitor(kAnn, [](se::ComRecord& c) { c.FLEET = "Silver"; });
        se::SelectTopScoringSystem();
        se::SCRQ.rec.FIELD = "Fleet";
        se::SCRQ.put();
    }
};

} // namespace km::exchange::test
