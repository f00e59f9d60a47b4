// The Merge series window (WinMergeUI).
#include "keelmark/exchange/merge_series_window.h"

#include <string>

#include "keelmark/exchange/series_file_choice.h"
#include "keelmark/exchange/series_merge.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::exchange {
namespace {

namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Window;

constexpr const char* kSection = "Merge";

// The merge options; the radio buttons of ?COMPOPT stand in this order.
constexpr int kMergeAppendRaces = 1;
constexpr int kAppendSeriesFile = 2;
constexpr int kMergeNewRace = 3;

// The match check boxes, their settings keys and the fields they stand for.
struct MatchBox {
    const char* control;
    const char* key;
    // A pointer to member lets one loop set the right flag of a MatchFields through m.*b.field.
    bool MatchFields::*field;
    const char* defaultValue;
};
// Loading, storing, enabling and reading the boxes all loop over this table, so a row here carries
// a match field through the whole window. By default only class and sail number start ticked.
constexpr MatchBox kMatchBoxes[] = {
    {"MATCHCLASS", "MatchClass", &MatchFields::classField, "1"},
    {"MATCHSAILNO", "MatchSailNo", &MatchFields::sailNo, "1"},
    {"MATCHHELM", "MatchHelm", &MatchFields::helm, "0"},
    {"MATCHCREW", "MatchCrew", &MatchFields::crew, "0"},
    {"MATCHBOAT", "MatchBoat", &MatchFields::boat, "0"},
    {"MATCHNAT", "MatchNat", &MatchFields::nation, "0"},
    {"MATCHFLEET", "MatchFleet", &MatchFields::fleet, "0"},
    {"MATCHDIVISION", "MatchDivision", &MatchFields::division, "0"},
    {"MATCHAGE", "MatchAge", &MatchFields::helmAge, "0"},
    {"MATCHSPARE", "MatchSpare", &MatchFields::spare, "0"},
};

// "RaceOpt" has no control: it is read when the window opens and written back unchanged.
struct MergeWindow {
    std::string raceOption;
};

// The setting is read as a number, so any non-zero value counts as on, not just the "1" that
// PutFlag writes.
bool FlagSetting(const char* key, const char* defaultValue)
{
    return sv::TextToReal(sv::GetSetting(kSection, key, defaultValue)) != 0;
}

void PutFlag(const char* key, bool on)
{
    sv::PutSetting(kSection, key, on ? "1" : "0");
}

void LoadMergeSettings(Window& w, MergeWindow& d)
{
    int option = static_cast<int>(sv::TextToReal(sv::GetSetting(kSection, "CompOpt", "2")));
    // A stored value outside 1 to 3, such as 0 or 7, belongs to no radio button, so it falls back
    // to 2, the same choice as the default passed to GetSetting.
    if (option < kMergeAppendRaces || option > kMergeNewRace) {
        option = kAppendSeriesFile;
    }
    w.setValue("COMPOPT", option);
    d.raceOption = sv::GetSetting(kSection, "RaceOpt", "1");
    w.setText("MERGEFILE", sv::GetSetting(kSection, "File", ""));
    for (const MatchBox& b : kMatchBoxes) {
        w.setChecked(b.control, FlagSetting(b.key, b.defaultValue));
    }
    w.setChecked("USEPOINTS", FlagSetting("UsePoints", "0"));
    w.setChecked("CARRIEDFWD", FlagSetting("CarriedFwd", "0"));
}

// What is kept however the window closes: the option, the file and the match fields.
void StoreMergeChoices(const Window& w, const MergeWindow& d)
{
    sv::PutSetting(kSection, "CompOpt", std::to_string(w.value("COMPOPT")));
    sv::PutSetting(kSection, "RaceOpt", d.raceOption);
    sv::PutSetting(kSection, "File", w.text("MERGEFILE"));
    for (const MatchBox& b : kMatchBoxes) {
        PutFlag(b.key, w.checked(b.control));
    }
}

// The two choices of the new-race merge are kept only after a merge.
void StoreMergeSettings(const Window& w, const MergeWindow& d)
{
    StoreMergeChoices(w, d);
    PutFlag("UsePoints", w.checked("USEPOINTS"));
    PutFlag("CarriedFwd", w.checked("CARRIEDFWD"));
}

// Derives the enabled and hidden states from the current option and check box alone, so it can be
// called after any event without knowing what was shown before.
void ShowControlStates(Window& w)
{
    const int option = w.value("COMPOPT");
    // AppendSeriesFile takes no match fields, so the boxes are disabled for it. Their ticks are
    // not touched here and are still stored.
    const bool matching = option != kAppendSeriesFile;
    for (const MatchBox& b : kMatchBoxes) {
        w.setEnabled(b.control, matching);
    }
    w.setEnabled("STRING1", matching);
    w.setEnabled("USEPOINTS", option == kMergeNewRace);
    w.setEnabled("CARRIEDFWD", option == kMergeNewRace);
    // One of the two boxes is shown and the other hidden, chosen by the tick alone, even while
    // USEPOINTS is disabled.
    const bool points = w.checked("USEPOINTS");
    w.setHidden("POINTSBOX1", !points);
    w.setHidden("RANKBOX1", points);
}

MatchFields TickedFields(const Window& w)
{
    MatchFields m;
    for (const MatchBox& b : kMatchBoxes) {
        m.*b.field = w.checked(b.control);
    }
    return m;
}

void BrowseMergeFile(Window& w)
{
    // The dialog starts in the folder last chosen, whatever the entry holds.
    std::string file;
    // A false return leaves the entry as it was.
    if (ChooseSeriesFile(sv::Translate("Merge series"), kSeriesFileFilter, kSection, file)) {
        w.setText("MERGEFILE", file);
    }
    ShowControlStates(w);
}

// Merge: true when the series was merged and the window may close.
bool MergeChosenFile(Window& w, const MergeWindow& d)
{
    // The file name and the match fields are checked before any merge function runs, so a refusal
    // at this stage has not touched the series.
    const std::string file = sv::Clip(w.text("MERGEFILE"));
    if (sv::IsBlank(file)) {
        sv::MyMessage(sv::Translate("Please enter a filename."));
        return false;
    }
    const int option = w.value("COMPOPT");
    const MatchFields match = TickedFields(w);
    // Both matching merges need at least one ticked field to recognise a competitor; appending a
    // series file goes ahead with no box ticked.
    if (option != kAppendSeriesFile && !match.any()) {
        sv::MyMessage(sv::Translate("Please check some of the boxes to tell Keelmark how to match competitors."));
        return false;
    }
    long error = 0;
    if (option == kAppendSeriesFile) {
        error = AppendSeriesFile(file);
    } else if (option == kMergeAppendRaces) {
        error = MergeAppendRaces(file, match);
    } else {
        // The only merge that receives these two choices. Both are bool, carried forward first and
        // points second, so swapping them would still compile.
        error = MergeNewRace(file, match, w.checked("CARRIEDFWD"), w.checked("USEPOINTS"));
    }
    // A non-zero code keeps the window open for another try, without storing settings, setting the
    // series-changed flag or showing the success message.
    if (error != 0) {
        return false;
    }
    StoreMergeSettings(w, d);
    km::series::SeriesChanged = true;
    sv::MyMessage(sv::Translate("Series merged OK"));
    return true;
}

} // namespace

// Runs the window until accept yields no further event. Buttons and option changes arrive as
// Accepted events, and the return value is the window's response, for which the close calls pass
// kCompleted after a merge or kCancelled from CANCEL.
int WinMergeUI()
{
    MergeWindow d;
    sv::Window w("WinMergeUI");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadMergeSettings(w, d);
            // Reads the option and ticks back from the controls, so it has to follow the loading
            // of the settings.
            ShowControlStates(w);
            break;
        case EventKind::Refresh:
        case EventKind::Sized:
            ShowControlStates(w);
            break;
        case EventKind::Accepted:
            if (ev.control == "COMPOPT" || ev.control == "USEPOINTS") {
                ShowControlStates(w);
            } else if (ev.control == "BUTTON1") {
                BrowseMergeFile(w);
            } else if (ev.control == "MERGE") {
                // Only a true return closes the window; after a message or a failed merge the
                // choices stay on screen to be corrected.
                if (MergeChosenFile(w, d)) {
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        case EventKind::CloseWindow:
            // UsePoints and CarriedFwd are not stored here, so ticks changed without a merge are
            // not kept for next time.
            StoreMergeChoices(w, d);
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace km::exchange
