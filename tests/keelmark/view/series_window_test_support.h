#pragma once

// Shared by the tests of the series window: settings in a folder of the test's own (for the test's
// life only), a fixture series opened as the file commands leave it, and the window's loop run on
// that data.

#include <gtest/gtest.h>

#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/series_view.h"
#include "keelmark/view/series_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/script.h"

namespace km::view::test {

// How many results of the open series carry points.
inline long ScoredResults()
{
    long scored = 0;
    for (long i = 1; i <= km::series::RESQ.records(); ++i) {
        scored += km::series::RESQ.at(i).POINTS.empty() ? 0 : 1;
    }
    return scored;
}

// How many competitors a series file holds.
inline long CompetitorsIn(const std::string& bytes)
{
    long count = 0;
    for (std::size_t at = bytes.find("\"comphigh\""); at != std::string::npos;
         at = bytes.find("\"comphigh\"", at + 1)) {
        ++count;
    }
    return count;
}

class SeriesWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start-up's own first open is not part of these tests.
        sw_.firstOpenDone = true;
    }

    // Opens a fixture ("series/club-4x3.blw") as the open series, backed by a copy of its file in
    // the test's folder; the series has no unsaved change.
    void OpenFixture(const std::string& relative)
    {
        const std::string copy = dir_.file(relative.substr(relative.rfind('/') + 1));
        const std::string bytes = km::test::ReadBytes(km::test::FixturePath(relative));
        ASSERT_FALSE(bytes.empty()) << relative;
        km::test::WriteBytes(copy, bytes);
        ASSERT_EQ(km::series_file::LoadSeries(copy, true, true, false), 0);
        km::series::CurrentSeriesFile = copy;
        km::series::CurrentSeriesFolder = dir_.path();
        sw_.FileBacked = true;
        km::series::SeriesChanged = false;
    }
    // A new series that was never saved.
    void OpenNewSeries()
    {
        km::series::CurrentSeriesFile = "New series 1.blw";
        km::series::CurrentSeriesFolder.clear();
        sw_.FileBacked = false;
    }
    // The interface switches that show the flight and alias menu items are turned on.
    static void ShowFlightAndAliasItems()
    {
        km::series::UIQ.rec.LITE = 0;
        km::series::UIQ.rec.APPLE = 1;
        km::series::UIQ.rec.COMPALIAS = 1;
        if (km::series::UIQ.records() > 0) {
            km::series::UIQ.put();
        }
    }
    // The handle of the race of that rank (0 when there is none).
    static std::int32_t RaceAtRank(std::int32_t rank)
    {
        for (long i = 1; i <= km::series::RACQ.records(); ++i) {
            if (km::series::RACQ.at(i).RANK == rank) {
                return km::series::RACQ.at(i).HANDLE;
            }
        }
        return 0;
    }
    // Runs the window's loop until it closes, playing the script.
    void Run() { RunSeriesWindow(sw_); }

    km::test::TempDir dir_;
    km::services::SettingsLocationForTest settings_{true, dir_.path()};
    SeriesWindow sw_;
};

} // namespace km::view::test
