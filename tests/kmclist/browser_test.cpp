// The competitor page opened in headless Chromium (skipped without it; KM_CHROMIUM names another
// browser): the browser reports nothing wrong with the page, and the rows it lays out are the
// series' listed competitors in the chosen order.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "kmclist/line_file.h"
#include "kmclist/list_page.h"
#include "kmclist/publish_list.h"
#include "kmclist/sort_order.h"
#include "platform/shell/open_with_desktop.h"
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

// Once the page and its pictures have loaded: how many pictures it shows and how many of them are
// broken, how many cells lack padding on either side, the body's fonts, and the Nett cell of each
// competitor row by its sail number, as "key=value" lines in a block of its own.
constexpr const char* kPageProbe = R"(<script>
window.addEventListener("load", function () {
  var lines = [];
  var broken = 0;
  for (var i = 0; i < document.images.length; ++i) {
    if (!document.images[i].complete || document.images[i].naturalWidth === 0) { ++broken; }
  }
  lines.push("images=" + document.images.length, "broken=" + broken);
  var unpadded = 0;
  document.querySelectorAll("td, th").forEach(function (cell) {
    var style = getComputedStyle(cell);
    if (parseFloat(style.paddingLeft) < 3 || parseFloat(style.paddingRight) < 3) { ++unpadded; }
  });
  lines.push("unpadded=" + unpadded, "font=" + getComputedStyle(document.body).fontFamily);
  var heads = Array.prototype.map.call(document.querySelectorAll("th"), function (th) { return th.textContent.trim(); });
  var nett = heads.indexOf("Nett"), sail = heads.indexOf("Sail No");
  document.querySelectorAll("tr.odd, tr.even").forEach(function (row) {
    lines.push("nett." + row.cells[sail].textContent.trim() + "=" + row.cells[nett].textContent.trim());
  });
  var pre = document.createElement("pre");
  pre.id = "km-probe";
  pre.textContent = "\n" + lines.join("\n") + "\n";
  document.body.appendChild(pre);
});
</script>
)";

std::map<std::string, std::string> ProbeLines(const std::string& dom)
{
    std::map<std::string, std::string> values;
    const std::size_t start = dom.find("<pre id=\"km-probe\">");
    if (start == std::string::npos) {
        return values;
    }
    std::istringstream lines(dom.substr(start, dom.find("</pre>", start) - start));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && line.find('<') == std::string::npos) {
            values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return values;
}

// The page as the Publish button writes it with the program's own style, laid out by the browser as
// a club would print it: the style's list-font variable filled in, the event burgee (chosen on
// another computer, lying beside the series) shown and the venue burgee that is nowhere left out, no
// picture broken, every cell padded, and a boat not scored yet without points.
TEST(Browser, ThePublishedPageShowsItsPicturesAndStyleWithPaddedCells)
{
    const std::string chromium = HeadlessBrowser();
    if (chromium.empty()) {
        GTEST_SKIP() << "no browser (KM_CHROMIUM or /usr/bin/chromium)";
    }
    namespace fs = std::filesystem;
    km::test::TempDir dir;
    fs::create_directories(dir.file("program/styles"));
    fs::create_directories(dir.file("club"));
    fs::copy_file(std::string(KM_RESOURCES) + "/publishing/styles/Classic.htm", dir.file("program/styles/Classic.htm"));
    fs::copy_file(std::string(KM_RESOURCES) + "/images/tick.png", dir.file("club/eburgee.png"));
    std::string bytes = km::test::ReadBytes(test::KmcFixture("flights.blw"));
    const std::string style = "\"serstylename\",\"Default\"";
    ASSERT_NE(bytes.find(style), std::string::npos);
    bytes.replace(bytes.find(style), style.size(),
                  "\"serstylename\",\"Classic\",\"\",\"\"\r\n\"serlistface\",\"Book Antiqua\",\"\",\"\"\r\n"
                  "\"sereventburgee\",\"C:\\Clubs\\eburgee.png\",\"\",\"\"\r\n"
                  "\"servenueburgee\",\"/nowhere/vburgee.gif\"");
    ListRun run;
    run.seriesFile = test::StampedFile(dir, "club/series.blw", bytes);
    run.programFolder = dir.file("program");
    run.settings = dir.file("registry.ini");
    ASSERT_TRUE(WriteWholeFile(run.settings, "[Options]\r\nMystylespath=\r\n"));
    ASSERT_TRUE(ReadListSeries(run).empty());
    run.sortColumns = {run.model.columnOf("sailno"), 0, 0};
    platform::shell::ClearDesktopRequests();
    PublishList(run);
    ASSERT_EQ(platform::shell::DesktopRequests(), std::vector<std::string>{dir.file("club/Competitors.htm")});
    const std::string page = ReadWholeFile(dir.file("club/Competitors.htm"));
    EXPECT_EQ(page.find('`'), std::string::npos) << "a variable of the style is left in the page";

    // The probe goes into a copy beside the page, so that the copy finds what the page finds.
    const std::string probed = dir.file("club/probed.htm");
    ASSERT_TRUE(
        WriteWholeFile(probed, std::regex_replace(page, std::regex("</body>"), std::string(kPageProbe) + "</body>")));
    std::vector<std::string> args = HeadlessArguments(dir.file("profile"));
    args.insert(args.end(), {"--dump-dom", "file://" + probed});
    ASSERT_EQ(RunProgram(chromium, args, dir.file("dom.out"), dir.file("dom.err")), 0)
        << ReadWholeFile(dir.file("dom.err"));
    EXPECT_EQ(PageErrors(ReadWholeFile(dir.file("dom.err")), "probed.htm"), std::vector<std::string>{});
    std::map<std::string, std::string> probe = ProbeLines(ReadWholeFile(dir.file("dom.out")));
    EXPECT_EQ(probe["images"], "1");
    EXPECT_EQ(probe["broken"], "0");
    EXPECT_EQ(probe["unpadded"], "0");
    EXPECT_EQ(probe["font"].rfind("\"Book Antiqua\", Georgia", 0), 0u) << probe["font"];
    EXPECT_EQ(probe["nett.103"], "12.0");
    EXPECT_EQ(probe["nett.7"], "3.3");
    EXPECT_EQ(probe["nett.12"], "") << "a boat not scored yet shows points";
    EXPECT_EQ(probe.count("nett.12"), 1u);
}

} // namespace
} // namespace kmclist
