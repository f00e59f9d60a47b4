/*
 * Supplies the windows that the services call through a Desktop: plain messages, questions,
 * messages that can be switched off, and scoring problems. InstallMessageWindows fills the Desktop
 * and hands it over. The message, question and once-only windows share OpenMessageWindow, which
 * logs the text as they open; the scoring window makes its own log entry. Each window runs its own
 * event loop and returns when that loop ends.
 */
#include "keelmark/service_windows/message_windows.h"

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/desktop.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/scoring_problem.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialogs.h"

namespace km::services {
namespace {

using platform::ui::EventKind;

// The opening common to the message windows: what the window shows goes to the log book after the
// window's prefix, the busy pointer goes, and the text box shows the text.
void OpenMessageWindow(Window& w, const char* logPrefix, const std::string& logged, const std::string& shown)
{
    // What is logged and what is shown are separate arguments because they can differ: a question
    // is shown after an empty line but logged without it.
    AddToLog(Translate(logPrefix) + " " + logged);
    ClearBusyCursor();
    w.setText("STR", shown);
}

// OK closes a message window (as its close box does); the copy button copies the text and leaves the
// window open.
void MessageButton(Window& w, const platform::ui::Event& ev)
{
    if (ev.control == "OK") {
        w.close(platform::ui::kCompleted);
    } else if (ev.control == "COPY") {
        // Takes the text from the box rather than from the caller, so the copy matches what the
        // window holds.
        CopyMessageToClipboard(w.text("STR"));
    }
}

} // namespace

void MessageWindow(const char* key, const std::string& shown)
{
    Window w(key);
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OpenMessageWindow(w, "Message -", Clip(shown), shown);
            w.focus("OK");
            break;
        case EventKind::Accepted:
            MessageButton(w, ev);
            break;
        default:
            break;
        }
    }
}

// Returns 1 for yes, -1 for no and 0 for cancel. Both yes and no are non-zero, so callers must
// compare with the value and not test it as a bool.
int ConfirmWindow(const std::string& question, int defaultAnswer)
{
    int answer = 0;
    Window w("WinConfirm");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow: {
            OpenMessageWindow(w, "Confirm -", question, "\r\n" + question);
            w.fitTextLines("STR"); // what is asked stands at the end of a question, and shows whole
            const std::string series = OpenSeriesName();
            if (!IsBlank(series)) {
                w.setCaption(Clip(series));
            }
            // Anything other than kDefaultNo makes YES the default, so an unexpected value acts
            // like kDefaultYes.
            const char* const chosen = defaultAnswer == kDefaultNo ? "NO" : "YES";
            w.setDefaultButton(chosen);
            w.focus(chosen);
            break;
        }
        case EventKind::Accepted:
            if (ev.control == "YES") {
                answer = 1;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "NO") {
                answer = -1;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                answer = 0;
                w.close(platform::ui::kCancelled);
            }
            break;
        case EventKind::CloseWindow:
            // Yes and no both close with kCompleted and keep their answer; a close with another
            // response counts as cancel.
            if (w.response() != platform::ui::kCompleted) {
                answer = 0;
            }
            break;
        default:
            break;
        }
    }
    return answer;
}

// Shows the message each time it is called and does not look at the stored setting itself;
// skipping a message the user has switched off is up to the caller.
void OnceMessageWindow(const std::string& shown, const std::string& caption, const std::string& key)
{
    Window w("WinOnceMsg");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OpenMessageWindow(w, "Once message -", shown, shown);
            w.setText("CAP", caption.substr(0, 100));
            w.setChecked("DONTSHOWAGAIN", false);
            w.focus("OK");
            break;
        case EventKind::Accepted:
            MessageButton(w, ev);
            break;
        case EventKind::CloseWindow: // however the window closes
            // The box is read at the close event, so a tick counts whichever way the user leaves.
            // Without a tick nothing is written, and an earlier setting under this key stays.
            if (w.checked("DONTSHOWAGAIN")) {
                PutSetting("SkipOneTime", key, "1");
            }
            break;
        default:
            break;
        }
    }
}

namespace {

// Goes directly to the platform's message box, so this notice does not pass through
// OpenMessageWindow and its log entry.
void ClipboardWindow(const std::string& clip)
{
    platform::ui::SetClipboardText(clip);
    platform::ui::MessageBox("The message is now in the windows clipboard.  You can usually paste it into other "
                             "applications and emails etc using a Edit+Paste menu or the Ctrl+V key.");
}

} // namespace

void ScoringProblemWindow(const ScoringProblemShown& problem)
{
    // These texts are references into the caller's problem, read again by COPY, so it must stay
    // alive and unchanged while the window is open, even during the edit calls below. The handles
    // are copies.
    const std::string& raceLabel = problem.raceLabel;
    const std::string& comLabel = problem.comLabel;
    const std::string& resultLabel = problem.resultLabel;
    const std::string& message = problem.text;
    const std::int32_t comHandle = problem.comHandle;
    const std::int32_t racHandle = problem.racHandle;
    Window w("WinScoreMessage");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setText("RACESTR", raceLabel);
            w.setText("COMPSTR", comLabel);
            w.setText("RESULTSTR", resultLabel);
            // A handle of 0 means there is no such record to edit. The result needs both: with
            // competitor 12 and race 0, only the competitor button is enabled.
            w.setEnabled("EDITRACE", racHandle != 0);
            w.setEnabled("EDITCOMP", comHandle != 0);
            w.setEnabled("EDITRESULT", comHandle != 0 && racHandle != 0);
            w.setText("STR", message);
            AddToLog(Translate("Scoring error -") + " " + message);
            w.focus("OK");
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "SUPPRESS") {
                // Only sets the shared flag; this window does not test it, so whoever raises
                // scoring problems has to.
                SuppressScoringErrors = true;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "COPY") {
                // The box holds only the message, so the labels are added here to let the copied
                // text be understood away from the window.
                CopyMessageToClipboard(Translate("Race:") + " " + raceLabel + "\r\n" + Translate("Competitor:") + " " +
                                       comLabel + "\r\n" + Translate("Result:") + " " + resultLabel + "\r\n" + message);
            } else if (ev.control == "EDITRACE") {
                ScoringProblemEditRace(racHandle);
                w.post(platform::ui::kRefreshEvent);
            } else if (ev.control == "EDITCOMP") {
                ScoringProblemEditCompetitor(comHandle);
                w.post(platform::ui::kRefreshEvent);
            } else if (ev.control == "EDITRESULT") {
                ScoringProblemEditResult(comHandle, racHandle);
                w.post(platform::ui::kRefreshEvent);
            }
            break;
        default:
            break;
        }
    }
}

// Must run before the services need a window. The Desktop is filled completely before it is handed
// over in one call.
void InstallMessageWindows()
{
    Desktop desktop;
    desktop.pointer = platform::ui::SetProgramCursor;
    desktop.beep = platform::ui::Beep;
    desktop.message = MessageWindow;
    // The default argument of ConfirmWindow does not carry over to this slot, so a call through it
    // has to pass the default answer.
    desktop.confirm = ConfirmWindow;
    desktop.onceMessage = OnceMessageWindow;
    desktop.messageBox = [](const std::string& text) { platform::ui::MessageBox(text); };
    desktop.clipboard = ClipboardWindow;
    desktop.scoringProblem = ScoringProblemWindow;
    SetDesktop(std::move(desktop));
}

} // namespace km::services
