#include "tools/headless/publish_series_run.h"

#include <filesystem>
#include <string>
#include <vector>

#include "keelmark/publishing/delivery.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/publish_runner.h"
#include "keelmark/publishing/publish_steps.h"
#include "keelmark/publishing/publishing_files.h"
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
#include "keelmark/series_file/series_file_kind.h"
#include "keelmark/series_file/series_file_reader.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/html.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/view/grid_rows.h"
#include "keelmark/wiring/modules.h"
#include "platform/files/codepage.h"
#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/ui/window.h"
#include "tools/headless/golden.h"

namespace {

namespace kp = km::publishing;
namespace se = km::series;
namespace sv = km::services;

// The program's results template, used when no template is named.
std::string ResultsTemplate()
{
    return kp::JoinPath(kp::ProgramSubfolder("templates"), "Results.htm");
}

// The folders where the Publish menu finds its templates, the user's first.
std::vector<std::string> TemplateFolders()
{
    std::vector<std::string> folders;
    if (!sv::IsBlank(sv::Options.MyTemplatesPath)) {
        folders.push_back(sv::Clip(sv::Options.MyTemplatesPath));
    }
    folders.push_back(kp::ProgramSubfolder("templates"));
    return folders;
}

bool HasFolder(const std::string& name)
{
    return name.find('/') != std::string::npos;
}

// Why FindTemplate found nothing for the name.
std::string NoTemplateText(const std::string& name)
{
    if (HasFolder(name)) {
        return "cannot read the template " + name;
    }
    std::string folders;
    for (const std::string& folder : TemplateFolders()) {
        folders += (folders.empty() ? "" : " or ") + folder;
    }
    return "no template " + name + " in " + folders;
}

// A golden page is never written over a series, as no page is (the golden file's name is in the
// system's form).
bool IsSeriesGolden(const std::string& path)
{
    return km::series_file::IsSeriesFile(platform::files::NameFromSystem(path));
}

} // namespace

int LoadAndScoreSeries(const PublishSeriesRequest& request)
{
    if (km::series_file::LoadSeries(request.in, true, true, false) != 0) {
        sv::WriteErrorLine("publish-series: cannot load " + request.in);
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
            sv::WriteErrorLine("publish-series: no series option " + key);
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

bool KnownStyle(const std::string& name, const std::string& tool)
{
    kp::LoadStyles();
    std::string names;
    for (const kp::NamedFileRecord& style : kp::STYLENAMEQ.rows) {
        if (sv::SameText(style.STR, name)) {
            return true;
        }
        names += (names.empty() ? "" : ", ") + style.STR;
    }
    sv::WriteErrorLine(tool + ": no style " + name + "; " +
                       (names.empty() ? "the style folders hold none" : "the styles are " + names));
    return false;
}

std::string FindTemplate(const std::string& name)
{
    if (HasFolder(name)) {
        return platform::files::FileExists(name) ? name : std::string();
    }
    for (const std::string& folder : TemplateFolders()) {
        for (const std::string& file : platform::files::ListFiles(folder, "*.htm")) {
            if (sv::SameText(sv::FileNameOf("", file), name)) {
                return file;
            }
        }
    }
    return {};
}

bool PublishResultsPage(const PublishSeriesRequest& request)
{
    sv::GSTR.clear();
    // OUT is left as it is until the runner has checked it and put the new page in its place whole:
    // a run that refuses OUT (a series file, or a link to one) must find it, and leave it, as the
    // user left it. `written` tells this run's page from a page an earlier run left there.
    bool written = false;
    // The destination window answers as a race officer publishing to a file would.
    const kp::StepsForTest steps({kp::ResultsPageWiz,
                                  [&request](kp::PublishRun& run) {
                                      kp::LoadStyles(); // the lists the window offers
                                      kp::LoadScriptNames();
                                      se::SER.serpubwhere = "webdoc";
                                      se::SER.serstylename = request.styleName;
                                      // A full path, yet as given: a blank at either end is
                                      // part of the file's name.
                                      run.PublishFile = kp::WrittenFileName(request.out);
                                      return platform::ui::kCompleted;
                                  },
                                  [&written](kp::PublishRun& run) {
                                      const int status = kp::PublishRunner(run);
                                      written = status == 0;
                                      return status;
                                  }});
    kp::PublishFromTemplate(request.templateFile.empty() ? ResultsTemplate() : request.templateFile);
    return written;
}

int PublishSeriesFile(const PublishSeriesRequest& given)
{
    PublishSeriesRequest request = given;
    if (!given.templateFile.empty()) {
        request.templateFile = FindTemplate(given.templateFile);
        if (request.templateFile.empty()) {
            sv::WriteErrorLine("publish-series: " + NoTemplateText(given.templateFile));
            return 2;
        }
    }
    if (const int loaded = LoadAndScoreSeries(request); loaded != 0) {
        return loaded;
    }
    if (!PublishResultsPage(request)) {
        sv::WriteErrorLine("publish-series: nothing was published");
        return 1;
    }
    if (request.expect.empty()) {
        return 0;
    }
    // The page is in OUT now, renamed into place whole by the publish runner, and the run has said
    // so; it is only read here, by the name it was written under. A page that cannot be read back
    // stays published: the compare alone fails.
    const std::string written = kp::WrittenFileName(request.out);
    std::string page;
    if (const platform::files::FileError read = platform::files::ReadWholeFile(written, page); read.failed()) {
        sv::WriteErrorLine("publish-series: cannot read the page back to compare it with " + request.expect + ": " +
                           read.message(written));
        return 2;
    }
    const km::test::GoldenCompare compare =
        km::test::CompareWithGolden(page, platform::files::ToNativePath(request.expect).string(), IsSeriesGolden);
    if (compare.same()) {
        return 0;
    }
    // The report holds the system's bytes: the golden file's name and lines of the two pages.
    sv::WriteErrorLine("publish-series: " + platform::files::NameFromSystem(compare.report));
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

bool StartBrowserCheck(const std::string& outDir, const std::string& styleName, const std::string& tool)
{
    namespace fs = std::filesystem;
    const fs::path settings = fs::path(outDir) / "settings";
    std::error_code ec;
    // The style can be looked up only once the settings are in place (they name the user's style
    // folder), so a refused run takes away the folders it made for them, deepest first; the folders
    // an earlier run made stay.
    std::vector<fs::path> made;
    for (fs::path folder = settings; !folder.empty() && !fs::exists(fs::symlink_status(folder, ec));
         folder = folder.parent_path()) {
        made.push_back(folder);
    }
    fs::create_directories(settings, ec);
    sv::SetSettingsLocation(true, settings.string());
    km::wiring::ConnectModules(sv::MessageMode::Headless);
    UseToolFolderAsProgramFolder();
    if (KnownStyle(styleName, tool)) {
        return true;
    }
    if (!made.empty()) {
        fs::remove_all(made.front(), ec); // the settings folder: what the run wrote there goes with it
    }
    for (const fs::path& folder : made) {
        fs::remove(folder, ec); // empty: the run made nothing else in it
    }
    return false;
}

bool PublishEveryTable(PublishSeriesRequest& request, const char* tool)
{
    IncludeEveryTable(request);
    if (LoadAndScoreSeries(request) != 0) {
        return false;
    }
    if (!PublishResultsPage(request)) {
        sv::WriteErrorLine(std::string(tool) + ": nothing was published");
        return false;
    }
    return true;
}
