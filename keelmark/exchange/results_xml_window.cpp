// "Publish results to XML": the title, the races and the groups to publish, then the results XML
// saved to a file of the user's choice or handed to the results sender program.
#include <string>
#include <vector>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/exchange/results_xml.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/published_groups.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/publish_group_list.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/util.h"
#include "platform/files/file_system.h"
#include "platform/process/start_program.h"
#include "platform/ui/dialogs.h"

namespace km::exchange {
namespace {

namespace se = km::series;
namespace sv = km::services;
using sv::Translate;

constexpr int kJustTheseRaces = 3;

struct ResultsXmlWindow {
    std::vector<se::PublishGroupRow> groups;
};

void LoadResultsXmlWindow(sv::Window& w, ResultsXmlWindow& d)
{
    se::SelectTopScoringSystem();
    w.setText("EVENT",
              sv::IsBlank(se::SER.serevent) ? Translate("No event name has been set") : sv::Clip(se::SER.serevent));
    w.setText("VENUE", sv::IsBlank(se::SER.servenue) ? Translate("No venue has been set") : sv::Clip(se::SER.servenue));
    const std::vector<std::string> titles = se::TitleHistory();
    w.setItems("TITLE", titles);
    w.setText("TITLE", titles.empty() ? std::string() : titles.front());
    const std::int32_t races = se::SER.serpubincluderaces;
    w.setValue("INCLUDERACES", races == 1 || races == 2 ? races : kJustTheseRaces);
    w.setText("RACENO", sv::Clip(se::SER.serpubincludedrace));
    w.setEnabled("RACENO", w.value("INCLUDERACES") == kJustTheseRaces);
    d.groups = se::LoadPublishGroups();
    sv::ShowPublishGroups(w, d.groups);
}

// The choices into the series options before either output. A race list that cannot be read is
// told, and the export goes on (its race list is then empty). False when the groups
// cannot be stored (the scoring system has groups and none is chosen).
bool StoreResultsXmlWindow(sv::Window& w, const ResultsXmlWindow& d)
{
    sv::UQ races;
    if (sv::ParseRaceList(w.text("RACENO"), races) == 0) {
        sv::MyMessage(Translate("The format of the races to publish is not correct"));
    }
    se::StoreTitle(w.text("TITLE"));
    se::SER.serpubincluderaces = w.value("INCLUDERACES");
    se::SER.serpubincludedrace = sv::Clip(w.text("RACENO"));
    // The options are saved with the series, so a changed choice is a change to save.
    se::SeriesChanged = true;
    return d.groups.empty() || se::StorePublishGroups(d.groups);
}

// Save to File: true when the window may close (the file written, or the dialog cancelled).
bool SaveToFile()
{
    std::string path = sv::ChangeExtension(".xml", sv::FileNameOf(".blw", se::CurrentSeriesFile));
    if (!platform::ui::FileDialog(Translate("Save results as XML file"), path, "XML Files|*.xml",
                                  platform::ui::kSaveFile)) {
        return true;
    }
    path = sv::ChangeExtension(".xml", path);
    sv::PutSetting("Paths", "xml", sv::FolderOf(path));
    ExportResultsXml(path);
    return true;
}

// The results sender program beside this one.
std::string SenderProgram()
{
    return sv::ProgramFolder() + "/sendxml";
}

// Upload: the document into a temporary file, handed to the sender program by its own argument;
// without the program the user is told where the document was kept.
void UploadThroughSender()
{
    const std::string file = ExportResultsXml("#");
    if (file.empty()) {
        return;
    }
    const std::string program = SenderProgram();
    if (platform::files::FileExists(program) && platform::files::FileExists(file) &&
        platform::process::StartProgram(program, {file})) {
        return;
    }
    sv::MyMessage(Translate("SendXML.exe not found") + "\r\n\r\n" + Translate("The results were saved in") + " " +
                  file);
}

void OnAccepted(sv::Window& w, ResultsXmlWindow& d, const platform::ui::Event& ev)
{
    if (sv::PublishGroupListEvent(w, d.groups, ev)) {
        return;
    }
    const std::string& control = ev.control;
    if (control == "INCLUDERACES") {
        w.setEnabled("RACENO", w.value("INCLUDERACES") == kJustTheseRaces);
    } else if (control == "OK") {
        if (StoreResultsXmlWindow(w, d) && SaveToFile()) {
            w.close(platform::ui::kCompleted);
        }
    } else if (control == "OK2") {
        if (StoreResultsXmlWindow(w, d)) {
            UploadThroughSender();
        }
    } else if (control == "CANCEL") {
        w.close(platform::ui::kCancelled);
    }
}

} // namespace

int WinSaveResultsToXML()
{
    ResultsXmlWindow d;
    sv::Window w("WinSaveResultsToXML");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case platform::ui::EventKind::OpenWindow:
            LoadResultsXmlWindow(w, d);
            break;
        case platform::ui::EventKind::Accepted:
            OnAccepted(w, d, ev);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::exchange
