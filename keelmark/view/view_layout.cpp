// The window's areas: the event bar, the property bar and the selected-cell bar above and beside the
// grid, each shown or hidden by its option. The window's own layout places them; only the property
// bar's width is the series', widened where the bar's texts need more, and the user sets it by
// dragging the bar's edge.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/services/option_values.h"
#include "keelmark/view/refresh.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;
namespace sv = km::services;

// A bar is hidden by its option; it shows only while a series is open (with none open the title and
// menus hide every bar).
void ShowArea(platform::ui::Window& w, std::initializer_list<const char*> controls, bool show)
{
    for (const char* control : controls) {
        if (!show) {
            w.setHidden(control, true);
        } else if (se::SeriesIsOpen()) {
            w.setHidden(control, false);
        }
    }
}

} // namespace

int LayoutView(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return 0;
    }
    platform::ui::Window& w = *sw.window;
    const bool hidePropertyBar = se::SER.serhidepropbar != 0;
    w.setChecked("HIDEPROPBAR", hidePropertyBar);
    ShowArea(w, {"EVENTBOX", "EVENTSTR", "SCORSTRING"}, sv::Options.HideEventBar == 0);
    ShowArea(w, {"PQ"}, !hidePropertyBar);
    if (!hidePropertyBar) {
        // The user may drag the bar's edge wider, or narrower as far as its texts show whole.
        w.setControlWidth("PQ", std::max(se::SER.serpropbarwidth, sw.propertyBarFit), sw.propertyBarFit);
    }
    ShowArea(w, {"SUMMARYBOX", "COMPSTRING", "RACESTRING"}, sv::Options.HideSelectedBar == 0);
    return 0;
}

} // namespace km::view
