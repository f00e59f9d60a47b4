/*
 * Loads a series, scores it, publishes its results page and can compare that page with a golden
 * copy. PublishSeriesFile drives the run: LoadAndScoreSeries fills the program's global series
 * state and lays out the columns, then PublishResultsPage lets the publishing code fill HTMLQ and
 * returns its lines as UTF-8. Both work on shared globals, so the series has to be loaded and
 * scored before the page is made. The run's status is 0 for success, 1 when scoring stopped or no
 * page came out, 2 for trouble with a file or an option, and 3 when the page differs from the
 * golden one.
 */
#include "tests/tools/publish_series_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "keelmark/publishing/page_queue.h"
#include "keelmark/publishing/results_page.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/printable_list.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"
#include "keelmark/services/window_protocol.h"
#include "keelmark/view/grid_rows.h"
#include "platform/files/codepage.h"

namespace {

namespace kp = km::publishing;
namespace se = km::series;
namespace sv = km::services;

// Until the template interpreter has landed, the results page is written by its page writer alone
// and framed here by a minimal HTML5 document. Once PublishFromTemplate runs templates, set this to
// true: the template (the program's Results template unless one is named) then builds the whole
// document, and HTMLQ holds it after the template pass.
constexpr bool kInterpreterRunsTemplates = false;
// The program's results template, used when no template is named.
constexpr const char* kResultsTemplate = "Results.txt";

// `ok` tells whether the file could be opened, which keeps an empty file (empty string, `ok` true)
// apart from a missing one (empty string, `ok` false). Binary mode leaves line ends as they are,
// since the golden page is compared byte for byte.
std::string ReadFile(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// Each row gets its own newline, the last included: rows "a" and "b" give "a\nb\n". An empty queue
// gives an empty string, which PublishSeriesFile takes as nothing published.
std::string QueuedLines()
{
    std::string page;
    for (const kp::PageLineRecord& line : kp::HTMLQ.rows) {
        page += line.BUF + "\n";
    }
    return page;
}

// The page's lines (Windows-1252) in a minimal HTML5 document in UTF-8, the style sheet (already
// UTF-8) inlined into its head.
std::string Framed(const std::string& body, const std::string& style)
{
    using platform::files::Cp1252ToUtf8;
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    const std::string title = sv::IsBlank(kp::PublishTitle) ? std::string("Results") : kp::PublishTitle;
    // The title is escaped while still in Windows-1252 and converted afterwards, as the body is;
    // the style sheet goes in unconverted because it is UTF-8 already.
    page += "<title>" + Cp1252ToUtf8(sv::HtmlEscape(title)) + "</title>\n";
    if (!style.empty()) {
        page += "<style>\n" + style + "</style>\n";
    }
    return page + "</head>\n<body>\n" + Cp1252ToUtf8(body) + "</body>\n</html>\n";
}

} // namespace

int LoadAndScoreSeries(const PublishSeriesRequest& request)
{
    if (km::series_file::LoadSeries(request.in, true, true, false) != 0) {
        std::fprintf(stderr, "publish-series: cannot load %s\n", request.in.c_str());
        return 2;
    }
    se::CurrentSeriesFile = request.in;
    se::CurrentSeriesFolder = sv::FolderOf(request.in);
    // What the program fills in after opening a series (the publishing options among them).
    se::SetListDocumentDefaults();
    se::RepairSeries();
    if (km::scoring::ScoreSeriesGroups() == km::scoring::ScoringOutcome::Stopped) {
        return 1;
    }
    // An unknown key ends the run with 2, and the options listed before it stay set.
    for (const auto& [key, value] : request.options) {
        const se::OptionDef* option = se::FindSeriesOption(key);
        if (option == nullptr) {
            std::fprintf(stderr, "publish-series: no series option %s\n", key.c_str());
            return 2;
        }
        se::SetSeriesOption(*option, value);
    }
    // The page follows the series window's order: lay its columns out as the window does.
    km::view::SettleViewMode();
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);
    // The columns are built while races and columns stand in rank order. Both queues are sorted
    // anew afterwards, races by handle and columns by kind, and that is the order the publishing
    // step finds.
    se::RACQ.sort(se::RacByRank);
    se::COLQ.sort(se::ColByRank);
    km::view::ShowDefaultSortColumns();
    km::view::BuildGridColumns();
    km::view::ChooseDefaultSortColumns();
    se::RACQ.sort(se::RacByHandle);
    se::COLQ.sort(se::ColByKind);
    return 0;
}

std::string PublishResultsPage(const PublishSeriesRequest& request)
{
    // Lines left from an earlier page would otherwise come out ahead of this one's, as QueuedLines
    // takes the whole queue.
    kp::ResetPageQueue();
    sv::GSTR.clear();
    bool ok = true;
    const std::string style = request.styleFile.empty() ? std::string() : ReadFile(request.styleFile, ok);
    // This function is no template, so both branches are compiled whatever the constant says and
    // must stay valid.
    if constexpr (kInterpreterRunsTemplates) {
        kp::PublishRun.destinationWanted = false;
        kp::PublishFromTemplate(request.templateFile.empty() ? kResultsTemplate : request.templateFile);
        return platform::files::Cp1252ToUtf8(QueuedLines());
    } else {
        // A named template supplies the whole document: its lines are converted but not passed
        // through Framed, so `style` plays no part here.
        if (!request.templateFile.empty()) {
            kp::PublishFromTemplate(request.templateFile);
            return platform::files::Cp1252ToUtf8(QueuedLines());
        }
        kp::ResultsPageWiz();
        // Framed never returns an empty string, so this early return is how the wizard's path
        // reports that there is no page.
        if (sv::WindowResponse == 2) {
            return {};
        }
        return Framed(QueuedLines(), style);
    }
}

int PublishSeriesFile(const PublishSeriesRequest& request)
{
    if (const int loaded = LoadAndScoreSeries(request); loaded != 0) {
        return loaded;
    }
    const std::string page = PublishResultsPage(request);
    if (page.empty()) {
        std::fprintf(stderr, "publish-series: nothing was published\n");
        return 1;
    }
    if (!WriteFile(request.out, page)) {
        std::fprintf(stderr, "publish-series: cannot write %s\n", request.out.c_str());
        return 2;
    }
    // OUT is already written by now, so a page that fails the comparison can still be looked at.
    if (request.expect.empty()) {
        return 0;
    }
    // Only the exact value "1" counts. This comes before the golden page is read, so a golden file
    // that doesn't exist yet can be created this way.
    const char* update = std::getenv("KM_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        return WriteFile(request.expect, page) ? 0 : 2;
    }
    bool ok = true;
    const std::string golden = ReadFile(request.expect, ok);
    if (!ok) {
        std::fprintf(stderr, "publish-series: cannot read %s\n", request.expect.c_str());
        return 2;
    }
    if (golden == page) {
        return 0;
    }
    std::istringstream a(golden);
    std::istringstream b(page);
    std::string la;
    std::string lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) {
            break;
        }
        if (!moreA || !moreB || la != lb) {
            std::fprintf(stderr, "publish-series: line %d differs from %s\n  golden:    %s\n  published: %s\n", n,
                         request.expect.c_str(), moreA ? la.c_str() : "(no line)", moreB ? lb.c_str() : "(no line)");
            break;
        }
    }
    std::fprintf(stderr, "(KM_UPDATE_GOLDEN=1 writes the golden page anew, after you have reviewed the change)\n");
    return 3;
}
