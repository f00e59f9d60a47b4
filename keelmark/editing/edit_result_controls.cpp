// The Edit result window's controls: filling them from the series, enabling them by result type,
// the defaults of a type and the field the cursor goes to.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "keelmark/editing/edit_result_window.h"
#include "keelmark/scoring/corrected_times.h"
#include "keelmark/series/cell_format.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/list_fillers.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/starts.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/date_time.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"

namespace km::editing::result_window {
namespace {

namespace se = km::series;
namespace sv = km::services;
using platform::ui::Window;

// The interface switches that show the wind-indexed ratings and the flights (uiProp numbers).
constexpr std::int32_t kUiApple = 6;
constexpr std::int32_t kUiWindRatings = 10;

// The text fields of the result entry and the controls that show them; the stored ones go back on OK.
struct TextControl {
    const char* control;
    // The label looked up in ResFieldDescs. It can differ from the control's name: RACERATING
    // shows RATING, and INHERITEDRATING shows RATING2.
    std::string_view field;
    // True for a field that StoreResultFields writes back and whose picture LoadResultFields takes
    // from the field's width; false for one that is only shown.
    bool stored;
};
// The array size must match the number of rows: a larger size would leave rows with a null control
// name for the loops over the table.
constexpr std::array<TextControl, 14> kTextControls{{
    {"ELAPSED", "ELAPSED", true},
    {"STARTTIME", "STARTTIME", true},
    {"FINISHTIME", "FINISHTIME", true},
    {"CODE", "CODE", true},
    {"CODEPOINTS", "CODEPOINTS", true},
    {"POSITION", "POSITION", true},
    {"POINTS", "POINTS", true},
    {"RACERATING", "RATING", true},
    {"CORRECTED", "CORRECTED", false},
    {"INHERITEDRATING", "RATING2", false},
    {"EWIN", "EWIN", false},
    {"RWIN", "RWIN", false},
    {"AVESPEED", "AVESPEED", false},
    {"RACEFLIGHT", "RACEFLIGHT", false},
}};

// Finds the field by its label, so loading and storing share one table. The reference works on the
// record passed in: StoreResultFields changes that record through it. Each label must exist in
// ResFieldDescs, because the match is used without a test for the end.
platform::tables::FieldRef ResultField(const se::ResRecord& result, std::string_view label)
{
    const auto descs = se::ResFieldDescs();
    const auto desc = std::find_if(descs.begin(), descs.end(), [label](const auto& d) { return d.label == label; });
    return desc->of(result);
}

// The six recorded fields that the result type enables, in this order.
constexpr std::array<const char*, 6> kRecordedControls{"RECORDEDPOS", "ELAPSED", "STARTTIME",
                                                       "FINISHTIME",  "LAPS",    "CODE"};

// Which of kRecordedControls a result type uses.
std::array<bool, 6> EnabledByType(std::int32_t type, const std::string& code)
{
    // The order of the flags is that of kRecordedControls: kResElapsed gives true at the second
    // and fifth places, which are ELAPSED and LAPS.
    switch (type) {
    case se::kResPlace:
        return {true, false, false, false, false, false};
    case se::kResElapsed:
        return {false, true, false, false, true, false};
    case se::kResCode:
        // A penalty code goes with a place, a time or laps.
        if (se::CodeHasPenaltyFlag(code) != 0) {
            return {true, true, true, true, true, true};
        }
        return {false, false, false, false, false, true};
    case se::kResFinish:
        return {false, false, true, true, true, false};
    default:
        // An empty initialiser makes all six flags false, so an entry with no result type has none
        // of the recorded fields enabled.
        return {};
    }
}

// The race's label, with the name of the competitor's start (competitor in COMQ.rec, race in RACQ.rec).
std::string FormattedRace(std::int32_t raceHandle, std::string& windStrength)
{
    const std::string label = se::RaceLabel();
    se::StartList starts;
    se::ReadStarts(starts, se::RACQ.rec.STARTS.str());
    // Handed back through the parameter even when the start has no name and the label is returned
    // alone; LoadResult needs it for WIND and for the effective rating.
    windStrength = se::CompetitorStartWindStrength(starts, raceHandle);
    const std::string start = se::CompetitorStartName(starts, raceHandle, 0);
    return sv::IsBlank(start) ? label : label + " - " + sv::Clip(start);
}

// Only hides and never shows again, so it relies on the controls being visible when the window
// opens. One call while loading is enough.
void HideUnusedSwitches(Window& w)
{
    if (se::uiProp(kUiWindRatings) == 0) {
        for (const char* control : {"WINDRATS", "WINDRATSPR", "WIND", "WINDPR", "RATINGMODE"}) {
            w.setHidden(control, true);
        }
    }
    if (se::uiProp(kUiApple) == 0) {
        w.setHidden("RACEFLIGHT", true);
        w.setHidden("RACEFLIGHTPR", true);
    }
}

void LoadResultFields(Window& w, const se::ResRecord& result)
{
    for (const TextControl& t : kTextControls) {
        const platform::tables::FieldRef field = ResultField(result, t.field);
        if (t.stored) {
            // A field width of 8 gives the picture "s8". It is set before the text goes in, and
            // display-only controls keep the picture they have.
            w.setPicture(t.control, "s" + std::to_string(field.width));
        }
        w.setText(t.control, field.asText().str());
    }
    ShowResultType(w, result.RESTYPE);
    // Place and laps are text in the record but numbers in their controls, which is why they are
    // not rows of kTextControls.
    w.setValue("RECORDEDPOS", static_cast<int>(se::TextToWhole(result.RECORDEDPOS.str())));
    w.setValue("LAPS", static_cast<int>(se::TextToWhole(result.LAPS.str())));
    w.setChecked("DISCARD", result.DISCARD != 0);
    w.setChecked("STICKYRAT", result.STICKYRAT != 0);
}

} // namespace

std::int32_t ShownResultType(const Window& w)
{
    // List choices count from 1 and the array from 0, so choice 1 reads element 0. Choice 0, or
    // one past the end, gives kResNone rather than reading outside the array.
    const int choice = w.value("RESULTTYPE");
    return choice >= 1 && choice <= static_cast<int>(std::size(se::kResultTypeListOrder))
               ? se::kResultTypeListOrder[choice - 1]
               : se::kResNone;
}

void ShowResultType(Window& w, std::int32_t type)
{
    // The reverse of ShownResultType: a type at element 2 selects choice 3, and a type that is not
    // in the list selects 0, which reads back as kResNone.
    const auto* found = std::find(std::begin(se::kResultTypeListOrder), std::end(se::kResultTypeListOrder), type);
    w.setValue("RESULTTYPE", found == std::end(se::kResultTypeListOrder)
                                 ? 0
                                 : static_cast<int>(found - std::begin(se::kResultTypeListOrder)) + 1);
}

bool LoadResult(Window& w, ResultWindow& d)
{
    d.tab = sv::RememberedTab("EditResultTab", kAuditTab);
    if (!se::GetResult(d.comHandle, d.raceHandle)) {
        sv::MyMessage(sv::Translate("CANNOT FIND RESULT FOR") + " " + std::to_string(d.comHandle) + "," +
                      std::to_string(d.raceHandle));
        return false;
    }
    se::GetCompetitor(d.comHandle);
    w.setHidden("ALIASPR", se::COMQ.rec.ALIAS == 0);
    // Copied out of COMQ.rec because both ratings are needed again for THISRATING, after further
    // records have been read.
    const std::string defaultRating = se::COMQ.rec.RATING.str();
    const std::string windRatings = se::COMQ.rec.WINDRATS.str();
    w.setText("DEFAULTRATING", defaultRating);
    w.setText("WINDRATS", windRatings);
    w.setText("FORMATTEDCOMP", se::CompetitorLabel());
    sv::UQ list;
    se::FillStartTimeList(list);
    sv::FillFromUQ(w, "STARTTIME", list);
    se::FillCodeList(list);
    sv::FillFromUQ(w, "CODE", list);
    // Taken while loading, before the user's edit is stored; on OK it decides whether an excluded
    // competitor is to be included.
    d.notSailed = se::HasNotSailed(d.comHandle) != 0;

    // The start look-ups work on the competitor in COMQ.rec and the race in RACQ.rec.
    std::string windStrength;
    se::GetCompetitor(d.comHandle);
    se::GetRace(d.raceHandle);
    // This call also fills windStrength, so it must come before WIND is set and before the
    // effective rating is worked out.
    w.setText("FORMATTEDRACE", FormattedRace(d.raceHandle, windStrength));
    w.setText("WIND", windStrength);
    w.setChecked("RATINGMODE", sv::IsYes(se::SCRQ.rec.RATINGMODE.str()));

    // Read again after the look-ups above and then copied, so that the controls, the rating and
    // the test for an empty entry all use the same values, whatever later calls leave in RESQ.rec.
    se::GetResult(d.comHandle, d.raceHandle);
    const se::ResRecord result = se::RESQ.rec;
    LoadResultFields(w, result);
    w.setText("THISRATING",
              km::scoring::EffectiveRating(result.RATING2.str(), windStrength, windRatings, defaultRating));
    // Set only once the entry was found: after a failed load the closing window does not save its
    // open tab.
    d.loaded = true;

    // An empty entry gets a proposal only when the window opens on the result tab. Opened on
    // another tab, its type stays kResNone, so OK there does not store a proposed result nobody
    // saw.
    if (result.RESTYPE == se::kResNone && d.tab == kResultTab) {
        PrefillResult(w, d);
    }
    HideUnusedSwitches(w);
    UpdateResultControls(w);
    return true;
}

// Runs on opening an empty entry and again whenever the user picks a type. A type already chosen
// is kept and only its own fields are filled; with none chosen, the default kind is selected
// first. For kResFinish with a blank start and 0 laps, both are filled and FINISHTIME is left to
// the user.
void PrefillResult(Window& w, ResultWindow& d)
{
    se::GetCompetitor(d.comHandle);
    d.defaults = se::GetResultDefaults(d.comHandle, d.raceHandle);
    std::int32_t type = ShownResultType(w);
    if (type == se::kResNone) {
        type = d.defaults.kind;
        ShowResultType(w, type);
    }
    // Only empty fields take a default: what the user or the entry holds is never overwritten.
    const auto fillLaps = [&] {
        // Zero counts as empty here, as it does for the place below.
        if (w.value("LAPS") == 0) {
            w.setValue("LAPS", d.defaults.laps);
        }
    };
    switch (type) {
    case se::kResPlace:
        if (w.value("RECORDEDPOS") == 0) {
            w.setValue("RECORDEDPOS", d.defaults.recordedPlace);
        }
        break;
    case se::kResElapsed:
        fillLaps();
        break;
    case se::kResFinish:
        if (sv::IsBlank(w.text("STARTTIME"))) {
            w.setText("STARTTIME", d.defaults.startTime);
        }
        fillLaps();
        break;
    case se::kResCode:
        if (sv::IsBlank(w.text("CODE"))) {
            w.setText("CODE", d.defaults.code);
        }
        break;
    default:
        break;
    }
}

void UpdateResultControls(Window& w)
{
    // Nothing is done on the other tabs; the window's TabChanged event calls this again when the
    // result tab comes up.
    if (w.value("SHEET") != kResultTab) {
        return;
    }
    const std::int32_t type = ShownResultType(w);
    const std::string code = w.text("CODE");
    const std::array<bool, 6> enabled = EnabledByType(type, code);
    for (std::size_t i = 0; i < kRecordedControls.size(); ++i) {
        w.setEnabled(kRecordedControls[i], enabled[i]);
    }
    // ELAPSED is disabled for this type and follows the two times: a start at 10:00 and a finish
    // at 11:30 make an hour and a half. StoreResult works it out again before storing.
    if (type == se::kResFinish) {
        w.setText("ELAPSED", sv::ElapsedBetween(w.text("FINISHTIME"), w.text("STARTTIME")));
    }
    // Depends on the code text alone, not on the result type. Hiding the control does not clear
    // it, and its text is still stored on OK.
    const bool byHand = se::IsSetPointsByHand(code) != 0;
    w.setHidden("CODEPOINTS", !byHand);
    w.setHidden("CODEPOINTSPR", !byHand);
}

void FocusResultField(Window& w)
{
    std::string field;
    switch (ShownResultType(w)) {
    case se::kResPlace:
        field = "RECORDEDPOS";
        break;
    case se::kResElapsed:
        field = "ELAPSED";
        break;
    case se::kResFinish:
        // The start time comes first because the elapsed time needs both; once it is filled, by
        // the user or by PrefillResult, the cursor goes straight to the finish.
        field = sv::IsBlank(w.text("STARTTIME")) ? "STARTTIME" : "FINISHTIME";
        break;
    default:
        field = "CODE";
        break;
    }
    // The field's text selected: what the user types replaces the proposed value (a code DNF
    // proposed and DNC typed is DNC, not DNFDNC).
    w.focus(field);
    w.selectText(field);
}

void StoreResultFields(const Window& w, se::ResRecord& result)
{
    for (const TextControl& t : kTextControls) {
        // The skipped fields keep what the record already holds, so storing an edit does not
        // replace them with the text on show.
        if (t.stored) {
            ResultField(result, t.field).setText(sv::Clip(w.text(t.control)));
        }
    }
    result.STICKYRAT = w.checked("STICKYRAT") ? 1 : 0;
    result.LAPS = std::to_string(w.value("LAPS"));
    result.RESTYPE = ShownResultType(w);
    const int place = w.value("RECORDEDPOS");
    // A place of 0 means none and is stored as empty text, while 3 becomes "3". Laps differ: 0
    // laps is stored as "0".
    result.RECORDEDPOS = place > 0 ? std::to_string(place) : std::string();
}

} // namespace km::editing::result_window
