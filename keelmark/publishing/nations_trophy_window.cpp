// The Nations Trophy wizard (WinSaveVolvoToHTML).
#include "keelmark/publishing/nations_trophy_window.h"

#include <string>

#include "keelmark/publishing/nations_trophy.h"
#include "keelmark/publishing/series_slot_controls.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

// Loading and saving both use this section, so changing the name would leave earlier settings
// unread.
constexpr const char* kSection = "volvo";
constexpr std::size_t kSlots = 10;
// Pages count from 1; Next on the last one publishes instead of turning the page.
constexpr int kPages = 3;
// The standard counting: the best 4 scores of each nation in each race, scores up to 10.
constexpr int kStandardBest = 4;
constexpr int kStandardWorse = 10;

// Settings are kept as text, so the value is converted here and any fraction dropped.
long NumberSetting(const char* key, const char* defaultValue)
{
    return static_cast<long>(sv::TextToReal(sv::GetSetting(kSection, key, defaultValue)));
}

// Fills the controls and o.slots. The other fields of `o` keep their defaults until
// StoreTrophyOptions reads them back from the window.
void LoadTrophyOptions(Window& w, TrophyOptions& o)
{
    o.slots = LoadSlots(kSection, kSlots, false);
    ShowSlots(w, o.slots, false);
    const bool nonStandard = NumberSetting("nonstd", "0") != 0;
    w.setChecked("NONSTD", nonStandard);
    // Saved numbers are used only if the non-standard option was on; otherwise the standard 4 and
    // 10 are shown whatever the settings hold.
    w.setValue("BEST", nonStandard ? static_cast<int>(NumberSetting("best", "4")) : kStandardBest);
    w.setValue("WORSE", nonStandard ? static_cast<int>(NumberSetting("worse", "10")) : kStandardWorse);
    w.setText("SKIP", sv::GetSetting(kSection, "skip", ""));
    w.setChecked("CONTESTED", NumberSetting("contested", "0") != 0);
    w.setText("FIELD", "Nat");
    sv::OnceMessage(sv::Translate("If one of the series you use in the wizard is the currently loaded series, please "
                                  "make sure you have saved it first.") +
                        "\r\n\r\n" +
                        sv::Translate("Note that all the series used in the wizard must have been previously scored by "
                                      "Keelmark."),
                    sv::Translate("Please note...?"), "Volvo");
}

// Runs right before the scoring, so the trophy is computed from what the controls show at that
// moment.
void StoreTrophyOptions(const Window& w, TrophyOptions& o)
{
    TakeSlots(w, o.slots, false);
    o.skip = w.text("SKIP");
    o.best = w.value("BEST");
    o.worse = w.value("WORSE");
    o.contested = w.checked("CONTESTED");
}

void SaveTrophySettings(const Window& w, const TrophyOptions& o)
{
    StoreSlots(kSection, o.slots, false);
    // This flag is read from the window because TrophyOptions has no field for it.
    sv::PutSetting(kSection, "nonstd", w.checked("NONSTD") ? "1" : "0");
    sv::PutSetting(kSection, "best", std::to_string(o.best));
    sv::PutSetting(kSection, "worse", std::to_string(o.worse));
    sv::PutSetting(kSection, "skip", o.skip);
    sv::PutSetting(kSection, "contested", o.contested ? "1" : "0");
}

// The standard values stand whenever the non-standard options are off.
void ShowOptionStates(Window& w)
{
    // Called on opening, on refresh and resize, and when the box is ticked or cleared. Clearing it
    // therefore replaces numbers the user typed with 10 and 4, besides disabling the group.
    const bool nonStandard = w.checked("NONSTD");
    if (!nonStandard) {
        w.setValue("WORSE", kStandardWorse);
        w.setValue("BEST", kStandardBest);
    }
    w.setEnabled("GROUP1", nonStandard);
}

// Lists the same formula that the scoring uses, worse - p + 1. With WORSE at 10 the first line
// gives 10 points for 1 and the last gives 1 point for 10.
void ShowPointsAllocation(const Window& w)
{
    const int worse = w.value("WORSE");
    std::string text;
    for (int i = 1; i <= worse; ++i) {
        text += std::to_string(i) + " race points = " + std::to_string(worse - i + 1) + " Volvo points\r\n";
    }
    sv::MyMessage(text);
}

// VIEW is the sole record of the current page; Next and Back read it from there. The CANCEL
// control serves as Back from page 2 on, so its text changes with the page.
void ShowPage(Window& w, int page)
{
    w.setValue("VIEW", page);
    w.setText("CANCEL", sv::Translate(page == 1 ? "&Cancel" : "&Back"));
    w.setText("NEXT", sv::Translate("&Next"));
}

// The last page's Next: true when the page was written and the window may close.
bool PublishTrophy(Window& w, TrophyOptions& o, PublishRun& run)
{
    StoreTrophyOptions(w, o);
    // The callback shows the reading progress in the window; it captures `w` by reference, which
    // outlives the call.
    const TrophyResult t = NationsTrophy(o, &run, [&w](const std::string& text) { w.setText("PROGRESS", text); });
    if (t.error == kNothingRead) {
        sv::MyMessage(sv::Translate("No competitors read from any series - nothing to do."));
        // Both error returns leave the window open and the settings unsaved, so the user can go
        // back and correct the slots.
        return false;
    }
    if (t.error == kReadFailed) {
        sv::MyMessage(sv::Translate("There was a problem reading the files."));
        return false;
    }
    SaveTrophySettings(w, o);
    return true;
}

void Next(Window& w, TrophyOptions& o, PublishRun& run)
{
    const int page = w.value("VIEW");
    if (page == 1) {
        // The slots are taken over on leaving page 1, so that missing files are reported while the
        // user can still see the slots.
        TakeSlots(w, o.slots, false);
        if (const std::string missing = MissingFilesText(o.slots); !missing.empty()) {
            sv::MyMessage(missing);
            return;
        }
    }
    if (page < kPages) {
        ShowPage(w, page + 1);
    } else if (PublishTrophy(w, o, run)) {
        w.close(platform::ui::kCompleted);
    }
}

// Turns one page back, or on page 1 closes the window as cancelled. The file slots are stored even
// then, while the counting options are saved only after a successful publish.
void Back(Window& w, TrophyOptions& o)
{
    const int page = w.value("VIEW");
    if (page > 1) {
        ShowPage(w, page - 1);
        return;
    }
    TakeSlots(w, o.slots, false);
    StoreSlots(kSection, o.slots, false);
    w.close(platform::ui::kCancelled);
}

} // namespace

int WinSaveVolvoToHTML(PublishRun& run)
{
    TrophyOptions o;
    sv::Window w("WinSaveVolvoToHTML");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            // The pages are tabs of VIEW; hiding the tab bar makes Next and Back the way through,
            // so the file check on page 1 is not bypassed by a click on a tab.
            w.setTabBarHidden("VIEW", true);
            LoadTrophyOptions(w, o);
            ShowPage(w, 1);
            ShowOptionStates(w);
            break;
        case EventKind::Refresh:
        case EventKind::Sized:
            ShowOptionStates(w);
            break;
        case EventKind::Accepted:
            // Slots count from 1 and 0 means that the control is no browse button, so the named
            // controls are tried after it.
            if (const int slot = BrowseButtonSlot(ev.control, kSlots); slot != 0) {
                BrowseSlotFile(w, slot, kSection, false);
            } else if (ev.control == "NONSTD") {
                ShowOptionStates(w);
            } else if (ev.control == "BUTTON13") {
                ShowPointsAllocation(w);
            } else if (ev.control == "NEXT") {
                Next(w, o, run);
            } else if (ev.control == "CANCEL") {
                Back(w, o);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
