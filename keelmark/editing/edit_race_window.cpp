// The Edit race window: a race's name, published date and time, notes and starts, and copying its
// starts to other races.
#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/editing/edit_start.h"
#include "keelmark/editing/race_windows.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/edit_next.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "keelmark/services/util.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::EventKind;
using platform::ui::Key;
using sv::Translate;

constexpr const char* kSection = "EditRace";
constexpr const char* kCopyToRankKey = "CopyToRank";

// The race's results as they stood when the race was last stored. Edit start brings the start and
// elapsed times of the race's finish-time results into line with a changed start at once; Cancel
// puts them back, so that a cancelled Edit race leaves the results as it found them.
class StoredResults {
public:
    void take(std::int32_t raceHandle)
    {
        results_.clear();
        for (long i = 1; i <= se::RESQ.records(); ++i) {
            if (se::RESQ.at(i).RACHANDLE == raceHandle) {
                results_.push_back(se::RESQ.at(i));
            }
        }
    }
    void putBack() const
    {
        for (const se::ResRecord& result : results_) {
            if (se::GetResult(result.COMHANDLE, result.RACHANDLE)) {
                se::RESQ.rec = result;
                se::RESQ.put();
            }
        }
    }

private:
    std::vector<se::ResRecord> results_;
};

struct EditRaceFields {
    std::int32_t raceHandle = 0;
    std::int32_t rank = 0;
    std::string name; // as stored: the caption of Edit start names the race by it
    se::StartList SQ;
    StoredResults results;
    bool saved = false; // OK stored the race: the window closes without cancelling
};

bool SystemHasFinals()
{
    return sv::IsYes(se::SCRQ.rec.FINALS);
}

// The start list as the ?SQ list shows it: name, selection, start time, finishes.
void ShowStarts(sv::Window& w, const se::StartList& starts)
{
    std::vector<platform::ui::ListRow> rows;
    for (long i = 1; i <= starts.records(); ++i) {
        const se::StartRecord& start = starts.at(i);
        rows.push_back({{start.NAME, start.COMEXPR, start.STARTTIME, start.FINISHES}});
    }
    w.setListRows("SQ", rows);
}

// Every start's selection text, made again from its packed selection.
void RebuildSelectionTexts(se::StartList& starts)
{
    for (long i = 1; i <= starts.records(); ++i) {
        starts.change(i, [](se::StartRecord& start) { start.COMEXPR = se::ComExprText(start.PACKED); });
    }
}

void UpdateEditRaceControls(sv::Window& w, const EditRaceFields& f)
{
    const bool hasStarts = f.SQ.records() > 0;
    w.setEnabled("COPYTORANK", hasStarts);
    w.setEnabled("COPYTORANKBUTTON", hasStarts);
    w.setHidden("FINALS", !SystemHasFinals());
}

// After a change of the start list: the starts with start `n` selected (none when there is no start
// n), and the controls that depend on them.
void ShowStartsSelecting(sv::Window& w, EditRaceFields& f, long n)
{
    RebuildSelectionTexts(f.SQ);
    ShowStarts(w, f.SQ);
    w.select("SQ", static_cast<int>(std::clamp<long>(n, 0, f.SQ.records())));
    UpdateEditRaceControls(w, f);
}

void LoadRace(sv::Window& w, EditRaceFields& f)
{
    se::GetRace(f.raceHandle);
    const se::RacRecord& race = se::RACQ.rec;
    f.rank = race.RANK;
    f.name = sv::Clip(race.NAME);
    w.setChecked("SAILED", race.SAILED != 0);
    w.setText("DATE", race.DATE);
    w.setText("TIME", race.TIME);
    w.setText("NAME", race.NAME);
    w.setText("NOTES", race.NOTES);
    w.setChecked("FINALS", SystemHasFinals() && race.RANK >= sv::TextToReal(se::SCRQ.rec.FINALSFIRST));
    w.setText("COPYTORANK", sv::GetSetting(kSection, kCopyToRankKey, ""));
    w.setChecked("GEDITNEXT", sv::GEDITNEXT);
    se::ReadStarts(f.SQ, race.STARTS);
    f.results.take(f.raceHandle);
    w.setListFormat("SQ",
                    "80L(2)|M~Name~@s100@140L(2)|M~Competitors~@s500@40L(2)|M~Start~@s20@50L(2)|M~Finishes~@s20@");
    std::string title = Translate("Edit race") + " :: " + std::to_string(f.rank);
    if (!f.name.empty()) {
        title += " :: " + f.name;
    }
    w.setCaption(title);
    ShowStartsSelecting(w, f, 1);
}

void StoreRace(sv::Window& w, EditRaceFields& f)
{
    se::GetRace(f.raceHandle);
    // The one-line texts as the saved series file gives them back (seriesrecords/field_text.h): a
    // page published before a save shows the race's name, date and time as one published after it.
    se::RACQ.rec.DATE = seriesrecords::TextAsRead(w.text("DATE"));
    se::RACQ.rec.TIME = seriesrecords::TextAsRead(w.text("TIME"));
    se::RACQ.rec.NAME = seriesrecords::TextAsRead(w.text("NAME"));
    se::RACQ.rec.STARTS = se::WriteStarts(f.SQ);
    se::RACQ.rec.NOTES = seriesrecords::MultiLineTextAsRead(w.text("NOTES")); // its lines kept
    se::SeriesChanged = true;
    sv::PutSetting(kSection, kCopyToRankKey, w.text("COPYTORANK"));
    se::RACQ.put();
    // What is stored now is what Cancel keeps.
    f.results.take(f.raceHandle);
}

// The selected start, or a beep and 0 when none is selected.
long SelectedStart(sv::Window& w)
{
    const int n = w.selected("SQ");
    if (n < 1) {
        platform::ui::Beep();
    }
    return n;
}

void NewStartCommand(sv::Window& w, EditRaceFields& f)
{
    ShowStartsSelecting(w, f, se::NewStart(f.SQ, w.selected("SQ")));
}

void EditStartCommand(sv::Window& w, EditRaceFields& f)
{
    const long n = SelectedStart(w);
    if (n == 0) {
        return;
    }
    const std::string raceName = f.name.empty() ? std::to_string(f.rank) : f.name;
    EditStart(f.SQ, n, f.raceHandle, Translate("Start for race") + " " + raceName);
    ShowStartsSelecting(w, f, n);
}

void DeleteStartCommand(sv::Window& w, EditRaceFields& f)
{
    const long n = SelectedStart(w);
    if (n == 0) {
        return;
    }
    if (sv::Confirm("Delete \"" + sv::Clip(f.SQ.at(n).NAME) + "?") != 1) {
        return;
    }
    f.SQ.get(n);
    f.SQ.remove();
    if (f.SQ.records() == 0) {
        sv::MyMessage(Translate("Each race must have at least one start.  Keelmark will automatically add a start for "
                                "\"All competitors\" when you close this window unless you add one youself."));
    }
    ShowStartsSelecting(w, f, std::max<long>(n - 1, 1));
}

template <void (*Move)(se::StartList&, long), int Step> void MoveStartCommand(sv::Window& w, EditRaceFields& f)
{
    const long n = SelectedStart(w);
    if (n == 0) {
        return;
    }
    Move(f.SQ, n);
    ShowStartsSelecting(w, f, std::clamp<long>(n + Step, 1, f.SQ.records()));
}

// The handles of the existing races a race list names, each once, in rank order; empty after a
// list that names none. `complete` is false when an item was not understood.
std::vector<std::int32_t> RacesToCopyTo(const std::string& raceList, bool& complete)
{
    std::string compact = raceList;
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    sv::UQ list;
    complete = sv::ParseRaceList(compact, list) != 0;
    std::vector<std::int32_t> handles;
    for (const sv::UQRecord& race : list.rows) {
        if (race.INT != 0 && std::find(handles.begin(), handles.end(), race.INT) == handles.end()) {
            handles.push_back(race.INT);
        }
    }
    return handles;
}

void RefuseCopy(sv::Window& w, const std::string& message)
{
    platform::ui::Beep();
    sv::MyMessage(message);
    w.focus("COPYTORANK");
}

void CopyStartsCommand(sv::Window& w, EditRaceFields& f)
{
    const std::string raceList = sv::Trimmed(w.text("COPYTORANK"));
    if (raceList.empty()) {
        RefuseCopy(w, Translate("Use the field under the Copy starts button to specify which races to copy the starts "
                                "to."));
        return;
    }
    bool complete = true;
    const std::vector<std::int32_t> races = RacesToCopyTo(raceList, complete);
    if (races.empty()) {
        RefuseCopy(w, Translate("The field under the Copy starts button does not contain a valid race list."));
        return;
    }
    if (!complete) {
        // ParseRaceList has said what is wrong; nothing is copied until the field is put right.
        w.focus("COPYTORANK");
        return;
    }
    StoreRace(w, f);
    w.setEnabled("CANCEL", false); // the race is stored already
    se::GetRace(f.raceHandle);
    const std::string starts = se::RACQ.rec.STARTS;
    for (const std::int32_t race : races) {
        se::GetRace(race);
        se::RACQ.rec.STARTS = starts;
        se::RACQ.put();
    }
    const std::string count = std::to_string(f.SQ.records());
    if (races.size() == 1) {
        sv::MyMessage(count + " " + Translate("starts copied to race") + " " + raceList + " OK.");
    } else {
        sv::MyMessage(count + " " + Translate("starts copied to") + " " + std::to_string(races.size()) + " " +
                      Translate("races (") + raceList + ") OK.");
    }
}

// Cancel, Esc or the close box: the race stays as it was stored; what Edit start changed in its
// results is put back.
void CancelRace(sv::Window& w, const EditRaceFields& f)
{
    sv::PutSetting(kSection, kCopyToRankKey, w.text("COPYTORANK"));
    f.results.putBack();
}

void OnAccepted(sv::Window& w, EditRaceFields& f, const platform::ui::Event& ev)
{
    if (ev.control == "OK") {
        StoreRace(w, f);
        f.saved = true;
        w.close(platform::ui::kCompleted);
    } else if (ev.control == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (ev.control == "BUTTON3") {
        NewStartCommand(w, f);
    } else if (ev.control == "EDITSTART") {
        EditStartCommand(w, f);
    } else if (ev.control == "BUTTON5") {
        DeleteStartCommand(w, f);
    } else if (ev.control == "BUTTON7") {
        MoveStartCommand<se::MoveStartUp, -1>(w, f);
    } else if (ev.control == "BUTTON8") {
        MoveStartCommand<se::MoveStartDown, 1>(w, f);
    } else if (ev.control == "COPYTORANKBUTTON") {
        CopyStartsCommand(w, f);
    } else if (ev.control == "GEDITNEXT") {
        sv::GEDITNEXT = w.checked("GEDITNEXT");
    }
}

} // namespace

void EditRaceUI(std::int32_t raceHandle)
{
    // The translation walk opens every window, whatever race it is given.
    if (!sv::HarvestMode && !se::GetRace(raceHandle)) {
        platform::ui::Beep();
        return;
    }
    EditRaceFields f;
    f.raceHandle = raceHandle;
    sv::Window w("WinEditRace");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            LoadRace(w, f);
            break;
        case EventKind::Refresh:
        case EventKind::TabChanged:
            UpdateEditRaceControls(w, f);
            break;
        case EventKind::NewSelection:
            if (ev.control == "SQ" && ev.key == Key::MouseLeft2) {
                EditStartCommand(w, f);
            }
            break;
        case EventKind::Accepted:
            OnAccepted(w, f, ev);
            break;
        case EventKind::CloseWindow:
            if (!f.saved) {
                CancelRace(w, f);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
