#include "fedlink/sailor_id_page.h"

#include "fedlink/person_queries.h"
#include "fedlink/sailor_id_commands.h"
#include "fedlink/sailor_page_grid.h"
#include "fedlink/window_display.h"
#include "platform/ui/dialogs.h"

namespace fedlink {
namespace {

using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

constexpr const char* kGetSendButton = "GETSENDBUTTON";
constexpr const char* kGetFromIsafButton = "GETFROMISAF";

// The series has come: the persons fill the grid and the button sends from now on.
void ShowSeries(Window& w, FedlinkState& state)
{
    FillSailorGrid(w, state);
    w.setText(kGetSendButton, "Send to Keelmark");
}

// Before the series has come the button asks the main program for it (when it was reached);
// afterwards it sends every person and the extra values back.
void GetOrSend(Window& w, FedlinkState& state)
{
    if (state.fetched) {
        SendToMain(w, state, kSendPersons | kSendExtras);
        return;
    }
    if (!state.link.isOpen()) {
        platform::ui::MessageBox("Can not reach Keelmark", "Fedlink");
        return;
    }
    SeriesExchange exchange(state.link, ExchangeDisplayOf(w));
    state.fetched = exchange.fetch(state.people, state.boats, state.extras);
    if (state.fetched) {
        ShowSeries(w, state);
    }
}

// A right click on a cell of a person's column shows that column's menu.
void ShowMenu(Window& w, FedlinkState& state, int row, int column)
{
    if (row < 1 || column < 1) {
        return;
    }
    const int item = platform::ui::PopupMenu(FRMISAFID_GRIDMENU(column));
    if (item == 0) {
        return;
    }
    SailorPageGrid grid(w, state);
    FRMISAFID_MENUCOMMAND(state, grid, row, column, item);
}

} // namespace

void OpenSailorPage(Window& w, FedlinkState& state)
{
    SetUpSailorGrid(w);
    if (state.fetched) {
        ShowSeries(w, state);
    }
}

bool SailorPageEvent(Window& w, FedlinkState& state, const platform::ui::Event& ev)
{
    if (ev.control == kGetSendButton && ev.kind == EventKind::Accepted) {
        GetOrSend(w, state);
        return true;
    }
    if (ev.control == kGetFromIsafButton && ev.kind == EventKind::Accepted) {
        SailorPageGrid grid(w, state);
        FRMISAFID_FETCHBYID(state, grid, true);
        return true;
    }
    if (ev.control != kSailorGridControl) {
        return false;
    }
    // The grid's columns are the page's, one further right for the row numbers.
    const int column = ev.column - 1;
    if (ev.kind == EventKind::Accepted) {
        SailorPageGrid grid(w, state);
        FRMISAFID_GRIDEVENT(state, grid, ev.number, column);
    } else if (ev.kind == EventKind::NewSelection && ev.key == Key::MouseRight) {
        ShowMenu(w, state, ev.number, column);
    }
    return true;
}

} // namespace fedlink
