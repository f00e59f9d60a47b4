// The flight options window. The starts of the chosen race are the flights, listed in the order
// their tables will print, so that the race office can load coloured paper in that order.
#include <string>
#include <vector>

#include "keelmark/publishing/flight_page.h"
#include "keelmark/publishing/list_forms.h"
#include "keelmark/publishing/publish_options_window.h"
#include "keelmark/series/options.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/series/title_history.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::publishing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;

constexpr const char* kStandardTitle = "$ flight assignments as of @ on # for race ^";

struct FlightOptionsWindow {
    std::vector<std::string> titles; // the drop list of the title
    bool opened = false;
};

// Holds the race number within the races (with a beep when it was not) and lists that race's starts.
void RefreshFlightOptions(sv::Window& w)
{
    const long typed = w.value("RACENO");
    const long held = HeldRaceNumber(typed);
    if (held != typed) {
        platform::ui::Beep();
        w.setValue("RACENO", static_cast<int>(held));
    }
    std::vector<platform::ui::ListRow> rows;
    if (GetRaceOfRank(held)) {
        se::StartList starts;
        se::ReadStarts(starts, se::RACQ.rec.STARTS.str());
        for (long i = 1; i <= starts.records(); ++i) {
            rows.push_back(platform::ui::ListRow{{starts.at(i).NAME.str()}});
        }
    }
    w.setListRows("VALUE", rows);
}

void LoadFlightOptions(sv::Window& w, FlightOptionsWindow& d)
{
    d.opened = true;
    se::SelectTopScoringSystem();
    w.setText("VENUE", se::SER.servenue.str());
    w.setText("EVENT", se::SER.serevent.str());
    w.setText("SCORED", ScoredViewText());
    d.titles = se::TitleFields(se::SER.serpubflighttitle.str());
    w.setItems("TITLE", d.titles);
    w.setText("TITLE", sv::Clip(sv::FieldAt(",", se::SER.serpubflighttitle.str(), 1)));
    w.setValue("RACENO", se::SER.serpubflightrace);
    w.setText("NOTES", se::SER.serpubflightnotes.str());
    RefreshFlightOptions(w);
}

void StoreFlightOptions(const std::string& title, const std::vector<std::string>& titles, long race,
                        const std::string& notes)
{
    se::SER.serpubflighttitle = se::TitleHistoryWith(title, titles);
    se::SER.serpubflightrace = static_cast<std::int32_t>(HeldRaceNumber(race));
    // As the saved series file gives the notes back: their lines kept, a pasted tab or Ctrl-Z left out.
    se::SER.serpubflightnotes = seriesrecords::MultiLineTextAsRead(notes);
    se::SeriesChanged = true;
}

void OnAccepted(sv::Window& w, const FlightOptionsWindow& d, const platform::ui::Event& ev)
{
    if (ev.control == "BUTTON8") {
        w.setText("TITLE", kStandardTitle);
        RefreshFlightOptions(w);
    } else if (ev.control == "RACENO") {
        RefreshFlightOptions(w);
    } else if (ev.control == "BUTTON2") {
        StoreFlightOptions(w.text("TITLE"), d.titles, w.value("RACENO"), w.text("NOTES"));
        w.close(platform::ui::kCompleted);
    } else if (ev.control == "BUTTON1") {
        w.close(platform::ui::kCancelled);
    }
}

} // namespace

bool GetRaceOfRank(long rank)
{
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        if (se::RACQ.at(i).RANK == rank) {
            se::RACQ.rec = se::RACQ.at(i);
            return true;
        }
    }
    return false;
}

long HeldRaceNumber(long rank)
{
    const long races = se::RACQ.records();
    if (rank > races) {
        rank = races;
    }
    return rank < 1 ? 1 : rank;
}

int WinPublishFlightOptions()
{
    if (sv::GetMessageMode() == sv::MessageMode::Headless) {
        StoreFlightOptions(sv::FieldAt(",", se::SER.serpubflighttitle.str(), 1),
                           se::TitleFields(se::SER.serpubflighttitle.str()), se::SER.serpubflightrace,
                           se::SER.serpubflightnotes.str());
        return platform::ui::kCompleted;
    }
    FlightOptionsWindow d;
    sv::Window w("WinPublishFlightOptions"); // in harvest mode it is closed already
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadFlightOptions(w, d);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            if (!d.opened) {
                LoadFlightOptions(w, d);
            } else {
                RefreshFlightOptions(w);
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, d, ev);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::publishing
