// The example series that ship with the program, opened as a user opens them: they open without
// unsaved changes, their results page publishes the summary and the race tables, and their race
// columns are wide enough for a race's heading, a code and a finish time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "keelmark/series/col.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "tests/keelmark/view/series_window_test_support.h"

namespace km::view::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

class ExampleSeries : public SeriesWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleSeries, OpensCleanWithItsTablesPublishedAndItsRaceColumnsWideEnough)
{
    // A copy, as the first run finds them beside the program.
    const std::string path = dir_.file(GetParam());
    std::filesystem::copy_file(std::string(KM_EXAMPLES) + "/" + GetParam(), path);
    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.files({path});
    s.window("WinSeries").run([&path](Window& w) {
        EXPECT_EQ(se::CurrentSeriesFile, path);
        EXPECT_EQ(w.statusText(2), "Clean");
        EXPECT_EQ(se::SER.serpubincludeseries, 1);
        EXPECT_EQ(se::SER.serpubincluderacetables, 1);
        int needed = 0;
        for (const char* text : {"Race 1", "DNF", "13:12:40"}) {
            needed = std::max(needed, w.gridTextWidth("VQ", text));
        }
        const auto columns = w.gridColumns("VQ");
        bool anyRace = false;
        for (long c = 1; c <= se::GRIDCOLQ.records() && c <= static_cast<long>(columns.size()); ++c) {
            if (se::GRIDCOLQ.at(c).WHAT == se::kColRaces) {
                anyRace = true;
                EXPECT_GE(columns[static_cast<std::size_t>(c - 1)].width, needed) << "column " << c;
            }
        }
        EXPECT_TRUE(anyRace);
    });
    s.close(); // an unsaved change would ask whether to save it, which the script does not answer
    Run();
    EXPECT_TRUE(s.finished());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleSeries, ::testing::Values("onedesign.blw", "elapsed.blw", "startfinish.blw"),
                         [](const auto& test) {
                             const std::string name = test.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
} // namespace km::view::test
