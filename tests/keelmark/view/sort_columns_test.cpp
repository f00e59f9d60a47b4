// The grid's two sort columns are kept as positions on screen (sersortcol, sersortcol2) and saved
// with the series. Whatever shows, hides, moves or inserts columns before them (an interface switch,
// the column windows, a new race), the sort stays on the columns it was on. So with "Competitor
// aliasing" ticked in Setup > User interface, the example elapsed series stays in rank order in the
// grid, on the page Ctrl+P publishes and in the file saved and opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/view/grid_rows.h"
#include "keelmark/view/refresh.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/fixtures.h"

namespace km::view::test {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Script;
using platform::ui::Window;

// The code of the column that grid position n shows ("Rank"; a race's handle); "<none>" when the grid
// has no such position.
std::string SortedBy(std::int32_t n)
{
    std::int32_t what = 0;
    std::string spec;
    return se::GetViewColumn(n, what, spec) ? spec : std::string("<none>");
}

// The ranks as the rows show them from the top ("1st", "2nd" ...).
std::vector<std::string> ShownRanks(const Window& w)
{
    const int column = se::GetViewColumnIndex(se::kColField, "Rank");
    std::vector<std::string> ranks;
    for (int r = 1; r <= w.rowCount("VQ"); ++r) {
        ranks.push_back(w.gridCell("VQ", r, column).text);
    }
    return ranks;
}

// The ranks of the first table of a published page (the series summary), from the top.
std::vector<std::string> PublishedRanks(const std::string& page)
{
    const std::string cell = "<td class=\"rank\">";
    const std::size_t end = page.find("</table>");
    std::vector<std::string> ranks;
    for (std::size_t at = page.find(cell); at < end; at = page.find(cell, at)) {
        at += cell.size();
        ranks.push_back(page.substr(at, page.find('<', at) - at));
    }
    return ranks;
}

// The ranks of every boat of the series, from 1st down, each no better than the one above.
void ExpectRankOrder(const std::vector<std::string>& ranks)
{
    ASSERT_EQ(static_cast<long>(ranks.size()), se::COMQ.records()) << ::testing::PrintToString(ranks);
    EXPECT_EQ(ranks.front(), "1st");
    for (std::size_t i = 1; i < ranks.size(); ++i) {
        EXPECT_LE(se::TextToWhole(ranks[i - 1]), se::TextToWhole(ranks[i])) << ::testing::PrintToString(ranks);
    }
}

class SortColumns : public SeriesWindowTest {
protected:
    // A copy of an example series that ships with the program, as the first run finds it.
    std::string Example(const std::string& name)
    {
        const std::string path = dir_.file(name);
        std::filesystem::remove(path);
        std::filesystem::copy_file(std::string(KM_EXAMPLES) + "/" + name, path);
        return path;
    }
    // Opens a series file and lays its grid out as the window does.
    void Open(const std::string& path)
    {
        ASSERT_EQ(km::series_file::LoadSeries(path, true, true, false), 0);
        se::CurrentSeriesFile = path;
        BuildGridRows(sw_);
    }
    // The elapsed example sorted by Rank, then by Nett.
    void OpenElapsedByRankThenNett()
    {
        Open(Example("elapsed.blw"));
        se::SER.sersortcol = se::GetViewColumnIndex(se::kColField, "Rank");
        se::SER.sersortcol2 = se::GetViewColumnIndex(se::kColField, "Nett");
        BuildGridRows(sw_);
        ASSERT_EQ(SortedBy(se::SER.sersortcol), "Rank");
        ASSERT_EQ(SortedBy(se::SER.sersortcol2), "Nett");
    }
    std::vector<std::int32_t> RowOrder() const
    {
        std::vector<std::int32_t> order;
        for (const GridRow& row : sw_.VQ) {
            order.push_back(row.COMHANDLE);
        }
        return order;
    }
};

TEST_F(SortColumns, StayOnTheirColumnsWhateverShowsHidesMovesOrInsertsColumnsBeforeThem)
{
    const struct {
        const char* change;
        std::function<void()> make;
        const char* second; // what the second sort column sorts by after it
    } cases[] = {
        {"Competitor aliasing brings the Alias column in before Rank",
         [] {
             se::UIQ.get(1);
             se::UIQ.rec.LITE = 0;
             se::UIQ.rec.COMPALIAS = 1;
             se::UIQ.put();
             se::MergeColumns();
         },
         "Nett"},
        {"a column shown between them", [] { se::SetColumnView(se::kColField, "Division", "Yes"); }, "Nett"},
        {"a column hidden before them", [] { se::SetColumnView(se::kColField, "Exclude", "No"); }, "Nett"},
        {"a column moved past the first", [] { se::MoveColumnDown(se::kColField, "Exclude"); }, "Nett"},
        {"a race added before the second", [] { se::AddRace(); }, "Nett"},
        // The column sorted by leaves the grid: the sort falls back to the Rank column.
        {"the second one hidden", [] { se::SetColumnView(se::kColField, "Nett", "No"); }, "Rank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        OpenElapsedByRankThenNett();
        const std::vector<std::int32_t> order = RowOrder();
        const std::int32_t rankWas = se::SER.sersortcol;
        const std::int32_t nettWas = se::SER.sersortcol2;
        c.make();
        BuildGridRows(sw_);
        // Each change moves a column sorted by (or takes it away).
        EXPECT_TRUE(se::GetViewColumnIndex(se::kColField, "Rank") != rankWas ||
                    se::GetViewColumnIndex(se::kColField, "Nett") != nettWas);
        EXPECT_EQ(SortedBy(se::SER.sersortcol), "Rank");
        EXPECT_EQ(SortedBy(se::SER.sersortcol2), c.second);
        EXPECT_EQ(RowOrder(), order);
    }
}

// A series opened after another one was laid out (closed, then another opened in the same window)
// sorts by the columns its own file numbers, not by those the earlier layout had there.
TEST_F(SortColumns, ASeriesOpenedAfterAnotherSortsByThePositionsItsFileGives)
{
    OpenElapsedByRankThenNett();
    std::string club = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    club += "\"sersortcol\",\"2\",\"\",\"\"\r\n\"sersortcol2\",\"1\",\"\",\"\"\r\n";
    const std::string path = dir_.file("club-sorted.blw");
    km::test::WriteBytes(path, club);
    Open(path);
    EXPECT_EQ(se::SER.sersortcol, 2);
    EXPECT_EQ(se::SER.sersortcol2, 1);
}

TEST_F(SortColumns, WithCompetitorAliasingTheElapsedSeriesStaysInRankOrderOnScreenOnThePageAndInTheFile)
{
    sv::SetProgramFolder(km::test::FixturePath("../../keelmark/resources/publishing"));
    sv::PutSetting("Remember", "Republish", "0");
    for (const char* key : {"Wininet", "style"}) {
        sv::PutSetting("SkipOneTime", key, "1");
    }
    const std::string path = Example("elapsed.blw");
    const std::string page = dir_.file("results.htm");
    std::int32_t rankColumn = 0;
    Script s;
    s.window("WinSeries").press("FILEOPEN");
    s.files({path});
    // Ctrl+F9, then Setup > User interface: "Competitor aliasing" ticked, OK.
    s.window("WinSeries").press("RESCOREBUTTON").press("SETUPUSERINTERFACE");
    s.window("WinUI").tick("COMPALIAS").press("OK");
    s.window("WinSeries").run([&rankColumn](Window& w) {
        ASSERT_GT(se::GetViewColumnIndex(se::kColField, "Alias"), 0); // the Alias column came in
        rankColumn = se::GetViewColumnIndex(se::kColField, "Rank");
        EXPECT_EQ(se::SER.sersortcol, rankColumn);
        ExpectRankOrder(ShownRanks(w));
        EXPECT_EQ(w.menuItemShortcut("PUBLISHITEM1"), "Ctrl+P");
    });
    // Ctrl+P: the results page written to a file.
    s.press("PUBLISHITEM1");
    s.window("WinPublishOptions").press("BUTTON2");
    s.window("WinPublishWiz").pick("WHEREDESC", 2).type("WEBDOC", page).press("PUBLISH");
    km::test::AnswerMyMessage(s, "written OK.");
    // Ctrl+S, closed and opened again.
    s.window("WinSeries").press("FILESAVE").press("FILECLOSE").press("FILEOPEN");
    s.files({path});
    s.window("WinSeries").run([&rankColumn](Window& w) {
        EXPECT_EQ(se::GetViewColumnIndex(se::kColField, "Rank"), rankColumn);
        EXPECT_EQ(se::SER.sersortcol, rankColumn);
        ExpectRankOrder(ShownRanks(w));
    });
    s.close();
    Run();
    EXPECT_TRUE(s.finished());

    ExpectRankOrder(PublishedRanks(km::test::ReadBytes(page)));
    const std::string saved = km::test::ReadBytes(path);
    EXPECT_NE(saved.find("\"sersortcol\",\"" + std::to_string(rankColumn) + "\""), std::string::npos);
}

} // namespace
} // namespace km::view::test
