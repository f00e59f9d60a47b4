// The team rankings wizard (WinSaveTeamToHTML).
#include "keelmark/publishing/team_rankings_window.h"

#include <array>
#include <string>

#include "keelmark/publishing/team_rankings.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

constexpr const char* kSection = "teamrank";
// The last page is the one where NEXT finishes, so this must match the number of pages on the WIZ
// sheet.
constexpr int kPages = 3;

// The values the radio buttons of ?TEAMFIELD and ?TEAMUSE stand for, in their order.
constexpr std::array<const char*, 4> kTeamFields{"Club", "Nat", "Fleet", "Class"};
// This order is also the numbering of the buttons: 1 is "Nett Points" and 2 is "Rank". Reordering
// it would change what a choice means.
constexpr std::array<const char*, 2> kTeamUses{"Nett Points", "Rank"};

// The options as read: a stored team field outside the four is kept, and asked about at Finish.
struct TeamWindow {
    TeamOptions options;
};

// The button number, from 1, of a stored value, or 0 when no entry matches. The comparison is
// exact, so "club" gives 0 although IsTeamField accepts it.
template <std::size_t N> int RadioOf(const std::array<const char*, N>& values, const std::string& value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (value == values[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Fills the options from the settings and then the controls from the options. The notes are
// neither loaded here nor saved by SaveTeamSettings, so they last for one run of the wizard only.
void LoadTeamOptions(Window& w, TeamWindow& d)
{
    TeamOptions& o = d.options;
    o.title = sv::GetSetting(kSection, "Title", "Team Ranking Table");
    o.teamField = sv::GetSetting(kSection, "TeamField", "Club");
    o.teamUse = sv::GetSetting(kSection, "TeamUse", "Rank");
    o.teamSize = static_cast<long>(sv::TextToReal(sv::GetSetting(kSection, "TeamSize", "5")));
    // Without a stored value a missing member costs one more than the number of competitors: with
    // 20 records, 21 points.
    o.missingPoints = sv::TextToReal(sv::GetSetting(kSection, "MissingPoints", std::to_string(se::COMQ.records() + 1)));
    w.setText("TITLE", o.title);
    w.setValue("TEAMFIELD", RadioOf(kTeamFields, o.teamField));
    w.setValue("TEAMUSE", RadioOf(kTeamUses, o.teamUse));
    w.setValue("TEAMSIZE", static_cast<int>(o.teamSize));
    w.setValue("MISSINGPOINTS", static_cast<int>(o.missingPoints));
}

// Reads the controls back into the options that LoadTeamOptions filled, so it relies on that
// having run before.
void StoreTeamOptions(const Window& w, TeamWindow& d)
{
    TeamOptions& o = d.options;
    o.title = w.text("TITLE");
    // A value of 0 means that no button is chosen, and the option keeps the text it was loaded
    // with. Otherwise button 1 is entry 0 of the array.
    if (const int field = w.value("TEAMFIELD"); field >= 1) {
        o.teamField = kTeamFields.at(static_cast<std::size_t>(field - 1));
    }
    if (const int use = w.value("TEAMUSE"); use >= 1) {
        o.teamUse = kTeamUses.at(static_cast<std::size_t>(use - 1));
    }
    o.teamSize = w.value("TEAMSIZE");
    o.missingPoints = w.value("MISSINGPOINTS");
    o.notes = w.text("NOTES");
}

void SaveTeamSettings(const TeamOptions& o)
{
    sv::PutSetting(kSection, "TeamSize", std::to_string(o.teamSize));
    sv::PutSetting(kSection, "TeamField", o.teamField);
    sv::PutSetting(kSection, "MissingPoints", sv::NumberText(o.missingPoints));
    sv::PutSetting(kSection, "Title", o.title);
    sv::PutSetting(kSection, "TeamUse", o.teamUse);
}

// Shows a page and labels the buttons to suit it: on the first page PREV cancels, on the last NEXT
// finishes. The page number is not checked here; the event loop only asks for pages 1 to kPages.
void ShowPage(Window& w, int page)
{
    w.setValue("WIZ", page);
    w.setText("NEXT", sv::Translate(page == kPages ? "&Finish" : "&Next"));
    w.setText("PREV", sv::Translate(page == 1 ? "&Cancel" : "&Previous"));
}

// Everything after the first step works from d.options, so the controls have to be read before the
// ranking, the table and the settings. The settings are written only here, so cancelling leaves
// the stored ones as they were.
void Finish(Window& w, TeamWindow& d, PublishRun& run)
{
    StoreTeamOptions(w, d);
    std::int32_t finalsSailed = 0;
    km::scoring::SetSailedRaces("", "", finalsSailed);
    if (!IsTeamField(d.options.teamField)) {
        sv::MyMessage(sv::Translate("Please select a field to define the teams."));
    }
    AppendTeamTable(run, d.options, RankTeams(d.options));
    SaveTeamSettings(d.options);
    w.close(platform::ui::kCompleted);
}

} // namespace

// The options live in d for the whole call, while the user's entries stay in the controls until
// Finish collects them from all pages at once. Nothing is added to the run before that. The
// response matters to the caller: the template pass ends the whole run when it is the cancelled
// one.
int WinSaveTeamToHTML(PublishRun& run)
{
    TeamWindow d;
    sv::Window w("WinSaveTeamToHTML");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            // With the tabs hidden, the page changes only through NEXT and PREV, which keeps the
            // button labels in step with it.
            w.setTabBarHidden("WIZ", true);
            LoadTeamOptions(w, d);
            ShowPage(w, 1);
            break;
        case EventKind::Accepted:
            if (ev.control == "NEXT") {
                // The current page is kept nowhere but in the WIZ control, which ShowPage sets.
                const int page = w.value("WIZ");
                if (page < kPages) {
                    ShowPage(w, page + 1);
                } else {
                    Finish(w, d, run);
                }
            } else if (ev.control == "PREV") {
                const int page = w.value("WIZ");
                if (page > 1) {
                    ShowPage(w, page - 1);
                } else {
                    w.close(platform::ui::kCancelled);
                }
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
