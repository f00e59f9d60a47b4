/*
 * Asks a question in a modal window and turns the control the user accepts into a bool once the
 * event loop ends.
 */
#include "fedlink/question.h"

#include "platform/ui/window.h"

namespace fedlink {

bool AskYesNo(const std::string& question, const std::string& caption)
{
    platform::ui::Window w("WinFedQuestion");
    bool yes = false;
    while (const auto ev = w.accept()) {
        if (ev.kind == platform::ui::EventKind::OpenWindow) {
            w.setCaption(caption);
            w.setText("QUESTION", question);
        } else if (ev.kind == platform::ui::EventKind::Accepted) {
            // Accepting any control but YES gives false and closes too.
            yes = ev.control == "YES";
            w.close(platform::ui::kCompleted);
        }
    }
    return yes;
}

} // namespace fedlink
