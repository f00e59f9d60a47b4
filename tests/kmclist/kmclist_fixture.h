#pragma once

// Shared steps of KMCList's tests: fixture series copied with a known last-write time, the model read
// from them, and golden files compared (KM_UPDATE_GOLDEN=1 writes them anew after a reviewed change).

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utime.h>
#include <vector>

#include "kmclist/competitor_model.h"
#include "kmclist/series_reader.h"
#include "tests/support/fixtures.h"
#include "tools/headless/golden.h"

namespace kmclist::test {

inline std::string KmcFixture(const std::string& name)
{
    return std::string(KM_KMCLIST_FIXTURES) + "/" + name;
}

// 9 May 2026, 14:07:05 in the tests' time zone (UTC).
inline constexpr std::time_t kStampTime = 1778335625;

inline void SetWriteTime(const std::string& path, std::time_t when)
{
    utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

// A copy of `bytes` in `dir` named `name`, last written at kStampTime.
inline std::string StampedFile(const km::test::TempDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.file(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    SetWriteTime(path, kStampTime);
    return path;
}

inline std::string StampedFixture(const km::test::TempDir& dir, const std::string& fixture)
{
    return StampedFile(dir, "series.blw", km::test::ReadBytes(fixture));
}

inline CompetitorModel ReadBytesAsSeries(const std::string& bytes)
{
    km::test::TempDir dir;
    CompetitorModel model;
    ReadSeriesFile(StampedFile(dir, "series.blw", bytes), model);
    return model;
}

inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Compares `bytes` with the golden file (or writes it under KM_UPDATE_GOLDEN=1).
inline void ExpectGolden(const std::string& bytes, const std::string& golden)
{
    const km::test::GoldenCompare compare = km::test::CompareWithGolden(bytes, KmcFixture(golden));
    EXPECT_TRUE(compare.same()) << compare.report;
}

} // namespace kmclist::test
