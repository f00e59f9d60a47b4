// The cell editor (WinEditCell): one competitor field in a drop-down entry that offers the values
// the field already has elsewhere in the series. Enter stores, Esc cancels.
#include "keelmark/editing/edit_cell.h"

#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/persons.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "platform/ui/dialogs.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

constexpr std::size_t kValueWidth = 300;
constexpr std::size_t kEntryWidth = 255;

// The values offered: a person field offers every value of its attribute in any crew role (a helm
// may sail as crew elsewhere), any other field the values of that field.
std::vector<std::string> OfferedValues(const std::string& fieldKey, const std::string& value)
{
    sv::UQ list;
    const std::string attribute = se::AttributeOfPersonKey(fieldKey);
    if (!attribute.empty()) {
        se::CollectPersonValues(list, attribute);
    } else {
        se::CollectCompFieldValues(list, fieldKey);
    }
    // The current value comes first, and only once, whatever its letter case elsewhere.
    std::vector<std::string> offered{value};
    for (const sv::UQRecord& row : list.rows) {
        if (!sv::SameText(row.STR, value)) {
            offered.push_back(row.STR);
        }
    }
    return offered;
}

void OnEditCellOpened(Window& w, std::int32_t comHandle, const std::string& fieldKey)
{
    se::GetCompetitor(comHandle);
    const std::string value = se::GetCompField(fieldKey).substr(0, kValueWidth);
    const std::vector<std::string> offered = OfferedValues(fieldKey, value);
    w.setCaption(se::ColumnHeading(se::kColField, fieldKey, true));
    w.setFileNameBox("FIELDDATA", se::IsPhotoKey(fieldKey));
    w.setItems("FIELDDATA", offered);
    w.setText("FIELDDATA", value);
    w.focus("FIELDDATA");
    w.selectText("FIELDDATA");
}

void StoreValue(const Window& w, std::int32_t comHandle, const std::string& fieldKey)
{
    const std::string text = w.text("FIELDDATA").substr(0, kEntryWidth);
    if (!se::GetCompetitor(comHandle)) {
        return;
    }
    se::SetCompField(fieldKey, text);
    se::COMQ.put();
    se::SeriesChanged = true;
}

} // namespace

int EditCell(int, int, std::int32_t comHandle, const std::string& fieldKey)
{
    // The harvest walk opens the window with no cell to edit.
    if (!sv::HarvestMode && (sv::IsBlank(fieldKey) || comHandle == 0)) {
        platform::ui::Beep();
        return platform::ui::kCancelled;
    }
    sv::Window w("WinEditCell"); // in harvest mode it is closed already
    w.alert(Key::Enter);
    bool opened = false;
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OnEditCellOpened(w, comHandle, fieldKey);
            opened = true;
            break;
        case EventKind::Refresh:
            if (!opened) {
                OnEditCellOpened(w, comHandle, fieldKey);
                opened = true;
            }
            break;
        case EventKind::AlertKey:
            if (ev.key == Key::Enter) {
                StoreValue(w, comHandle, fieldKey);
                w.close(platform::ui::kCompleted);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::editing
