// The competitor page opened in headless Chromium (skipped without it; KM_CHROMIUM names another
// browser): the browser reports nothing wrong with the page, and the rows it lays out are the
// series' listed competitors in the chosen order.

#include <gtest/gtest.h>

#include <regex>

#include "kmclist/line_file.h"
#include "kmclist/list_page.h"
#include "kmclist/sort_order.h"
#include "tests/kmclist/kmclist_fixture.h"
#include "tests/tools/headless_browser.h"

namespace kmclist {
namespace {

// The text of the first cell of every competitor row of the DOM the browser laid out.
std::vector<std::string> FirstCells(const std::string& dom)
{
    std::vector<std::string> cells;
    const std::regex row(R"re(<tr class="(odd|even)">\s*<td>\s*(?:<b>\s*)?([^<]*?)\s*(?:</b>\s*)?</td>)re");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator(); ++it) {
        cells.push_back((*it)[2]);
    }
    return cells;
}

TEST(Browser, LaysOutTheListedCompetitorsInTheChosenOrderWithoutAnError)
{
    const std::string chromium = HeadlessBrowser();
    if (chromium.empty()) {
        GTEST_SKIP() << "no browser (KM_CHROMIUM or /usr/bin/chromium)";
    }
    km::test::TempDir dir;
    CompetitorModel model;
    ReadSeriesFile(test::StampedFixture(dir, test::KmcFixture("flights.blw")), model);
    model.signOut = true;
    const SortState state = FillSortKeys(model, {model.columnOf("flight"), model.columnOf("sailno"), 0});
    ListOptions options;
    options.headings = {true, true, true};
    options.pageBreaks = true;
    options.itemsPerPage = 20;
    RowParity parity;
    const std::string page = dir.file("Competitors.htm");
    ASSERT_FALSE(
        WriteLineFile(page, CompetitorListPage(model, state, options, DefaultStyleLines(), parity), LineFileKind::Page)
            .failed());

    std::vector<std::string> args = HeadlessArguments(dir.file("profile"));
    args.insert(args.end(), {"--dump-dom", "file://" + page});
    ASSERT_EQ(RunProgram(chromium, args, dir.file("dom.out"), dir.file("dom.err")), 0)
        << ReadWholeFile(dir.file("dom.err"));
    EXPECT_EQ(PageErrors(ReadWholeFile(dir.file("dom.err")), "Competitors.htm"), std::vector<std::string>{});

    std::vector<std::string> expected;
    for (const std::size_t row : state.listed) {
        expected.push_back(model.value(model.rows[row], model.columnOf("sailno")));
    }
    EXPECT_EQ(expected, (std::vector<std::string>{"7", "12", "103", "GBR 12", "88", "55"}));
    EXPECT_EQ(FirstCells(ReadWholeFile(dir.file("dom.out"))), expected);
}

} // namespace
} // namespace kmclist
