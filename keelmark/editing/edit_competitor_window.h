#pragma once

// The Edit competitor window's own data and the routines its parts share: the window procedure
// (edit_competitor.cpp), the entry fields (competitor_fields.cpp), the class list
// (competitor_classes.cpp), the race flights (competitor_flights.cpp), the crew
// (competitor_crew.cpp), the links and photo (competitor_links.cpp) and the person look-up
// (person_lookup.cpp).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/uq.h"

namespace km::editing {

// One row of the class drop list.
struct ClassRow {
    std::string CLASS;  // as shown
    std::string SCHEME; // rating scheme
    std::string RATING;
    std::string LCLASS;    // the class in lower case: the look-up key
    std::int32_t SORT = 0; // 1 a class in use in the series, 2 a class from the rating files
};

struct CompetitorEdit {
    std::int32_t handle = 0;
    km::series::ComRecord work; // the working copy of the competitor's COMQ entry
    int role = 1;               // the crew role showing (1 Helm ... 15 Guest)
    std::vector<ClassRow> classes;
    km::services::UQ raceFlights; // STR rank, STR2 race label, STR3 flight, INT race handle, INT2 rank
    km::services::UQ aliases;     // STR label, STR2 handle, STR3 alias handle
    // What each text control showed when it was last loaded: a value the user leaves alone is not
    // written back, so that nothing the window shows differently (line ends) changes the stored text.
    std::map<std::string, std::string> shown;
};

// ---- Controls that remember the text they were loaded with
void LoadText(km::services::Window& w, CompetitorEdit& e, const std::string& control, const std::string& text);
// True when the control's text differs from the one it was loaded with.
bool TextChanged(const km::services::Window& w, const CompetitorEdit& e, const std::string& control);

// ---- Entry fields (the table of controls and COMQ fields)
void FillFieldDropLists(km::services::Window& w);
void LoadFields(km::services::Window& w, CompetitorEdit& e);
void StoreFields(const km::services::Window& w, CompetitorEdit& e);
void SetEntryPrompts(km::services::Window& w);
void ShowUsedFields(km::services::Window& w);
void ApplyInterfaceSwitches(km::services::Window& w);
// The tab to show or field to focus from Remember/EditComp.
void FocusOnOpening(km::services::Window& w, CompetitorEdit& e);
// The number of the tab showing (1 Entry ... 10 Alias).
int ShowingTab(const km::services::Window& w);

// ---- Class list and rating
void FillClassList(km::services::Window& w, CompetitorEdit& e);
void RatingFromClass(km::services::Window& w, const CompetitorEdit& e);

// ---- Race flights
void LoadRaceFlights(km::services::Window& w, CompetitorEdit& e);
void ShowRaceFlights(km::services::Window& w, const CompetitorEdit& e);
void CopyDefaultFlight(km::services::Window& w, CompetitorEdit& e);
void RaceFlightEvent(km::services::Window& w, CompetitorEdit& e, const platform::ui::Event& ev);
void EditRaceFlight(km::services::Window& w, CompetitorEdit& e);
void StoreRaceFlights(const km::services::Window& w, const CompetitorEdit& e);

// ---- Crew
// The crew sheet's tab of a role (1..15).
std::string CrewTabOfRole(int role);
void FillPersonDropLists(km::services::Window& w);
void SetPersonPictures(km::services::Window& w);
void LoadPersons(km::services::Window& w, CompetitorEdit& e);
void StorePersons(const km::services::Window& w, CompetitorEdit& e);
void ChangeCrewRole(km::services::Window& w, CompetitorEdit& e, int role);
// Focus on a person column code ("HelmAgeGroup", "MaintrimNotes").
void FocusPersonCode(km::services::Window& w, CompetitorEdit& e, const std::string& code);
// The Entry tab's helm or crew name, or the person name, was accepted: the other follows.
void HelmOrCrewAccepted(km::services::Window& w, CompetitorEdit& e, const std::string& control);
void PersonNameAccepted(km::services::Window& w, CompetitorEdit& e);
void PersonIdTyped(km::services::Window& w);

// ---- Links, photo and the person look-up
void EnableLinkButtons(km::services::Window& w);
void ShowPhoto(km::services::Window& w);
// A link or photo button was pressed; false when `control` is none of them.
bool LinkButtonPressed(km::services::Window& w, CompetitorEdit& e, const std::string& control);
void LookUpPerson(km::services::Window& w, CompetitorEdit& e);

// The window's refresh: flights, buttons, photo.
void RefreshCompetitorWindow(km::services::Window& w, CompetitorEdit& e);

} // namespace km::editing
