#include "keelmark/publishing/publish_runner.h"

#include <string>
#include <vector>

#include "keelmark/publishing/delivery.h"
#include "keelmark/publishing/page_commands.h"
#include "keelmark/publishing/page_queue.h"
#include "keelmark/publishing/template_interpreter.h"
#include "keelmark/publishing/template_lists.h"
#include "keelmark/publishing/written_page.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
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

void SaveBurgees()
{
    PublishRun.savedVenueBurgee = SER.servenueburgee.str();
    PublishRun.savedEventBurgee = SER.sereventburgee.str();
}

void RestoreBurgees()
{
    SER.servenueburgee = PublishRun.savedVenueBurgee;
    SER.sereventburgee = PublishRun.savedEventBurgee;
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
    if (!platform::files::CopyFile(source, sv::TempFolder() + "/" + bare).failed()) {
        option = bare;
    }
}

// ---- The page -----------------------------------------------------------------------------------

// A page break after the last table would print an empty page: it is dropped.
void DropTrailingPageBreak()
{
    for (std::size_t i = HTMLQ.rows.size(); i >= 1; --i) {
        const std::string& line = HTMLQ.rows[i - 1].BUF;
        if (line.find("</table>") != std::string::npos) {
            return;
        }
        if (sv::ContainsText(line, "class=\"applicant-break\"") > 0) {
            HTMLQ.remove(i);
            return;
        }
    }
}

// The lines that stand for one page line: the style or the effects in place of their commands.
std::vector<std::string> WrittenLines(const std::string& line)
{
    std::vector<std::string> lines;
    if (IsStyleCommand(line)) {
        if (!sv::IsBlank(SER.serstylename.str()) && STYLENAMEQ.records() > 0) {
            LoadStyleLines(sv::Clip(SER.serstylename.str()));
            for (const auto& styleLine : STYLEQ.rows) {
                if (sv::ContainsText(styleLine.STR, "table.main") > 0) {
                    sv::OnceMessage("Versions 1.9.4 and later need a new style file format - this looks like an old one - "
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
    } else {
        lines.push_back(line);
    }
    return lines;
}

// Writes HTMLQ to `fileName`, in UTF-8 (written_page.h); false after showing why it could not.
// Lines are written whole: a line cut short would lose the cells, headings and rows after the cut,
// and could end inside a tag.
bool WritePage(const std::string& fileName)
{
    const std::string fallbackTitle = FallbackPageTitle();
    platform::files::OutputFile file;
    platform::files::FileError error = file.create(fileName);
    sv::SetBusyCursor();
    for (std::size_t i = 0; i < HTMLQ.rows.size() && !error.failed(); ++i) {
        sv::SpinBusyCursor();
        for (const auto& line : WrittenLines(HTMLQ.rows[i].BUF)) {
            error = file.write(WrittenPageLine(sv::Clip(line), fallbackTitle) + "\n");
        }
    }
    if (!error.failed()) {
        error = file.commit();
    }
    sv::ClearBusyCursor();
    if (error.failed()) {
        file.abandon();
        sv::MyMessage(error.text + fileName);
        return false;
    }
    return true;
}

} // namespace

void RememberFormPath()
{
    const std::string file = PublishFile;
    auto remember = [&file](bool written, auto& option) {
        if (written) {
            option = file;
            km::series::SeriesChanged = true;
        }
    };
    remember(PublishRun.formResults, SER.sersavehtmlpath);
    remember(PublishRun.formCompetitors, SER.serentrypath);
    remember(PublishRun.formFlights, SER.serpubflightpath);
    remember(PublishRun.formPopulatedOnOff, SER.serpoponoffpath);
    remember(PublishRun.formOnOffSheet, SER.seronoffpath);
    remember(PublishRun.formRetirements, SER.serdecretpath);
    remember(PublishRun.formAltPenalties, SER.serdecaltpath);
    remember(PublishRun.formNoticePaper, SER.sernoticepath);
}

int PublishRunner()
{
    const std::string where = PublishRun.preview ? "browser" : sv::Clip(SER.serpubwhere.str());
    if (PublishRun.fileFromAdhoc) {
        sv::PutSetting("paths", "adhoc", PublishFile);
    }
    std::string fileName;
    if (sv::SameText(where, "webdoc")) {
        fileName = sv::Trimmed(PublishFile);
        RememberFormPath();
    } else {
        fileName = sv::PreviewFileName(PublishRun.xrrPage);
    }

    SaveBurgees();
    if (sv::SameText(where, "browser")) {
        CopyBurgeeBesidePage(SER.servenueburgee);
        CopyBurgeeBesidePage(SER.sereventburgee);
    }
    DropTrailingPageBreak();
    if (!WritePage(fileName)) {
        RestoreBurgees();
        return 1;
    }
    Deliver(where, fileName);
    RestoreBurgees();
    return 0;
}

}  // namespace km::publishing
