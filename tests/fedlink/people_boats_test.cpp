// The persons and boats: names split into given and family name, look-ups, sort keys and the
// ranking order that the results document walks.
#include "fedlink/boats.h"
#include "fedlink/people.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fedlink {
namespace {

TEST(People, NamesSplitIntoGivenAndFamilyName)
{
    struct Case {
        const char* name;
        const char* given;
        const char* family;
    };
    // The split falls at the first space, so "Jan van Dijk" keeps "van Dijk" together as the
    // family name. A leading space therefore leaves the given name empty and puts the whole rest
    // in the family name.
    const Case cases[] = {
        {"Ann Smith", "Ann", "Smith"},
        {"Jan van Dijk", "Jan", "van Dijk"},
        {" Ann Smith", "", "Ann Smith"},
        {"Madonna", "", "Madonna"}, // one word is the family name, never nothing
        {"", "", ""},
    };
    cComp people;
    for (const Case& c : cases) {
        const auto i = people.ADDCOMP();
        people.at(i).NAME = c.name;
        EXPECT_EQ(people.KMFNAME(i), c.given) << c.name;
        EXPECT_EQ(people.KMLNAME(i), c.family) << c.name;
    }
}

TEST(People, LookUpsByIdAndRow)
{
    cComp people;
    EXPECT_EQ(people.FINDISAF("GBRAS1"), 0);
    // The persons get indexes 1 to 3 and rows 10, 20 and 30. The repeated id checks that the first
    // holder wins, and the empty one that a person without an id is not found by searching for "".
    for (const char* id : {"GBRAS1", "", "GBRAS1"}) {
        const auto i = people.ADDCOMP();
        people.at(i).ISAFID = id;
        people.at(i).ROW = i * 10;
    }
    EXPECT_EQ(people.FINDISAF("GBRAS1"), 1);
    EXPECT_EQ(people.FINDISAF(""), 0);
    EXPECT_EQ(people.FINDISAF("gbras1"), 0);
    // The two look-ups report a miss differently: FINDISAF answers 0, FINDROW -1.
    EXPECT_EQ(people.FINDROW(20), 2);
    EXPECT_EQ(people.FINDROW(5), -1);
}

TEST(Boats, FindBoatPrefersTheHelmAndNeverAnswersForNoPerson)
{
    cBoat boats;
    boats.at(boats.ADDBOAT()).HELM = 1; // no crew
    auto& second = boats.at(boats.ADDBOAT());
    second.HELM = 2;
    second.CREW = 3;
    EXPECT_EQ(boats.FINDBOAT(1), 1);
    EXPECT_EQ(boats.FINDBOAT(3), 2);
    EXPECT_EQ(boats.FINDBOAT(4), -1);
    // 0 stands for no person, so it must not match the first boat, which has no crew.
    EXPECT_EQ(boats.FINDBOAT(0), -1);
}

TEST(Boats, SortKeysOrderNumbersAsNumbers)
{
    // A leading number is padded to seven digits and a fraction becomes three more, so "9.5" gives
    // 0000009 followed by 500. As plain text "10" would sort before "9.5"; the padded keys compare
    // the right way round. "0", "-1" and text that starts with no digit get no padding, only outer
    // blanks go.
    const std::pair<const char*, const char*> cases[] = {
        {"9.5", "0000009500"},
        {"10", "0000010"},
        {"12", "0000012"},
        {"12.0", "0000012000"},
        {"12a", "0000012a"},
        {"3", "0000003"},
        {"", ""},
        {"-1", "-1"},
        {"0", "0"},
        {" x ", "x"},
        {"12.25", "0000012250"},
    };
    for (const auto& [raw, key] : cases) {
        EXPECT_EQ(NumberSortKey(raw), key) << raw;
    }
    EXPECT_LT(NumberSortKey("9.5"), NumberSortKey("10"));
    EXPECT_LT(NumberSortKey(""), NumberSortKey("1"));
}

TEST(Boats, SortRanksFleetByFleetInTheGivenOrderThenByRank)
{
    cBoat boats;
    const std::pair<const char*, int> rows[] = {{"Silver", 2}, {"Gold", 3},   {"Gold", 1}, {"Silver", 1},
                                                {"Gold", 2},   {"Bronze", 1}, {"gold", 0}};
    for (const auto& [fleet, rank] : rows) {
        auto& b = boats.at(boats.ADDBOAT());
        b.FLEET = fleet;
        b.RANK = rank;
    }
    // The fleet "Gold" is matched to the longer entry "Gold fleet" because the entry begins with
    // it.
    boats.SORT("fleet", "rank", {"Gold fleet", "Silver"});
    std::vector<std::int32_t> order;
    // Boats are numbered from 1, which leaves 0 free to mark the end of the walk.
    for (auto j = boats.NEXT(); j != 0; j = boats.NEXT()) {
        order.push_back(j);
    }
    // Bronze has no entry and comes first; "gold" matches the Gold entry ignoring case; rank 0
    // comes before rank 1.
    EXPECT_EQ(order, (std::vector<std::int32_t>{6, 7, 3, 5, 2, 4, 1}));
    EXPECT_EQ(boats.NEXT(), 0);
    boats.SORT("total", "", {});
    EXPECT_NE(boats.NEXT(), 0); // the iterator starts again
}

} // namespace
} // namespace fedlink
