// "Edit scoring system" (WinscrEdit): every field of one scoring system on eight tabs, its codes,
// and for a top-level system its fleet systems.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "keelmark/editing/scoring_choices.h"
#include "keelmark/editing/scoring_snapshot.h"
#include "keelmark/editing/scoring_system_fields.h"
#include "keelmark/editing/scoring_system_trials.h"
#include "keelmark/editing/scoring_systems.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/default_system.h"
#include "keelmark/series/fleet_systems.h"
#include "keelmark/series/scrq.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/open_tab.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/messages.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/ui/dialogs.h"
#include "seriesrecords/field_text.h"

namespace km::editing {

namespace {

namespace se = km::series;
using km::services::Clip;
using km::services::IsBlank;
using km::services::SameText;
using km::services::Translate;
using platform::ui::EventKind;
using platform::ui::Key;
using platform::ui::Window;

// Tab numbers count from 1 and are the values MAINVIEW takes.
constexpr int kTabs = 8;
constexpr int kMedalTab = 5;
constexpr int kAppLeTab = 6;
constexpr int kFleetsTab = 8;

// The interface switches the window follows (uiProp).
enum Switch : std::int32_t {
    kSplitStarts = 2,
    kQualProfile = 3,
    kRaceWeights = 4,
    kMedalRace = 5,
    kAppLe = 6,
    kRaceTies = 7,
    kSeriesTies = 8,
    kSeriesSum = 9,
    kWindRatings = 10,
    kHighPoint = 11,
};

bool On(Switch s)
{
    return se::uiProp(s) != 0;
}

// One line of the fleet list. The vector is kept in the order shown, so list row n is element n -
// 1, and the handle leads back to the stored system.
struct FleetRow {
    std::string field;
    std::string value;
    std::string overrides;
    std::int32_t handle = 0;
};

// The state of one open window. The codes are a working list that reaches the system only when
// Store hands it over, whereas fleet systems are added, edited and deleted in the series at once;
// the snapshot in scrEdit is what takes those back on Cancel.
struct Editor {
    std::int32_t handle = 0;
    bool fleet = false;
    std::string nhcMode;
    std::string loadedRatingSystem; // kept when no radio offers it
    se::ScrCodeList codes;
    std::vector<FleetRow> fleets;
    int tab = 1; // the tab shown, remembered when the window closes
};

std::string TabSettingKey(const Editor& d)
{
    // Fleet and top-level windows remember their tabs separately, since they do not show the same
    // set.
    return d.fleet ? "FleetEditPropTab" : "MainEditPropTab";
}

void SetShown(Window& w, std::initializer_list<const char*> controls, bool shown)
{
    for (const char* c : controls) {
        w.setHidden(c, !shown);
    }
}

void SetEnabled(Window& w, std::initializer_list<const char*> controls, bool on)
{
    for (const char* c : controls) {
        w.setEnabled(c, on);
    }
}

// The rating system the window has chosen: an NHC mode stands behind "NHC".
std::string ChosenRatingSystem(const Window& w, const Editor& d)
{
    // Three outcomes: no radio chosen gives back the loaded name, "NHC" gives the chosen mode, and
    // anything else gives the choice itself. "NHC" without a mode comes back as plain "NHC", which
    // Checked refuses on OK.
    const std::string_view chosen = ChoiceValue(RatingSystemChoices(), w.value("RATINGSYSTEM"));
    if (chosen.empty()) {
        return d.loadedRatingSystem;
    }
    if (chosen == "NHC") {
        const std::string_view mode = ChoiceValue(NhcModeChoices(), w.value("NHCMODE"));
        return mode.empty() ? std::string(chosen) : std::string(mode);
    }
    return std::string(chosen);
}

bool RatingSystemIs(const Window& w, const Editor& d, std::string_view name)
{
    const std::string system = ChosenRatingSystem(w, d);
    // For "nhc" only the first three letters count, so every NHC mode matches; other names must
    // match in full.
    return name == "nhc" ? SameText(system.substr(0, 3), "nhc") : SameText(system, name);
}

// ---- Lists

void ShowCodes(Window& w, const Editor& d, int select)
{
    std::vector<platform::ui::ListRow> rows;
    // Records count from 1 and are added in order, so a selected list row can be used directly as
    // the record number in d.codes.
    for (long i = 1; i <= d.codes.records(); ++i) {
        const se::ScrCodeRecord& c = d.codes.at(i);
        rows.push_back(platform::ui::ListRow{{Clip(c.CODE.str()), Clip(c.METHOD.str()), Clip(c.VALUE.str()),
                                              Clip(c.DISCARDABLE.str()), Clip(c.CAMETOSTARTAREA.str()),
                                              Clip(c.STARTED.str()), Clip(c.FINISHED.str()), Clip(c.PENALTY.str()),
                                              Clip(c.FORMAT.str()), Clip(c.DESC.str())}});
    }
    w.setListRows("CQ", rows);
    // Callers may pass a row that no longer exists; the clamp brings it into 0 to the number of
    // rows, where 0 means no selection.
    w.select("CQ", std::clamp(select, 0, static_cast<int>(rows.size())));
}

void FillFleets(Window& w, Editor& d, std::int32_t selectHandle)
{
    // Rebuilds the list from the stored systems. Reading each one makes it the selected system, so
    // the edited system has to be selected again before returning. Pointers into d.fleets do not
    // survive this call.
    km::services::UQ list;
    se::ListFleetScoringSystems(list, d.handle);
    d.fleets.clear();
    for (const auto& row : list.rows) {
        // FleetOverridesText takes no argument and works on the system just selected, so the
        // selection must come first. A handle that cannot be selected is left out of the list.
        if (se::SelectScoringSystem(row.INT)) {
            d.fleets.push_back(FleetRow{Clip(row.STR), Clip(row.STR2), se::FleetOverridesText(), row.INT});
        }
    }
    // Orders by field, then by value; entries equal in both stay in the order they were listed.
    std::stable_sort(d.fleets.begin(), d.fleets.end(), [](const FleetRow& a, const FleetRow& b) {
        return a.field != b.field ? a.field < b.field : a.value < b.value;
    });
    // The loop above left the last fleet system selected, while callers go on with the edited one.
    se::SelectScoringSystem(d.handle);
    std::vector<platform::ui::ListRow> rows;
    int selected = 0;
    for (const FleetRow& f : d.fleets) {
        rows.push_back(platform::ui::ListRow{{f.field, f.value, f.overrides}});
        if (f.handle == selectHandle) {
            // The row has just been added, so the size is its number counted from 1.
            selected = static_cast<int>(rows.size());
        }
    }
    w.setListRows("SQ", rows);
    // A handle of 0 asks for no particular row and leaves the selection alone. A handle that is
    // given but not found selects row 0.
    if (selected != 0 || selectHandle != 0) {
        w.select("SQ", selected);
    }
}

// A one-line text of the window as the saved series file gives it back (seriesrecords/field_text.h),
// clipped as the record holds it: a tab, a line break or a Ctrl-Z pasted into the system's name shows
// nowhere, in the lists or in a page published before a save.
std::string EnteredText(const Window& w, const char* control)
{
    return Clip(seriesrecords::TextAsRead(w.text(control)));
}

void FillValues(Window& w)
{
    km::services::UQ values;
    se::CollectCompFieldValues(values, EnteredText(w, "FIELD"));
    // The typed value is taken before the items are replaced and put back after, so changing the
    // field does not lose it even when it is not among the new items.
    const std::string shown = w.text("VALUE");
    std::vector<std::string> items;
    for (const auto& row : values.rows) {
        items.push_back(row.STR);
    }
    w.setItems("VALUE", items);
    w.setText("VALUE", shown);
}

// ---- Opening

void HideWhatTheSwitchesLeaveOut(Window& w)
{
    // Runs once at opening. The controls hidden here are not shown again by Refresh, which handles
    // only the Inherit boxes and other controls that also depend on the kind of system.
    SetShown(w, {"SPLITFLEETS"}, On(kSplitStarts));
    SetShown(w,
             {"HPSTR", "AUSTRIAN", "RINDERLEB", "CHIPS", "CUSLIST", "CUSTOMHIGHPOINTS", "CUSTOMFORMULA",
              "HIGHPOINTFORMULA", "TESTHPEXPR"},
             On(kHighPoint));
    SetShown(w, {"QUALPROFILEPR", "QUALPROFILE", "TESTQUALPROFILE", "TESTQUALEXPR"}, On(kQualProfile));
    SetShown(w, {"MEDALTAB"}, On(kMedalRace));
    SetShown(w, {"LETAB"}, On(kAppLe));
    SetShown(w,
             {"RATINGMODE", "WINDSTRENGTHS", "WINDSTRENGTHSPROMPT", "WINDINDEXEDA", "WINDINDEXEDAPROMPT",
              "WINDINDEXEDB", "WINDINDEXEDBPROMPT"},
             On(kWindRatings));
    SetShown(w, {"POINTSACCUMULATION"}, On(kSeriesSum));
    SetShown(w, {"RACETIES"}, On(kRaceTies));
    SetShown(w, {"INCLUDEDISCARDS", "TIE2BACK", "TIE0"}, On(kSeriesTies));
}

void SetCodeListFormat(Window& w)
{
    // The ten columns must stay in the order in which ShowCodes fills its rows; the three of the
    // fleet list below follow FillFleets in the same way.
    w.setListFormat("CQ", "40L(2)|M~Code~@s10@110L(2)|M~Method~@s40@30L(2)|M~Val~@s10@34L(2)|M~Discard~@s10@"
                          "38L(2)|M~Start area~@s10@34L(2)|M~Started~@s10@34L(2)|M~Finished~@s10@28L(2)|M~A6.2~@s10@"
                          "40L(2)|M~Format~@s10@160L(2)|M~Description~@s100@");
    w.setListFormat("SQ",
                    "80L(2)|M~Fleet field~@s40@80L(2)|M~Fleet value~@s40@200L(2)|M~Scoring system changes~@s128@");
}

void Refresh(Window& w, Editor& d);

void LoadEditor(Window& w, Editor& d)
{
    // A reference to the current record, not a copy: selecting another system changes what it
    // shows. The caller must have selected the system to edit.
    const se::ScrRecord& s = se::SCRQ.rec;
    // A system with a parent is a fleet system; 0 marks a top-level one. Nearly all later layout
    // and checks turn on this flag.
    d.fleet = s.PARENT != 0;
    LoadSystemFields(w, s);
    const std::string rating = Clip(s.RATINGSYSTEM.str());
    // Kept as it was stored, so that a name without a radio button survives an OK.
    d.loadedRatingSystem = rating;
    if (rating.substr(0, 3) == "NHC") {
        d.nhcMode = rating;
        // An NHC mode has no radio of its own among the rating systems, so it is split into the
        // "NHC" choice and the mode choice. ChosenRatingSystem joins the two again.
        w.setValue("RATINGSYSTEM", ChoiceNumber(RatingSystemChoices(), "NHC"));
        w.setValue("NHCMODE", ChoiceNumber(NhcModeChoices(), rating));
    } else {
        w.setValue("RATINGSYSTEM", ChoiceNumber(RatingSystemChoices(), rating));
    }
    const std::string caption = w.caption();
    const std::size_t comma = caption.find(',');
    // The caption holds two titles separated by a comma: from "A,B" a top-level system shows A and
    // a fleet system B. Without a comma both show the whole text.
    w.setCaption(d.fleet ? (comma == std::string::npos ? caption : caption.substr(comma + 1))
                         : caption.substr(0, comma));
    w.setPicture("NAME", "s100");
    w.setText("NAME", Clip(s.NAME.str()));

    km::services::UQ fields;
    se::FillCompFieldList(fields, false);
    km::services::FillFromUQ(w, "FIELD", fields);
    // A fleet with no field or value yet gets starting texts, so these two boxes do not open
    // empty.
    w.setText("FIELD", d.fleet && IsBlank(s.FIELD.str()) ? "Fleet" : Clip(s.FIELD.str()));
    w.setText("VALUE", d.fleet && IsBlank(s.VALUE.str()) ? "Edit me" : Clip(s.VALUE.str()));
    // Needs FIELD to be set already, because the values offered are those found for that field.
    FillValues(w);
    // Makes sure the edited system is the selected one again after the lists above were collected.
    se::SelectScoringSystem(d.handle);

    SetCodeListFormat(w);
    se::GetSystemCodes(d.handle, d.codes);
    ShowCodes(w, d, d.codes.records() > 0 ? 1 : 0);
    w.setHidden("FLEETSTAB", d.fleet);
    // Fleet systems have no fleets of their own here, so both the tab and its list are left out.
    if (!d.fleet) {
        FillFleets(w, d, 0);
    }
    HideWhatTheSwitchesLeaveOut(w);
    Refresh(w, d);

    int tab = km::services::RememberedTab(TabSettingKey(d), kTabs);
    // The remembered tab may come from a series with other switches, so a tab that is hidden now
    // falls back to the first.
    if ((tab == kMedalTab && !On(kMedalRace)) || (tab == kAppLeTab && !On(kAppLe)) || (tab == kFleetsTab && d.fleet)) {
        tab = 1;
    }
    w.setValue("MAINVIEW", tab);
    // Kept in step by hand, so the right tab is remembered even if the user never changes it.
    d.tab = tab;
}

// ---- Refresh

void LayOutByKind(Window& w, const Editor& d)
{
    // A fleet system is identified by a field and a value, a top-level system by its name, so only
    // one pair of prompts is shown.
    SetShown(w, {"INHERITSTR", "FIELD", "VALUE", "FIELDPROMPT", "VALUEPROMPT"}, d.fleet);
    SetShown(w, {"NAME", "NAMEPROMPT"}, !d.fleet);
    SetShown(w,
             {"FOLLOWRATINGSYSTEM", "FOLLOWPOINTSSYSTEM", "FOLLOWCOEFFICIENTS", "FOLLOWCUSTOMEXPRS", "FOLLOWSERIESTIES",
              "FOLLOWDISCARDS", "FOLLOWCHAMP", "FOLLOWMEDAL", "FOLLOWPOINTSPLACES", "FOLLOWCODES"},
             d.fleet);
    // An Inherit box for an optional section appears only when the section itself is switched on.
    SetShown(w, {"FOLLOWRATINGMODE"}, d.fleet && On(kWindRatings));
    SetShown(w, {"FOLLOWOVERALLPOINTS"}, d.fleet && On(kSeriesSum));
    SetShown(w, {"FOLLOWRACETIES"}, d.fleet && On(kRaceTies));
    SetShown(w, {"FOLLOWFLIGHTS"}, d.fleet && On(kSplitStarts));
    SetShown(w, {"FOLLOWQUALIFICATION"}, d.fleet && On(kQualProfile));
    SetShown(w, {"LOWWEIGHT"}, !d.fleet && On(kRaceWeights));
    const bool excel = w.checked("EXCELLINK");
    SetShown(w, {"EXCELLASTRACE", "CUSTOMTEMPLATE", "CUSTOMTEMPLATEPROMPT"}, excel);
}

void EnableBySection(Window& w, const Editor& d)
{
    // In a fleet system a ticked Inherit box takes its whole section out of the user's hands.
    const auto own = [&](const char* follow) { return !(d.fleet && w.checked(follow)); };
    // Tests the points system chosen in the window, not the stored one. At most one of the four
    // inputs below is open at a time: "custom" opens CUSTOMPOINTS and closes the other three.
    const auto points = [&](std::string_view name) {
        return SameText(ChoiceValue(PointsSystemChoices(), w.value("POINTSSYSTEM")), name);
    };

    const bool pointsOwn = own("FOLLOWPOINTSSYSTEM");
    SetEnabled(w, {"LPSTR", "HPSTR", "POINTSSYSTEM"}, pointsOwn);
    SetEnabled(w, {"CUSTOMPOINTS"}, pointsOwn && points("custom"));
    SetEnabled(w, {"CUSTOMHIGHPOINTS"}, pointsOwn && points("custom high point"));
    SetEnabled(w, {"LOWPOINTFORMULA", "TESTLPEXPR"}, pointsOwn && points("low point formula"));
    SetEnabled(w, {"HIGHPOINTFORMULA", "TESTHPEXPR"}, pointsOwn && points("high point formula"));

    SetEnabled(w, {"RACETIES"}, own("FOLLOWRACETIES"));
    SetEnabled(w, {"SPLITFLEETS", "FLIGHTS", "TIE2STARTS"}, own("FOLLOWFLIGHTS"));

    const bool champOwn = own("FOLLOWCHAMP");
    // The main box of a section stays usable while the section is the system's own; its details
    // also need that box ticked. The medal section works the same way.
    const bool finals = champOwn && w.checked("FINALS");
    SetEnabled(w, {"FINALS"}, champOwn);
    SetEnabled(w,
               {"APPLETIP", "FINALSFIRST", "FINALSFIRSTPROMPT", "TIEFINALS", "FINALSSTICKYQ", "FINALSDISCARDP",
                "FINALSDISCARDPPROMPT", "FINALSDISCARDMIN", "FINALSDISCARDMINPROMPT"},
               finals);

    const bool medalOwn = own("FOLLOWMEDAL");
    const bool medal = medalOwn && w.checked("MEDAL");
    SetEnabled(w, {"MEDAL"}, medalOwn);
    SetEnabled(w,
               {"MEDALISTS", "NONMEDALISTS", "MEDALMAX", "MEDALMAXPROMPT", "MEDALRACE", "MEDALRACEPROMPT",
                "MEDALYESNOTDISCARDABLE", "MEDALYESMULTIPLY", "MEDALYESTIE", "MEDALNONOTDISCARDABLE", "MEDALNOMULTIPLY",
                "MEDALNOTIE"},
               medal);

    SetEnabled(w, {"CALCULATIONS"}, own("FOLLOWPOINTSPLACES"));
    const bool tiesOwn = own("FOLLOWSERIESTIES");
    SetEnabled(w, {"SERIESTIES"}, tiesOwn);
    // Each option belongs to one tie radio and is open only while that radio is chosen.
    SetEnabled(w, {"INCLUDEDISCARDS"}, tiesOwn && w.checked("TIE1"));
    SetEnabled(w, {"TIE2BACK"}, tiesOwn && w.checked("TIE2"));
    SetEnabled(w, {"POINTSACCUMULATION"}, own("FOLLOWOVERALLPOINTS"));
    SetEnabled(w, {"DISCARDLIST", "TESTDISCARDLIST"}, own("FOLLOWDISCARDS"));
    SetEnabled(w, {"QUALPROFILE", "QUALPROFILEPR", "TESTQUALPROFILE"}, own("FOLLOWQUALIFICATION"));

    const bool noRating = RatingSystemIs(w, d, "none");
    const bool ratingOwn = own("FOLLOWRATINGSYSTEM");
    SetEnabled(w, {"RATINGSYSTEM"}, ratingOwn);
    // Updating ratings has no meaning without a rating system, so "none" closes these even when
    // the section is not inherited.
    SetEnabled(w, {"UPDATERATINGS", "BACKCALCPERCENT", "BACKCALCPERCENTPROMPT"}, ratingOwn && !noRating);

    SetEnabled(w, {"CQ", "EDITCODE", "NEWCODE", "DELETECODE", "SETUPCODES"}, own("FOLLOWCODES"));
    SetEnabled(w, {"EXPR", "EXPR2", "EXPR3", "EXPRPROMPT", "EXPR2PROMPT", "EXPR3PROMPT", "EXPRTEST"},
               own("FOLLOWCUSTOMEXPRS"));

    // The rating mode has its own Inherit box, but it too is closed when the rating system is
    // "none".
    const bool modeOwn = own("FOLLOWRATINGMODE") && !noRating;
    const bool windIndexed = SameText(ChoiceValue(RatingModeChoices(), w.value("RATINGMODE")), "Yes");
    SetEnabled(w, {"RATINGMODE"}, modeOwn);
    SetEnabled(w, {"WINDSTRENGTHS", "WINDSTRENGTHSPROMPT"}, modeOwn && windIndexed);

    const bool coefficients =
        own("FOLLOWCOEFFICIENTS") && (RatingSystemIs(w, d, "custom") || RatingSystemIs(w, d, "phrftot"));
    // Only "custom" and "phrftot" open the coefficients. The wind-indexed ones also need the
    // rating mode "Yes", which is read from the window even if that mode is inherited.
    SetEnabled(w, {"COEFFICIENTS", "RATSYSA", "RATSYSB", "RATSYSAPROMPT", "RATSYSBPROMPT"}, coefficients);
    SetEnabled(w, {"WINDINDEXEDA", "WINDINDEXEDB", "WINDINDEXEDAPROMPT", "WINDINDEXEDBPROMPT"},
               coefficients && windIndexed);
}

// Brings every dependent control in line with the current choices. It stores nothing in the series
// and may run after any event.
void Refresh(Window& w, Editor& d)
{
    LayOutByKind(w, d);
    if (SameText(ChoiceValue(PointsSystemChoices(), w.value("POINTSSYSTEM")), "low point 0.75") &&
        w.value("POINTSPLACES") < 2) {
        // With this points system a value of 0 or 1 is raised to 2, and 2 or more is kept. Every
        // refresh repeats this, so the user cannot stay below 2.
        w.setValue("POINTSPLACES", 2);
    }
    EnableBySection(w, d);
    w.setEnabled("CUSRATTAB", RatingSystemIs(w, d, "custom"));
    // Compares the radio itself, because ChosenRatingSystem returns the mode's name once a mode is
    // picked and would no longer equal "NHC".
    const bool nhc = ChoiceValue(RatingSystemChoices(), w.value("RATINGSYSTEM")) == "NHC";
    w.setHidden("NHCMODE", !nhc);
    w.setText("RATINGSYSTEM2", nhc ? std::string("NHC") : ChosenRatingSystem(w, d));
}

// ---- Codes

void EditCode(Window& w, Editor& d)
{
    const int row = w.selected("CQ");
    if (row < 1) {
        platform::ui::Beep();
    } else {
        // The row number is also the record number. The change stays in d.codes until OK.
        scrEditCode(d.codes, row);
        ShowCodes(w, d, row);
        Refresh(w, d);
    }
    w.focus("CQ");
}

void NewCode(Window& w, Editor& d)
{
    const int row = w.selected("CQ");
    int inserted = 0;
    if (row >= 1) {
        d.codes.get(row);
        // "DNF" becomes "NewDNF"; a longer name is cut to 10 characters, so "LONGCODE" becomes
        // "NewLONGCOD".
        d.codes.rec.CODE = ("New" + Clip(d.codes.rec.CODE.str())).substr(0, 10);
        // The key is derived from the code's name and must be made anew whenever the name changes.
        d.codes.rec.KEYCODE = se::CodeKey(d.codes.rec.CODE.str());
        se::FitScrCodeTexts(d.codes.rec); // the longer name may carry the copy's value past its record
        // The copy goes directly below its original, unlike a code made from nothing, which is
        // placed in key order.
        d.codes.addAt(row + 1);
        inserted = row + 1;
    } else {
        // The count before adding gives the name: with 3 codes present the new one is "Code3".
        const long before = d.codes.records();
        d.codes.clearRecord();
        se::ScrCodeRecord& c = d.codes.rec;
        // Ties the code to the edited system; a copied code already carries its handle from the
        // original.
        c.HANDLE = d.handle;
        c.CODE = "Code" + std::to_string(before);
        c.METHOD = "Score like";
        c.VALUE = "DNF";
        c.DISCARDABLE = "Yes";
        c.CAMETOSTARTAREA = "Yes";
        c.STARTED = "Yes";
        c.FINISHED = "No";
        c.PENALTY = "No";
        se::AddCodeInKeyOrder(d.codes);
        // The key order decides the place, so the row to select is read back from the list.
        inserted = static_cast<int>(d.codes.pointer());
    }
    ShowCodes(w, d, inserted > 0 ? inserted : static_cast<int>(d.codes.records()));
}

void DeleteCode(Window& w, Editor& d)
{
    const int row = w.selected("CQ");
    if (row < 1) {
        platform::ui::Beep();
        return;
    }
    // Loads the chosen record, which both the question and the removal then refer to.
    d.codes.get(row);
    if (km::services::Confirm("Delete " + Clip(d.codes.rec.CODE.str()) + " code?") == 1) {
        se::SeriesChanged = true;
        d.codes.remove();
        // Selects what moved up into the same row, or the new last row: deleting row 5 of 5
        // selects row 4, and deleting the only code selects nothing.
        ShowCodes(w, d, std::min(row, static_cast<int>(d.codes.records())));
    }
}

void SetUpCodes(Window& w, Editor& d)
{
    const std::string menu = Translate("Cancel") + "|" + Translate("CHOOSE A CODE CONFIGURATION FROM THE LIST BELOW") +
                             "|-|" + Translate("WS Appendix A championship or short series") + "|" +
                             Translate("WS Appendix A long series") + "|" + Translate("Typical high point system") +
                             "|" + Translate("Flights");
    // The four configurations in the menu's order.
    constexpr int kConfigurations[] = {se::kCodesShortSeries, se::kCodesLongSeries, se::kCodesHighPoint,
                                       se::kCodesFlights};
    const int choice = platform::ui::PopupMenu(menu);
    // Cancel is 1 and the heading 2; the separator is not counted, so the configurations are 3 to
    // 6. Choice 4 takes element 1, the long series. Any other answer leaves the codes alone.
    if (choice >= 3 && choice <= 6) {
        se::SetCodes(d.handle, d.codes, kConfigurations[choice - 3]);
        ShowCodes(w, d, d.codes.records() > 0 ? 1 : 0);
    }
    Refresh(w, d);
}

// ---- Fleets

const FleetRow* SelectedFleet(Window& w, const Editor& d)
{
    // The returned pointer is good only until FillFleets rebuilds the vector. Null means no valid
    // row was selected, and the user has already heard the beep.
    const int row = w.selected("SQ");
    if (row < 1 || row > static_cast<int>(d.fleets.size())) {
        platform::ui::Beep();
        return nullptr;
    }
    return &d.fleets[static_cast<std::size_t>(row - 1)];
}

void EditFleet(Window& w, Editor& d)
{
    if (const FleetRow* f = SelectedFleet(w, d)) {
        const std::int32_t handle = f->handle;
        // Opens a second window of this same kind with its own Editor and snapshot, so Cancel
        // there takes back only what was done in it. It moves the selected system, hence the
        // reselection on the next line.
        scrEdit(handle);
        se::SelectScoringSystem(d.handle);
        FillFleets(w, d, handle);
        Refresh(w, d);
    }
}

void NewFleet(Window& w, Editor& d)
{
    const int row = w.selected("SQ");
    // The new system starts from the selected fleet if there is one, otherwise from the edited
    // system. Its parent is the edited system in both cases.
    const std::int32_t from = row >= 1 && row <= static_cast<int>(d.fleets.size())
                                  ? d.fleets[static_cast<std::size_t>(row - 1)].handle
                                  : d.handle;
    const std::int32_t added = se::NewFleetScoringSystem(from, d.handle);
    se::SeriesChanged = true;
    se::SelectScoringSystem(d.handle);
    // Passing the new handle selects the new row wherever the sort has put it.
    FillFleets(w, d, added);
}

void DeleteFleet(Window& w, Editor& d)
{
    if (const FleetRow* f = SelectedFleet(w, d)) {
        if (km::services::Confirm(Translate("Delete fleet") + "\r\n\r\n" + f->field + "=" + f->value + "?") == 1) {
            // The fleet pointer is still valid here, since the vector is rebuilt only by
            // FillFleets further down.
            se::DeleteScoringSystem(f->handle);
            se::SeriesChanged = true;
            se::SelectScoringSystem(d.handle);
            FillFleets(w, d, 0);
            w.focus("SQ");
        }
    }
}

// ---- OK

bool Refuse(Window& w, const std::string& message, const char* focus)
{
    // The result is always false, so a check can refuse and return in one statement.
    platform::ui::Beep();
    km::services::MyMessage(Translate(message));
    w.focus(focus);
    return false;
}

bool NameTakenByAnotherSystem(const Editor& d, const std::string& name)
{
    for (long i = 1; i <= se::SCRQ.records(); ++i) {
        const se::ScrRecord& s = se::SCRQ.at(i);
        // Only top-level names compete, as fleet systems go by field and value. The system's own
        // record is skipped, so an unchanged name passes.
        if (s.PARENT == 0 && s.HANDLE != d.handle && SameText(s.NAME.str(), name)) {
            return true;
        }
    }
    return false;
}

bool Checked(Window& w, const Editor& d)
{
    // Names are compared and stored in the form the saved file will give back, so text that would
    // be empty after saving is refused here too.
    const std::string name = EnteredText(w, "NAME");
    // The first failing check ends the run, so the user sees one message at a time.
    if (w.checked("FINALS") && w.value("FINALSFIRST") < 1) {
        return Refuse(w, "Please specify which race number is the first finals race.", "FINALSFIRST");
    }
    if (!d.fleet && name.empty()) {
        return Refuse(w, "A scoring system must have a name.", "NAME");
    }
    if (d.fleet && EnteredText(w, "FIELD").empty()) {
        return Refuse(w, "You must specify a field name for a fleet.", "FIELD");
    }
    if (d.fleet && EnteredText(w, "VALUE").empty()) {
        return Refuse(w, "You must specify a field value for a fleet.", "VALUE");
    }
    if (!d.fleet && NameTakenByAnotherSystem(d, name)) {
        platform::ui::Beep();
        // Put together here and not through Refuse, which would send the user's own name through
        // translation.
        km::services::MyMessage(Translate("There is already a scoring system called") + " " + name +
                                Translate(".  Please choose a different name."));
        w.focus("NAME");
        return false;
    }
    // ChosenRatingSystem would give plain "NHC" in this state, which names no mode.
    if (RatingSystemIs(w, d, "nhc") && ChoiceValue(NhcModeChoices(), w.value("NHCMODE")).empty()) {
        km::services::MyMessage(Translate("Please specify NHC Mode"));
        return false;
    }
    return true;
}

bool Store(Window& w, Editor& d)
{
    // Done before the checks, so the tab is remembered even when they refuse the OK.
    km::services::RememberTab(TabSettingKey(d), d.tab);
    se::SeriesChanged = true;
    if (!Checked(w, d)) {
        return false;
    }
    // Comes after the checks, because everything below writes into the selected record.
    se::SelectScoringSystem(d.handle);
    se::ScrRecord& s = se::SCRQ.rec;
    // Writes the plain fields only; the rating system, name, field and value follow by hand, and
    // all of them must be in the record before put.
    StoreSystemFields(w, s);
    s.RATINGSYSTEM = ChosenRatingSystem(w, d);
    s.NAME = EnteredText(w, "NAME");
    if (d.fleet) {
        s.FIELD = EnteredText(w, "FIELD");
        s.VALUE = EnteredText(w, "VALUE");
    }
    se::SCRQ.put();
    se::AddCodesToSystem(d.codes, d.handle);
    // Runs last, when both the record and its codes hold the new values.
    se::InheritFleetSettings();
    return true;
}

void Accepted(Window& w, Editor& d, const platform::ui::Event& ev)
{
    const std::string& c = ev.control;
    if (c == "OK") {
        if (Store(w, d)) {
            // A refused OK leaves the window open with everything the user entered.
            w.close(platform::ui::kCompleted);
        }
    } else if (c == "CANCEL") {
        w.close(platform::ui::kCancelled);
    } else if (c == "FIELD") {
        // The values offered depend on the field just chosen.
        FillValues(w);
    } else if (c == "POINTSSYSTEM") {
        km::services::OnceMessage(
            Translate("Please review the scoring codes tab now, especially if you have changed from a low point to "
                      "high point system.  Use the hand icon on that tab to quickly setup a suitable list of codes.  "
                      "Keelmark does not do this automatically in case you have already configured the codes to "
                      "your liking."),
            Translate("New points system selected..."), "NewPointsSys");
        Refresh(w, d);
    } else if (c == "EDITCODE") {
        EditCode(w, d);
    } else if (c == "NEWCODE") {
        NewCode(w, d);
    } else if (c == "DELETECODE") {
        DeleteCode(w, d);
    } else if (c == "SETUPCODES") {
        SetUpCodes(w, d);
    } else if (c == "EDITFLEET") {
        EditFleet(w, d);
    } else if (c == "NEWFLEET") {
        NewFleet(w, d);
    } else if (c == "DELETEFLEET") {
        DeleteFleet(w, d);
    } else if (RunScoringSystemTrial(w, c, ChosenRatingSystem(w, d))) {
        // The trial has already run in the condition above; this refresh follows any text it put
        // back into a field.
        Refresh(w, d);
    } else {
        Refresh(w, d); // a choice that governs other controls
    }
}

void NewSelection(Window& w, Editor& d, const platform::ui::Event& ev)
{
    const bool open = ev.key == Key::MouseLeft2 || ev.key == Key::Enter;
    // Enter opens a fleet but not a code; a code opens on the double click alone.
    if (ev.control == "CQ" && ev.key == Key::MouseLeft2) {
        EditCode(w, d);
    } else if (ev.control == "SQ" && open) {
        EditFleet(w, d);
    }
}

} // namespace

void scrEdit(std::int32_t handle)
{
    // Must be taken before anything is selected or edited, as it is the state that Cancel returns
    // to.
    const ScoringSnapshot snapshot;
    // The harvest walk opens the window with no scoring system to edit.
    if (!km::services::HarvestMode && !se::SelectScoringSystem(handle)) {
        return;
    }
    Editor d;
    d.handle = handle;
    // The first of the two opening events loads the window. Loading again on a later one would
    // overwrite what the user has typed.
    bool opened = false;
    km::services::Window w("WinscrEdit");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
        case EventKind::Refresh:
            if (!opened) {
                opened = true;
                LoadEditor(w, d);
            } else {
                Refresh(w, d);
            }
            break;
        case EventKind::TabChanged:
            if (ev.control == "MAINVIEW") {
                // Noted at each change, because the tab is stored only when the window is accepted
                // or left.
                d.tab = ev.number;
            }
            Refresh(w, d);
            break;
        case EventKind::Accepted:
            Accepted(w, d, ev);
            break;
        case EventKind::NewSelection:
            NewSelection(w, d, ev);
            break;
        default:
            break;
        }
    }
    // Cancel, Esc or the close box: everything back as it was at opening, the fleet systems stored
    // from the Fleets tab and the results renamed by the code editor included.
    if (snapshot.RestoreUnlessCompleted(w.response()) && opened) {
        // OK has already stored the tab in Store. The restore stands first in the condition so
        // that it runs even if the window was never loaded.
        km::services::RememberTab(TabSettingKey(d), d.tab);
    }
}

} // namespace km::editing
