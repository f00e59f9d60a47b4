// layout-check IN.blw OUTDIR STYLE wide|phone|print
//
// Publishes a scored series with one of the program's styles, lays the page out in headless
// Chromium and checks what a race officer would see:
//   wide   the results page on a 1280-pixel screen: the summary table's Nett heading and the
//          leader's Nett cell lie within the window, and the page needs no sideways scrolling.
//   phone  the results page on a 390-pixel phone: the page itself does not scroll sideways, the
//          summary table scrolls inside its own box, and once it is scrolled to its end the rank
//          column has kept its place, the boat or sail-number column (whichever comes first) stands
//          pinned beside it, both on top of the cells that scroll under them, and Nett is in view.
//   print  "Results for print" printed to PDF on A4 landscape: the PDF's text holds the Total and
//          Nett headings and a line with the leader's sail number that ends with the leader's
//          total and nett points (so no column was cut off at the page's edge).
// The browser measures the page, shown in a frame of the width asked for, through a short script
// added to a copy of it, which writes what it found into the page as "key=value" lines; the frame
// passes them to the page around it, whose DOM dump brings them back. Screenshots (wide.png,
// phone.png and phone-scrolled.png) and the PDF stay in OUTDIR for a person to look at.
// Exit status: 0 passed, 1 a check failed (each reported), 2 a file could not be used, 77 no
// browser (KM_CHROMIUM names it; /usr/bin/chromium by default) or, for print, no pdftotext.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "platform/files/codepage.h"
#include "tests/support/child_processes.h"
#include "tests/support/run_home.h"
#include "tests/tools/headless_browser.h"
#include "tools/headless/publish_series_run.h"

namespace {

namespace se = km::series;
namespace fs = std::filesystem;

constexpr int kSkipped = 77;
constexpr int kWindowHeight = 1400;

// Measures the first summary table: the window and page widths, the box that scrolls the table
// sideways, and the place of the rank, identity (the first of boat and sail number) and Nett
// columns' heading and first cells, before and after the box is scrolled to its end.
constexpr const char* kProbeScript = R"(<script>
(function () {
  var lines = [];
  function note(key, value) { lines.push(key + "=" + value); }
  function finish() {
    var pre = document.createElement("pre");
    pre.id = "km-probe";
    pre.style.display = "none";
    pre.textContent = "\n" + lines.join("\n") + "\n";
    document.body.appendChild(pre);
  }
  var table = document.querySelector("table.summarytable");
  if (!table || !table.tHead || table.tBodies.length === 0) { finish(); return; }
  var cols = table.querySelectorAll("col");
  function column(name) {
    for (var i = 0; i < cols.length; ++i) { if (cols[i].classList.contains(name)) { return i; } }
    return -1;
  }
  var scroller = table;
  while (scroller !== document.body) {
    var overflow = getComputedStyle(scroller).overflowX;
    if (overflow === "auto" || overflow === "scroll") { break; }
    scroller = scroller.parentElement;
  }
  if (scroller === document.body) { scroller = document.scrollingElement; }
  var head = table.tHead.rows[0];
  var first = table.tBodies[0].rows[0];
  var ident = column("sailno");
  var boat = column("boat");
  if (boat >= 0 && (ident < 0 || boat < ident)) { ident = boat; }
  var watched = { rank: column("rank"), ident: ident, nett: column("nett") };
  note("viewport", document.documentElement.clientWidth);
  note("page.width", document.documentElement.scrollWidth);
  var box = scroller.getBoundingClientRect();
  note("box.left", Math.round(box.left));
  note("box.right", Math.round(box.left + scroller.clientWidth));
  note("box.scrollable", scroller.scrollWidth - scroller.clientWidth);
  function measure(stage) {
    for (var name in watched) {
      var at = watched[name];
      if (at < 0) { continue; }
      if (!head.cells[at] || !first.cells[at]) { note("short." + name, 1); continue; }
      [["head", head.cells[at]], ["cell", first.cells[at]]].forEach(function (pair) {
        var r = pair[1].getBoundingClientRect();
        var key = stage + "." + name + "." + pair[0];
        note(key + ".left", Math.round(r.left));
        note(key + ".right", Math.round(r.right));
        var hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        note(key + ".ontop", hit !== null && pair[1].contains(hit) ? 1 : 0);
      });
    }
  }
  try {
    measure("before");
    scroller.scrollLeft = scroller.scrollWidth;
    note("scrolled", Math.round(scroller.scrollLeft));
    measure("after");
  } catch (e) {
    note("broken", 1);
  }
  finish();
})();
</script>
)";

// A4 landscape, as the race officer chooses it in the print dialog.
constexpr const char* kA4Landscape = "<style>@page { size: A4 landscape; }</style>\n";

// The page with `addition` put just before the closing tag `before`; blank when the page lacks it.
std::string WithInserted(const std::string& page, const std::string& before, const std::string& addition)
{
    const std::size_t at = page.rfind(before);
    if (at == std::string::npos) {
        return {};
    }
    return page.substr(0, at) + addition + page.substr(at);
}

// The numbers the probe wrote into the page.
std::map<std::string, double> ProbeValues(const std::string& dom)
{
    std::map<std::string, double> values;
    const std::size_t start = dom.find("<pre id=\"km-probe\"");
    if (start == std::string::npos) {
        return values;
    }
    std::istringstream lines(dom.substr(start, dom.find("</pre>", start) - start));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || line.find('<') != std::string::npos) {
            continue;
        }
        double value = 0;
        const char* first = line.data() + eq + 1;
        if (std::from_chars(first, line.data() + line.size(), value).ec == std::errc()) {
            values[line.substr(0, eq)] = value;
        }
    }
    return values;
}

// One check's reading of the probe: each failed condition reported with the numbers behind it.
class Verdict {
public:
    explicit Verdict(std::map<std::string, double> values) : values_(std::move(values))
    {
        if (values_.empty()) {
            fail("the browser found no summary table to measure");
        }
        for (const char* name : {"rank", "ident", "nett"}) {
            if (values_.count(std::string("short.") + name) > 0) {
                fail(std::string("the summary's heading or first row lacks its ") + name + " cell");
            }
        }
        if (values_.count("broken") > 0) {
            fail("measuring the summary table failed in the browser");
        }
    }

    // A number the probe wrote; a missing one fails the check (once) and compares as NaN, so
    // every condition on it fails too without further words.
    double at(const std::string& key)
    {
        const auto found = values_.find(key);
        if (found != values_.end()) {
            return found->second;
        }
        if (!values_.empty() && !missingReported_) {
            fail("the page gave no " + key);
        }
        missingReported_ = true;
        return std::nan("");
    }

    // Fails unless `ok`, saying what was expected.
    void expect(bool ok, const std::string& what)
    {
        if (!ok && !missingReported_ && !values_.empty()) {
            fail(what);
        }
    }

    void fail(const std::string& what)
    {
        std::fprintf(stderr, "layout-check: %s\n", what.c_str());
        ++failures_;
    }

    int failures() const { return failures_; }

private:
    std::map<std::string, double> values_;
    int failures_ = 0;
    bool missingReported_ = false;
};

std::string Number(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The browser and the folder its runs write into.
struct BrowserRun {
    fs::path outDir;
    std::string chromium;

    // One run of the browser: its name (that of its output files), the page and the extra arguments.
    struct Run {
        std::string name;
        fs::path page;
        std::vector<std::string> extra;
    };

    // Runs the browser on each page, side by side, each with a profile of its own; the number of
    // runs that failed or complained about their page, each reported with the browser's words.
    int runAll(const std::vector<Run>& runs) const
    {
        std::vector<ProgramRun> programs;
        for (const Run& r : runs) {
            std::vector<std::string> args = HeadlessArguments((outDir / ("profile-" + r.name)).string());
            args.insert(args.end(), r.extra.begin(), r.extra.end());
            args.push_back("file://" + r.page.string());
            programs.push_back(
                {chromium, args, (outDir / (r.name + ".out")).string(), (outDir / (r.name + ".err")).string()});
        }
        RunSideBySide(programs);
        int failures = 0;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const ProgramRun& p = programs[k];
            bool ok = p.status == 0;
            if (!ok) {
                std::fprintf(stderr, "layout-check: the %s run ended with status %d:\n%s", runs[k].name.c_str(),
                             p.status, LastLines(p.err, 10).c_str());
            }
            for (const std::string& line : PageErrors(ReadWholeFile(p.err), runs[k].page.filename().string())) {
                std::fprintf(stderr, "layout-check: the browser reported: %s\n", line.c_str());
                ok = false;
            }
            failures += ok ? 0 : 1;
        }
        return failures;
    }

    // The page shown in a frame `width` pixels wide (the browser's window is never narrower than
    // 500 pixels, a phone is); the frame hands what the probe wrote in it to the page around it.
    fs::path framed(const fs::path& page, int width) const
    {
        const std::string w = std::to_string(width);
        const std::string frame =
            "<!DOCTYPE html>\n<html><head><style>html, body { margin: 0; } iframe { display: block; border: 0; }"
            "</style></head><body>\n<iframe src=\"" +
            page.filename().string() + "\" width=\"" + w + "\" height=\"" + std::to_string(kWindowHeight) +
            "\" onload=\"var probe = this.contentDocument.getElementById('km-probe');"
            " if (probe) { document.getElementById('km-probe').textContent = probe.textContent; }\"></iframe>\n"
            "<pre id=\"km-probe\"></pre>\n</body></html>\n";
        const fs::path framePage = outDir / ("frame-" + w + "-" + page.filename().string());
        return WriteWholeFile(framePage.string(), frame) ? framePage : fs::path();
    }

    // The probe's numbers for the page laid out `width` pixels wide, and a screenshot of the page
    // (as published, and when `scrolledShot` names one, as the probe leaves it).
    std::map<std::string, double> measure(const fs::path& page, int width, const std::string& shot,
                                          const std::string& scrolledShot, int& failures) const
    {
        const fs::path probed = outDir / ("probed-" + page.filename().string());
        const std::string withProbe = WithInserted(ReadWholeFile(page.string()), "</body>", kProbeScript);
        if (withProbe.empty() || !WriteWholeFile(probed.string(), withProbe)) {
            std::fprintf(stderr, "layout-check: the page has no body to measure\n");
            ++failures;
            return {};
        }
        const fs::path framedProbe = framed(probed, width);
        const fs::path framedPage = framed(page, width);
        const std::vector<std::string> window{"--window-size=" + std::to_string(std::max(width, 500)) + "," +
                                                  std::to_string(kWindowHeight),
                                              "--hide-scrollbars", "--allow-file-access-from-files"};
        std::vector<Run> runs{{shot + "-dump", framedProbe, window}, {shot, framedPage, window}};
        runs[0].extra.push_back("--dump-dom");
        runs[1].extra.push_back("--screenshot=" + (outDir / (shot + ".png")).string());
        // The run that dumps the probed page takes its picture too: one browser fewer.
        if (!scrolledShot.empty()) {
            runs[0].extra.push_back("--screenshot=" + (outDir / (scrolledShot + ".png")).string());
        }
        failures += runAll(runs);
        return ProbeValues(ReadWholeFile((outDir / (shot + "-dump.out")).string()));
    }
};

int CheckWide(const BrowserRun& browser, const fs::path& page)
{
    int failures = 0;
    Verdict v(browser.measure(page, 1280, "wide", "", failures));
    const double viewport = v.at("viewport");
    v.expect(viewport == 1280, "the browser laid the page out " + Number(viewport) + " pixels wide, not 1280");
    v.expect(v.at("page.width") <= viewport,
             "the page is " + Number(v.at("page.width")) + " pixels wide: it scrolls sideways on a 1280-pixel screen");
    const double visibleRight = std::min(viewport, v.at("box.right"));
    for (const char* part : {"head", "cell"}) {
        const std::string key = std::string("before.nett.") + part;
        v.expect(v.at(key + ".right") <= visibleRight + 1 && v.at(key + ".left") >= v.at("box.left"),
                 std::string("the Nett ") + part + " spans " + Number(v.at(key + ".left")) + " to " +
                     Number(v.at(key + ".right")) + ", outside the " + Number(visibleRight) +
                     " pixels in view: it needs sideways scrolling");
    }
    return failures + v.failures();
}

int CheckPhone(const BrowserRun& browser, const fs::path& page)
{
    int failures = 0;
    Verdict v(browser.measure(page, 390, "phone", "phone-scrolled", failures));
    const double viewport = v.at("viewport");
    v.expect(viewport == 390, "the browser laid the page out " + Number(viewport) + " pixels wide, not 390");
    v.expect(v.at("page.width") <= viewport,
             "the page is " + Number(v.at("page.width")) + " pixels wide: the whole page pans sideways on a phone");
    v.expect(v.at("box.scrollable") > 0 && v.at("scrolled") > 0,
             "the summary table does not scroll inside its own box on a phone");
    for (const char* part : {"head", "cell"}) {
        const std::string rank = std::string(".rank.") + part;
        const std::string ident = std::string(".ident.") + part;
        v.expect(v.at("after" + rank + ".left") == v.at("before" + rank + ".left"),
                 std::string("the rank ") + part + " moved from x " + Number(v.at("before" + rank + ".left")) + " to " +
                     Number(v.at("after" + rank + ".left")) + " when the table was scrolled");
        v.expect(v.at("before" + ident + ".right") <= viewport,
                 std::string("the boat or sail-number ") + part + " is out of view before scrolling");
        v.expect(std::abs(v.at("after" + ident + ".left") - v.at("after" + rank + ".right")) <= 1,
                 std::string("after scrolling, the boat or sail-number ") + part + " is at x " +
                     Number(v.at("after" + ident + ".left")) + ", not beside the rank column (" +
                     Number(v.at("after" + rank + ".right")) + ")");
        v.expect(v.at("after" + rank + ".ontop") == 1 && v.at("after" + ident + ".ontop") == 1,
                 std::string("after scrolling, the scrolled cells cover the rank or boat ") + part);
        v.expect(v.at(std::string("after.nett.") + part + ".right") <= v.at("box.right") + 1,
                 std::string("the Nett ") + part + " cannot be scrolled into view");
    }
    return failures + v.failures();
}

// The words of a line of text, split at blanks.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

int CheckPrint(const BrowserRun& browser, const fs::path& page, const std::string& pdftotext)
{
    const fs::path a4 = browser.outDir / "print-a4.htm";
    const std::string chosen = WithInserted(ReadWholeFile(page.string()), "</head>", kA4Landscape);
    if (chosen.empty() || !WriteWholeFile(a4.string(), chosen)) {
        std::fprintf(stderr, "layout-check: the page has no head to choose the paper in\n");
        return 1;
    }
    const fs::path pdf = browser.outDir / "print.pdf";
    int failures = browser.runAll({{"print", a4, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()}}});
    const fs::path text = browser.outDir / "print.txt";
    if (RunProgram(pdftotext, {"-layout", pdf.string(), text.string()}, (browser.outDir / "pdftotext.out").string(),
                   (browser.outDir / "pdftotext.err").string()) != 0) {
        std::fprintf(stderr, "layout-check: pdftotext could not read %s\n", pdf.c_str());
        return failures + 1;
    }
    const std::string printed = ReadWholeFile(text.string());
    const std::vector<std::string> printedWords = Words(printed);
    for (const char* heading : {"Total", "Nett"}) {
        if (std::find(printedWords.begin(), printedWords.end(), heading) == printedWords.end()) {
            std::fprintf(stderr, "layout-check: the printed page has no %s heading\n", heading);
            ++failures;
        }
    }
    se::GetCompetitor(se::SORTQ.at(1).HANDLE);
    const std::string sailNo = platform::files::Cp1252ToUtf8(se::CompetitorFieldText("t", "SailNo"));
    const std::vector<std::string> points{platform::files::Cp1252ToUtf8(se::CompetitorFieldText("t", "Total")),
                                          platform::files::Cp1252ToUtf8(se::CompetitorFieldText("t", "Nett"))};
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line) && line.find(sailNo) == std::string::npos) {
    }
    const std::vector<std::string> words = Words(line);
    if (line.find(sailNo) == std::string::npos) {
        std::fprintf(stderr, "layout-check: the printed page does not show the leader %s\n", sailNo.c_str());
        ++failures;
    } else if (words.size() < 2 || std::vector<std::string>(words.end() - 2, words.end()) != points) {
        std::fprintf(stderr, "layout-check: the leader's printed line does not end with the total %s and nett %s: %s\n",
                     points[0].c_str(), points[1].c_str(), line.c_str());
        ++failures;
    }
    return failures;
}

// The check the arguments ask for: the exit status of the program.
int Check(int argc, char** argv)
{
    const std::string check = argc == 5 ? argv[4] : "";
    if (check != "wide" && check != "phone" && check != "print") {
        std::fprintf(stderr, "usage: layout-check IN.blw OUTDIR STYLE wide|phone|print\n");
        return 2;
    }
    const fs::path outDir = fs::absolute(argv[2]);
    if (!StartBrowserCheck(outDir.string(), argv[3], "layout-check")) {
        return 2;
    }
    const std::string chromium = HeadlessBrowser();
    if (chromium.empty()) {
        std::printf("layout-check: no browser (KM_CHROMIUM or /usr/bin/chromium); skipped\n");
        return kSkipped;
    }
    const std::string pdftotext = ProgramOnPath("pdftotext");
    if (check == "print" && pdftotext.empty()) {
        std::printf("layout-check: pdftotext (poppler-utils) is not installed; skipped\n");
        return kSkipped;
    }
    const BrowserRun browser{outDir, chromium};

    PublishSeriesRequest request;
    request.in = argv[1];
    request.styleName = argv[3];
    if (check == "print") {
        request.out = (browser.outDir / "results-for-print.htm").string();
        request.templateFile = km::services::ProgramFolder() + "/templates/Results for print.htm";
    } else {
        request.out = (browser.outDir / "results.htm").string();
    }
    if (!PublishEveryTable(request, "layout-check")) {
        return 2;
    }
    const fs::path page = request.out;
    const int failures = check == "wide"    ? CheckWide(browser, page)
                         : check == "phone" ? CheckPhone(browser, page)
                                            : CheckPrint(browser, page, pdftotext);
    if (failures == 0) {
        std::printf("layout-check: %s passed with the %s style\n", check.c_str(), argv[3]);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const km::test::RunHome home;
    // The browser's own helper processes must all be gone when the check is.
    km::test::AdoptOrphans();
    const int status = Check(argc, argv);
    return km::test::StatusWithoutLeftChildren("layout-check", status);
}
