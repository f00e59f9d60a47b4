/*
 * Runs the window that collects the choices for a results document and adds the document's lines
 * to the publish run. Opening fills the fields from remembered settings and the clock; the next
 * button saves the choices, builds the lines and closes the window. The test mark is held in
 * memory by XrrUploadCode, apart from the stored settings, and is read on opening and written on
 * saving.
 */
#include "keelmark/publishing/xrr_window.h"

#include <string>

#include "keelmark/editing/competitor_tool_support.h"
#include "keelmark/publishing/publish_run.h"
#include "keelmark/publishing/xrr_document.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/pictures/pictures.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
namespace pic = platform::pictures;

constexpr const char* kTestUploadCode = "DRYPASS";

struct XrrWindow {
    std::string packed; // the competitor selection; blank: every competitor
};

// Event, identifier, gender and class come from the last use, with the series' own event name as
// the first default. Date and time are always taken afresh.
void LoadXrrWindow(sv::Window& w, XrrWindow& d)
{
    se::SelectTopScoringSystem();
    w.setText("EVENT", sv::GetSetting("Remember", "XRREvent", sv::Clip(se::SER.serevent)));
    w.setText("ISAFEVENTID", sv::GetSetting("Remember", "XRREventID", "99999"));
    w.setText("GENDER", sv::GetSetting("Remember", "XRRGender", "Men"));
    w.setText("ISAFCLASS3", sv::GetSetting("Remember", "XRRClass", "470"));
    w.setText("DAT", pic::FormatDate(pic::Today(), "@D12"));
    w.setText("TIM", pic::FormatTime(pic::ClockNow(), "@T05"));
    w.setChecked("TEST", XrrUploadCode() == kTestUploadCode);
    km::editing::ShowSelectionText(w, d.packed);
}

// Cancelling never gets here, so a cancelled window leaves the remembered values and the upload
// code as they were.
XrrChoices StoreXrrWindow(const sv::Window& w, const XrrWindow& d)
{
    sv::PutSetting("Remember", "XRREvent", w.text("EVENT"));
    sv::PutSetting("Remember", "XRREventID", w.text("ISAFEVENTID"));
    sv::PutSetting("Remember", "XRRGender", w.text("GENDER"));
    sv::PutSetting("Remember", "XRRClass", w.text("ISAFCLASS3"));
    XrrUploadCode() = w.checked("TEST") ? kTestUploadCode : "";
    return {w.text("EVENT"),  w.text("ISAFEVENTID"), w.text("DAT"),   w.text("TIM"),
            w.text("GENDER"), w.text("ISAFCLASS3"),  XrrUploadCode(), d.packed};
}

} // namespace

std::int32_t WinSaveISAFToHTML(PublishRun& run)
{
    XrrWindow d;
    sv::Window w("WinSaveISAFToHTML");
    while (const auto ev = w.accept()) {
        if (ev.kind == platform::ui::EventKind::OpenWindow) {
            LoadXrrWindow(w, d);
        } else if (ev.kind == platform::ui::EventKind::Accepted) {
            if (ev.control == "BUTTON3") {
                // The selection lives in `d` and not in a window field, so it starts blank,
                // meaning every competitor, each time the window is opened.
                km::editing::EditSelection(w, sv::Translate("Select competitors"), d.packed);
            } else if (ev.control == "NEXT") {
                // The choices are stored and the document built once, before the first line is
                // added.
                for (const std::string& line : XrrDocumentLines(StoreXrrWindow(w, d))) {
                    AddHtmlLine(run, line);
                }
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
        }
    }
    return w.response();
}

// The function's own static is made on first use and handed out by reference, so callers change
// the kept value itself.
std::string& XrrUploadCode()
{
    static std::string code;
    return code;
}

void ResetXrrWindow()
{
    XrrUploadCode().clear();
}

} // namespace km::publishing
