// The "Find Competitor" window: the user searches the federation's feed by name, nationality and
// gender and picks a person of the reply with one click.
#include <string>
#include <vector>

#include "fedlink/person_queries.h"
#include "platform/files/run_files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace fedlink {
namespace {

using platform::ui::EventKind;
using platform::ui::Window;

constexpr const char* kAnyGender = " ";
const std::vector<std::string> kGenders = {kAnyGender, "M", "F"};

// Given Name, Family Name, Gender, ISAFID and DOB follow the nationality code.
enum ResultColumn { kNocCell = 1, kGivenNameCell, kFamilyNameCell, kGenderCell, kIdCell, kDobCell };

void LoadSearchTexts(Window& w, const PersonSearch& search)
{
    w.setText("NAT", search.nationality);
    w.setText("GIVENNAME", search.givenName);
    w.setText("FAMILYNAME", search.familyName);
    // The gender last searched for, as the reply being listed was asked for it.
    int entry = 1;
    for (std::size_t i = 0; i < kGenders.size(); ++i) {
        if (kGenders[i] == search.gender) {
            entry = static_cast<int>(i) + 1;
        }
    }
    w.select("GENDER", entry);
}

void StoreSearchTexts(const Window& w, PersonSearch& search)
{
    search.nationality = w.text("NAT");
    search.givenName = w.text("GIVENNAME");
    search.familyName = w.text("FAMILYNAME");
    search.gender = w.text("GENDER");
}

// Lists the persons of the open reply whose gender the filter lets through (a blank filter lets
// everyone through), reading the reply to its end.
void DISPISAF(Window& w, FedlinkState& state, const std::string& genderFilter)
{
    if (!state.personReply) {
        return;
    }
    PersonSearch& p = state.search;
    ClearPersonTexts(p);
    std::vector<platform::ui::ListRow> rows;
    while (!p.replyEnded) {
        p.ISAFID.clear();
        EXTRPERS(state);
        if (p.ISAFID.empty()) {
            continue;
        }
        state.status("Processing ID " + p.ISAFID);
        if (genderFilter == kAnyGender || genderFilter == p.GENDER) {
            rows.push_back({{p.NOC, p.FIRSTNAM, p.LASTNAME, p.GENDER, p.ISAFID, p.DOB}});
        }
        p.DOB.clear();
    }
    if (p.replyUnreadable) {
        rows.clear(); // the user was told; a reply that could not be read lists nobody
    }
    w.setListRows("PERSONS", rows);
}

void OpenWindow(Window& w, FedlinkState& state)
{
    w.setListFormat("PERSONS", "24LM~NOC~@s3@56CM~Given Name~@s40@80CM~Family Name~@s60@36LM~Gender~@s1@49LM~ISAFID~@"
                               "s10@43LM~DOB~@s10@");
    w.setItems("GENDER", kGenders);
    LoadSearchTexts(w, state.search);
    // No reply file: the last query found nothing (and said so) or none was made; the list stays
    // empty. A reply that is there but cannot be read is told.
    const std::string file = PersonReplyFile(state);
    std::string error;
    if (!platform::files::MadeFileExists(file)) {
        DropPersonReply(state);
    } else if (OpenPersonReply(state, file, error)) {
        DISPISAF(w, state, kAnyGender);
    } else {
        platform::ui::MessageBox(error, "Keelmark XML Error (cXML)");
    }
    w.focus("GENDER");
}

void Search(Window& w, FedlinkState& state)
{
    w.setListRows("PERSONS", {});
    StoreSearchTexts(w, state.search);
    FINDICOM(state);
    DISPISAF(w, state, state.search.gender);
}

void Pick(Window& w, FedlinkState& state, int row)
{
    PersonSearch& p = state.search;
    p.FIRSTNAM = w.cell("PERSONS", row, kGivenNameCell);
    p.LASTNAME = w.cell("PERSONS", row, kFamilyNameCell);
    p.GENDER = w.cell("PERSONS", row, kGenderCell);
    p.ISAFID = w.cell("PERSONS", row, kIdCell);
    p.chosenId = p.ISAFID;
    // The listing cleared the date of birth after each person; the picked one's is in its row.
    p.DOB = w.cell("PERSONS", row, kDobCell);
    p.NOC = w.cell("PERSONS", row, kNocCell);
    w.close(platform::ui::kCompleted);
}

} // namespace

int FRMFINDC_SHOW(FedlinkState& state)
{
    Window w("FormFindCompetitor");
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
            OpenWindow(w, state);
            break;
        case EventKind::Accepted:
            if (ev.control == "SEARCH") {
                Search(w, state);
            }
            break;
        case EventKind::NewSelection:
            if (ev.control == "PERSONS" && w.selected("PERSONS") > 0) {
                Pick(w, state, w.selected("PERSONS"));
            }
            break;
        default:
            break;
        }
    }
    return w.response();
}

} // namespace fedlink
