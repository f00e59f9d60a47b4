#pragma once

// The club series (tests/fixtures/series/club-4x3.blw: GBR 101 Sally Jones, GBR 202 Tom Brown,
// IRL 7, GBR 33 Ann Lee; races 1 to 3) open as a saved series, its messages shown in their windows
// for a test's script, and CSV files written into the test's folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "platform/ui/script.h"
#include "tests/keelmark/series_file/series_file_test_support.h"
#include "tests/support/script.h"

namespace km::exchange::test {

inline constexpr std::int32_t kSally = 2; // GBR 101
inline constexpr std::int32_t kTom = 3;   // GBR 202
inline constexpr std::int32_t kIrl7 = 4;  // IRL 7
inline constexpr std::int32_t kAnn = 5;   // GBR 33
inline constexpr std::int32_t kRace1 = 6;
inline constexpr std::int32_t kRace2 = 7;

class ImportTest : public km::series::test::SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        km::series::CurrentSeriesFile = km::test::FixturePath("series/club-4x3.blw");
        ShowMessageWindows();
        km::series::SeriesChanged = false;
    }

    // A CSV file of these bytes in the test's folder.
    std::string Csv(const std::string& name, const std::string& bytes) const
    {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static const km::series::ResRecord& Result(std::int32_t com, std::int32_t race)
    {
        EXPECT_TRUE(km::series::GetResult(com, race)) << com << "/" << race;
        return km::series::RESQ.rec;
    }

    static std::int32_t CompetitorOfSailNo(const std::string& sailNo)
    {
        for (long i = 1; i <= km::series::COMQ.records(); ++i) {
            if (km::series::COMQ.at(i).SAILNO.str() == sailNo) {
                return km::series::COMQ.at(i).HANDLE;
            }
        }
        return 0;
    }

    // Every stored field of every competitor and result, to show that nothing changed.
    static std::string Snapshot()
    {
        std::string text;
        for (long i = 1; i <= km::series::COMQ.records(); ++i) {
            for (const auto& field : km::series::ComFieldDescs()) {
                text += km::series::StoredFieldText(field.of(km::series::COMQ.at(i))) + "|";
            }
        }
        for (long i = 1; i <= km::series::RESQ.records(); ++i) {
            for (const auto& field : km::series::ResFieldDescs()) {
                text += km::series::StoredFieldText(field.of(km::series::RESQ.at(i))) + "|";
            }
        }
        return text + std::to_string(km::series::RACQ.records());
    }
};

} // namespace km::exchange::test
