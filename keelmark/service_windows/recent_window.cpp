// The pick list of recent series and folders (WinViewPickList): kept apart from the list itself
// (keelmark/services/recent.cpp), which loading and saving keep up to date without any window.

#include "keelmark/service_windows/recent_window.h"
#include "keelmark/service_windows/open_tab.h"

#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/busy_cursor.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"

namespace km::services {
namespace {

using platform::ui::EventKind;

// One column per row, the FIL text. The table's order is kept, because OpenSelected and DELETE use
// the number of a selected row as the place in the table.
std::vector<platform::ui::ListRow> ListRowsOf(const RecentTable& table)
{
    std::vector<platform::ui::ListRow> rows;
    for (const auto& row : table.rows) {
        rows.push_back(platform::ui::ListRow{{row.FIL}});
    }
    return rows;
}

// What OpenSelected hands back to OpenRecentSeries. The result stays empty until a row is chosen,
// and kind counts only when the result is filled.
struct PickListFields {
    std::string result;
    std::int32_t kind = 0;
};

// Fills both lists anew from the shared tables. It must follow each change to them, or a row
// number picked on the screen would lead to another entry of the table.
void RedisplayPickList(Window& w)
{
    w.setListRows("OPENEDQ", ListRowsOf(OPENEDQ));
    w.setListRows("FOLDERSQ", ListRowsOf(FOLDERSQ));
    w.setEnabled("OPEN", OPENEDQ.records() != 0);
}

// "Open the selected series" and "Open a series in the selected folder".
void OpenSelected(Window& w, PickListFields& f, const char* list, const RecentTable& table, std::int32_t kind)
{
    // Comes before the row check, so the tab is remembered even when nothing is selected and the
    // window stays open.
    RememberOpenTab(w, "VIEW", "HistoryTab");
    const int row = w.selected(list);
    // List rows count from 1 and the table from 0: row 3 reads rows[2]. A number outside 1 to
    // records() leaves the window open and the result empty.
    if (row < 1 || row > static_cast<int>(table.records())) {
        return;
    }
    f.result = table.rows[static_cast<std::size_t>(row - 1)].FIL;
    f.kind = kind;
    w.close(platform::ui::kCompleted);
}

// Runs once, on OpenWindow. The tables are brought up to date before they are shown, and the rows
// must be in place before row 1 of each list is selected.
void InitPickList(Window& w)
{
    w.setListFormat("OPENEDQ", "800L(1)M@s200@");
    w.setListFormat("FOLDERSQ", "800L(1)@s200@");
    UpdateRecentFiles("", "");
    ClearBusyCursor();
    RedisplayPickList(w);
    const int tab = RememberedTab("HistoryTab", w.rowCount("VIEW"));
    // Tab 2 is shown only when it is the remembered one; another number leads to tab 1. The list
    // selected last is FOLDERSQ for tab 2 and OPENEDQ for tab 1.
    if (tab == 2) {
        w.select("OPENEDQ", 1);
        w.select("FOLDERSQ", 1);
        w.setValue("VIEW", 2);
    } else {
        w.select("FOLDERSQ", 1);
        w.select("OPENEDQ", 1);
        w.setValue("VIEW", 1);
    }
    w.focus("OPENEDQ");
    // The hint needs both tables empty; one remembered folder is enough to leave it out.
    if (OPENEDQ.records() == 0 && FOLDERSQ.records() == 0) {
        OnceMessage(Translate("Each series you open will appear in this list allowing you quick access to it.") +
                        Translate("This list is ordered with most recently opened files at the top.  As of yet you "
                                  "have not opened any files."),
                    Translate("No files opened yet..."), "NoHistory");
    }
}

} // namespace

// Loops until accept() gives no more events. OpenSelected fills the fields and closes the window,
// so the answer is read after the loop.
std::string OpenRecentSeries(std::int32_t& kind)
{
    PickListFields f;
    Window w("WinViewPickList");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            InitPickList(w);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            RedisplayPickList(w);
            break;
        case EventKind::NewSelection:
            // MouseLeft2 on a list takes the same path as the button for that list: kind 1 for
            // OPENEDQ, 2 for FOLDERSQ.
            if (ev.key == platform::ui::Key::MouseLeft2 && ev.control == "OPENEDQ") {
                OpenSelected(w, f, "OPENEDQ", OPENEDQ, 1);
            } else if (ev.key == platform::ui::Key::MouseLeft2 && ev.control == "FOLDERSQ") {
                OpenSelected(w, f, "FOLDERSQ", FOLDERSQ, 2);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "OPENSERIES") {
                OpenSelected(w, f, "OPENEDQ", OPENEDQ, 1);
            } else if (ev.control == "OPEN") {
                OpenSelected(w, f, "FOLDERSQ", FOLDERSQ, 2);
            } else if (ev.control == "DELETE") {
                // Removal works on OPENEDQ only. Without a valid row it beeps and the tables stay
                // as they are.
                const int row = w.selected("OPENEDQ");
                if (row >= 1 && row <= static_cast<int>(OPENEDQ.records())) {
                    UpdateRecentFiles(OPENEDQ.rows[static_cast<std::size_t>(row - 1)].FIL, "");
                    RedisplayPickList(w);
                } else {
                    platform::ui::Beep();
                }
                w.focus("OPENEDQ");
            } else if (ev.control == "BUTTON3") {
                ClearRecentFiles();
                UpdateRecentFiles("", "");
                RedisplayPickList(w);
                w.focus("OPENEDQ");
            } else if (ev.control == "CANCEL") {
                RememberOpenTab(w, "VIEW", "HistoryTab");
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    // The caller's kind is written only together with a result, so after a cancel it keeps its old
    // value.
    if (!f.result.empty()) {
        kind = f.kind;
    }
    return f.result;
}

} // namespace km::services
