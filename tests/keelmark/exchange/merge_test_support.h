#pragma once

// The fixture series of the merge and nations tests (tests/fixtures/exchange/), and the open
// series as a table of places that a test compares with the tables worked by hand beside them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keelmark/series/tables.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::exchange::test {

namespace se = km::series;

inline std::string ExchangeFixture(const std::string& name)
{
    return km::test::FixturePath("exchange/" + name);
}

class ExchangeTest : public se::test::SeriesFileTest {
protected:
    // Opens a fixture of tests/fixtures/exchange/ as the open series, marked clean.
    void OpenFixture(const std::string& name)
    {
        ASSERT_EQ(km::series_file::LoadSeries(ExchangeFixture(name), true, true, false), 0);
        se::SeriesChanged = false;
    }
};

// One row per competitor in handle order: the helm's name, then its recorded place in each race in
// rank order ("-" when nothing is recorded): "Ann 1 1 1 1 1".
inline std::vector<std::string> PlacesTable()
{
    std::vector<std::pair<std::int32_t, std::int32_t>> races; // (rank, handle)
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        races.emplace_back(se::RACQ.at(i).RANK, se::RACQ.at(i).HANDLE);
    }
    std::sort(races.begin(), races.end());
    std::vector<std::string> rows;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const se::ComRecord& c = se::COMQ.at(i);
        std::string row = c.HELMNAME.str();
        for (const auto& race : races) {
            const se::ResRecord r = se::test::Result(c.HANDLE, race.second);
            row += " " + (r.RESTYPE == 0 ? std::string("-") : r.RECORDEDPOS.str());
        }
        rows.push_back(row);
    }
    return rows;
}

// Every competitor has exactly one result in every race, and nothing else is there.
inline void ExpectOneResultPerCompetitorAndRace()
{
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (long i = 1; i <= se::RESQ.records(); ++i) {
        const auto key = std::pair(se::RESQ.at(i).COMHANDLE, se::RESQ.at(i).RACHANDLE);
        EXPECT_TRUE(seen.insert(key).second) << "two results of " << key.first << "/" << key.second;
    }
    EXPECT_EQ(static_cast<long>(seen.size()), se::COMQ.records() * se::RACQ.records());
}

} // namespace km::exchange::test
