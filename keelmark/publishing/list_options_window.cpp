// The options windows of the printed lists. Every member of the family shows the event and venue,
// the title with its history and the notes; the sheets add their columns and rows, the competitor
// lists their extra columns and the selection of competitors they share.
#include "keelmark/publishing/list_options_window.h"

#include <string>
#include <vector>

#include "keelmark/editing/comp_selection_windows.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/series/title_history.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "seriesrecords/field_text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;

// What the window edits, in the form's series options.
struct ListChoices {
    std::string title;
    std::string columns;
    int rows = 0;
    std::string notes;
    std::string selection; // the working copy of the shared selection
};

ListChoices StoredChoices(const ListForm& form)
{
    ListChoices c;
    c.title = sv::Clip(sv::FieldAt(",", ListOptionText(form.titleKey), 1));
    c.columns = ListOptionText(form.columnsKey);
    c.rows = static_cast<int>(sv::TextToReal(ListOptionText(form.rowsKey)));
    c.notes = ListOptionText(form.notesKey);
    c.selection = ListOptionText(kListSelectionKey);
    return c;
}

// What Next stores: the title first in its history, and each choice the form has.
void StoreChoices(const ListForm& form, const ListChoices& c, const std::vector<std::string>& titles)
{
    SetListOptionText(form.titleKey, se::TitleHistoryWith(c.title, titles));
    SetListOptionText(form.columnsKey, c.columns);
    SetListOptionText(form.rowsKey, std::to_string(c.rows));
    SetListOptionText(form.notesKey, c.notes);
    if (form.competitors) {
        SetListOptionText(kListSelectionKey, c.selection);
    }
    se::SeriesChanged = true;
}

struct ListOptionsWindow {
    const ListForm& form;
    std::vector<std::string> titles; // the drop list of the title
    ListChoices choices;
    bool opened = false;
};

void ShowSelection(sv::Window& w, const ListOptionsWindow& d)
{
    if (d.form.competitors) {
        w.setText("COMEXPR", se::ComExprText(d.choices.selection));
    }
}

void LoadListOptions(sv::Window& w, ListOptionsWindow& d)
{
    d.opened = true;
    w.setText("VENUE", se::SER.servenue.str());
    w.setText("EVENT", se::SER.serevent.str());
    w.setText("SCORED", "");
    d.titles = se::TitleFields(ListOptionText(d.form.titleKey));
    d.choices = StoredChoices(d.form);
    w.setItems("TITLE", d.titles);
    w.setText("TITLE", d.choices.title);
    if (!d.form.columnsKey.empty()) {
        w.setText("COLUMNS", d.choices.columns);
    }
    if (!d.form.rowsKey.empty()) {
        w.setValue("ROWS", d.choices.rows);
    }
    w.setText(std::string(d.form.notesControl), d.choices.notes);
    ShowSelection(w, d);
}

void StoreListOptions(sv::Window& w, ListOptionsWindow& d)
{
    d.choices.title = w.text("TITLE");
    if (!d.form.columnsKey.empty()) {
        // The headings as the saved series file gives them back (seriesrecords/field_text.h).
        d.choices.columns = seriesrecords::TextAsRead(w.text("COLUMNS"));
    }
    if (!d.form.rowsKey.empty()) {
        d.choices.rows = w.value("ROWS");
    }
    // The notes as the saved series file gives them back under their key: their lines kept, a tab or
    // a Ctrl-Z pasted among them left out (seriesrecords/field_text.h).
    std::string buffer;
    d.choices.notes =
        std::string(seriesrecords::ValueAsRead(d.form.notesKey, w.text(std::string(d.form.notesControl)), buffer));
    StoreChoices(d.form, d.choices, d.titles);
}

void OnAccepted(sv::Window& w, ListOptionsWindow& d, const platform::ui::Event& ev)
{
    if (ev.control == "BUTTON3" && d.form.competitors) {
        km::editing::comExprEditPacked(sv::Translate("Select competitors"), se::kComExprWidth, d.choices.selection);
        ShowSelection(w, d);
    } else if (ev.control == "BUTTON2") {
        StoreListOptions(w, d);
        w.close(platform::ui::kCompleted);
    } else if (ev.control == "BUTTON1") {
        w.close(platform::ui::kCancelled);
    }
}

// Without windows (tools): the options as they stand, stored as Next would store them.
int AcceptAsTheyStand(const ListForm& form)
{
    StoreChoices(form, StoredChoices(form), se::TitleFields(ListOptionText(form.titleKey)));
    return platform::ui::kCompleted;
}

} // namespace

int WinPublishListOptions(const ListForm& form)
{
    if (sv::GetMessageMode() == sv::MessageMode::Headless) {
        return AcceptAsTheyStand(form);
    }
    ListOptionsWindow d{form, {}, {}, false};
    sv::Window w{std::string(form.windowKey)}; // in harvest mode it is closed already
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadListOptions(w, d);
            break;
        case EventKind::Refresh:
            if (!d.opened) {
                LoadListOptions(w, d);
            } else {
                ShowSelection(w, d);
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, d, ev);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
