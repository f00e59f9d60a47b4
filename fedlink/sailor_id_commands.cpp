#include "fedlink/sailor_id_commands.h"

#include "fedlink/person_matching.h"
#include "fedlink/person_queries.h"
#include "fedlink/person_reply.h"
#include "fedlink/question.h"
#include "fedlink/sailor_page_grid.h"
#include "fedlink/text_util.h"
#include "fedlink/web_page_window.h"
#include "platform/net/http.h"

namespace fedlink {
namespace {

// The items of the ISAFID and Name menus, by number.
constexpr int kFindIdFromName = 2;
constexpr int kUseIsafDetails = 3;
constexpr int kDisplayFullDetails = 2;
constexpr int kGetDetails = 3;
constexpr int kGreen = 4;
constexpr int kAmber = 5;
constexpr int kRed = 6;
constexpr int kAutoColour = 7;

// Colours the row again by its person.
void Recolour(FedlinkState& state, SailorGrid& grid, int row, int element)
{
    COLOURIS(state, grid, row, element);
    grid.redraw();
}

// Writes the federation's side of person `element` into its row, and its id.
void ShowFederationDetails(SailorGrid& grid, int row, const CompRecord& p)
{
    grid.setCellText(row, kGivenNameColumn, p.FIRSTNAM);
    grid.setCellText(row, kFamilyNameColumn, p.LASTNAME);
    grid.setCellText(row, kFederationGenderColumn, p.GENDERI);
    grid.setCellText(row, kIdColumn, p.ISAFID);
}

// The federation's names in place of the main program's, and its gender where it gives one. With
// no name from the federation there is nothing to use, and the person stays as it is.
void UseIsafDetails(FedlinkState& state, SailorGrid& grid, int row, int element)
{
    CompRecord& p = state.people.at(element);
    const std::string given = Trimmed(p.FIRSTNAM);
    const std::string family = Trimmed(p.LASTNAME);
    if (given.empty() && family.empty()) {
        return;
    }
    p.NAME = Trimmed(given + " " + family);
    if (!p.GENDERI.empty()) {
        p.GENDERS = p.GENDERI;
    }
    grid.setCellText(row, kNameColumn, p.NAME);
    grid.setCellText(row, kMainGenderColumn, p.GENDERS);
    Recolour(state, grid, row, element);
    state.changed = true;
}

void NameMenuCommand(FedlinkState& state, SailorGrid& grid, int row, int item, int element)
{
    if (element <= 0) {
        return;
    }
    if (item == kFindIdFromName) {
        FindIdFromName(state, grid, row);
    } else if (item == kUseIsafDetails) {
        UseIsafDetails(state, grid, row, element);
    }
}

void IdMenuCommand(FedlinkState& state, SailorGrid& grid, int row, int item, int element)
{
    switch (item) {
    case kDisplayFullDetails:
        DISPLAYW(BiographyAddress(state, Trimmed(grid.cellText(row, kIdColumn))));
        break;
    case kGetDetails:
        FRMISAFID_FETCHBYID(state, grid, false);
        break;
    case kGreen:
    case kAmber:
    case kRed:
    case kAutoColour:
        if (element > 0) {
            const int chosen[] = {kUserGreen, kUserAmber, kUserRed, kAutoRed};
            state.people.at(element).COLOUR = chosen[item - kGreen];
            state.changed = true;
        }
        break;
    default:
        break;
    }
    if (element > 0) {
        Recolour(state, grid, row, element);
    }
}

// Reads the open reply of a name search to its end and counts its persons. The last person read
// is left in `state.search` as the chosen one, whatever the persons after it lacked. A reply that
// could not be read (the user was told) finds nobody.
int ReadFoundPersons(FedlinkState& state)
{
    PersonSearch& search = state.search;
    PersonSearch chosen = search;
    ClearPersonTexts(chosen);
    int found = 0;
    while (!search.replyEnded) {
        ClearPersonTexts(search);
        EXTRPERS(state);
        if (search.ISAFID.empty()) {
            continue;
        }
        state.status("Processing ID " + search.ISAFID);
        ++found;
        chosen = search;
        chosen.chosenId = search.ISAFID;
    }
    if (search.replyUnreadable) {
        found = 0;
        ClearPersonTexts(chosen);
        chosen.chosenId.clear();
    }
    chosen.replyEnded = search.replyEnded;
    chosen.replyUnreadable = search.replyUnreadable;
    search = chosen;
    return found;
}

} // namespace

std::string FRMISAFID_GRIDMENU(int column)
{
    if (column == kIdColumn) {
        return "Double Click or F2 to edit cell|-|Display full details|"
               "-|Get Details form ISAF (Selected cells)|-|Green|-|Amber|-|Red|-|Auto Colour";
    }
    if (column == kNameColumn) {
        return "Double Click or F2 to edit cell|-|Find ID from Name|-|Use ISAF Details";
    }
    return "Double Click or F2 to edit cell";
}

void FRMISAFID_MENUCOMMAND(FedlinkState& state, SailorGrid& grid, int row, int column, int item)
{
    const int element = state.people.FINDROW(row);
    if (column == kNameColumn) {
        NameMenuCommand(state, grid, row, item, element);
    } else if (column == kIdColumn) {
        IdMenuCommand(state, grid, row, item, element);
    }
}

void FRMISAFID_GRIDEVENT(FedlinkState& state, SailorGrid& grid, int row, int column)
{
    cComp& people = state.people;
    int element = people.FINDROW(row);
    if (element <= 0) {
        // A row typed into below the persons: a person of its own, which never came from the main
        // program and so cannot go back to it.
        element = people.ADDCOMP();
        people.at(element).ROW = row;
    }
    CompRecord& p = people.at(element);
    std::string text = grid.cellText(row, column);
    switch (column) {
    case kNatColumn:
        p.NOC = text;
        break;
    case kSailNoColumn:
        p.SAILNO = text;
        break;
    case kNameColumn:
        p.NAME = text;
        Recolour(state, grid, row, element);
        break;
    case kMainGenderColumn:
        p.GENDERS = FirstUpper(text);
        grid.setCellText(row, column, p.GENDERS);
        Recolour(state, grid, row, element);
        break;
    case kIdColumn:
        // Another id: the federation's details of the old one no longer belong to the person.
        p.ISAFID = UpperCase(text);
        p.DUPLICATE = false;
        p.COLOUR = kAutoRed;
        p.FIRSTNAM.clear();
        p.LASTNAME.clear();
        p.GENDERI.clear();
        ShowFederationDetails(grid, row, p);
        Recolour(state, grid, row, element);
        break;
    default:
        return;
    }
    state.changed = true;
    grid.redraw();
}

void FindIdFromName(FedlinkState& state, SailorGrid& grid, int row)
{
    PersonSearch& search = state.search;
    search.nationality = Trimmed(grid.cellText(row, kNatColumn));
    search.gender = grid.cellText(row, kMainGenderColumn).substr(0, 1);
    const std::string name = Trimmed(grid.cellText(row, kNameColumn));
    const auto blank = name.find(' ');
    search.givenName = blank == std::string::npos ? std::string() : Trimmed(name.substr(0, blank));
    search.familyName = blank == std::string::npos ? name : Trimmed(name.substr(blank));
    search.chosenId.clear();
    FINDICOM(state);
    // Only a search that finds exactly one person is taken without asking; with none or several
    // the user searches again or picks in the window, which lists the same reply.
    if (ReadFoundPersons(state) != 1 && FRMFINDC_SHOW(state) != 1) {
        return;
    }
    const int element = state.people.FINDROW(row);
    if (element > 0) {
        TakeChosenPerson(state, grid, row, element);
    }
}

void TakeChosenPerson(FedlinkState& state, SailorGrid& grid, int row, int element)
{
    const PersonSearch& search = state.search;
    CompRecord& p = state.people.at(element);
    if (!p.ISAFID.empty() && p.ISAFID != search.chosenId &&
        !AskYesNo("Change ISAFID from " + p.ISAFID + " to " + search.chosenId, "Confirm ID Change")) {
        return;
    }
    p.ISAFID = search.chosenId;
    p.DUPLICATE = false;
    p.FIRSTNAM = search.FIRSTNAM;
    p.LASTNAME = search.LASTNAME;
    p.GENDERI = search.GENDER;
    p.DOB = search.DOB;
    ShowFederationDetails(grid, row, p);
    Recolour(state, grid, row, element);
    state.changed = true;
}

std::string BiographyAddress(const FedlinkState& state, const std::string& id)
{
    return state.webSiteAddress + "bio.asp?ID=" + platform::net::UrlEncode(id);
}

} // namespace fedlink
