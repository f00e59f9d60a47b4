/*
 * Builds a list of places from the results of one race, reorders it and writes it back. A move
 * only gives the row a PLACE that sorts to the wanted spot; RenumberPlaces then sorts the list and
 * closes the numbers to 1, 2, 3. Filling works through the current records of COMQ and RESQ, while
 * the moves touch the list alone, so the results stay as they are until StorePlaces.
 */
#include "keelmark/series/place_order.h"

#include <algorithm>

#include "keelmark/series/cell_format.h"
#include "keelmark/series/code_lookup.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/text.h"

namespace km::series {
namespace {

bool Placed(const PlaceEntry& e)
{
    return e.PLACE > 0;
}

// The entry for the competitor's result in RESQ.rec; false when the result is not listed (neither a
// place nor a penalty code).
bool ResultEntry(PlaceEntry& entry)
{
    const std::string recorded = km::services::Clip(RESQ.rec.RECORDEDPOS);
    const std::string code = km::services::Clip(RESQ.rec.CODE);
    if (RESQ.rec.RESTYPE == kResPlace) {
        entry.OLDPLACE = recorded;
    } else if (RESQ.rec.RESTYPE == kResCode && CodeHasPenaltyFlag(code) != 0) {
        // A missing or zero place shows the code alone: "0" with "ZFP" gives "ZFP", while "5" with
        // "ZFP" gives "5 ZFP".
        const bool noPlace = recorded.empty() || TextToWhole(recorded) == 0;
        entry.OLDPLACE = noPlace ? code : recorded + " " + code;
    } else {
        return false;
    }
    entry.PLACE = std::max(0, TextToWhole(recorded));
    entry.INTOLDPLACE = entry.PLACE;
    return true;
}

// Every placed entry's place times ten, so that one entry can be put between two others.
void SpreadPlaces(PlaceList& list, int except)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The excepted row (1-based) already holds its value on the tenfold scale. Unplaced rows
        // stay 0, which keeps them last.
        if (static_cast<int>(i) + 1 != except && Placed(list[i])) {
            list[i].PLACE *= 10;
        }
    }
}

// The row the competitor is on after renumbering.
int RenumberedRow(PlaceList& list, std::int32_t handle)
{
    RenumberPlaces(list);
    // Sorting has shifted the rows, so the old index and references into the list may now mean
    // another competitor; the handle still identifies the right one.
    const auto found =
        std::find_if(list.begin(), list.end(), [handle](const PlaceEntry& e) { return e.HANDLE == handle; });
    return static_cast<int>(found - list.begin()) + 1;
}

bool ValidRow(const PlaceList& list, int row)
{
    return row >= 1 && row <= static_cast<int>(list.size());
}

PlaceEntry& Row(PlaceList& list, int row)
{
    return list[static_cast<std::size_t>(row - 1)];
}

} // namespace

PlaceList FillPlaces(std::int32_t raceHandle, std::string_view startSelection)
{
    PlaceList list;
    ComExprList selection;
    ParseComExpr(selection, startSelection);
    SortCompetitors();
    for (long s = 1; s <= SORTQ.records(); ++s) {
        const std::int32_t handle = SORTQ.at(s).HANDLE;
        if (!GetCompetitor(handle) || COMQ.rec.ALIAS != 0) {
            continue;
        }
        // Set before the selection is evaluated, so that a test on the flight sees the one for
        // this race.
        COMQ.rec.FLIGHT = GetResultFlight(handle, raceHandle);
        if (EvalComExpr(selection) == 0) {
            continue;
        }
        PlaceEntry entry;
        entry.COMPETITOR = CompetitorLabel();
        entry.HANDLE = handle;
        if (GetResult(handle, raceHandle) && ResultEntry(entry)) {
            list.push_back(entry);
        }
    }
    RenumberPlaces(list);
    return list;
}

void RenumberPlaces(PlaceList& list)
{
    for (PlaceEntry& e : list) {
        e.PLACE = std::max(0, e.PLACE);
    }
    // Stability matters for equal places: entries filled with the same recorded place keep their
    // rank order and then get consecutive numbers.
    std::stable_sort(list.begin(), list.end(), [](const PlaceEntry& a, const PlaceEntry& b) {
        if (Placed(a) != Placed(b)) {
            return Placed(a);
        }
        return a.PLACE < b.PLACE;
    });
    std::int32_t next = 0;
    for (PlaceEntry& e : list) {
        if (Placed(e)) {
            e.PLACE = ++next;
        }
        // An entry recorded as 5 and now numbered 3 shows "-"; gaps closed by the numbering count
        // as well as the user's moves.
        e.PAD = e.PLACE > e.INTOLDPLACE ? "+" : e.PLACE < e.INTOLDPLACE ? "-" : "";
    }
}

// Two unplaced rows have no places to exchange: moving one past the other would hand out a place
// that neither had.
int MovePlaceUp(PlaceList& list, int row)
{
    if (!ValidRow(list, row) || row < 2 || (!Placed(Row(list, row)) && !Placed(Row(list, row - 1)))) {
        return 0;
    }
    PlaceEntry& moved = Row(list, row);
    PlaceEntry& above = Row(list, row - 1);
    const std::int32_t old = moved.PLACE;
    moved.PLACE = above.PLACE;
    // An unplaced row takes the place above it and pushes that row one later: places 4 and 0
    // become 5 and 4.
    above.PLACE = old > 0 ? old : above.PLACE + 1;
    return RenumberedRow(list, moved.HANDLE);
}

int MovePlaceDown(PlaceList& list, int row)
{
    if (!ValidRow(list, row) || row >= static_cast<int>(list.size()) ||
        (!Placed(Row(list, row)) && !Placed(Row(list, row + 1)))) {
        return 0;
    }
    PlaceEntry& moved = Row(list, row);
    PlaceEntry& below = Row(list, row + 1);
    const std::int32_t old = moved.PLACE;
    // With an unplaced row below, the two places 4 and 0 become 5 and 4, so the lower row gains a
    // place and goes first.
    moved.PLACE = below.PLACE > 0 ? below.PLACE : old + 1;
    below.PLACE = old;
    return RenumberedRow(list, moved.HANDLE);
}

int DropPlace(PlaceList& list, int dragged, int onto)
{
    if (!ValidRow(list, dragged) || !ValidRow(list, onto) || dragged == onto) {
        return 0;
    }
    const PlaceEntry& target = Row(list, onto);
    // On the tenfold scale this falls just before the target: a drop on place 3 gives 29, between
    // 20 and 30. An unplaced target lends its row number instead: with four placed rows, a drop on
    // row 6 gives 59, which sorts after 40 and so becomes the last place.
    Row(list, dragged).PLACE = (Placed(target) ? target.PLACE : onto) * 10 - 1;
    SpreadPlaces(list, dragged);
    return RenumberedRow(list, Row(list, dragged).HANDLE);
}

std::int32_t HighestValidPlace(const PlaceList& list, int row)
{
    std::int32_t highest = 0;
    for (const PlaceEntry& e : list) {
        highest = std::max(highest, e.PLACE);
    }
    return ValidRow(list, row) && !Placed(list[static_cast<std::size_t>(row - 1)]) ? highest + 1 : highest;
}

int TypePlace(PlaceList& list, int row, std::int32_t place)
{
    if (!ValidRow(list, row) || place <= 0 || place > HighestValidPlace(list, row)) {
        return 0;
    }
    // A row that had no place comes from below every place, so it goes before the competitor now
    // at that place, as a row placed further down would.
    PlaceEntry& typed = Row(list, row);
    // Typing 3 on the row at place 1 gives 31, just after the 30 of the present third; typing 3 on
    // the row at place 5 gives 29, just before it.
    typed.PLACE = Placed(typed) && typed.PLACE < place ? place * 10 + 1 : place * 10 - 1;
    SpreadPlaces(list, row);
    return RenumberedRow(list, typed.HANDLE);
}

void StorePlaces(const PlaceList& list, std::int32_t raceHandle)
{
    for (const PlaceEntry& e : list) {
        // An entry whose result is not found is passed over. Only the recorded place is written,
        // so a penalty code stays with its result.
        if (GetResult(e.HANDLE, raceHandle)) {
            RESQ.rec.RECORDEDPOS = std::to_string(e.PLACE);
            RESQ.put();
        }
    }
    SeriesChanged = true;
}

} // namespace km::series
