#pragma once

// The fixture championship (tests/fixtures/championship/): three class series files read by the
// nations wizards while another series is open, and the check that the open series comes back
// whole with its unsaved changes still marked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/publishing/class_series_slots.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::publishing::test {

namespace se = km::series;

inline std::string ChampionshipFile(const std::string& name)
{
    return km::test::FixturePath("championship/" + name);
}

class Championship : public se::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        // The open series has unsaved changes and options that reading other files would change.
        ASSERT_EQ(km::series_file::LoadSeries(ChampionshipFile("team-clubs.blw"), true, true, false), 0);
        se::SER.serelapsedview = 4;
        se::SER.serallowfixedflights = 1;
        openBytes_ = SaveBytes("open-before.blw");
        se::SeriesChanged = true;
    }

    // The open series is as it was, and still marked changed.
    void ExpectOpenSeriesBack()
    {
        EXPECT_TRUE(se::SeriesChanged);
        EXPECT_EQ(se::SER.serelapsedview, 4);
        EXPECT_EQ(se::SER.serallowfixedflights, 1);
        EXPECT_EQ(se::test::FirstDifference(SaveBytes("open-after.blw"), openBytes_), "");
    }

    static std::vector<SeriesSlot> ClassSlots()
    {
        return {{ChampionshipFile("champ-laser.blw"), "Laser", false},
                {ChampionshipFile("champ-420.blw"), "420", false},
                {ChampionshipFile("champ-rsx.blw"), "RSX", false}};
    }

    static std::vector<std::string> PageLines(const PublishRun& run)
    {
        std::vector<std::string> lines;
        for (const std::string_view row : run.HTMLQ) {
            lines.emplace_back(row);
        }
        return lines;
    }

private:
    std::string openBytes_;
};

} // namespace km::publishing::test
