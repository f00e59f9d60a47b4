#include "keelmark/view/cell_commands.h"

#include <cstddef>
#include <string>

#include "keelmark/series/list_fillers.h"
#include "keelmark/series/options.h"
#include "keelmark/series/result_clearing.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/uq.h"
#include "keelmark/view/cell_editing.h"
#include "keelmark/view/menu_items.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_commands.h"
#include "platform/ui/dialogs.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;
using sv::Translate;

constexpr std::size_t kMaxPopupText = 5000;

// The fixed choices of the pop-up, in item order.
enum CellChoice {
    kEditCell = 1,
    kCutCell,
    kCopyCell,
    kPasteCell,
    kEditCompetitor,
    kEditRace,
    kEditResult,
    kClearResult,
    kFixedChoices = kClearResult,
};

// The fixed items, each group shown enabled or disabled: the four cell items, Edit competitor,
// Edit race, and the two result items.
std::string FixedItems(bool cellItems, bool competitorItem, bool raceItem, bool resultItems)
{
    const auto item = [](bool enabled, const char* text) { return (enabled ? "" : "~") + Translate(text); };
    return item(cellItems, "Edit cell...") + "|-|" + item(cellItems, "Cut cell") + "|" + item(cellItems, "Copy cell") +
           "|" + item(cellItems, "Paste cell") + "|-|" + item(competitorItem, "Edit competitor...") + "|-|" +
           item(raceItem, "Edit race...") + "|-|" + item(resultItems, "Edit result...") + "|" +
           item(resultItems, "Clear result");
}

// Adds a sub-menu of whole items while the menu text stays within its limit: an item cut in two
// would show one number and record another. Returns the number of items added.
int AddSubMenu(std::string& text, const std::string& title, const std::vector<std::string>& items)
{
    std::string menu = "|{" + Translate(title);
    int added = 0;
    for (const std::string& item : items) {
        const std::string next = "|" + AsOneMenuItem(item);
        if (text.size() + menu.size() + next.size() + 1 > kMaxPopupText) {
            break;
        }
        menu += next;
        ++added;
    }
    text += menu + "}";
    return added;
}

// The result of the selected cell with a code or a place recorded; the competitor is then counted
// in, unless the code says it did not come to the start area.
void RecordResult(const SeriesWindow& sw, std::int32_t restype, const std::string& value)
{
    if (!se::GetResult(sw.selectedCompetitor, sw.selectedRace)) {
        platform::ui::Beep();
        return;
    }
    se::RESQ.rec.RESTYPE = restype;
    if (restype == se::kResCode) {
        se::RESQ.rec.CODE = value;
    } else {
        se::RESQ.rec.RECORDEDPOS = value;
    }
    se::RESQ.put();
    if (!(restype == se::kResCode && sv::SameText(value, "dnc")) && se::GetCompetitor(sw.selectedCompetitor)) {
        se::COMQ.rec.EXCLUDE = 0;
        se::COMQ.put();
    }
    se::SeriesChanged = true;
    se::SER.serelapsedview = 1;
}

// The result of the selected cell records nothing any more; the competitor's flight and ratings in
// the race stay.
void ClearSelectedResult(const SeriesWindow& sw)
{
    se::ClearResultEntries({sw.selectedCompetitor}, {sw.selectedRace});
    se::SeriesChanged = true;
    se::SER.serelapsedview = 1;
}

} // namespace

int CutCellCommand(SeriesWindow& sw)
{
    CutCell(sw);
    return RefreshView(sw);
}

int PasteCellCommand(SeriesWindow& sw)
{
    PasteCell(sw);
    return RefreshView(sw);
}

CellPopupMenu BuildCellPopup(SeriesWindow& sw)
{
    CellPopupMenu menu;
    sv::UQ codeList;
    se::FillCodeList(codeList);
    GetSelectedRace(sw);
    GetSelectedCompetitor(sw);
    if (sw.selectedRace != 0) {
        menu.text = FixedItems(false, true, true, true);
        // A blank code would make no item of the menu and shift every choice after it.
        std::vector<std::string> codes;
        for (const sv::UQRecord& row : codeList.rows) {
            if (!sv::IsBlank(row.STR)) {
                codes.push_back(sv::Clip(row.STR));
            }
        }
        if (!codes.empty()) {
            menu.text += "|-";
            const int shown = AddSubMenu(menu.text, "Set result code of", codes);
            menu.codes.assign(codes.begin(), codes.begin() + shown);
            std::vector<std::string> places;
            for (long p = 1; p <= se::COMQ.records(); ++p) {
                places.push_back(std::to_string(p));
            }
            menu.places = AddSubMenu(menu.text, "Set result place of", places);
        }
    } else if (!sw.selectedField.empty()) {
        menu.text = FixedItems(true, true, false, false);
    } else {
        menu.text = FixedItems(false, false, false, false);
    }
    return menu;
}

int CellPopup(SeriesWindow& sw)
{
    const CellPopupMenu menu = BuildCellPopup(sw);
    const int choice = platform::ui::PopupMenu(menu.text);
    switch (choice) {
    case 0:
        return 0;
    case kEditCell:
        return EditCellInPlace(sw);
    case kCutCell:
        return CutCellCommand(sw);
    case kCopyCell:
        return CopyCell(sw);
    case kPasteCell:
        return PasteCellCommand(sw);
    case kEditCompetitor:
        return FindCommand("EDITCOMPETITOR")(sw);
    case kEditRace:
        return FindCommand("EDITRACE")(sw);
    case kEditResult:
        return FindCommand("RESULTEDITRESULT")(sw);
    case kClearResult:
        ClearSelectedResult(sw);
        return RefreshView(sw);
    default:
        break;
    }
    const int extra = choice - kFixedChoices;
    const int codes = static_cast<int>(menu.codes.size());
    if (extra <= codes) {
        RecordResult(sw, se::kResCode, menu.codes[static_cast<std::size_t>(extra - 1)]);
    } else if (extra <= codes + menu.places) {
        RecordResult(sw, se::kResPlace, std::to_string(extra - codes));
    }
    return RefreshView(sw);
}

} // namespace km::view
