// Reordering recorded places: renumbering, the moves, dropping a row, typed places and their limit.
#include "keelmark/series/place_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace km::series {
namespace {

// A list of finishers named by their recorded places ("1", "2", ...; "P" for a code without one),
// as filled: in place order and renumbered.
PlaceList Finishers(const std::vector<std::int32_t>& places)
{
    PlaceList list;
    std::int32_t handle = 0;
    for (const std::int32_t place : places) {
        PlaceEntry e;
        e.HANDLE = ++handle;
        e.PLACE = place;
        e.INTOLDPLACE = place;
        e.COMPETITOR = place > 0 ? std::to_string(place) : "P";
        list.push_back(e);
    }
    RenumberPlaces(list);
    return list;
}

// "name:place:pad" of every row, joined by blanks.
std::string Shown(const PlaceList& list)
{
    std::string text;
    for (const PlaceEntry& e : list) {
        text += (text.empty() ? "" : " ") + e.COMPETITOR + ":" + std::to_string(e.PLACE) + ":" + e.PAD;
    }
    return text;
}

TEST(PlaceOrder, RenumberingClosesGapsAndPutsTheUnplacedLast)
{
    PlaceList list = Finishers({3, 0, 7, 1});
    EXPECT_EQ(Shown(list), "1:1: 3:2:- 7:3:- P:0:");
}

TEST(PlaceOrder, EqualPlacesKeepTheirListOrder)
{
    PlaceList list = Finishers({2, 2, 1});
    EXPECT_EQ(list[1].HANDLE, 1);
    EXPECT_EQ(list[2].HANDLE, 2);
}

TEST(PlaceOrder, MovesUpAndDown)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> places;
        bool up;
        int row;
        int movedTo; // 0: not possible
        const char* shown;
    };
    const Case cases[] = {
        {"up", {1, 2, 3}, true, 3, 2, "1:1: 3:2:- 2:3:+"},
        {"down", {1, 2, 3}, false, 1, 2, "2:1:- 1:2:+ 3:3:"},
        {"up on the first row", {1, 2}, true, 1, 0, "1:1: 2:2:"},
        {"down on the last row", {1, 2}, false, 2, 0, "1:1: 2:2:"},
        {"no row", {1, 2}, true, 0, 0, "1:1: 2:2:"},
        // An unplaced row takes the place above it and pushes that competitor one down.
        {"unplaced up under a placed one", {1, 2, 0}, true, 3, 2, "1:1: P:2:+ 2:3:+"},
        {"placed down over an unplaced one", {1, 0}, false, 1, 2, "P:1:+ 1:2:+"},
        // Two unplaced rows have no places to exchange.
        {"unplaced up under an unplaced one", {1, 0, 0}, true, 3, 0, "1:1: P:0: P:0:"},
        {"unplaced down over an unplaced one", {1, 0, 0}, false, 2, 0, "1:1: P:0: P:0:"},
    };
    for (const Case& c : cases) {
        PlaceList list = Finishers(c.places);
        const int moved = c.up ? MovePlaceUp(list, c.row) : MovePlaceDown(list, c.row);
        EXPECT_EQ(moved, c.movedTo) << c.name;
        EXPECT_EQ(Shown(list), c.shown) << c.name;
    }
}

TEST(PlaceOrder, TypedPlaces)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> places;
        int row;
        std::int32_t typed;
        int movedTo;
        const char* shown;
    };
    const Case cases[] = {
        {"1 on the fourth of four", {1, 2, 3, 4}, 4, 1, 1, "4:1:- 1:2:+ 2:3:+ 3:4:+"},
        {"3 on the first of four goes after the third", {1, 2, 3, 4}, 1, 3, 3, "2:1:- 3:2:- 1:3:+ 4:4:"},
        {"its own place", {1, 2, 3}, 2, 2, 2, "1:1: 2:2: 3:3:"},
        {"0 changes nothing", {1, 2, 3}, 1, 0, 0, "1:1: 2:2: 3:3:"},
        {"beyond the highest place", {1, 2, 3}, 1, 4, 0, "1:1: 2:2: 3:3:"},
        {"an unplaced row may take the place after the last", {1, 2, 0}, 3, 3, 3, "1:1: 2:2: P:3:+"},
        // An unplaced row comes from below every place: it goes before the competitor at the place.
        {"an unplaced row put among the placed", {1, 2, 0}, 3, 1, 1, "P:1:+ 1:2:+ 2:3:+"},
    };
    for (const Case& c : cases) {
        PlaceList list = Finishers(c.places);
        EXPECT_EQ(TypePlace(list, c.row, c.typed), c.movedTo) << c.name;
        EXPECT_EQ(Shown(list), c.shown) << c.name;
    }
}

TEST(PlaceOrder, TheHighestValidPlaceIsOneMoreForAnUnplacedRow)
{
    const PlaceList list = Finishers({1, 2, 3, 0});
    EXPECT_EQ(HighestValidPlace(list, 1), 3);
    EXPECT_EQ(HighestValidPlace(list, 4), 4);
}

TEST(PlaceOrder, ADroppedRowGoesBeforeTheRowItIsDroppedOn)
{
    PlaceList list = Finishers({1, 2, 3, 4});
    EXPECT_EQ(DropPlace(list, 4, 2), 2);
    EXPECT_EQ(Shown(list), "1:1: 4:2:- 2:3:+ 3:4:+");

    PlaceList withUnplaced = Finishers({1, 2, 0, 0});
    // Dropped on an unplaced row: before that row's number.
    EXPECT_EQ(DropPlace(withUnplaced, 1, 4), 2);
    EXPECT_EQ(Shown(withUnplaced), "2:1:- 1:2:+ P:0: P:0:");
    EXPECT_EQ(DropPlace(withUnplaced, 2, 2), 0);
}

} // namespace
} // namespace km::series
