#include "keelmark/publishing/publish_runner.h"

#include <string>
#include <vector>

#include "keelmark/publishing/delivery.h"
#include "keelmark/publishing/page_commands.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/publishing/written_page.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series_file/series_file_kind.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "platform/files/file_io.h"
#include "platform/files/file_system.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using km::series::SER;

// ---- The burgee pictures, which a page in the temporary folder finds only beside itself ---------

void SaveBurgees(PublishRun& run)
{
    run.savedVenueBurgee = SER.servenueburgee.str();
    run.savedEventBurgee = SER.sereventburgee.str();
}

void RestoreBurgees(const PublishRun& run)
{
    SER.servenueburgee = run.savedVenueBurgee;
    SER.sereventburgee = run.savedEventBurgee;
}

// Copies the picture into the temporary folder and points the option at the copy's bare name; a
// picture that is not found (as named, or in the series' folder) is left as it is.
template <class Option> void CopyBurgeeBesidePage(Option& option)
{
    const std::string named = sv::Clip(option.str());
    if (named.empty()) {
        return;
    }
    std::string source = named;
    if (!platform::files::FileExists(source)) {
        source = km::series::CurrentSeriesFolder + "/" + sv::FileNameOf("", named);
        if (!platform::files::FileExists(source)) {
            return;
        }
    }
    const std::string bare = sv::FileNameOf(".jpg", named);
    const std::string folder = sv::TempFolder();
    if (!folder.empty() && !platform::files::CopyFile(source, folder + bare).failed()) {
        option = bare;
    }
}

// ---- The page -----------------------------------------------------------------------------------

// A page break after the last table would print an empty page: it is dropped.
void DropTrailingPageBreak(PageLines& html)
{
    for (std::size_t i = html.records(); i >= 1; --i) {
        const std::string_view line = html[i - 1];
        if (line.find("</table>") != std::string_view::npos) {
            return;
        }
        if (sv::ContainsText(line, "class=\"applicant-break\"") > 0) {
            html.remove(i - 1);
            return;
        }
    }
}

// The lines that stand for a template command line: the style or the effects.
std::vector<std::string> CommandLines(std::string_view line)
{
    std::vector<std::string> lines;
    if (IsStyleCommand(line)) {
        if (!sv::IsBlank(SER.serstylename.str()) && STYLENAMEQ.records() > 0) {
            LoadStyleLines(sv::Clip(SER.serstylename.str()));
            for (const auto& styleLine : STYLEQ.rows) {
                if (sv::ContainsText(styleLine.STR, "table.main") > 0) {
                    sv::OnceMessage(
                        "Versions 1.9.4 and later need a new style file format - this looks like an old one - "
                        "your HTML may look a little odd - use the files in the styles folder as examples - "
                        "if you need help post a message to the KUG.",
                        "WARNING! STYLE FILE NEEDS UPDATING...", "style");
                }
                lines.push_back(ExpandTemplateVars(styleLine.STR));
            }
        }
    } else if (IsScriptCommand(line)) {
        const std::string names = sv::Clip(SER.serscriptnames.str());
        if (SER.serdoscripts != 0 && !names.empty() && SCRIPTNAMEQ.records() > 0) {
            auto addScript = [&lines](std::string_view name) {
                LoadScriptLines(name);
                for (const auto& scriptLine : SCRIPTQ.rows) {
                    lines.push_back(ExpandTemplateVars(scriptLine.STR));
                }
            };
            addScript("");
            for (int i = 1; i <= sv::FieldCount(",", names); ++i) {
                addScript(sv::Trimmed(sv::FieldAt(",", names, i)));
            }
        }
    }
    return lines;
}

std::string_view Clipped(std::string_view line)
{
    return line.substr(0, line.find_last_not_of(' ') + 1); // none: empty
}

// Writes the run's page to `fileName`, in UTF-8 (written_page.h); false after showing why it could
// not. Lines are written whole: a line cut short would lose the cells, headings and rows after the
// cut, and could end inside a tag. Each line is converted into one reused text and read where it lies
// in the page: a page has hundreds of thousands of lines.
// A page whose name the program chose (`nameChosen`: one for the browser or a delivery, which no
// window shows) is never written through a link, nor over anything but the user's own file.
bool WritePage(const PublishRun& run, const std::string& fileName, bool nameChosen)
{
    const PageLines& html = run.HTMLQ;
    const std::string fallbackTitle = FallbackPageTitle(run.PublishTitle);
    platform::files::OutputFile file;
    platform::files::FileError error = nameChosen ? file.createChosen(fileName) : file.create(fileName);
    sv::SetBusyCursor();
    std::string written;
    for (std::size_t i = 0; i < html.records() && !error.failed(); ++i) {
        if (i % PublishRun::kLinesPerSpin == 0) {
            sv::SpinBusyCursor();
        }
        const std::string_view line = html[i];
        written.clear();
        if (IsStyleCommand(line) || IsScriptCommand(line)) {
            for (const std::string& commandLine : CommandLines(line)) {
                AppendWrittenPageLine(written, Clipped(commandLine), fallbackTitle);
            }
        } else {
            AppendWrittenPageLine(written, Clipped(line), fallbackTitle);
        }
        error = file.write(written);
    }
    if (!error.failed()) {
        // Looked at once more as the page takes its place, as a save looks at its file: a series put
        // while the page was written at the file the page replaces (the one its name, or a link of
        // it, stood for when the page was begun) stays where it is.
        error = file.commit([&file](const platform::files::OutputFile::Written&) {
            return !km::series_file::IsSeriesFile(file.foundName());
        });
    }
    sv::ClearBusyCursor();
    if (error.code == platform::files::kTargetKept) {
        // Named as the commit found it: the name given may stand for another file by now.
        SayIsSeriesFile(file.targetName());
        return false;
    }
    if (error.failed()) {
        file.abandon();
        // With the system's own words, where it gave some: a link it would not follow, a pipe at
        // the name, another program holding the folder.
        sv::MyMessage(error.reason() + " " + fileName);
        return false;
    }
    return true;
}

} // namespace

void RememberFormPath(const PublishRun& run)
{
    const std::string file = run.PublishFile;
    auto remember = [&file](bool written, auto& option) {
        if (written) {
            option = file;
            km::series::SeriesChanged = true;
        }
    };
    remember(run.formResults, SER.sersavehtmlpath);
    remember(run.formCompetitors, SER.serentrypath);
    remember(run.formFlights, SER.serpubflightpath);
    remember(run.formPopulatedOnOff, SER.serpoponoffpath);
    remember(run.formOnOffSheet, SER.seronoffpath);
    remember(run.formRetirements, SER.serdecretpath);
    remember(run.formAltPenalties, SER.serdecaltpath);
    remember(run.formNoticePaper, SER.sernoticepath);
}

int PublishRunner(PublishRun& run)
{
    const std::string where = run.preview ? "browser" : sv::Clip(SER.serpubwhere.str());
    const bool toNamedFile = sv::SameText(where, "webdoc");
    // The destination window asks for another name; a series file named any other way ends the run
    // here, before anything is written or remembered.
    if (toNamedFile && RefusedAsSeriesFile(run.PublishFile)) {
        return 1;
    }
    if (run.fileFromAdhoc) {
        sv::PutSetting("paths", "adhoc", run.PublishFile);
    }
    std::string fileName;
    if (toNamedFile) {
        fileName = run.PublishFile;
        RememberFormPath(run);
    } else {
        fileName = sv::PreviewFileName(run.xrrPage);
    }

    SaveBurgees(run);
    if (sv::SameText(where, "browser")) {
        CopyBurgeeBesidePage(SER.servenueburgee);
        CopyBurgeeBesidePage(SER.sereventburgee);
    }
    DropTrailingPageBreak(run.HTMLQ);
    if (!WritePage(run, fileName, !toNamedFile)) {
        RestoreBurgees(run);
        return 1;
    }
    Deliver(where, fileName);
    RestoreBurgees(run);
    return 0;
}

} // namespace km::publishing
