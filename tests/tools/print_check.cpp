// print-check IN.blw OUTDIR STYLE TEMPLATE [--set KEY=VALUE]...
//
// Publishes one of the printed lists of a series through the program's own template (its options
// window answered as Next would, after --set changed series options) with one of the program's
// styles, prints it in headless Chromium to PDF on A4, as a race officer prints it from the browser,
// and checks the paper:
//   - no column heading begins with a blank;
//   - every row of the list lies on one page: the words of all its cells are on one page;
//   - each competitor's name stands whole on one line (no other column squeezes it into two);
//   - when the page holds several flights (title headings), each starts a page of its own: on its
//     page nothing comes before the flight's event, venue and title, and no page holds two.
// The page, its DOM, the PDF and its text stay in OUTDIR for a person to look at.
// Exit status: 0 passed, 1 a check failed (each reported), 2 a file could not be used, 77 no browser
// (KM_CHROMIUM names it; /usr/bin/chromium by default) or no pdftotext.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "platform/files/codepage.h"
#include "tests/support/run_home.h"
#include "tests/tools/headless_browser.h"
#include "tools/headless/publish_series_run.h"

namespace {

namespace fs = std::filesystem;
namespace se = km::series;

constexpr int kSkipped = 77;

// Blanks in a row (the PDF's text lays columns out with several) count as one.
std::string OneBlankApart(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (!blank) {
            out += ch;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    return out;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) {
        parts.push_back(part);
    }
    return parts;
}

struct Paper {
    std::vector<std::string> pages;                  // each page's text, blanks as one
    std::vector<std::vector<std::string>> pageLines; // each page's lines, blanks as one
};

Paper ReadPaper(const std::string& text)
{
    Paper paper;
    for (const std::string& page : Split(text, '\f')) {
        paper.pages.push_back(OneBlankApart(page));
        std::vector<std::string> lines;
        for (const std::string& line : Split(page, '\n')) {
            lines.push_back(OneBlankApart(line));
        }
        paper.pageLines.push_back(lines);
    }
    return paper;
}

int CheckHeadings(const std::string& dom)
{
    int failures = 0;
    for (const std::string& heading : DomElements(dom, "<th>", "</th>")) {
        const std::string text = DomRawText(heading);
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            std::fprintf(stderr, "print-check: the heading \"%s\" begins with a blank\n", text.c_str());
            ++failures;
        }
    }
    return failures;
}

// Every row of every table on one page; the name column's names each on one line.
int CheckRows(const std::string& dom, const Paper& paper)
{
    const std::string nameHeading = DomText(
        platform::files::Cp1252ToUtf8(km::services::HtmlEscape(se::ColumnHeading(se::kColField, "HelmName", false))));
    int failures = 0;
    int rowsChecked = 0;
    for (const std::string& table : DomElements(dom, "<table", "</table>")) {
        std::vector<std::string> headings;
        for (const std::string& heading : DomElements(table, "<th>", "</th>")) {
            headings.push_back(DomText(heading));
        }
        for (const std::string& row : DomElements(table, "<tr", "</tr>")) {
            std::vector<std::string> cells;
            for (const std::string& cell : DomElements(row, "<td", "</td>")) {
                cells.push_back(DomText(cell));
            }
            std::vector<std::string> words;
            for (const std::string& cell : cells) {
                const std::vector<std::string> cellWords = Words(cell);
                words.insert(words.end(), cellWords.begin(), cellWords.end());
            }
            if (words.empty()) {
                continue;
            }
            ++rowsChecked;
            std::size_t page = 0;
            const auto holdsAll = [&words](const std::string& text) {
                for (const std::string& word : words) {
                    if (text.find(word) == std::string::npos) {
                        return false;
                    }
                }
                return true;
            };
            while (page < paper.pages.size() && !holdsAll(paper.pages[page])) {
                ++page;
            }
            if (page == paper.pages.size()) {
                std::fprintf(stderr, "print-check: the row \"%s\" is not printed on one page\n",
                             OneBlankApart(DomText(row)).c_str());
                ++failures;
                continue;
            }
            for (std::size_t c = 0; c < cells.size() && c < headings.size(); ++c) {
                if (headings[c] != nameHeading || cells[c].empty()) {
                    continue;
                }
                bool whole = false;
                for (const std::string& line : paper.pageLines[page]) {
                    whole = whole || line.find(OneBlankApart(cells[c])) != std::string::npos;
                }
                if (!whole) {
                    std::fprintf(stderr, "print-check: the name \"%s\" is broken over lines\n", cells[c].c_str());
                    ++failures;
                }
            }
        }
    }
    if (rowsChecked == 0) {
        std::fprintf(stderr, "print-check: the page has no rows to check\n");
        ++failures;
    }
    std::printf("print-check: %d rows on %zu pages checked\n", rowsChecked, paper.pages.size());
    return failures;
}

// Each flight's event, venue and title open a page of its own.
int CheckFlights(const std::string& dom, const Paper& paper)
{
    const std::vector<std::string> titles = DomElements(dom, "<h3 id=\"title\"", "</h3>");
    const std::vector<std::string> events = DomElements(dom, "<h1", "</h1>");
    const std::vector<std::string> venues = DomElements(dom, "<h2", "</h2>");
    if (titles.size() < 2) {
        return 0;
    }
    int failures = 0;
    std::size_t lastPage = 0;
    for (std::size_t k = 0; k < titles.size(); ++k) {
        const std::string title = OneBlankApart(DomText(titles[k]));
        std::size_t page = 0;
        while (page < paper.pages.size() && paper.pages[page].find(title) == std::string::npos) {
            ++page;
        }
        if (page == paper.pages.size()) {
            std::fprintf(stderr, "print-check: the flight \"%s\" is not on the paper\n", title.c_str());
            ++failures;
            continue;
        }
        if (k > 0 && page <= lastPage) {
            std::fprintf(stderr, "print-check: the flight \"%s\" shares page %zu with the one before\n", title.c_str(),
                         page + 1);
            ++failures;
        }
        lastPage = page;
        const std::string head = OneBlankApart(DomText(events.at(k)) + " " + DomText(venues.at(k)) + " " + title);
        std::string pageText = paper.pages[page];
        if (!pageText.empty() && pageText.front() == ' ') {
            pageText.erase(0, 1);
        }
        if (pageText.rfind(head, 0) != 0) {
            std::fprintf(stderr, "print-check: page %zu does not begin with the flight \"%s\": %s\n", page + 1,
                         title.c_str(), pageText.substr(0, 120).c_str());
            ++failures;
        }
    }
    std::printf("print-check: %zu flights checked\n", titles.size());
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    const km::test::RunHome home;
    if (argc < 5) {
        std::fprintf(stderr, "usage: print-check IN.blw OUTDIR STYLE TEMPLATE [--set KEY=VALUE]...\n");
        return 2;
    }
    const fs::path outDir = fs::absolute(argv[2]);
    if (!StartBrowserCheck(outDir.string(), argv[3], "print-check")) {
        return 2;
    }
    const std::string chromium = HeadlessBrowser();
    const std::string pdftotext = ProgramOnPath("pdftotext");
    if (chromium.empty() || pdftotext.empty()) {
        std::printf("print-check: no browser (KM_CHROMIUM or /usr/bin/chromium) or no pdftotext; skipped\n");
        return kSkipped;
    }

    PublishSeriesRequest request;
    request.in = argv[1];
    request.out = (outDir / "list.htm").string();
    request.styleName = argv[3];
    request.templateFile = km::services::ProgramFolder() + "/templates/" + argv[4];
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string setting = argv[i + 1];
        const auto eq = setting.find('=');
        if (std::string(argv[i]) != "--set" || eq == std::string::npos) {
            std::fprintf(stderr, "print-check: %s %s is not --set KEY=VALUE\n", argv[i], argv[i + 1]);
            return 2;
        }
        request.options.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
    }
    if (LoadAndScoreSeries(request) != 0 || !PublishResultsPage(request)) {
        std::fprintf(stderr, "print-check: nothing was published\n");
        return 2;
    }
    // A4, as the race officer chooses it in the print dialog.
    std::string page = ReadWholeFile(request.out);
    const std::size_t head = page.find("</head>");
    if (head == std::string::npos) {
        std::fprintf(stderr, "print-check: the page has no head\n");
        return 2;
    }
    page.insert(head, "<style>@page { size: A4; }</style>\n");
    const fs::path printed = outDir / "print-a4.htm";
    const fs::path pdf = outDir / "print.pdf";
    const fs::path text = outDir / "print.txt";
    if (!WriteWholeFile(printed.string(), page)) {
        return 2;
    }
    int failures = 0;
    const std::string url = "file://" + printed.string();
    std::vector<std::string> dump = HeadlessArguments((outDir / "profile").string());
    std::vector<std::string> print = dump;
    dump.insert(dump.end(), {"--dump-dom", url});
    print.insert(print.end(), {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string(), url});
    for (const auto& [name, args] : {std::pair{"dump", &dump}, std::pair{"print", &print}}) {
        const std::string err = (outDir / (std::string(name) + ".err")).string();
        if (const int status = RunProgram(chromium, *args, (outDir / (std::string(name) + ".out")).string(), err);
            status != 0) {
            std::fprintf(stderr, "print-check: the %s run ended with status %d (see %s)\n", name, status, err.c_str());
            ++failures;
        }
        for (const std::string& line : PageErrors(ReadWholeFile(err), printed.filename().string())) {
            std::fprintf(stderr, "print-check: the browser reported: %s\n", line.c_str());
            ++failures;
        }
    }
    if (RunProgram(pdftotext, {"-layout", pdf.string(), text.string()}, (outDir / "pdftotext.out").string(),
                   (outDir / "pdftotext.err").string()) != 0) {
        std::fprintf(stderr, "print-check: pdftotext could not read %s\n", pdf.c_str());
        return 1;
    }
    const std::string dom = ReadWholeFile((outDir / "dump.out").string());
    const Paper paper = ReadPaper(ReadWholeFile(text.string()));
    failures += CheckHeadings(dom) + CheckRows(dom, paper) + CheckFlights(dom, paper);
    return failures == 0 ? 0 : 1;
}
