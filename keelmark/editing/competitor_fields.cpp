// The Edit competitor window's fields: which control edits which competitor field, the drop lists
// of values in use, the prompts taken from the column headings, the fields hidden when no competitor
// uses them, the interface switches, and the tab or field shown first.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/editing/national_codes.h"
#include "keelmark/series/col.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/comp_lists.h"
#include "keelmark/series/options.h"
#include "keelmark/services/registry.h"
#include "keelmark/services/text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;

enum class Edit { Entry, Combo, ValueCombo, Check, Text };

// One control of the field table, on its tab. `code` is the competitor column's code (its field key when lower
// cased); `prompt` is the control whose text follows the column heading (none when it keeps its own);
// `focus` says whether the code, remembered by the series window, brings this control to the front.
struct FieldControl {
    std::string_view control;
    int tab; // the number of its tab
    std::string_view code;
    Edit edit;
    std::string_view prompt;
    bool focus = true;
};

constexpr std::array kFieldControls{
    FieldControl{"BOWNUMBER", 1, "BowNumber", Edit::Entry, "BOWNUMBERPR"},
    FieldControl{"TALLY", 1, "Tally", Edit::Entry, "TALLYPR"},
    FieldControl{"EXCLUDE", 1, "Exclude", Edit::Check, "EXCLUDE", false},
    FieldControl{"BOATCLASS", 1, "Class", Edit::Combo, "BOATCLASSPR"},
    FieldControl{"SAILNO", 1, "SailNo", Edit::Entry, "SAILNOPR"},
    FieldControl{"ALTSAILNO", 1, "AltSailNo", Edit::Entry, "ALTSAILNOPR"},
    FieldControl{"BOAT", 1, "Boat", Edit::Entry, "BOATPR"},
    FieldControl{"HELM", 1, "HelmName", Edit::Entry, "HELMPR"},
    FieldControl{"CREW", 1, "CrewName", Edit::Entry, "CREWPR"},
    FieldControl{"CLUB", 1, "Club", Edit::ValueCombo, ""},
    FieldControl{"NAT", 1, "Nat", Edit::ValueCombo, "NATPR"},
    FieldControl{"FLEET", 1, "Fleet", Edit::ValueCombo, "FLEETPR"},
    FieldControl{"DIVISION", 1, "Division", Edit::ValueCombo, "DIVISIONPR"},
    FieldControl{"RATING", 1, "Rating", Edit::Entry, "RATINGPR"},
    FieldControl{"WINDRATS", 1, "WindRats", Edit::Entry, "WINDRATSPR"},
    FieldControl{"NOTES", 1, "Notes", Edit::Entry, "NOTESPR"},
    FieldControl{"SEED", 2, "Seeding", Edit::Entry, "SEEDINGPR"},
    FieldControl{"SQUAD", 2, "Squad", Edit::ValueCombo, "SQUADPR"},
    FieldControl{"DISTRICT", 2, "District", Edit::ValueCombo, "DISTRICTPR"},
    FieldControl{"AREA", 2, "Area", Edit::ValueCombo, "AREAPR"},
    FieldControl{"REGION", 2, "Region", Edit::ValueCombo, "REGIONPR"},
    FieldControl{"GROUP", 2, "Group", Edit::ValueCombo, "GROUPPR"},
    FieldControl{"TEAM", 4, "Team", Edit::Entry, "TEAMPR"},
    FieldControl{"TEAMEMAIL", 4, "TeamEmail", Edit::Entry, "TEAMEMAILPR"},
    FieldControl{"SPONSOR", 4, "Sponsor", Edit::Entry, "SPONSORPR"},
    FieldControl{"SPONSOREMAIL", 4, "SponsorEmail", Edit::Entry, "SPONSOREMAILPR"},
    FieldControl{"TEAMWEBSITE", 4, "TeamWebsite", Edit::Entry, "TEAMWEBSITEPR"},
    FieldControl{"SPONSORWEBSITE", 4, "SponsorWebsite", Edit::Entry, "SPONSORWEBSITEPR"},
    FieldControl{"PLATFORM", 5, "Platform", Edit::ValueCombo, "PLATFORMPR"},
    FieldControl{"RIG", 5, "Rig", Edit::ValueCombo, "RIGPR"},
    FieldControl{"SAILMAKER", 5, "Sailmaker", Edit::ValueCombo, "SAILMAKERPR"},
    FieldControl{"FOILS", 5, "Foils", Edit::ValueCombo, "FOILSPR"},
    FieldControl{"FORMULA", 5, "Formula", Edit::ValueCombo, "FORMULAPR"},
    FieldControl{"PRIVNOTES", 6, "PrivateNotes", Edit::Text, "PRIVNOTESPR"},
    FieldControl{"STATUS", 7, "Status", Edit::ValueCombo, "STATUSPR"},
    FieldControl{"FEE", 7, "Fee", Edit::ValueCombo, "FEEPR"},
    FieldControl{"PAID", 7, "Paid", Edit::ValueCombo, "PAIDPR"},
    FieldControl{"MEDALIST", 7, "Medalist", Edit::ValueCombo, "MEDALISTPR"},
    FieldControl{"CARRIEDFWD", 7, "CarriedFwd", Edit::Entry, "PROMPT55"},
    FieldControl{"PENALTIES", 7, "Penalties", Edit::Entry, "PROMPT56"},
    FieldControl{"NEWRATING", 7, "NewRating", Edit::Entry, ""},
    FieldControl{"MEDICALFLAG", 8, "MedicalFlag", Edit::Check, "MEDICALFLAG"},
    FieldControl{"MEDICAL", 8, "Medical", Edit::Text, "MEDICALPR"},
    FieldControl{"FLIGHT", 9, "Flight", Edit::ValueCombo, ""},
};

const se::ComField& FieldOf(const FieldControl& c)
{
    return *se::FindCompField(c.code);
}

// The fields counted by ShowUsedFields with the controls each shows: the Entry tab's fields, and
// the person fields counted over the Helm and Crew roles.
struct UsedFields {
    std::string_view attribute; // a person attribute ("Sex"), or empty for an Entry field
    std::string_view code;      // the Entry field's code
    std::array<std::string_view, 4> controls;
};

constexpr std::array kUsedFields{
    UsedFields{"", "BowNumber", {"BOWNUMBER", "BOWNUMBERPR"}},
    UsedFields{"", "Rating", {"RATING", "RATINGPR"}},
    UsedFields{"", "Class", {"BOATCLASS", "BOATCLASSPR"}},
    UsedFields{"", "Boat", {"BOAT", "BOATPR"}},
    UsedFields{"", "Fleet", {"FLEET", "FLEETPR"}},
    UsedFields{"", "Club", {"CLUB", "CLUBPR"}},
    UsedFields{"", "HelmName", {"HELM", "HELMPR"}},
    UsedFields{"", "CrewName", {"CREW", "CREWPR"}},
    UsedFields{"", "SailNo", {"SAILNO", "SAILNOPR"}},
    UsedFields{"", "WindRats", {"WINDRATS", "WINDRATSPR"}},
    UsedFields{"", "Nat", {"NAT", "NATPR"}},
    UsedFields{"", "Tally", {"TALLY", "TALLYPR"}},
    UsedFields{"", "Division", {"DIVISION", "DIVISIONPR"}},
    UsedFields{"", "Notes", {"NOTES", "NOTESPR"}},
    UsedFields{"", "AltSailNo", {"ALTSAILNO", "ALTSAILNOPR"}},
    UsedFields{"Sex", "", {"PERSEX", "PERSEXPR"}},
    UsedFields{"Id", "", {"PERID", "PERIDPR", "VIEWPERBIO", "GETISAF"}},
    UsedFields{"AgeGroup", "", {"PERAGEGROUP", "PERAGEGROUPPR"}},
    UsedFields{"Email", "", {"PEREMAIL", "PEREMAILPR"}},
    UsedFields{"Website", "", {"PERWEBSITE", "PERWEBSITEPR"}},
    UsedFields{"MemberNo", "", {"PERMEMBERNO", "PERMEMBERSHIPPR"}},
    UsedFields{"Phone", "", {"PERPHONE", "PERPHONEPR"}},
    UsedFields{"Photo", "", {"PERIMAGE", "REGION1"}},
    UsedFields{"Address", "", {"PERADDRESS", "PERADDRESSPR"}},
    UsedFields{"Notes", "", {"PERNOTES", "PERNOTESPR"}},
};

// Hidden with the others while only the used fields show; never shown again by the count.
constexpr std::array<std::string_view, 5> kPhotoAndLinkControls{"PERPHOTO", "PERPHOTOPR", "PERSETPHOTO", "PERSENDEMAIL",
                                                                "PERVIEWWEBSITE"};

void ShowControls(sv::Window& w, const UsedFields& used, bool show)
{
    for (const std::string_view control : used.controls) {
        if (!control.empty()) {
            w.setHidden(std::string(control), !show);
        }
    }
}

bool WindRatingsOn()
{
    return se::uiProp(10) != 0;
}

// Whether some competitor that is not excluded has a value in the field (a person attribute: in the
// Helm or Crew role).
bool FieldUsed(const UsedFields& used)
{
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        const se::ComRecord& com = se::COMQ.at(i);
        if (com.EXCLUDE != 0) {
            continue;
        }
        if (used.attribute.empty()) {
            if (!sv::IsBlank(se::CompFieldText(com, *se::FindCompField(used.code)))) {
                return true;
            }
            continue;
        }
        for (const std::string_view role : {"Helm", "Crew"}) {
            const std::string key = std::string(role) + std::string(used.attribute);
            if (!sv::IsBlank(se::CompFieldText(com, *se::FindCompField(key)))) {
                return true;
            }
        }
    }
    return false;
}

bool SomeCompetitorExcluded()
{
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        if (se::COMQ.at(i).EXCLUDE != 0) {
            return true;
        }
    }
    return false;
}

// The tabs in the order of their numbers in Remember/EditComp.
constexpr std::array<std::string_view, 10> kTabs{"ENTRYTAB", "MORETAB",  "ALLCREWTAB", "MEDIATAB",  "TECHTAB",
                                                 "NOTESTAB", "AUDITTAB", "MEDTAB",     "FLIGHTTAB", "ALIASTAB"};

// The tab to show for a remembered number: a tab the interface switches hide gives the first.
int ShownTab(int tab)
{
    const bool hidden = (tab == 10 && se::uiProp(13) == 0) || (tab == 9 && se::uiProp(6) == 0) ||
                        ((tab == 2 || tab == 4 || tab == 5) && se::uiProp(12) == 0);
    return hidden || tab < 1 || tab > static_cast<int>(kTabs.size()) ? 1 : tab;
}

} // namespace

void LoadText(sv::Window& w, CompetitorEdit& e, const std::string& control, const std::string& text)
{
    w.setText(control, text);
    e.shown[control] = w.text(control);
}

bool TextChanged(const sv::Window& w, const CompetitorEdit& e, const std::string& control)
{
    const auto found = e.shown.find(control);
    return found == e.shown.end() || found->second != w.text(control);
}

void FillFieldDropLists(sv::Window& w)
{
    for (const FieldControl& c : kFieldControls) {
        if (c.edit != Edit::ValueCombo) {
            continue;
        }
        sv::UQ values;
        se::CollectCompFieldValues(values, c.code);
        if (c.control == "NAT") {
            FillNationCodes(values);
        }
        sv::FillFromUQ(w, std::string(c.control), values);
    }
}

void LoadFields(sv::Window& w, CompetitorEdit& e)
{
    for (const FieldControl& c : kFieldControls) {
        const se::ComField& field = FieldOf(c);
        const std::string control(c.control);
        const std::string value = se::CompFieldText(e.work, field);
        if (c.edit == Edit::Check) {
            w.setChecked(control, value != "0");
            continue;
        }
        if (c.edit == Edit::Entry) {
            // The entry takes the whole stored value: what the user does not touch is not cut.
            w.setPicture(control, "s" + std::to_string(field.desc.width));
        }
        LoadText(w, e, control, value);
    }
    w.setChecked("ISHIGHPT", e.work.ISHIGHPT != 0);
}

void StoreFields(const sv::Window& w, CompetitorEdit& e)
{
    for (const FieldControl& c : kFieldControls) {
        const std::string control(c.control);
        if (c.edit == Edit::Check) {
            se::SetCompFieldText(e.work, FieldOf(c), w.checked(control) ? "1" : "0");
        } else if (TextChanged(w, e, control)) {
            se::SetCompFieldText(e.work, FieldOf(c), w.text(control));
        }
    }
}

// A heading as a prompt (a label with a buddy, or a check box) shows it as typed: Qt takes a "&" of
// such a text as the mark of the next letter's shortcut, and shows "&&" as one "&".
std::string PromptText(std::string_view heading)
{
    std::string text;
    for (const char c : heading) {
        text += c;
        if (c == '&') {
            text += '&';
        }
    }
    return text;
}

void SetEntryPrompts(sv::Window& w)
{
    for (const FieldControl& c : kFieldControls) {
        if (c.prompt.empty()) {
            continue;
        }
        const std::string heading = se::ColumnHeading(se::kColField, c.code, true);
        if (heading != c.code) {
            w.setText(std::string(c.prompt), PromptText(heading));
        }
    }
}

void ShowUsedFields(sv::Window& w)
{
    const bool hideUnused = w.checked("HIDEFIELDS");
    for (const UsedFields& used : kUsedFields) {
        ShowControls(w, used, !hideUnused);
    }
    for (const std::string_view control : kPhotoAndLinkControls) {
        w.setHidden(std::string(control), hideUnused);
    }
    if (!hideUnused) {
        w.setHidden("EXCLUDE", false);
        w.setHidden("WINDRATS", !WindRatingsOn());
        w.setHidden("WINDRATSPR", !WindRatingsOn());
        return;
    }
    w.setHidden("EXCLUDE", !SomeCompetitorExcluded());
    for (const UsedFields& used : kUsedFields) {
        if (used.code == "WindRats" && !WindRatingsOn()) {
            continue;
        }
        if (FieldUsed(used)) {
            ShowControls(w, used, true);
        }
    }
}

void ApplyInterfaceSwitches(sv::Window& w)
{
    w.setHidden("FLIGHTTAB", se::uiProp(6) == 0);
    w.setHidden("ALIASTAB", se::uiProp(13) == 0);
    const bool compFields = se::uiProp(12) != 0;
    w.setHidden("LBLEXTRACREW", compFields);
    for (const char* tab : {"MORETAB", "MEDIATAB", "TECHTAB"}) {
        w.setHidden(tab, !compFields);
    }
    for (int role = 3; role <= 15; ++role) {
        w.setHidden(CrewTabOfRole(role), !compFields);
    }
    w.setHidden("MEDALIST", se::uiProp(5) == 0);
    w.setHidden("MEDALISTPR", se::uiProp(5) == 0);
    w.setHidden("ISHIGHPT", se::uiProp(11) == 0);
    if (!WindRatingsOn()) {
        w.setHidden("WINDRATS", true);
        w.setHidden("WINDRATSPR", true);
    }
}

void FocusOnOpening(sv::Window& w, CompetitorEdit& e)
{
    w.focus("BOWNUMBER");
    const std::string remembered = sv::Clip(sv::GetSetting("Remember", "EditComp", "1"));
    if (sv::IsNumberText(remembered)) {
        const int tab = static_cast<int>(se::TextToWhole(remembered));
        if (tab != 0) {
            w.setValue("SHEET", ShownTab(tab));
            return;
        }
    }
    for (const FieldControl& c : kFieldControls) {
        if (c.focus && c.code == remembered) {
            w.setValue("SHEET", c.tab);
            w.focus(std::string(c.control));
            return;
        }
    }
    w.setValue("SHEET", 3);
    FocusPersonCode(w, e, remembered);
}

int ShowingTab(const sv::Window& w)
{
    return w.value("SHEET");
}

} // namespace km::editing
