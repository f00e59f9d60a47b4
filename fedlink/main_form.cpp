#include "fedlink/main_form.h"

#include "fedlink/downloads.h"
#include "fedlink/event_finder_page.h"
#include "fedlink/fedlink_windows.h"
#include "fedlink/question.h"
#include "fedlink/results_page.h"
#include "fedlink/sailor_id_page.h"
#include "fedlink/window_display.h"
#include "platform/shell/open_with_desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace fedlink {
namespace {

using platform::ui::EventKind;
using platform::ui::Window;

constexpr int kSailorTab = 2; // 1-based, as the window runtime counts tabs
constexpr int kResultsTab = 3;

void OpenMainForm(Window& w, FedlinkState& state, EventFinderPage& finder)
{
    for (const char* tab : {"EVENTFINDER", "SAILORID", "RESULTS"}) {
        w.setImage(tab, kFedlinkIcon);
    }
    w.select("GENDER", 0);
    w.select("CLASSID", 0);
    finder.open();
    if (state.link.isOpen() && !state.fetched) {
        SeriesExchange exchange(state.link, ExchangeDisplayOf(w));
        state.fetched = exchange.fetch(state.people, state.boats, state.extras);
        if (state.fetched) {
            finder.showSeriesEvent();
        }
    }
    OpenSailorPage(w, state);
}

void OfferToSendChanges(Window& w, FedlinkState& state)
{
    if (state.changed && AskYesNo("Would you like to update Keelmark with the changes", "Update changes")) {
        SendToMain(w, state, kSendPersons | kSendExtras);
    }
}

void Accepted(Window& w, FedlinkState& state, const std::string& control)
{
    if (control == "UP") {
        MoveFleet(w, -1);
    } else if (control == "DOWN") {
        MoveFleet(w, +1);
    } else if (control == "SAVETOFILE") {
        SaveResultsToFile(w, state);
    } else if (control == "SUBMIT") {
        SubmitResultsPage(w, state);
    } else if (control == "HELPLINK") {
        platform::shell::OpenWithDesktop(state.helpAddress);
    }
}

// The messages that came from the main program unasked: its closing ends Fedlink at once.
bool MainProgramClosing(FedlinkState& state)
{
    bool closing = false;
    while (const auto message = state.link.takeUnasked()) {
        closing = closing || message->number == helperlink::Msg::Closing;
    }
    return closing;
}

} // namespace

int RunMainForm(FedlinkState& state)
{
    Window w("FormMain");
    EventFinderPage finder(w, state);
    int previousTab = 1;
    bool mainClosing = false;
    while (const auto ev = w.accept()) {
        if (SailorPageEvent(w, state, ev)) {
            continue;
        }
        switch (ev.kind) {
        case EventKind::OpenWindow:
            state.status = [&w](const std::string& text) { w.setText("STATUS", text); };
            SetDownloadStatusDisplay(state.status);
            // A message over the link's limit is dropped unread; the request that awaited it then
            // runs into its time-out.
            state.link.onTooLarge([](helperlink::Msg, std::uint32_t) {
                platform::ui::MessageBox("Message received too large to process", "Keelmark ISAF");
            });
            // Told before the first fetch, so that the main program's closing during it ends
            // Fedlink as it would at any other time.
            state.link.onReadable([&w] { w.post(platform::ui::kHelperRequestEvent); });
            OpenMainForm(w, state, finder);
            break;
        case EventKind::Posted:
            if (ev.number == platform::ui::kHelperRequestEvent && MainProgramClosing(state)) {
                mainClosing = true;
                w.close();
            }
            break;
        case EventKind::TabChanged:
            finder.releaseReply();
            if (previousTab == kSailorTab) {
                OfferToSendChanges(w, state);
            }
            previousTab = ev.number;
            if (ev.number == kResultsTab) {
                FillResultsPage(w, state);
            }
            break;
        case EventKind::Accepted:
            if (!finder.handle(ev)) {
                Accepted(w, state, ev.control);
            }
            break;
        case EventKind::NewSelection:
            finder.handle(ev);
            break;
        case EventKind::CloseWindow:
            // Changes the main program has not had yet are not dropped without asking, unless the
            // main program itself is closing and can take nothing more.
            if (!mainClosing) {
                OfferToSendChanges(w, state);
            }
            break;
        default:
            break;
        }
    }
    state.link.onReadable({});
    state.link.onTooLarge({});
    state.status = [](const std::string&) {};
    SetDownloadStatusDisplay({});
    return 0;
}

} // namespace fedlink
