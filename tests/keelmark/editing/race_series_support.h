#pragma once

// A small series for the race windows' tests: races with starts of their own, and the look-ups the
// tests check them by.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/wiring/modules.h"
#include "tests/keelmark/services/window_fixture.h"

namespace km::editing::test {

namespace se = km::series;

class RaceWindowTest : public km::test::WindowTest {
protected:
    void SetUp() override
    {
        km::test::WindowTest::SetUp();
        km::wiring::ResetAll();
    }
    void TearDown() override
    {
        km::wiring::ResetAll();
        km::test::WindowTest::TearDown();
    }

    // `races` races of `competitors` competitors; nothing unsaved.
    static void MakeSeries(long races, long competitors)
    {
        se::InitSeriesData(races, competitors, true);
        se::SeriesChanged = false;
    }
    static std::int32_t RaceAtRank(std::int32_t rank)
    {
        for (long i = 1; i <= se::RACQ.records(); ++i) {
            if (se::RACQ.at(i).RANK == rank) {
                return se::RACQ.at(i).HANDLE;
            }
        }
        return 0;
    }
    static se::RacRecord Race(std::int32_t handle)
    {
        EXPECT_TRUE(se::GetRace(handle)) << handle;
        return se::RACQ.rec;
    }
    // Gives the race starts with these names, each finishing by `finishes`.
    static void GiveStarts(std::int32_t race, const std::vector<std::string>& names,
                           const std::string& finishes = "Place")
    {
        se::StartList starts;
        for (const auto& name : names) {
            starts.clearRecord();
            starts.rec.NAME = name;
            starts.rec.FINISHES = finishes;
            starts.rec.WEIGHT = 1;
            starts.add();
        }
        se::GetRace(race);
        se::RACQ.rec.STARTS = se::WriteStarts(starts);
        se::RACQ.put();
    }
    // The names of the race's starts, in order.
    static std::vector<std::string> StartNames(std::int32_t race)
    {
        se::StartList starts;
        se::ReadStarts(starts, Race(race).STARTS.str());
        std::vector<std::string> names;
        for (long i = 1; i <= starts.records(); ++i) {
            names.push_back(starts.at(i).NAME);
        }
        return names;
    }
};

} // namespace km::editing::test
