// The Series properties window (WinSeriesOptions).
#include "keelmark/editing/series_properties.h"

#include <algorithm>
#include <array>
#include <string>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/file_names.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/files/file_system.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

// The text options and the entries that show them.
struct TextOption {
    // A pointer to a member of SeriesOptions. Loading and storing walk the same table, so an
    // option entered here is carried both ways.
    platform::tables::Text<500> se::SeriesOptions::*option;
    const char* control;
};
// Keep the count in step with the entries: too many do not compile, while too few leave null
// pointers at the end for the loops to use.
constexpr std::array<TextOption, 10> kTextOptions{{
    {&se::SeriesOptions::serevent, "EVENT"},
    {&se::SeriesOptions::sereventwebsite, "EVENTWEBSITE"},
    {&se::SeriesOptions::sereventemail, "EVENTEMAIL"},
    {&se::SeriesOptions::sereventburgee, "EVENTBURGEE"},
    {&se::SeriesOptions::servenue, "VENUE"},
    {&se::SeriesOptions::servenuewebsite, "VENUEWEBSITE"},
    {&se::SeriesOptions::servenueemail, "VENUEEMAIL"},
    {&se::SeriesOptions::servenueburgee, "VENUEBURGEE"},
    {&se::SeriesOptions::serisaflink, "ISAFLINK"},
    {&se::SeriesOptions::serflagslink, "FLAGSLINK"},
}};

// The yes/no options and their check boxes.
struct FlagOption {
    // Any value but 0 shows as ticked, and storing writes 1 or 0: a 5 that is loaded and stored
    // becomes 1.
    std::int32_t se::SeriesOptions::*option;
    const char* control;
};
constexpr std::array<FlagOption, 3> kFlagOptions{{
    {&se::SeriesOptions::serisafpub, "ISAFPUB"},
    {&se::SeriesOptions::serflagspub, "FLAGSPUB"},
    {&se::SeriesOptions::serflagstext, "FLAGSTEXT"},
}};

// The federation's sailor biography page and the flag pictures of our own web site; "*" stands for
// the sailor's identity or the nationality code.
constexpr const char* kSailorBioLink = "https://www.sailing.org/bio.asp?ID=*";
constexpr const char* kSmallFlagsLink = "https://www.keelmark.net/flags/small/*.jpg";
constexpr const char* kBigFlagsLink = "https://www.keelmark.net/flags/big/*.jpg";

constexpr const char* kTabSetting = "MainSerOptTab";

// A burgee's browse button, its field and the picture it proposes for a blank field.
struct BurgeeBrowse {
    // The field must also stand in kTextOptions, since that table is what takes the chosen path
    // into the series.
    const char* button;
    const char* field;
    const char* proposal;
};
constexpr std::array<BurgeeBrowse, 2> kBurgees{{
    {"CHANGEEVENTBURGEE", "EVENTBURGEE", "eburgee.gif"},
    {"VENUEBURGEEBROWSE", "VENUEBURGEE", "vburgee.gif"},
}};

// Works on the window's entry alone; the series gets the path when OK stores the fields. The
// current folder is changed for the dialog and put back at the end.
void BrowseBurgee(Window& w, const BurgeeBrowse& burgee)
{
    const std::string currentFolder = platform::files::CurrentFolder();
    std::string field = sv::Clip(w.text(burgee.field));
    // Remembers that the entry was blank, so that a cancelled dialog can blank it again instead of
    // leaving the proposal behind.
    const bool proposed = field.empty();
    if (proposed) {
        // If FolderOf gives C:\Races, the event's burgee is proposed as C:\Races\eburgee.gif.
        field = sv::FolderOf(se::CurrentSeriesFile) + "\\" + burgee.proposal;
        w.setText(burgee.field, field);
    }
    const std::string folder = sv::FolderOf(field);
    // A bare file name has no folder; the current folder then stays and serves as the start.
    if (!folder.empty()) {
        platform::files::SetCurrentFolder(folder);
    }
    const std::string start = folder.empty() ? platform::files::CurrentFolder() : folder;
    const std::string picture = start + "/" + sv::FileNameOf("", field);
    // The dialog begins at the picture if it exists, otherwise at the folder. The same variable
    // brings back the chosen path.
    std::string path = platform::files::FileExists(picture) ? picture : start;
    if (platform::ui::FileDialog(sv::Translate("Burgee image"), path, "Burgee image|*.*")) {
        w.setText(burgee.field, path);
        w.focus(burgee.field);
    } else if (proposed) {
        // A path that was there before the dialog survives a cancel untouched.
        w.setText(burgee.field, "");
    }
    platform::files::SetCurrentFolder(currentFolder);
    w.post(platform::ui::kRefreshEvent);
}

} // namespace

void LoadSeriesOptions(Window& w)
{
    for (const TextOption& t : kTextOptions) {
        w.setText(t.control, se::SER.*(t.option));
    }
    for (const FlagOption& f : kFlagOptions) {
        w.setChecked(f.control, se::SER.*(f.option) != 0);
    }
    // Notes and event ID stand outside the table; the notes need their own conversion when stored,
    // as they keep their lines.
    w.setText("NOTES", se::SER.sermynotes);
    w.setText("EVENTID", se::SER.sereventeid);
}

void StoreSeriesOptions(const Window& w)
{
    // Each text as the saved series file gives it back (seriesrecords/field_text.h), so that a page
    // published before a save shows what one published after it shows: the event's name is the
    // page's title and heading.
    std::string buffer;
    // All calls share one buffer, so each result is copied into its own string before the next
    // call is given the buffer.
    for (const TextOption& t : kTextOptions) {
        se::SER.*(t.option) = std::string(seriesrecords::AsRead(w.text(t.control), buffer));
    }
    for (const FlagOption& f : kFlagOptions) {
        se::SER.*(f.option) = w.checked(f.control) ? 1 : 0;
    }
    // The notes box holds up to 10000 characters; the series keeps the first 1000, their lines kept.
    se::SER.sermynotes = seriesrecords::MultiLineTextAsRead(w.text("NOTES"));
    se::SER.sereventeid = std::string(seriesrecords::AsRead(w.text("EVENTID"), buffer));
}

// The fields are a working copy: the series options change in StoreSeriesOptions, which runs on
// OK, so Cancel has nothing to undo.
int SeriesOptions()
{
    sv::Window w("WinSeriesOptions");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadSeriesOptions(w);
            sv::RestoreOpenTab(w, "SHEET", kTabSetting);
            break;
        case EventKind::Accepted:
            if (ev.control == "SETISAFLINK") {
                // Fills the entry without storing it, so the link can still be edited or
                // cancelled.
                w.setText("ISAFLINK", kSailorBioLink);
            } else if (ev.control == "SETSMALLFLAGS") {
                // Small and big flags share one entry; the button pressed last decides the link.
                w.setText("FLAGSLINK", kSmallFlagsLink);
            } else if (ev.control == "SETBIGFLAGS") {
                w.setText("FLAGSLINK", kBigFlagsLink);
            } else if (ev.control == "OK") {
                // Set on every OK, without comparing old and new values.
                se::SeriesChanged = true;
                StoreSeriesOptions(w);
                // The open tab is read while the window is still there, before close, and is
                // remembered on Cancel too.
                sv::RememberOpenTab(w, "SHEET", kTabSetting);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                sv::RememberOpenTab(w, "SHEET", kTabSetting);
                w.close(platform::ui::kCancelled);
            } else {
                // Buttons are matched against the table, so another burgee needs a new entry there
                // and no new branch here; a control that matches none does nothing.
                for (const BurgeeBrowse& burgee : kBurgees) {
                    if (ev.control == burgee.button) {
                        BrowseBurgee(w, burgee);
                    }
                }
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::editing
