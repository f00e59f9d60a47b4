/*
 * Lets the user pick the published columns by keeping window controls and model in step.
 * ColumnDialog fills the controls when the window opens and writes a box's flag into the model as
 * soon as it changes, while the two signature titles are read back only on the close event. Boxes
 * and columns are matched by place, so the model's column list must not change while the window is
 * open.
 */
#include "kmclist/column_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/window.h"

namespace kmclist {
namespace {

namespace ui = platform::ui;

// The developer trace of a changed flag (KEELMARK_TRACE=1 sends the traces to standard error).
void Trace(const ListColumn& column)
{
    if (std::getenv("KEELMARK_TRACE") != nullptr) {
        std::fprintf(stderr, "KMC -  %d, %s\n", column.rank, column.publish ? "Y" : "N");
    }
}

std::string BoxOf(std::size_t place)
{
    return "COLUMN" + std::to_string(place);
}

void LoadColumns(ui::Window& w, const CompetitorModel& model, const SignatureTitles& titles)
{
    // Places count from 1 and the vector from 0, hence place - 1. With 12 listed columns, boxes 13
    // to 30 are blanked, unchecked and disabled.
    const std::vector<const ListColumn*> columns = model.listColumns();
    for (std::size_t place = 1; place <= kListColumns; ++place) {
        const bool used = place <= columns.size();
        w.setText(BoxOf(place), used ? columns[place - 1]->SPEC : std::string());
        w.setChecked(BoxOf(place), used && columns[place - 1]->publish);
        w.setEnabled(BoxOf(place), used);
    }
    w.setChecked("EXTRA1", model.signOut);
    w.setChecked("EXTRA2", model.signIn);
    w.setText("SIGNOUT", titles.signOut);
    w.setText("SIGNIN", titles.signIn);
}

// One box changed: its publish flag follows it.
void StoreColumn(ui::Window& w, const std::string& control, CompetitorModel& model)
{
    if (control == "EXTRA1") {
        model.signOut = w.checked(control);
        return;
    }
    if (control == "EXTRA2") {
        model.signIn = w.checked(control);
        return;
    }
    // These pointers lead into model.columns, so setting publish changes the model itself. A
    // control that is no column box matches no place and changes nothing.
    const std::vector<ListColumn*> columns = model.listColumns();
    for (std::size_t place = 1; place <= columns.size(); ++place) {
        if (control == BoxOf(place)) {
            columns[place - 1]->publish = w.checked(control);
            Trace(*columns[place - 1]);
        }
    }
}

void StoreTitles(ui::Window& w, SignatureTitles& titles)
{
    titles.signOut = w.text("SIGNOUT");
    titles.signIn = w.text("SIGNIN");
}

} // namespace

void ColumnDialog(CompetitorModel& model, SignatureTitles& titles)
{
    ui::Window w("KmcColumns");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case ui::EventKind::OpenWindow:
            LoadColumns(w, model, titles);
            break;
        case ui::EventKind::Accepted:
            if (ev.control == "DONE") {
                w.close(ui::kCompleted);
            } else {
                StoreColumn(w, ev.control, model);
            }
            break;
        case ui::EventKind::CloseWindow:
            StoreTitles(w, titles);
            break;
        default:
            break;
        }
    }
}

} // namespace kmclist
