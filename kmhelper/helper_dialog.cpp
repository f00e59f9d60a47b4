#include "kmhelper/helper_dialog.h"

#include <iostream>

#include "kmhelper/calc_leftovers.h"
#include "kmhelper/conversation.h"
#include "kmhelper/cxl.h"
#include "kmhelper/workbook_copies.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace kmhelper {
namespace {

using platform::ui::EventKind;

constexpr int kStartEvent = 2001; // runs the start step once the window shows

void Trace(const std::string& line)
{
    std::cerr << line << '\n';
}

struct HelperDialog {
    platform::ui::Window& w;
    helperlink::HelperLink& link;
    Conversation& conversation;
    bool linkLost = false;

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

    // Messages that came without being asked for: the main program's closing ends the helper,
    // others (nothing queued for it) change nothing.
    void unasked()
    {
        while (const auto message = link.takeUnasked()) {
            if (message->number == helperlink::Msg::Closing) {
                linkLost = true;
                w.close();
            } else if (message->number != helperlink::Msg::NothingQueued) {
                Trace("Unhandled message Received Message type " +
                      std::to_string(platform::link::NumberOf(message->number)));
            }
        }
    }
};

} // namespace

int RunHelperDialog(const helperlink::HelperArguments& arguments, const std::string& programFolder)
{
    platform::ui::Window w("WinKMHelper");
    helperlink::HelperLink link;
    HelperDisplay display;
    display.message = [](const std::string& text, const std::string& caption) {
        platform::ui::MessageBox(text, caption);
    };
    display.title = [&w](const std::string& title) { w.setText("TITLE", title); };
    display.race = [&w](int race) { w.setText("RACENO", std::to_string(race)); };
    display.fleet = [&w](const std::string& fleet) { w.setText("FLEET", fleet); };
    display.trace = Trace;
    Conversation conversation(link, display, LoadHandicapParameters(programFolder), programFolder);
    HelperDialog dialog{w, link, conversation};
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
            link.onReadable([&w] { w.post(platform::ui::kHelperRequestEvent); });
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
            break;
        case EventKind::Posted:
            if (ev.number == kStartEvent) {
                dialog.show(conversation.start(arguments.step, arguments.mode));
            } else if (ev.number == platform::ui::kHelperRequestEvent) {
                dialog.unasked();
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "NEXT") {
                w.setEnabled("NEXT", false);
                dialog.show(conversation.next());
            } else if (ev.control == "LAST") {
                dialog.show(conversation.last());
            } else if (ev.control == "UPDATEALL") {
                dialog.show(conversation.updateAll());
            }
            break;
        case EventKind::CloseWindow:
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
    link.close();
    EndSpreadsheetSession();
    return 0;
}

} // namespace kmhelper
