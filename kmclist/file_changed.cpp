/*
 * Asks a yes-or-no question in a window and waits until its events end. Only a completed response,
 * which YES gives, counts as consent to reload.
 */
#include "kmclist/file_changed.h"

#include "platform/ui/window.h"

namespace kmclist {

bool AskReloadChangedFile()
{
    namespace ui = platform::ui;
    ui::Window w("KmcFileChanged");
    while (const auto ev = w.accept()) {
        if (ev.kind == ui::EventKind::Accepted && ev.control == "YES") {
            w.close(ui::kCompleted);
        } else if (ev.kind == ui::EventKind::Accepted && ev.control == "NO") {
            w.close(ui::kCancelled);
        }
    }
    return w.response() == ui::kCompleted;
}

} // namespace kmclist
