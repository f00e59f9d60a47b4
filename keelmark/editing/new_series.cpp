/*
 * Each of the two functions opens its window and runs one event loop until that window closes,
 * filling the entries on OpenWindow and acting on the buttons on Accepted. NewSeries fills its
 * entries from the settings through LoadNewSeries and, on OK, hands the window to StoreNewSeries,
 * which writes the same two settings back and then creates the series data. ProFormaOptions only
 * displays the notes held in SER and writes nothing back.
 */
#include "keelmark/editing/new_series.h"

#include <string>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"

namespace km::editing {
namespace {

using platform::ui::EventKind;

// The numbers the last new series started with, offered again next time.
constexpr const char* kRemember = "Remember";
constexpr const char* kRacesKey = "NewNumRaces";
constexpr const char* kCompetitorsKey = "NewNumComps";

int RememberedNumber(const char* key, const char* fallback)
{
    // Settings are text, so the number is read as a real and the cast then drops any fraction
    // instead of rounding it.
    return static_cast<int>(km::services::TextToReal(km::services::GetSetting(kRemember, key, fallback)));
}

void LoadNewSeries(platform::ui::Window& w)
{
    w.setValue("NUMRACES", RememberedNumber(kRacesKey, "3"));
    w.setValue("NUMCOMPS", RememberedNumber(kCompetitorsKey, "10"));
    w.focus("NUMRACES");
}

void StoreNewSeries(const platform::ui::Window& w)
{
    const int races = w.value("NUMRACES");
    const int competitors = w.value("NUMCOMPS");
    km::services::PutSetting(kRemember, kRacesKey, std::to_string(races));
    km::services::PutSetting(kRemember, kCompetitorsKey, std::to_string(competitors));
    // The numbers go to the settings first and are then used, unchanged, to set up the series
    // data.
    km::series::InitSeriesData(races, competitors, true);
}

} // namespace

int NewSeries()
{
    // Only the OK branch sets this to 0, so closing the window in any other way also counts as
    // cancelled.
    int result = 1;
    km::services::Window w("WinNewSeries"); // in harvest mode it is closed already
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            // Whatever the user answers, the window counts as a change to what the series window holds.
            km::series::SeriesChanged = true;
            LoadNewSeries(w);
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                StoreNewSeries(w);
                result = 0;
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCELBUTTON") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return result;
}

void ProFormaOptions()
{
    km::services::Window w("WinProFormaOptions");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            w.setText("NOTES", km::series::SER.sermynotes);
            break;
        case EventKind::Accepted:
            if (ev.control == "OK") {
                w.close(platform::ui::kCompleted);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
