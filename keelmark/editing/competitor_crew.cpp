// The All crew tab of Edit competitor: fifteen crew roles sharing one set of person controls, each
// role loaded from and stored into the window's working copy, and the Helm and Crew names kept in
// step with the Entry tab.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "keelmark/editing/edit_competitor_window.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/persons.h"
#include "keelmark/services/text.h"

namespace km::editing {
namespace {

namespace se = km::series;
namespace sv = km::services;

// The person controls, in the order of the attributes (kPersonAttributes).
constexpr std::array<std::string_view, 11> kPersonControls{"PERNAME",    "PERID",      "PERAGEGROUP", "PEREMAIL",
                                                           "PERWEBSITE", "PERSEX",     "PERMEMBERNO", "PERPHONE",
                                                           "PERPHOTO",   "PERADDRESS", "PERNOTES"};

// `attribute` is the 0-based place in kPersonControls, while PersonFieldNumber counts attributes
// and fields from 1; hence the +1 going in and the -1 on its result. `role` runs from 1 to 15.
const se::ComField& PersonField(int role, std::size_t attribute)
{
    return se::ComFields()[static_cast<std::size_t>(se::PersonFieldNumber(role, static_cast<int>(attribute) + 1) - 1)];
}

// The role a person code's first letters name ("Hel" 1 ... "Gue" 15); 0 for none.
int RoleOfCode(std::string_view code)
{
    // The letters are compared with their case, and a code shorter than three letters matches no
    // role.
    const std::string_view start = code.substr(0, 3);
    // Three letters cannot tell trim from grind on the same side, so the fifth decides: "t" gives
    // the trim roles 10 and 11, anything else, or no fifth letter, the grind roles 12 and 13.
    const bool fifthIsT = code.size() >= 5 && code[4] == 't';
    if (start == "Por") {
        return fifthIsT ? 10 : 12;
    }
    if (start == "Sta") {
        return fifthIsT ? 11 : 13;
    }
    constexpr std::array<std::pair<std::string_view, int>, 11> kStarts{{{"Hel", 1},
                                                                        {"Cre", 2},
                                                                        {"Ski", 3},
                                                                        {"Tac", 4},
                                                                        {"Nav", 5},
                                                                        {"Bow", 6},
                                                                        {"Mas", 7},
                                                                        {"Pit", 8},
                                                                        {"Mai", 9},
                                                                        {"Own", 14},
                                                                        {"Gue", 15}}};
    for (const auto& [letters, role] : kStarts) {
        if (start == letters) {
            return role;
        }
    }
    return 0;
}

} // namespace

// `role` must be 1 to 15; it is not checked before it becomes the index role - 1.
std::string CrewTabOfRole(int role)
{
    static constexpr std::array<std::string_view, 15> kTabs{
        "CREWHELM",           "CREWCREW",  "CREWSKIPPER",  "CREWTACTICIAN", "CREWNAVIGATOR",     "CREWBOWMAN",
        "CREWMAST",           "CREWPIT",   "CREWMAINTRIM", "CREWPORTTRIM",  "CREWSTARBOARDTRIM", "CREWPORTGRIND",
        "CREWSTARBOARDGRIND", "CREWOWNER", "CREWGUEST"};
    return std::string(kTabs[static_cast<std::size_t>(role - 1)]);
}

// The two lists do not depend on the role, so one filling serves all fifteen and a change of role
// leaves them alone.
void FillPersonDropLists(sv::Window& w)
{
    sv::UQ values;
    se::CollectPersonValues(values, "AgeGroup");
    sv::FillFromUQ(w, "PERAGEGROUP", values);
    se::CollectPersonValues(values, "Sex");
    sv::FillFromUQ(w, "PERSEX", values);
}

void SetPersonPictures(sv::Window& w)
{
    // Each entry takes the whole width of its field, so that a stored value is never cut.
    for (std::size_t a = 0; a < kPersonControls.size(); ++a) {
        const std::string control(kPersonControls[a]);
        if (w.kind(control) == platform::ui::ControlKind::Entry) {
            // The controls are shared by all roles, so the width of role 1's field stands for the
            // same attribute in every role; a width of 40 gives the picture "s40".
            w.setPicture(control, "s" + std::to_string(PersonField(1, a).desc.width));
        }
    }
}

// LoadText also notes each text as the control shows it, which is what StorePersons later compares
// with to find the user's changes.
void LoadPersons(sv::Window& w, CompetitorEdit& e)
{
    for (std::size_t a = 0; a < kPersonControls.size(); ++a) {
        LoadText(w, e, std::string(kPersonControls[a]), se::CompFieldText(e.work, PersonField(e.role, a)));
    }
}

// Writes into the fields of e.role, so it must run while that is still the role on screen. An
// untouched text is not written back, which keeps a stored value the control shows differently.
void StorePersons(const sv::Window& w, CompetitorEdit& e)
{
    for (std::size_t a = 0; a < kPersonControls.size(); ++a) {
        const std::string control(kPersonControls[a]);
        if (TextChanged(w, e, control)) {
            se::SetCompFieldText(e.work, PersonField(e.role, a), w.text(control));
        }
    }
}

void ChangeCrewRole(sv::Window& w, CompetitorEdit& e, int role)
{
    // Choosing the role already showing must not reload it, as that would replace typed texts not
    // yet stored.
    if (role < 1 || role > 15 || role == e.role) {
        return;
    }
    // The order matters: going from role 1 to 2, the texts on screen still belong to role 1, and
    // changing e.role first would store them as role 2's.
    StorePersons(w, e);
    e.role = role;
    LoadPersons(w, e);
}

// Splits a remembered code into role and attribute: with a role name "Helm", "HelmEmail" selects
// role 1 and focuses PEREMAIL. A code that names no role is tried whole as an attribute of the
// current role, and an unknown attribute moves no focus.
void FocusPersonCode(sv::Window& w, CompetitorEdit& e, const std::string& code)
{
    const int role = RoleOfCode(code);
    std::string attribute = code;
    if (role != 0) {
        // RoleOfCode matches on a few letters only, so the code may be shorter than the role's
        // name; the minimum keeps substr from throwing and leaves an empty attribute.
        attribute = code.substr(std::min(code.size(), se::kCrewRoles[static_cast<std::size_t>(role - 1)].size()));
        ChangeCrewRole(w, e, role);
        w.setValue("CREWSHEET", role);
    }
    // The place found in kPersonAttributes is used as the index into kPersonControls, so both must
    // keep the same order.
    for (std::size_t a = 0; a < se::kPersonAttributes.size(); ++a) {
        if (attribute == se::kPersonAttributes[a]) {
            w.focus(std::string(kPersonControls[a]));
            return;
        }
    }
}

// Any control other than HELM is taken as the Crew. The name goes straight into the working copy,
// where LoadPersons finds it when that role is next shown.
void HelmOrCrewAccepted(sv::Window& w, CompetitorEdit& e, const std::string& control)
{
    const int role = control == "HELM" ? 1 : 2;
    const std::string name = w.text(control);
    se::SetCompFieldText(e.work, PersonField(role, 0), name);
    // If the role is already on screen nothing reloads it, so PERNAME has to be set here or it
    // would keep the old name.
    if (e.role == role) {
        w.setText("PERNAME", name);
    }
    RefreshCompetitorWindow(w, e);
}

// The other direction: the Entry tab follows the name typed here, for roles 1 and 2 only. The
// working copy is not written until StorePersons runs.
void PersonNameAccepted(sv::Window& w, CompetitorEdit& e)
{
    if (e.role == 1) {
        w.setText("HELM", w.text("PERNAME"));
    } else if (e.role == 2) {
        w.setText("CREW", w.text("PERNAME"));
    }
    RefreshCompetitorWindow(w, e);
}

void PersonIdTyped(sv::Window& w)
{
    // Counted without surrounding padding from Clip: "12345" keeps both buttons hidden and
    // disabled, "123456" brings them up.
    const bool lookUp = sv::Clip(w.text("PERID")).size() >= 6;
    for (const char* button : {"GETISAF", "VIEWPERBIO"}) {
        w.setHidden(button, !lookUp);
        w.setEnabled(button, lookUp);
    }
}

} // namespace km::editing
