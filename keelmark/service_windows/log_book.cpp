/*
 * Shows the shared log LOGQ in a list, with buttons to copy and clear it. The list is filled from
 * a copy that RefreshLogList takes on opening, on a refresh event and after a clear; rows logged
 * in between stay out of the list until then. Copying to the clipboard reads LOGQ itself.
 */
#include "keelmark/service_windows/log_book.h"

#include <vector>

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/log.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"

namespace km::services {
namespace {

using platform::ui::EventKind;

// The window's own copy of the log book, refilled at every refresh.
struct LogBookFields {
    std::vector<LogRecord> MYLOGQ;
};

void RefreshLogList(Window& w, LogBookFields& f)
{
    f.MYLOGQ = LOGQ.rows;
    std::vector<platform::ui::ListRow> rows;
    rows.reserve(f.MYLOGQ.size());
    for (const auto& row : f.MYLOGQ) {
        // The cells must stay in the order of the columns that LogBook sets: time first, then
        // text.
        rows.push_back(platform::ui::ListRow{{row.TIME, row.WHAT}});
    }
    w.setListRows("MYLOGQ", rows);
}

void CopyLogToClipboard()
{
    std::string text;
    for (const auto& row : LOGQ.rows) {
        std::string time = Clip(row.TIME);
        // Pads or cuts the time to 8 characters so that the texts line up: "9:05" gets four
        // blanks, then the two of the separator.
        time.resize(8, ' ');
        text += time + "  " + Clip(row.WHAT) + "\r\n";
    }
    platform::ui::SetClipboardText(text);
    PlainMessage(Translate("The log is now in the windows clipboard.  You can usually paste it into other "
                           "applications and emails etc using a Edit+Paste menu or the Ctrl+V key."));
}

} // namespace

void LogBook()
{
    LogBookFields f;
    Window w("WinLogView");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setListFormat("MYLOGQ", "37L(2)|M~Time~@s20@1020L(2)|M~What~@s255@");
            RefreshLogList(w, f);
            w.focus("MYLOGQ");
            break;
        case EventKind::Refresh:
            RefreshLogList(w, f);
            break;
        case EventKind::Accepted:
            if (ev.control == "COPY") {
                CopyLogToClipboard();
            } else if (ev.control == "CLEAR") {
                LOGQ.clear();
                // Logged after the clear, which would otherwise remove this entry too, and before
                // the refresh, so that the list is copied afterwards.
                AddToLog("Logbook cleared");
                RefreshLogList(w, f);
            } else if (ev.control == "OK") {
                w.close(platform::ui::kCompleted);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::services
