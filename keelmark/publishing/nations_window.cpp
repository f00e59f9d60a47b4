// The nations wizard (WinPublishNations).
#include "keelmark/publishing/nations_window.h"

#include <string>
#include <vector>

#include "keelmark/publishing/class_series_slots.h"
#include "keelmark/publishing/series_slot_controls.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

// The four tables share this section, so slots filled in for one of them are offered again for the
// others.
constexpr const char* kSection = "leader";
constexpr std::size_t kSlots = 12;

// Gives the English text; LoadNations translates it. The empty return at the end covers a value
// outside the four enumerators.
std::string CaptionOf(NationTable table)
{
    switch (table) {
    case NationTable::Standings:
        return "Publish nation standings";
    case NationTable::Placings:
        return "Publish nation placings";
    case NationTable::Results:
        return "Publish nation results";
    case NationTable::Leaderboard:
        return "Publish nation leaderboard";
    }
    return {};
}

// The `true` passed to the slot functions here and below goes with slots that have captions; it
// has to be the same in loading, showing, taking and storing.
void LoadNations(Window& w, NationTable table, std::vector<SeriesSlot>& slots)
{
    slots = LoadSlots(kSection, kSlots, true);
    ShowSlots(w, slots, true);
    sv::OnceMessage(sv::Translate("The currently loaded series is not affected by this wizard.  If one of the series "
                                  "you use in the wizard is the currently loaded series, please make sure you have "
                                  "saved it first.") +
                        "\r\n\r\n" +
                        sv::Translate("Note that all the series used in the wizard must have been previously scored by "
                                      "Keelmark."),
                    sv::Translate("Please note..."), "Leader");
    w.setCaption(sv::Translate(CaptionOf(table)));
}

// Publish: true when the page was written and the window may close.
bool PublishNations(Window& w, NationTable table, std::vector<SeriesSlot>& slots, PublishRun& run)
{
    TakeSlots(w, slots, true);
    // Checked before anything is read or appended, so a missing file leaves the page untouched and
    // the window open for correction.
    if (const std::string missing = MissingFilesText(slots); !missing.empty()) {
        sv::MyMessage(missing);
        return false;
    }
    // Taken before the files are read, so the page bears the time at which publishing started.
    const PageStamp stamp = StampNow();
    const std::vector<ClassSeries> classes = ReadClassSeries(slots);
    AppendNationTable(run, table, classes, stamp);
    // Reached only once the table is on the page; a publish stopped by missing files stores
    // nothing.
    StoreSlots(kSection, slots, true);
    return true;
}

} // namespace

int WinPublishNations(NationTable table, PublishRun& run)
{
    std::vector<SeriesSlot> slots;
    sv::Window w("WinPublishNations");
    // `slots` lives outside the loop because it is loaded by the opening event and then updated by
    // Publish or Cancel.
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadNations(w, table, slots);
            break;
        case EventKind::Accepted:
            // A result of 0 means that the control is not a browse button; slots count from 1.
            if (const int slot = BrowseButtonSlot(ev.control, kSlots); slot != 0) {
                // The browse buttons of slots 2 and 5 have always shown the dialog's texts in English.
                BrowseSlotFile(w, slot, kSection, slot != 2 && slot != 5);
            } else if (ev.control == "PUBLISH") {
                if (PublishNations(w, table, slots, run)) {
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CANCEL") {
                // Cancelling drops the page but not the entries: file names and captions typed so
                // far are stored for the next time.
                TakeSlots(w, slots, true);
                StoreSlots(kSection, slots, true);
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
