#include "keelmark/view/view_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_view.h"
#include "platform/ui/colour.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

using km::series::SER;
using km::series::SeriesChanged;

// The narrowest property bar a series keeps (dialog units), as reading a series file raises it to.
constexpr std::int32_t kNarrowestPropertyBar = 30;

// The view-mode items in menu order with the mode each selects; a separator follows the items
// marked so, in the menu and in the pop-up alike.
struct ViewModeItem {
    const char* use;
    std::int32_t mode;
    bool separatorAfter;
};
constexpr std::array<ViewModeItem, 13> kViewModeItems{{
    {"E9", 9, false},
    {"E5", 5, true},
    {"E10", 10, false},
    {"E8", 8, false},
    {"E11", 11, false},
    {"E1", 1, true},
    {"E3", 3, false},
    {"E12", 12, false},
    {"E4", 4, false},
    {"E13", 13, true},
    {"E2", 2, false},
    {"E6", 6, false},
    {"E7", 7, false},
}};

// A hide switch changed: the series remembers it and the view shows the change.
int HideSwitched(SeriesWindow& sw, std::int32_t& option, std::int32_t value)
{
    option = value;
    SeriesChanged = true;
    return RefreshView(sw);
}

// The property bar appears or goes: the window's areas are laid out again.
int PropertyBarSwitched(SeriesWindow& sw, std::int32_t value)
{
    SER.serhidepropbar = value;
    SeriesChanged = true;
    LayoutView(sw);
    return RefreshView(sw);
}

void FocusGrid(SeriesWindow& sw)
{
    if (sw.window != nullptr) {
        sw.window->focus("VQ");
    }
}

} // namespace

int ChooseViewMode(SeriesWindow& sw, std::int32_t mode)
{
    SER.serelapsedview = mode;
    // Flight assignments show the change at once; the other modes show "Save needed" at the next
    // refresh.
    if (mode == 9) {
        SeriesChanged = true;
    }
    const int result = RefreshView(sw);
    SeriesChanged = true;
    return result;
}

int ViewModePopup(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return 0;
    }
    std::string menu;
    for (const auto& item : kViewModeItems) {
        menu += sw.window->text(item.use) + (item.separatorAfter ? "|-|" : "|");
    }
    menu.pop_back();
    const int choice = platform::ui::PopupMenu(menu);
    if (choice < 1 || choice > static_cast<int>(kViewModeItems.size())) {
        return 0;
    }
    SER.serelapsedview = kViewModeItems[static_cast<std::size_t>(choice - 1)].mode;
    SeriesChanged = true;
    return RefreshView(sw);
}

int ToggleHideUnsailed(SeriesWindow& sw)
{
    return HideSwitched(sw, SER.serhideunsailed, SER.serhideunsailed == 0 ? 1 : 0);
}

int ToggleHideExcluded(SeriesWindow& sw)
{
    return HideSwitched(sw, SER.serhideexcluded, SER.serhideexcluded == 0 ? 1 : 0);
}

int ToggleHideDiscards(SeriesWindow& sw)
{
    return HideSwitched(sw, SER.serhidediscards, SER.serhidediscards == 0 ? 1 : 0);
}

int ToggleHidePropertyBar(SeriesWindow& sw)
{
    return PropertyBarSwitched(sw, SER.serhidepropbar == 0 ? 1 : 0);
}

int TogglePropertyBarTree(SeriesWindow& sw)
{
    SER.serpropbartree = SER.serpropbartree == 0 ? 1 : 0;
    const int result = RefreshView(sw);
    SeriesChanged = true;
    return result;
}

int HideCheckChanged(SeriesWindow& sw, std::string_view check)
{
    if (sw.window == nullptr) {
        return 0;
    }
    const std::int32_t value = sw.window->checked(std::string(check)) ? 1 : 0;
    int result = 0;
    if (check == "HIDEPROPBAR") {
        result = PropertyBarSwitched(sw, value);
    } else if (check == "HIDEUNSAILED") {
        result = HideSwitched(sw, SER.serhideunsailed, value);
    } else if (check == "HIDEEXCLUDED") {
        result = HideSwitched(sw, SER.serhideexcluded, value);
    } else if (check == "HIDEDISCARDS") {
        result = HideSwitched(sw, SER.serhidediscards, value);
    }
    FocusGrid(sw);
    return result;
}

int GridFontCommand(SeriesWindow& sw)
{
    platform::ui::FontChoice font;
    font.family = SER.serlistface;
    font.points = SER.serlistsize;
    font.colour = platform::ui::ToRgb(SER.serlistcolour);
    if (!platform::ui::FontDialog(km::services::Translate("Select font"), font)) {
        return 0;
    }
    SER.serlistface = font.family;
    SER.serlistsize = font.points;
    SER.serlistcolour = platform::ui::FromRgb(font.colour);
    SeriesChanged = true;
    return RefreshView(sw);
}

int GridSizeChanged(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return 0;
    }
    const std::int32_t size = sw.window->value("SERLISTSIZE");
    if (size == SER.serlistsize) {
        return 0; // the spin was left without a change
    }
    SER.serlistsize = size;
    SeriesChanged = true;
    return RefreshView(sw);
}

int RefreshCommand(SeriesWindow& sw)
{
    return RefreshView(sw);
}

int RefreshPublishMenuCommand(SeriesWindow& sw)
{
    return BuildPublishMenu(sw);
}

int PropertyBarResized(SeriesWindow& sw, int width)
{
    const std::int32_t kept = std::max(width, kNarrowestPropertyBar);
    if (kept != SER.serpropbarwidth) {
        SER.serpropbarwidth = kept;
        SeriesChanged = true;
        ShowSaveStatus(sw); // no refresh follows a drag
    }
    return LayoutView(sw);
}

} // namespace km::view
