// The column windows: Edit column (WincolEdit) and Columns (WincolEditAll).
#include "keelmark/editing/column_windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

constexpr std::size_t kFormatWidth = 1000;
// The list shows the start of a long format only.
constexpr std::size_t kListedFormatWidth = 300;

// The pop-up reads any text but "Yes" as no, without noting it.
bool SaysYes(std::string_view text)
{
    return sv::SameText(sv::Clip(text), sv::kYes);
}

// ---- Edit column

void LoadColumn(Window& w, std::int32_t what, std::string_view spec)
{
    se::COLQ.clearRecord();
    se::GetColumn(what, spec);
    const se::ColRecord& column = se::COLQ.rec;
    w.setText("COLSPEC", column.SPEC);
    w.setText("COLNAME", column.NAME);
    w.setChecked("COLVIEW", sv::IsYes(column.VIEW));
    w.setChecked("COLPUBLISH", sv::IsYes(column.PUBLISH));
    w.setValue("COLRANK", column.RANK);
    w.setValue("COLWIDTH", column.WIDTH);
    w.setText("COLHTML", column.HTML);
    // The race columns take their headings from the races, and are not formatted.
    if (what == se::kColRaces) {
        w.setEnabled("COLNAME", false);
        w.setEnabled("FORMAT", false);
    }
    w.focus("COLSPEC");
}

void StoreColumn(const Window& w, std::int32_t what, std::string_view spec)
{
    se::SeriesChanged = true;
    const int width = std::max(0, w.value("COLWIDTH"));
    if (!se::GetColumn(what, spec)) {
        return;
    }
    // The heading and the format as the saved series file gives them back (seriesrecords/field_text.h),
    // taken so before they are joined into the column's record.
    se::COLQ.rec.NAME = seriesrecords::TextAsRead(w.text("COLNAME"));
    se::COLQ.rec.WIDTH = width;
    se::COLQ.rec.HTML = seriesrecords::TextAsRead(w.text("COLHTML")).substr(0, kFormatWidth);
    se::COLQ.rec.VIEW = sv::YesNo(w.checked("COLVIEW"));
    se::COLQ.rec.PUBLISH = sv::YesNo(w.checked("COLPUBLISH"));
    se::FitColumnTexts(se::COLQ.rec); // a long format or heading is cut where the saved value ends
    se::COLQ.put();
}

// ---- Columns

// One row of the list and the column it stands for.
struct ColumnRow {
    std::string code;
    std::string view;
    std::string publish;
    std::string name;
    std::int32_t width = 0;
    std::int32_t rank = 0;
    std::string format;
    std::int32_t kind = 0;
    // The column's code in COLQ: blank for the race columns.
    std::string spec() const { return kind == se::kColRaces ? std::string() : code; }
};
using ColumnRows = std::vector<ColumnRow>;

// Every column but the closing blank one, in rank order.
ColumnRows ListedColumns()
{
    ColumnRows rows;
    se::COLQ.sort(se::ColByRank);
    for (long i = 1; i <= se::COLQ.records(); ++i) {
        const se::ColRecord& column = se::COLQ.at(i);
        if (column.WHAT == se::kColClosing) {
            continue;
        }
        ColumnRow row{column.SPEC.str(),
                      column.VIEW.str().substr(0, 3),
                      column.PUBLISH.str().substr(0, 3),
                      column.NAME.str(),
                      column.WIDTH,
                      column.RANK,
                      column.HTML.str().substr(0, kListedFormatWidth),
                      column.WHAT};
        if (column.WHAT == se::kColRaces) {
            row.code = sv::Translate("Race columns");
            row.name = sv::Translate("(See Edit+Race)");
        }
        rows.push_back(row);
    }
    se::COLQ.sort(se::ColByKind);
    return rows;
}

void FillColumnList(Window& w, ColumnRows& rows)
{
    rows = ListedColumns();
    std::vector<platform::ui::ListRow> shown;
    for (const ColumnRow& r : rows) {
        shown.push_back(
            {{r.code, r.view, r.publish, r.name, std::to_string(r.width), std::to_string(r.rank), r.format}});
    }
    w.setListRows("CQ", shown);
    w.fitListColumns("CQ");
}

// The selected row; null when none is selected.
const ColumnRow* SelectedRow(const Window& w, const ColumnRows& rows)
{
    const int row = w.selected("CQ");
    return row >= 1 && row <= static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row - 1)] : nullptr;
}

void EditSelectedColumn(Window& w, ColumnRows& rows)
{
    const ColumnRow* row = SelectedRow(w, rows);
    if (row == nullptr) {
        platform::ui::Beep();
        return;
    }
    colEdit(row->kind, row->spec());
    FillColumnList(w, rows);
    w.focus("CQ");
}

// Moves the selected column one place up (-1) or down (+1); the selection follows it.
void MoveSelectedColumn(Window& w, ColumnRows& rows, int step)
{
    const int row = w.selected("CQ");
    const int target = row + step;
    if (row < 1 || target < 1 || target > static_cast<int>(rows.size())) {
        platform::ui::Beep();
        return;
    }
    const ColumnRow& column = rows[static_cast<std::size_t>(row - 1)];
    if (step < 0) {
        se::MoveColumnUp(column.kind, column.spec());
    } else {
        se::MoveColumnDown(column.kind, column.spec());
    }
    FillColumnList(w, rows);
    w.select("CQ", target);
}

std::string Toggled(std::string_view yesNo)
{
    return sv::YesNo(!SaysYes(yesNo));
}

// The view-and-publish pop-up of the selected row.
void ViewAndPublishPopup(Window& w, ColumnRows& rows)
{
    const ColumnRow* row = SelectedRow(w, rows);
    if (row == nullptr) {
        return;
    }
    const std::int32_t kind = row->kind;
    const std::string spec = row->spec();
    se::GetColumn(kind, spec);
    const std::string view = se::COLQ.rec.VIEW.str();
    const std::string publish = se::COLQ.rec.PUBLISH.str();
    const std::string items = sv::Translate(SaysYes(view) ? "Hide on screen" : "View on screen") + "|-|" +
                              sv::Translate(SaysYes(publish) ? "Hide when publishing" : "View when publishing");
    const int choice = platform::ui::PopupMenu(items);
    if (choice == 1) {
        se::SetColumnView(kind, spec, Toggled(view));
    } else if (choice == 2) {
        se::SetColumnPublish(kind, spec, Toggled(publish));
    }
    FillColumnList(w, rows);
    w.focus("CQ");
}

void LoadColumns(Window& w, ColumnRows& rows)
{
    se::RenumberColumns(true);
    w.setListFormat("CQ", "45L(2)|M~" + sv::Translate("Column") + "~@s100@21L(2)|M~" + sv::Translate("View") +
                              "~@s3@28L(2)|M~" + sv::Translate("Publish") + "~@s3@76L(2)|M~" + sv::Translate("Name") +
                              "~@s100@26L(2)|M~" + sv::Translate("Width") + "~@n4@24R(2)|M~" + sv::Translate("Rank") +
                              "~L(2)@n-14@40L(2)|M~" + sv::Translate("Format") + "~@s255@");
    FillColumnList(w, rows);
    w.select("CQ", rows.empty() ? 0 : 1);
    // Enter on the list edits its column.
    w.alert(Key::Enter);
    w.focus("CQ");
}

} // namespace

void colEdit(std::int32_t what, std::string_view spec)
{
    const std::string code(spec);
    sv::Window w("WincolEdit");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadColumn(w, what, code);
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                StoreColumn(w, what, code);
                w.close();
            } else if (ev.control == "CANCEL") {
                w.close();
            }
            break;
        default:
            break;
        }
    }
}

int colEditAll()
{
    // What Cancel puts back: the columns as they stood before the window renumbered their ranks (a
    // column set aside keeps its rank among them), and whether the series had changes to save.
    se::Table<se::ColRecord> atOpening;
    se::CopyColumnQueue(se::COLQ, atOpening);
    const bool changedAtOpening = se::SeriesChanged;
    ColumnRows rows;
    sv::Window w("WincolEditAll");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadColumns(w, rows);
            break;
        case EventKind::NewSelection:
            if (ev.control == "CQ" && ev.key == Key::MouseRight) {
                ViewAndPublishPopup(w, rows);
            } else if (ev.control == "CQ" && ev.key == Key::MouseLeft2) {
                EditSelectedColumn(w, rows);
            }
            break;
        case EventKind::AlertKey:
            if (ev.key != Key::Enter) {
                break;
            }
            if (ev.control == "CQ") {
                EditSelectedColumn(w, rows);
            } else {
                w.close(platform::ui::kCompleted);
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "EDITCOL") {
                EditSelectedColumn(w, rows);
            } else if (ev.control == "UP") {
                MoveSelectedColumn(w, rows, -1);
            } else if (ev.control == "BUTTON5") {
                MoveSelectedColumn(w, rows, +1);
            } else if (ev.control == "BUTTON1") {
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "BUTTON2") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    // Only OK keeps the changes: Cancel, Escape and the close box leave the window cancelled.
    if (w.response() == platform::ui::kCompleted) {
        se::GiveColumnsTheRanksOf(atOpening);
        return platform::ui::kCompleted;
    }
    se::CopyColumnQueue(atOpening, se::COLQ);
    se::SeriesChanged = changedAtOpening;
    return platform::ui::kCancelled;
}

} // namespace km::editing
