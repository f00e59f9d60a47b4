#pragma once

// The recorded places of one start of one race as a list the user reorders: filled from the results
// in place order, moved up and down, dropped, given a typed place, renumbered 1, 2, 3 ... and stored
// back as the results' recorded places.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace km::series {

// One finisher of the list. PLACE 0 is no place (a penalty code without one); PAD shows how the new
// place compares with the recorded one ("+" later, "-" earlier, blank the same).
struct PlaceEntry {
    std::string COMPETITOR;       // CompetitorLabel
    std::string OLDPLACE;         // what is recorded: "3", "5 ZFP" or "ZFP"
    std::int32_t PLACE = 0;       // the new place
    std::string PAD;              // "+", "-", blank, or "Edit" while the place is typed
    std::int32_t HANDLE = 0;      // competitor
    std::int32_t INTOLDPLACE = 0; // the recorded place when the list was filled
};
using PlaceList = std::vector<PlaceEntry>;

// The competitors of the start (its packed selection), in the rank order of SortCompetitors, whose
// result in the race is a place or a code with the penalty flag; sorted by place, the unplaced last,
// and renumbered.
PlaceList FillPlaces(std::int32_t raceHandle, std::string_view startSelection);

// Places of 0 or less become none; the list is sorted by place (the unplaced last, equal places in
// list order), the placed entries numbered 1, 2, 3 ... and PAD set.
void RenumberPlaces(PlaceList& list);

// Each move works on 1-based rows and ends renumbered; it gives the row the moved competitor is on
// now, or 0 when the move is not possible (the caller beeps) and nothing changed.
int MovePlaceUp(PlaceList& list, int row);
int MovePlaceDown(PlaceList& list, int row);
// The dragged row goes just before the row it is dropped on.
int DropPlace(PlaceList& list, int dragged, int onto);
// The highest place that may be typed on the row: the highest place of the list, plus 1 when the
// row has no place yet.
std::int32_t HighestValidPlace(const PlaceList& list, int row);
// A typed place p from 1 to HighestValidPlace: the row goes after the competitor now at p when it
// was above p, else before it. 0 changes nothing.
int TypePlace(PlaceList& list, int row, std::int32_t place);

// Every entry's result in the race gets RECORDEDPOS := its place ("0" for none); marks the series
// as changed.
void StorePlaces(const PlaceList& list, std::int32_t raceHandle);

} // namespace km::series
