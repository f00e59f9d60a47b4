// The Edit start window (WinEditStart).
#include "keelmark/editing/edit_start.h"

#include <array>
#include <string>
#include <string_view>

#include "keelmark/editing/comp_selection_windows.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/list_fillers.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/typed_time_check.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/uq.h"
#include "platform/pictures/pictures.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::editing {

namespace {

using km::series::StartList;
using km::services::Clip;
using km::services::IsBlank;
using platform::ui::EventKind;

// The interface switches (uiProp numbers) that show the weight and the wind strength.
constexpr std::int32_t kRaceWeights = 4;
constexpr std::int32_t kWindRatings = 10;

// The date orders in the radio order of ?DATESPEC.
constexpr std::array<std::string_view, 6> kDateSpecs{"d/m/y", "m/d/y", "y/m/d", "d-m-y", "y-m-d", "m-d-y"};

// The weight is typed and shown with two decimals.
constexpr std::string_view kWeightPicture = "@n-9.2";

// The window's selection is longer than a stored one, so that editing never cuts a text it is still
// working on; the start keeps its first 500 characters.
constexpr std::size_t kWindowSelectionWidth = 1000;

struct StartWindow {
    StartList& list;
    long n;
    std::int32_t raceHandle;
    const std::string& caption;
    std::string packed; // the window's copy of the start's selection
};

// The window's texts are taken clipped, as the fields of a record hold them, and as the saved series
// file gives them back (seriesrecords/field_text.h): a line break pasted into the start's name shows
// neither in the race's list of starts nor in a page published before a save.
std::string Text(const platform::ui::Window& w, const char* control)
{
    return Clip(seriesrecords::TextAsRead(w.text(control)));
}

void FillList(platform::ui::Window& w, const char* control, void (*fill)(km::services::UQ&))
{
    km::services::UQ list;
    fill(list);
    km::services::FillFromUQ(w, control, list);
}

int DateSpecChoice(std::string_view spec)
{
    for (std::size_t i = 0; i < kDateSpecs.size(); ++i) {
        if (km::services::SameText(kDateSpecs[i], spec)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The dependent controls and the selection's display text.
void UpdateStartControls(platform::ui::Window& w, const StartWindow& d)
{
    w.setText("COMEXPR", km::series::ComExprText(d.packed));
    // "Not discardable" wins over "Discard me first": the two can never both be ticked.
    const bool notDiscardable = w.checked("NOTDISCARDABLE");
    if (notDiscardable) {
        w.setChecked("ALWAYSDISCARD", false);
    }
    w.setEnabled("ALWAYSDISCARD", !notDiscardable);
    const bool discardFirst = w.checked("ALWAYSDISCARD");
    if (discardFirst) {
        w.setChecked("NOTDISCARDABLE", false);
    }
    w.setEnabled("NOTDISCARDABLE", !discardFirst);
    w.setEnabled("AUTOLIST", w.checked("AUTOSCORE"));
}

void LoadStart(platform::ui::Window& w, StartWindow& d)
{
    d.list.get(d.n);
    const km::series::StartRecord& s = d.list.rec;
    w.setText("CAPTION", d.caption);
    FillList(w, "FINISHES", km::series::FillResultKindList);
    FillList(w, "STARTTIME", km::series::FillStartTimeList);
    FillList(w, "WINDSTRENGTH", km::series::ListWindStrengths);
    FillList(w, "WINDDIR", km::series::FillWindDirList);

    w.setText("NAME", s.NAME);
    d.packed = s.PACKED.str();
    w.setText("FINISHES", s.FINISHES);
    w.setText("STARTTIME", s.STARTTIME);
    w.setText("DISTANCE", s.DISTANCE);
    w.setPicture("WEIGHT", std::string(kWeightPicture));
    w.setText("WEIGHT", Clip(km::services::LeftJustify(
                            platform::pictures::FormatNumber(s.WEIGHT == 0 ? 1.0 : s.WEIGHT, kWeightPicture))));
    w.setText("WINDSTRENGTH", s.WINDSTRENGTH);
    w.setChecked("AUTOSCORE", s.AUTOSCORE != 0);
    w.setText("AUTOLIST", s.AUTOLIST);
    w.setChecked("ALWAYSDISCARD", s.ALWAYSDISCARD != 0);
    w.setChecked("NOTDISCARDABLE", s.NOTDISCARDABLE != 0);
    w.setText("COURSE", s.COURSE);
    w.setText("AVEWIND", s.AVEWIND);
    w.setText("WINDDIR", s.WINDDIR);
    w.setValue("DATESPEC", DateSpecChoice(km::series::SER.serdatespec.str()));

    const bool weights = km::series::uiProp(kRaceWeights) != 0;
    w.setHidden("WEIGHT", !weights);
    w.setHidden("WEIGHTPR", !weights);
    const bool windRatings = km::series::uiProp(kWindRatings) != 0;
    w.setHidden("WINDSTRENGTH", !windRatings);
    w.setHidden("WINDSTRENGTHPR", !windRatings);
    UpdateStartControls(w, d);
}

void SelectCompetitors(platform::ui::Window& w, StartWindow& d)
{
    const std::string name = Text(w, "NAME");
    const std::string title = IsBlank(name) ? d.caption : d.caption + " (" + name + ")";
    comExprEditPacked(title, kWindowSelectionWidth, d.packed);
    d.packed = Clip(d.packed);
    UpdateStartControls(w, d);
}

// The race's finish-time results of the start's competitors take the new start time, and their
// elapsed times follow; each change is recorded for the caller. Returns the number changed.
long UpdateFinishTimes(std::int32_t raceHandle, const std::string& packed, const std::string& startTime,
                       ResultTimeUndo& undo)
{
    using km::series::COMQ;
    using km::series::RESQ;
    km::series::ComExprList selection;
    km::series::ParseComExpr(selection, packed);
    long updated = 0;
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        if (km::series::EvalComExpr(selection) == 0 || !km::series::GetResult(COMQ.rec.HANDLE, raceHandle)) {
            continue;
        }
        if (RESQ.rec.RESTYPE != km::series::kResFinish || km::services::SameText(RESQ.rec.STARTTIME, startTime)) {
            continue;
        }
        undo.push_back({RESQ.rec.COMHANDLE, RESQ.rec.RACHANDLE, RESQ.rec.STARTTIME.str(), RESQ.rec.ELAPSED.str()});
        RESQ.rec.STARTTIME = startTime;
        RESQ.rec.ELAPSED = km::services::ElapsedBetween(RESQ.rec.FINISHTIME.str(), startTime);
        RESQ.put();
        ++updated;
    }
    return updated;
}

// The date order the window shows: OK stores it with the start, so the start time is read in it.
std::string_view ChosenDateSpec(const platform::ui::Window& w)
{
    const int spec = w.value("DATESPEC");
    return spec >= 1 && spec <= static_cast<int>(kDateSpecs.size()) ? kDateSpecs[static_cast<std::size_t>(spec - 1)]
                                                                    : std::string_view{};
}

// A start time that is not a time would reach every finish-time result of the start: it is refused
// before anything is stored, and the window stays open on it.
bool StartTimeIsReadable(platform::ui::Window& w)
{
    const std::string_view order = ChosenDateSpec(w);
    // No order chosen leaves the series' own, which a blank order stands for.
    return km::services::CheckTypedTime(w, "STARTTIME", km::services::TimeKind::Start, order);
}

void StoreStart(platform::ui::Window& w, StartWindow& d, ResultTimeUndo& undo)
{
    d.list.get(d.n);
    km::series::StartRecord& s = d.list.rec;
    s.DISTANCE = Text(w, "DISTANCE");
    s.NAME = Text(w, "NAME");
    s.PACKED = d.packed;
    s.STARTTIME = Text(w, "STARTTIME");
    s.FINISHES = Text(w, "FINISHES");
    s.WINDSTRENGTH = Text(w, "WINDSTRENGTH");
    s.AUTOSCORE = w.checked("AUTOSCORE") ? 1 : 0;
    s.AUTOLIST = Text(w, "AUTOLIST");
    s.ALWAYSDISCARD = w.checked("ALWAYSDISCARD") ? 1 : 0;
    s.NOTDISCARDABLE = w.checked("NOTDISCARDABLE") ? 1 : 0;
    s.COURSE = Text(w, "COURSE");
    s.AVEWIND = Text(w, "AVEWIND");
    s.WINDDIR = Text(w, "WINDDIR");
    s.WEIGHT = platform::pictures::DeformatNumber(w.text("WEIGHT"), kWeightPicture);
    km::series::FitStartTexts(s); // long texts are cut where the saved start ends
    s.COMEXPR = km::series::ComExprText(s.PACKED.str());
    d.list.put();

    if (const std::string_view spec = ChosenDateSpec(w); !spec.empty()) {
        km::series::SER.serdatespec = spec;
    }

    const long updated = UpdateFinishTimes(d.raceHandle, s.PACKED.str(), s.STARTTIME.str(), undo);
    if (updated > 0) {
        km::services::MyMessage(std::to_string(updated) +
                                " finishes have been updated with the new start time and the corresponding "
                                "elapsed times have been recomputed.");
    }
    km::series::SeriesChanged = true;
}

} // namespace

int EditStart(StartList& list, long n, std::int32_t raceHandle, const std::string& caption)
{
    ResultTimeUndo kept;
    return EditStart(list, n, raceHandle, caption, kept);
}

int EditStart(StartList& list, long n, std::int32_t raceHandle, const std::string& caption, ResultTimeUndo& undo)
{
    if (!km::services::HarvestMode && (n < 1 || n > list.records())) {
        platform::ui::Beep();
        km::services::MyMessage("Unknown start index - " + std::to_string(n));
        return platform::ui::kCancelled;
    }
    StartWindow d{list, n, raceHandle, caption, {}};
    km::services::Window w("WinEditStart");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadStart(w, d);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            UpdateStartControls(w, d);
            break;
        case EventKind::Accepted:
            if (ev.control == "AUTOSCORE" || ev.control == "ALWAYSDISCARD" || ev.control == "NOTDISCARDABLE") {
                UpdateStartControls(w, d);
            } else if (ev.control == "BUTTON3") {
                SelectCompetitors(w, d);
            } else if (ev.control == "OK") {
                if (StartTimeIsReadable(w)) {
                    StoreStart(w, d, undo);
                    w.close(platform::ui::kCompleted);
                }
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

void UndoResultTimes(ResultTimeUndo& undo)
{
    using km::series::RESQ;
    for (auto change = undo.rbegin(); change != undo.rend(); ++change) {
        if (km::series::GetResult(change->comHandle, change->raceHandle)) {
            RESQ.rec.STARTTIME = change->startTime;
            RESQ.rec.ELAPSED = change->elapsed;
            RESQ.put();
        }
    }
    undo.clear();
}

} // namespace km::editing
