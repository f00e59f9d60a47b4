#include "tests/tools/publish_series_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_runner.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/publishing/results_page.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/printable_list.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"
#include "keelmark/view/grid_rows.h"
#include "platform/files/file_system.h"
#include "platform/ui/window.h"
#include "tests/support/golden.h"

namespace {

namespace kp = km::publishing;
namespace se = km::series;
namespace sv = km::services;

// The program's results template, used when no template is named.
std::string ResultsTemplate()
{
    return sv::ProgramFolder() + "/templates/Results.htm";
}

std::string ReadFile(const std::string& path, bool& ok)
{
    std::ifstream in(platform::files::ToNativePath(path), std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(platform::files::ToNativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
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
    se::RACQ.sort(se::RacByRank);
    se::COLQ.sort(se::ColByRank);
    km::view::ShowDefaultSortColumns();
    km::view::BuildGridColumns();
    km::view::ChooseDefaultSortColumns();
    se::RACQ.sort(se::RacByHandle);
    se::COLQ.sort(se::ColByKind);
    return 0;
}

void UseToolFolderAsProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        sv::SetProgramFolder(tool.parent_path().string());
    }
}

std::string PublishResultsPage(const PublishSeriesRequest& request)
{
    sv::GSTR.clear();
    std::error_code ec;
    std::filesystem::remove(platform::files::ToNativePath(request.out),
                            ec); // a page left by an earlier run is not this run's
    // The destination window answers as a race officer publishing to a file would.
    const kp::StepsForTest steps({kp::ResultsPageWiz,
                                  [&request](kp::PublishRun& run) {
                                      kp::LoadStyles(); // the lists the window offers
                                      kp::LoadScriptNames();
                                      se::SER.serpubwhere = "webdoc";
                                      se::SER.serstylename = request.styleName;
                                      run.PublishFile = request.out;
                                      return platform::ui::kCompleted;
                                  },
                                  kp::PublishRunner});
    kp::PublishFromTemplate(request.templateFile.empty() ? ResultsTemplate() : request.templateFile);
    bool ok = true;
    const std::string page = ReadFile(request.out, ok);
    return ok ? page : std::string();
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
    if (request.expect.empty()) {
        return 0;
    }
    const km::test::GoldenCompare compare = km::test::CompareWithGolden(page, request.expect);
    if (compare.same()) {
        return 0;
    }
    std::fprintf(stderr, "publish-series: %s\n", compare.report.c_str());
    return compare.outcome == km::test::GoldenCompare::Outcome::Differs ? 3 : 2;
}

void IncludeEveryTable(PublishSeriesRequest& request)
{
    for (const char* option :
         {"serpubincludeseries", "serpubincluderacetables", "serpubincludeprizes", "serpubincludecodes",
          "serpubincludenotes", "serpubincludecontents", "serpubincludedates"}) {
        request.options.emplace_back(option, "1");
    }
}

bool PublishEveryTable(PublishSeriesRequest& request, const char* tool)
{
    IncludeEveryTable(request);
    if (LoadAndScoreSeries(request) != 0) {
        return false;
    }
    if (PublishResultsPage(request).empty()) {
        std::fprintf(stderr, "%s: nothing was published\n", tool);
        return false;
    }
    return true;
}
