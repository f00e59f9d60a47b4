#include "keelmark/view/series_view.h"

#include <algorithm>

#include "keelmark/helper_link/helper_link.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/locale.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/view/cell_commands.h"
#include "keelmark/view/cell_editing.h"
#include "keelmark/view/other_instances.h"
#include "keelmark/view/program_start.h"
#include "keelmark/view/publish_commands.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/result_commands.h"
#include "keelmark/view/score_commands.h"
#include "keelmark/view/scoring_system_commands.h"
#include "keelmark/view/series_commands.h"
#include "keelmark/view/series_file_commands.h"
#include "keelmark/view/sort_and_filter.h"
#include "keelmark/view/update_commands.h"
#include "keelmark/view/view_commands.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Event;
using platform::ui::EventKind;
using platform::ui::Key;

// ---- The close sequence

// Asks about unsaved changes before the window closes (as Close series does); false keeps the
// window open.
bool SaveQuestionAllowsClose(SeriesWindow& sw)
{
    return !se::SeriesIsOpen() || SaveChangesBeforeClosing(sw);
}

// When the harvest added texts or found unused ones, or reading converted old type names, the
// locale file is rewritten, after telling the user what will change in it.
void SaveChangedLocale()
{
    const bool changed = sv::LocaleUpdated || sv::NewLocaleItems != 0 || sv::ObsoleteLocaleItems != 0;
    if (sv::IsBlank(sv::Options.Locale) || sv::LocaleNotSavable || sv::LocaleChanged || sv::LOCALEQ.rows.empty() ||
        !changed) {
        return;
    }
    if (sv::LocaleUpdated) {
        sv::MyMessage(sv::Translate("Your locale file has been updated"));
    } else {
        sv::MyMessage(std::to_string(sv::NewLocaleItems) + " " +
                      sv::Translate("new items needing translation will be added to your locale and") + " " +
                      std::to_string(sv::ObsoleteLocaleItems) + " " +
                      sv::Translate("items that are now obsolete will be moved to the [Obsolete] section; you can "
                                    "delete them from here if you wish."));
    }
    sv::SaveLocale();
}

// ---- Events of the window itself

int OnFirstOpenOrRefresh(SeriesWindow& sw)
{
    if (!sw.firstOpenDone) {
        sw.firstOpenDone = true;
        return OnSeriesViewFirstOpen(sw);
    }
    return RefreshView(sw);
}

int OnAlertKey(SeriesWindow& sw, const Event& ev)
{
    switch (ev.key) {
    case Key::F5:
        return RefreshView(sw);
    case Key::F6:
        return ViewModePopup(sw);
    case Key::F2:
        return EditCellInPlace(sw);
    case Key::Enter:
        if (ev.control == "VQ") {
            HighlightSelectedRow(sw);
            ShowSelection(sw);
            return EditCellInPlace(sw);
        }
        return 0;
    case Key::Escape:
        return ev.control == "SFILTER" ? FilterEscaped(sw) : 0;
    case Key::MouseRight:
        if (ev.control == "SCOREBUTTON") {
            return ScoringSystemPopup(sw);
        }
        if (ev.control == "SCORINGSYSTEMSBUTTON") {
            return PickScoringSystemToEdit(sw);
        }
        if (ev.control == "VQ" && ev.number == 0) {
            HighlightSelectedRow(sw);
            ShowSelection(sw);
            return HeadingRightClicked(sw, ev.column);
        }
        return 0;
    case Key::MouseLeft:
        if (ev.control == "VQ" && ev.number == 0) {
            HighlightSelectedRow(sw);
            ShowSelection(sw);
            return HeadingClicked(sw, ev.column, ev.ctrl);
        }
        return 0;
    default:
        return 0;
    }
}

// A new selection in the grid: the selected row and cell bar follow it.
int OnGridSelection(SeriesWindow& sw, const Event& ev)
{
    HighlightSelectedRow(sw);
    ShowSelection(sw);
    if (ev.key == Key::MouseLeft2) {
        return GridDoubleClicked(sw);
    }
    if (ev.key == Key::MouseRight) {
        return CellPopup(sw);
    }
    return UpdateTitleAndMenus(sw);
}

int OnNewSelection(SeriesWindow& sw, const Event& ev)
{
    if (ev.control == "SFILTER") {
        return FilterTyped(sw, ev.key);
    }
    if (ev.control == "SERLISTSIZE") {
        return GridSizeChanged(sw);
    }
    if (ev.control == "VQ") {
        return OnGridSelection(sw, ev);
    }
    if (ev.control == "PQ" && ev.key == Key::MouseLeft2) {
        return PropertyBarDoubleClicked(sw);
    }
    return 0;
}

int OnAccepted(SeriesWindow& sw, const Event& ev)
{
    const auto& published = sw.publishMenuItems;
    if (std::find(published.begin(), published.end(), ev.control) != published.end()) {
        return PublishMenuItemChosen(sw, ev.control);
    }
    for (const auto& other : sw.otherInstances) {
        if (other.menuItem == ev.control) {
            return RaiseOtherInstance(sw, ev.control);
        }
    }
    if (ev.control == "SFILTER") {
        return FilterTyped(sw, Key::None); // the entry was left after typing
    }
    if (const CommandRoutine command = FindCommand(ev.control)) {
        return command(sw);
    }
    return 0;
}

int OnColumnResized(SeriesWindow& sw, const Event& ev)
{
    if (ev.control == "VQ") {
        return GridColumnResized(sw, ev.column, ev.number);
    }
    return 0;
}

// Every message of a helper's run may change the series; redrawing the whole grid after each would
// cost far more than the helper's own work. The window is redrawn when a helper has gone, and
// otherwise at most every kHelperRedrawGap, the window's timer catching the last change.
constexpr auto kHelperRedrawGap = std::chrono::milliseconds(300);
constexpr int kHelperRedrawTimer = 30; // hundredths of a second

int RedrawForHelpers(SeriesWindow& sw, platform::ui::Window& w, bool now)
{
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - sw.helperRedrawn < kHelperRedrawGap) {
        if (!sw.helperRedrawDue) {
            sw.helperRedrawDue = true;
            w.setTimer(kHelperRedrawTimer);
        }
        return 0;
    }
    if (sw.helperRedrawDue) {
        sw.helperRedrawDue = false;
        w.setTimer(0);
    }
    sw.helperRedrawn = time;
    return RefreshView(sw);
}

// One event; non-zero asks the window to close.
int HandleEvent(SeriesWindow& sw, platform::ui::Window& w, const Event& ev)
{
    switch (ev.kind) {
    case EventKind::AlertKey:
        return OnAlertKey(sw, ev);
    case EventKind::CloseWindow:
        // The helper hears of it before the save question, so also when the user then cancels.
        km::helper_link::TellHelperClosing();
        if (!SaveQuestionAllowsClose(sw)) {
            w.cancelClose();
            return 0;
        }
        SaveChangedLocale();
        return 0;
    case EventKind::OpenWindow: {
        // The first refresh gives the window its title, whether or not the first open opened a
        // series; the runtime reports no focus change when the window first appears.
        int result = 0;
        if (!sw.firstOpenDone) {
            sw.firstOpenDone = true;
            result = OnSeriesViewFirstOpen(sw);
        }
        if (result == 0) {
            result = RefreshView(sw);
        }
        w.focus("COMPSTRING");
        return result;
    }
    case EventKind::Refresh:
        // The posted refresh (after a size change), or the window got the focus back.
        if (ev.number == platform::ui::kRefreshEvent) {
            return RefreshView(sw);
        }
        BuildWindowsMenu(sw);
        return OnFirstOpenOrRefresh(sw);
    case EventKind::Sized:
        if (ev.control == "PQ") { // the user dragged the property bar's edge
            return PropertyBarResized(sw, ev.number);
        }
        // The runtime posts the refresh that follows.
        return LayoutView(sw);
    case EventKind::Accepted:
        return OnAccepted(sw, ev);
    case EventKind::NewSelection:
        return OnNewSelection(sw, ev);
    case EventKind::ColumnResized:
        return OnColumnResized(sw, ev);
    case EventKind::Posted:
        // The Startup option's choice, posted by the first opening so that it runs from the loop.
        if (ev.number == kOpenSeriesDialogEvent) {
            return FindCommand("FILEOPEN")(sw);
        }
        if (ev.number == kOpenRecentSeriesEvent) {
            return FindCommand("FILEPICK")(sw);
        }
        if (ev.number == kUpdateCheckAnsweredEvent) {
            return OnUpdateCheckAnswered(sw);
        }
        if (ev.number == platform::ui::kHelperRequestEvent) {
            return RedrawForHelpers(sw, w, km::helper_link::HelperMessage());
        }
        return 0;
    case EventKind::Timer:
        return sw.helperRedrawDue ? RedrawForHelpers(sw, w, true) : 0;
    default:
        // Rejected values were already beeped at and refocused.
        return 0;
    }
}

// The helper programs' messages are handled from the window's loop: their arrival posts event 2000.
// While another window of the program is open above it, they are answered from that window's loop
// at once, so that a helper does not give up waiting; the series window redraws when it is back.
void HelperWindowHook(platform::ui::Window& w)
{
    km::helper_link::OnHelperMessageArrived([&w] {
        const platform::ui::Window* top = platform::ui::Window::innermost();
        if (top != nullptr && top != &w) {
            (void)km::helper_link::HelperMessage(true);
        }
        w.post(platform::ui::kHelperRequestEvent);
    });
}

} // namespace

int RunSeriesWindow(SeriesWindow& sw, int (*startUp)(SeriesWindow&))
{
    km::services::Window w("WinSeries");
    if (w.closed()) {
        return 0;
    }
    sw.window = &w;
    for (const Key key : {Key::F2, Key::F5, Key::F6, Key::Escape, Key::Enter}) {
        w.alert(key);
    }
    HelperWindowHook(w);
    if (startUp == nullptr || startUp(sw) == 0) {
        while (const auto ev = w.accept()) {
            // A routine that ends the window still asks about unsaved changes first.
            if (HandleEvent(sw, w, ev) != 0) {
                w.close();
            }
        }
    }
    km::helper_link::OnHelperMessageArrived(nullptr);
    EndUpdateCheck(sw);
    sw.window = nullptr;
    return 0;
}

int SeriesView()
{
    SeriesWindow sw;
    return RunSeriesWindow(sw, ProgramStartUp);
}

} // namespace km::view
