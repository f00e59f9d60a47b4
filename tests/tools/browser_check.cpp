// browser-check IN.blw OUTDIR STYLE [TEMPLATE]
//
// Publishes the results page of a scored series with one of the program's styles, opens it in
// headless Chromium and checks what the browser made of it: both browser runs (the DOM dump and a screenshot,
// kept as OUTDIR/results.png) end cleanly with no error about the page on standard error, and the
// summary table the browser laid out holds every competitor's rank and points, in the series order.
// With TEMPLATE (a program template of a competitor list, "Competitor list.htm") that page is
// published instead, and the rows of its list the browser laid out must be the series' chosen
// competitors, each with its sail number, in the series order.
// Exit status: 0 passed, 1 a check failed (each reported), 2 a file could not be used, 77 no browser
// (KM_CHROMIUM names it; /usr/bin/chromium by default).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "platform/files/codepage.h"
#include "tests/support/child_processes.h"
#include "tests/support/run_home.h"
#include "tests/tools/headless_browser.h"
#include "tools/headless/publish_series_run.h"

namespace {

namespace se = km::series;

constexpr int kSkipped = 77;

// The class of each column of a table's column group.
std::vector<std::string> ColumnClasses(const std::string& table)
{
    std::vector<std::string> classes;
    const std::string marker = "<col class=\"";
    for (std::size_t at = table.find(marker); at != std::string::npos; at = table.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        classes.push_back(table.substr(start, table.find('"', start) - start));
    }
    return classes;
}

int CheckSummary(const std::string& dom)
{
    const std::vector<std::string> tables = DomElements(dom, "<table class=\"summarytable\"", "</table>");
    if (tables.empty()) {
        std::fprintf(stderr, "browser-check: the browser laid out no summary table\n");
        return 1;
    }
    const std::vector<std::string> classes = ColumnClasses(tables.front());
    int failures = 0;
    std::vector<std::string> rows = DomElements(tables.front(), "summaryrow\"", "</tr>");
    std::size_t row = 0;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        se::GetCompetitor(se::SORTQ.at(i).HANDLE);
        if (row >= rows.size()) {
            std::fprintf(stderr, "browser-check: row %zu (%s) is missing\n", row + 1, se::COMQ.rec.SAILNO.c_str());
            return failures + 1;
        }
        const std::vector<std::string> cells = DomElements(rows[row], "<td", "</td>");
        for (std::size_t c = 0; c < classes.size() && c < cells.size(); ++c) {
            if (classes[c] != "rank" && classes[c] != "nett" && classes[c] != "total") {
                continue;
            }
            const std::string code = classes[c] == "rank" ? "Rank" : classes[c] == "nett" ? "Nett" : "Total";
            const std::string expected = platform::files::Cp1252ToUtf8(se::CompetitorFieldText("t", code));
            if (DomText(cells[c]) != DomText(expected)) {
                std::fprintf(stderr, "browser-check: row %zu %s shows \"%s\", the series has \"%s\"\n", row + 1,
                             code.c_str(), DomText(cells[c]).c_str(), expected.c_str());
                ++failures;
            }
        }
        ++row;
    }
    std::printf("browser-check: %zu summary rows checked against the scored series\n", row);
    return failures == 0 ? 0 : 1;
}

// The text of every part between `open` and `close` of each row of the table's body.
std::vector<std::vector<std::string>> BodyRows(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    const std::size_t body = table.find("<tbody");
    if (body == std::string::npos) {
        return rows;
    }
    for (const std::string& row : DomElements(table.substr(body), "<tr", "</tr>")) {
        std::vector<std::string> cells;
        for (const std::string& cell : DomElements(row, "<td", "</td>")) {
            cells.push_back(DomText(cell));
        }
        rows.push_back(cells);
    }
    return rows;
}

int CheckCompetitorList(const std::string& dom)
{
    const std::vector<std::string> tables = DomElements(dom, "<table class=\"entry\"", "</table>");
    if (tables.empty()) {
        std::fprintf(stderr, "browser-check: the browser laid out no competitor list\n");
        return 1;
    }
    // The sail number's column, found by its heading.
    const std::string heading = DomText(
        platform::files::Cp1252ToUtf8(km::services::HtmlEscape(se::ColumnHeading(se::kColField, "SailNo", false))));
    const std::vector<std::string> headings = DomElements(tables.front(), "<th>", "</th>");
    std::size_t column = 0;
    while (column < headings.size() && DomText(headings[column]) != heading) {
        ++column;
    }
    if (column == headings.size()) {
        std::fprintf(stderr, "browser-check: the list has no \"%s\" column\n", heading.c_str());
        return 1;
    }
    std::vector<std::string> expected;
    for (long i = 1; i <= se::SORTQ.records(); ++i) {
        se::GetCompetitor(se::SORTQ.at(i).HANDLE);
        if (se::ComExprMatches(se::SER.serentrypacked.str()) != 0) {
            expected.push_back(DomText(platform::files::Cp1252ToUtf8(km::services::HtmlEscape(se::COMQ.rec.SAILNO))));
        }
    }
    const std::vector<std::vector<std::string>> rows = BodyRows(tables.front());
    int failures = rows.size() == expected.size() ? 0 : 1;
    if (failures != 0) {
        std::fprintf(stderr, "browser-check: the list shows %zu rows, the series chooses %zu competitors\n",
                     rows.size(), expected.size());
    }
    for (std::size_t r = 0; r < rows.size() && r < expected.size(); ++r) {
        const std::string shown = column < rows[r].size() ? rows[r][column] : std::string("(no cell)");
        if (shown != expected[r]) {
            std::fprintf(stderr, "browser-check: row %zu shows sail number \"%s\", the series order has \"%s\"\n",
                         r + 1, shown.c_str(), expected[r].c_str());
            ++failures;
        }
    }
    std::printf("browser-check: %zu list rows checked against the series order\n", rows.size());
    return failures == 0 ? 0 : 1;
}

// The check the arguments ask for: the exit status of the program.
int Check(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: browser-check IN.blw OUTDIR STYLE [TEMPLATE]\n");
        return 2;
    }
    const std::filesystem::path outDir = std::filesystem::absolute(argv[2]);
    if (!StartBrowserCheck(outDir.string(), argv[3], "browser-check")) {
        return 2;
    }
    const std::string chromium = HeadlessBrowser();
    if (chromium.empty()) {
        std::printf("browser-check: no browser (KM_CHROMIUM or /usr/bin/chromium); skipped\n");
        return kSkipped;
    }

    PublishSeriesRequest request;
    request.in = argv[1];
    request.out = (outDir / "results.htm").string();
    request.styleName = argv[3];
    const bool list = argc == 5;
    if (list) {
        request.templateFile = km::services::ProgramFolder() + "/templates/" + argv[4];
    }
    if (!PublishEveryTable(request, "browser-check")) {
        return 2;
    }

    const std::string url = "file://" + request.out;
    // The DOM dump and the screenshot run side by side, each with a profile of its own.
    std::vector<ProgramRun> runs{{chromium, HeadlessArguments((outDir / "profile-dump").string()),
                                  (outDir / "dump.out").string(), (outDir / "dump.err").string()},
                                 {chromium, HeadlessArguments((outDir / "profile-screenshot").string()),
                                  (outDir / "screenshot.out").string(), (outDir / "screenshot.err").string()}};
    runs[0].args.insert(runs[0].args.end(), {"--dump-dom", url});
    runs[1].args.insert(runs[1].args.end(), {"--screenshot=" + (outDir / "results.png").string(),
                                             "--window-size=1024,1400", "--hide-scrollbars", url});
    RunSideBySide(runs);
    int failures = 0;
    for (const ProgramRun& run : runs) {
        if (run.status != 0) {
            std::fprintf(stderr, "browser-check: the run of %s ended with status %d:\n%s", run.out.c_str(), run.status,
                         LastLines(run.err, 10).c_str());
            ++failures;
        }
        for (const std::string& line : PageErrors(ReadWholeFile(run.err), "results.htm")) {
            std::fprintf(stderr, "browser-check: the browser reported: %s\n", line.c_str());
            ++failures;
        }
    }
    if (!std::filesystem::exists(outDir / "results.png")) {
        std::fprintf(stderr, "browser-check: no screenshot was written\n");
        ++failures;
    }
    const std::string dom = ReadWholeFile((outDir / "dump.out").string());
    failures += list ? CheckCompetitorList(dom) : CheckSummary(dom);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const km::test::RunHome home;
    // The browser's own helper processes must all be gone when the check is.
    km::test::AdoptOrphans();
    const int status = Check(argc, argv);
    return km::test::StatusWithoutLeftChildren("browser-check", status);
}
