// The series window's title and which of its menus, items and toolbar controls are shown and
// enabled; the Publish menu's items.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/publishing/template_lists.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/recent.h"
#include "keelmark/services/text.h"
#include "keelmark/view/refresh.h"
#include "keelmark/view/series_view.h"
#include "platform/ui/window.h"

namespace km::view {
namespace {

namespace se = km::series;
using platform::ui::Window;

// What works only on an open series: enabled while one is open, disabled while none is.
constexpr std::array<std::string_view, 46> kSeriesControls{
    "UIBUTTON",
    "REARRANGEBUTTON",
    "FILECLOSEBUTTON",
    "PROPBUTTON",
    "SCORINGSYSTEMSBUTTON",
    "PRIZESBUTTON",
    "NEWCOMPBUTTON",
    "LIKECOMPBUTTON",
    "DELETECOMPBUTTON",
    "FONTBUTTON",
    "SERLISTSIZE",
    "SERVIEWING",
    "DROPVIEW",
    "SCOREBUTTON",
    "RESCOREBUTTON",
    "NEWRACEBUTTON",
    "COLSBUTTON",
    "SAILNOBUTTON",
    "HIDEUNSAILED",
    "HIDEEXCLUDED",
    "HIDEPROPBAR",
    "HIDEDISCARDS",
    "FILECLOSE",
    "FILESAVEAS",
    "FILEEXPORTITEM77",
    "FILESAVEASJSONFILE",
    "FILEMERGE",
    "CSVRESULTS",
    "CSVSAILNO",
    "FILEIMPORTCOMPBLW",
    "FILEEXPORT",
    "VIEW",
    "EDITMENU",
    "PUBLISH",
    "SETUPUSERINTERFACE",
    "EDITPROPERTIES",
    "EDITSCORINGSYSTEM",
    "EDITPRIZES",
    "TOOLS",
    "SENDTOISAF",
    "RESULTSXML",
    "PLUGYANDY",
    "PLUGRYA",
    "PYS2SR",
    "PLUGVEDOVIVAR",
    "PLUGISAFYOUTH",
};

// The areas that show the open series.
constexpr std::array<std::string_view, 7> kSeriesAreas{"VQ",       "SUMMARYBOX", "COMPSTRING", "RACESTRING",
                                                       "EVENTBOX", "EVENTSTR",   "SCORSTRING"};

void ShowRecentItems(Window& w)
{
    for (int slot = 1; slot <= km::services::kRecentMenuItems; ++slot) {
        const std::string item = "FILEOPEN" + std::to_string(slot - 1);
        const std::string file =
            km::services::Clip(km::services::RecentFileMenuTexts[static_cast<std::size_t>(slot - 1)]);
        w.setHidden(item, file.empty());
        if (!file.empty()) {
            w.setText(item, "&" + std::to_string(slot) + " " + file);
        }
    }
}

// The areas of the open series; a bar that an option or the series hides stays hidden.
void ShowSeriesAreas(Window& w, bool open)
{
    for (const auto name : kSeriesAreas) {
        w.setHidden(std::string(name), !open);
    }
    w.setHidden("PQ", !open || se::SER.serhidepropbar != 0);
    if (open && km::services::Options.HideEventBar != 0) {
        w.setHidden("EVENTBOX", true);
    }
    if (open && km::services::Options.HideSelectedBar != 0) {
        w.setHidden("SUMMARYBOX", true);
    }
}

} // namespace

int UpdateTitleAndMenus(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return 0;
    }
    Window& w = *sw.window;
    ShowRecentItems(w);
    const bool open = se::SeriesIsOpen();
    w.setCaption("Keelmark - " + (open ? se::CurrentSeriesFile : std::string(se::kProgramVersion)));
    ShowSeriesAreas(w, open);
    for (const auto name : kSeriesControls) {
        w.setEnabled(std::string(name), open);
    }
    w.setEnabled("FILESAVE", open && sw.FileBacked);
    w.setEnabled("FILESAVEBUTTON", open && sw.FileBacked);
    if (open) {
        const bool competitor = GetSelectedCompetitor(sw) != 0;
        for (const char* name : {"EDITCOMPETITOR", "NEWCOMPETITORCOPY", "LIKECOMPBUTTON"}) {
            w.setEnabled(name, competitor);
        }
        const bool flights = se::uiProp(6) != 0;
        w.setHidden("TOOLSFLIGHTASSIGNMENTS", !flights);
        // The spin shows the grid's font size, which it changes.
        w.setValue("SERLISTSIZE", se::SER.serlistsize);
    }
    return 0;
}

int BuildPublishMenu(SeriesWindow& sw)
{
    if (sw.window == nullptr) {
        return 0;
    }
    Window& w = *sw.window;
    for (const auto& item : sw.publishMenuItems) {
        w.removeMenuItem(item);
    }
    sw.publishMenuItems.clear();
    // Each row notes the items made for it by their position (from 1) in sw.publishMenuItems, so
    // that a chosen item leads back to its template.
    const auto add = [&](const std::string& text, const std::string& statusText = {},
                         const std::string& shortcut = {}) {
        const std::string item = "PUBLISHITEM" + std::to_string(sw.publishMenuItems.size() + 1);
        w.addMenuItem("PUBLISH", item, text, statusText, shortcut);
        sw.publishMenuItems.push_back(item);
        return static_cast<long>(sw.publishMenuItems.size());
    };
    km::publishing::LoadTemplates();
    bool first = true;
    for (auto& t : km::publishing::TEMPLATENAMEQ.rows) {
        // Only the first template gets Ctrl+P, and none does when that one is disabled.
        const bool firstRow = first;
        first = false;
        t.CONTROL = t.SEPBEFORECTRL = t.SEPAFTERCTRL = 0;
        if (t.DISABLED != 0) {
            continue;
        }
        if (t.SEPBEFORE != 0) {
            t.SEPBEFORECTRL = add("-");
        }
        t.CONTROL = add(km::services::Clip(t.TEXT), km::services::Clip(t.MSG), firstRow ? "Ctrl+P" : "");
        if (t.SEPAFTER != 0) {
            t.SEPAFTERCTRL = add("-");
        }
    }
    return 0;
}

} // namespace km::view
