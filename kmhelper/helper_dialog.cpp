#include "kmhelper/helper_dialog.h"

#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "kmhelper/calc_leftovers.h"
#include "kmhelper/calculation_thread.h"
#include "kmhelper/conversation.h"
#include "kmhelper/cxl.h"
#include "kmhelper/workbook_copies.h"
#include "platform/files/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/ui/window_work.h"

namespace kmhelper {
namespace {

using platform::ui::EventKind;

constexpr int kStartEvent = 2001;      // runs the start step once the window shows
constexpr int kRunMessageEvent = 2002; // the calculation thread has a message for the user
constexpr int kRunEndedEvent = 2003;   // the calculation thread's run has ended
// How often a workbook run that waits at a sheet looks whether its spreadsheet still runs: the
// user is told soon after Calc's window has gone, not at the next button.
constexpr int kSpreadsheetCheckHundredths = 100;

// Written whole, so that the lines of the two threads do not mix; in UTF-8, as the terminal shows it.
void Trace(const std::string& line)
{
    std::cerr << platform::files::TerminalText(line) + '\n';
}

struct HelperDialog {
    platform::ui::Window& w;
    helperlink::HelperLink& link;
    Conversation& conversation;
    // Own calculation: the conversation runs on it; a workbook run stays on the window's thread,
    // which drives the spreadsheet.
    CalculationThread* calculation = nullptr;
    // The main program has gone: nothing the helper could still show or do would reach it.
    bool& mainGone;
    Conversation::Outcome runOutcome = Conversation::Outcome::Stopped; // of the run on the thread
    bool linkLost = false;

    // A step of the conversation: on the calculation thread, unless it runs already (a run goes
    // through every race and fleet by itself, so a button pressed meanwhile adds nothing to it).
    void run(const std::function<Conversation::Outcome()>& step)
    {
        if (calculation == nullptr) {
            show(step());
        } else if (!calculation->running()) {
            platform::ui::SetAwaitingWork(w, true);
            calculation->start([this, step] { runOutcome = step(); });
        }
    }

    void ended()
    {
        platform::ui::SetAwaitingWork(w, false);
        calculation->finish();
        messages();
        show(runOutcome);
    }

    void messages()
    {
        for (const auto& [text, caption] : calculation->takeMessages()) {
            if (!mainGone) {
                platform::ui::MessageBox(text, caption);
            }
        }
    }

    // The link has dropped (the main program was killed, say): the helper ends at once, its Calc
    // with it, whatever it waits for, also a message box the user has not answered.
    void mainHasGone()
    {
        if (mainGone) {
            return;
        }
        mainGone = true;
        linkLost = true;
        platform::ui::CloseMessageBoxes();
        w.close();
    }

    void show(Conversation::Outcome outcome)
    {
        w.setText("RACENO", std::to_string(conversation.raceIndex()));
        w.setEnabled("NEXT", conversation.stepsEnabled());
        w.setEnabled("LAST", conversation.stepsEnabled());
        switch (outcome) {
        case Conversation::Outcome::Stopped:
            break;
        case Conversation::Outcome::Closing:
            linkLost = true; // the main program is closing: nothing more goes to it
            w.close();
            break;
        case Conversation::Outcome::Finished:
        case Conversation::Outcome::Failed:
            w.close();
            break;
        }
    }

    // Messages that came without being asked for on this thread: the reply the calculation thread
    // waits for goes to it; the main program's closing ends the helper (and the run), others
    // (nothing queued for it, a reply too late) change nothing.
    void unasked()
    {
        std::vector<helperlink::LinkMessage> came;
        while (auto message = link.takeUnasked()) {
            came.push_back(std::move(*message));
        }
        // A closing that came with the reply the thread waits for is known to it with the reply.
        if (calculation != nullptr && link.mainClosing()) {
            calculation->mainClosing();
        }
        // A workbook run waits on this thread for a button: a main program that has gone ends it
        // here, as the thread of an own calculation ends on it.
        if (calculation == nullptr && !link.isOpen()) {
            linkLost = true;
            w.close();
        }
        for (helperlink::LinkMessage& message : came) {
            if (calculation != nullptr && calculation->deliver(message)) {
                continue;
            }
            if (message.number == helperlink::Msg::Closing) {
                linkLost = true;
                w.close();
            } else if (message.number != helperlink::Msg::NothingQueued) {
                Trace("Unhandled message Received Message type " +
                      std::to_string(platform::link::NumberOf(message.number)));
            }
        }
    }
};

} // namespace

int RunHelperDialog(const helperlink::HelperArguments& arguments, const std::string& programFolder)
{
    platform::ui::Window w("WinKMHelper");
    // The layout's texts of the title and the fleet only hold their places: the window shows the
    // series' own, or nothing until they come.
    w.setText("TITLE", "");
    w.setText("FLEET", "");
    helperlink::HelperLink link;
    LinkRequests linkRequests(link);
    // A workbook run holds the window's thread while the spreadsheet works (its start alone takes
    // a while): what it shows is drawn at once.
    const bool drawAtOnce = WorkbookMode(arguments.mode);
    const auto shown = [drawAtOnce](const std::function<void()>& change) {
        change();
        if (drawAtOnce) {
            platform::ui::DrawPendingChanges();
        }
    };
    bool mainGone = false;
    HelperDisplay display;
    display.message = [&mainGone](const std::string& text, const std::string& caption) {
        if (!mainGone) {
            platform::ui::MessageBox(text, caption);
        }
    };
    display.title = [&w, shown](const std::string& title) { shown([&] { w.setText("TITLE", title); }); };
    display.race = [&w, shown](int race) { shown([&] { w.setText("RACENO", std::to_string(race)); }); };
    display.fleet = [&w, shown](const std::string& fleet) { shown([&] { w.setText("FLEET", fleet); }); };
    display.trace = Trace;
    std::optional<CalculationThread> calculation;
    if (!WorkbookMode(arguments.mode)) {
        calculation.emplace(link, w, display, kRunMessageEvent, kRunEndedEvent);
    }
    MainRequests& requests = calculation ? static_cast<MainRequests&>(*calculation) : linkRequests;
    Conversation conversation(requests, calculation ? calculation->display(Trace) : display,
                              LoadHandicapParameters(programFolder), programFolder);
    HelperDialog dialog{w, link, conversation, calculation ? &*calculation : nullptr, mainGone};
    link.onTooLarge([](helperlink::Msg, std::uint32_t size) {
        platform::ui::MessageBox("Message received too large " + std::to_string(size), "KMHelper");
    });

    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            Trace("KMHelper started");
            RemoveLeftWorkbookCopies();
            RemoveLeftSpreadsheetProfiles();
            SetSpreadsheetOnScreen(platform::ui::OnScreen());
            if (!link.open(arguments.server, arguments.token)) {
                platform::ui::MessageBox("Can not reach Keelmark", "KMHelper");
                dialog.linkLost = true;
                w.close();
                break;
            }
            // While a run is on its thread, what comes is taken at once, also while a message box
            // is open: the thread may wait for it. Otherwise from the window's loop, never from
            // inside a request of this thread.
            link.onReadable([&w, &dialog, &link] {
                // Told from any loop that runs, also that of a message box.
                if (!link.isOpen()) {
                    dialog.mainHasGone();
                }
                if (dialog.calculation != nullptr && dialog.calculation->running()) {
                    dialog.unasked();
                } else {
                    w.post(platform::ui::kHelperRequestEvent);
                }
            });
            // Calc's first start may take minutes, and holds this thread: a main program that goes
            // or closes meanwhile ends it, and the helper with it.
            SetSpreadsheetStartGiveUp([&link, &dialog] {
                if (!link.closingNow()) {
                    return false;
                }
                dialog.linkLost = true; // nothing more goes to it
                return true;
            });
            if (arguments.mode == "NHC2") {
                platform::ui::MessageBox(
                    "Regatta Mode is no longer supported\r\nPlease use an earlier verion KMHelper v1.3.2",
                    "KMHelper Error");
                w.close();
                break;
            }
            if (arguments.step != platform::link::HelperStartStep::None) {
                w.post(kStartEvent);
            }
            if (!calculation) {
                w.setTimer(kSpreadsheetCheckHundredths);
            }
            break;
        case EventKind::Timer:
            if (const auto outcome = conversation.checkSpreadsheet(); outcome != Conversation::Outcome::Stopped) {
                dialog.show(outcome);
            }
            break;
        case EventKind::Posted:
            if (ev.number == kStartEvent) {
                dialog.run([&] { return conversation.start(arguments.step, arguments.mode); });
            } else if (ev.number == platform::ui::kHelperRequestEvent) {
                dialog.unasked();
            } else if (ev.number == kRunMessageEvent) {
                dialog.messages();
            } else if (ev.number == kRunEndedEvent) {
                dialog.ended();
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "NEXT") {
                w.setEnabled("NEXT", false);
                dialog.run([&] { return conversation.next(); });
            } else if (ev.control == "LAST") {
                dialog.run([&] { return conversation.last(); });
            } else if (ev.control == "UPDATEALL") {
                dialog.run([&] { return conversation.updateAll(); });
            }
            break;
        case EventKind::CloseWindow:
            // A run still going is called off: its thread ends before the helper says it closes.
            if (calculation) {
                calculation->cancel();
            }
            // Once, however the helper ends, unless the main program has gone or is closing.
            if (!dialog.linkLost) {
                link.send(helperlink::Msg::Closing, "");
                dialog.linkLost = true;
            }
            Trace("KMHelper Closed");
            break;
        default:
            break;
        }
    }
    if (calculation) {
        calculation->cancel(); // before the conversation it runs goes
    }
    SetSpreadsheetStartGiveUp({});
    link.onReadable({});
    link.close();
    EndSpreadsheetSession();
    return 0;
}

} // namespace kmhelper
