/*
 * Checks the order in which competitors are listed. FillSortKeys takes a model and three key
 * columns, 0 standing for no key, and returns a state whose listed member holds indexes into
 * model.rows; the rows themselves stay in file order. Listed turns those indexes back into one
 * column's values, so that an expected order can be written as plain text.
 */
#include <gtest/gtest.h>

#include "kmclist/sort_order.h"
#include "tests/kmclist/kmclist_fixture.h"

namespace kmclist {
namespace {

TEST(SortOrder, NumberSortKeysOrderNumbersByValue)
{
    // Keys compare as text, so a whole number is padded to seven digits: "7" gives 0000007 and
    // sorts before 0000103, though as typed "103" would come first. Decimals get three places,
    // which puts 12.25 (250) before 12.5 (500).
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"12.5", "0000012500"},
        {".5", "000000500"},
        {"12.25", "0000012250"},
        {"12.3", "0000012300"},
        {"12A", "0000012A"},
        {"007", "000000707"},
        {"12345678", "2345678"},
        {"7", "0000007"},
        {"103", "0000103"},
        {"  GBR 101 ", "GBR 101"},
        {"0", "0"},
        {"-3", "-3"},
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(NumberSortKey(text), key) << text;
    }
}

std::vector<std::string> Listed(const CompetitorModel& model, const SortState& state, const std::string& key)
{
    std::vector<std::string> values;
    for (const std::size_t row : state.listed) {
        values.push_back(model.value(model.rows[row], model.columnOf(key)));
    }
    return values;
}

class FixtureSort : public ::testing::Test {
protected:
    void SetUp() override { ReadSeriesFile(test::StampedFixture(dir_, test::KmcFixture("flights.blw")), model_); }
    km::test::TempDir dir_;
    CompetitorModel model_;
};

TEST_F(FixtureSort, FlightColoursSortInTheirGroupsAndOtherFlightsAfter)
{
    // Neither the alphabet nor letter case settles this order: as plain text, Blue would lead and
    // lower-case yellow would come last.
    const SortState state = FillSortKeys(model_, {model_.columnOf("flight"), model_.columnOf("sailno"), 0});
    // Within a colour group the second key orders: sail number 7 before 12, 103 before GBR 12.
    EXPECT_EQ(Listed(model_, state, "flight"),
              (std::vector<std::string>{"yellow", "Gold", "Silver", "Blue", "Red", "Purple"}));
    EXPECT_EQ(state.shortNumberMode, 0);
}

TEST_F(FixtureSort, SailNumbersSortByValueAndLettersAfter)
{
    const SortState state = FillSortKeys(model_, {model_.columnOf("sailno"), 0, 0});
    EXPECT_EQ(Listed(model_, state, "sailno"), (std::vector<std::string>{"7", "12", "55", "88", "103", "GBR 12"}));
}

TEST_F(FixtureSort, WithoutAFirstKeyTheListIsInFileOrder)
{
    // The sail number and boat keys in second and third place have no effect while the first is 0.
    const SortState state = FillSortKeys(model_, {0, model_.columnOf("sailno"), model_.columnOf("boat")});
    EXPECT_EQ(Listed(model_, state, "sailno"), (std::vector<std::string>{"103", "12", "7", "GBR 12", "55", "88"}));
}

TEST_F(FixtureSort, DerivedKeysAndTheShortNumberMode)
{
    const SortState state = FillSortKeys(model_, {model_.columnOf("sailno4"), model_.columnOf("sailno3"), 0});
    EXPECT_EQ(state.shortNumberMode, 3); // the later choice wins
    // "GBR 12" is still row 3 after the sort. Its last three characters are " 12", which reads
    // "12" without the blank; the last four give "R 12".
    const CompetitorRow& gbr = model_.rows[3];
    EXPECT_EQ(model_.value(gbr, model_.columnOf("sailno3")), "12");
    EXPECT_EQ(model_.value(gbr, model_.columnOf("sailno4")), "R 12");
    EXPECT_EQ(model_.value(model_.rows[0], model_.columnOf("helmnamerev")), "JONES SALLY");
    EXPECT_EQ(model_.value(model_.rows[2], model_.columnOf("helmnamerev")), "TOM");
    EXPECT_EQ(model_.value(model_.rows[1], model_.columnOf("helmnamerev")), "\xd3 BRIAIN SE\xc1N");
}

TEST(SortOrderExclude, OnlyCompetitorsWhoseExcludeIsZeroAreSorted)
{
    CompetitorModel model;
    const int sailno = model.addKey("sailno");
    const int exclude = model.addKey("exclude");
    // Once the model has an exclude key, an empty value leaves a competitor out just as "2" does;
    // rows 0 and 3 are the ones holding "0".
    for (const char* value : {"0", "", "2", "0"}) {
        CompetitorRow row;
        model.setValue(row, sailno, std::to_string(model.rows.size() + 1));
        model.setValue(row, exclude, value);
        model.rows.push_back(row);
    }
    EXPECT_EQ(FillSortKeys(model, {sailno, 0, 0}).listed, (std::vector<std::size_t>{0, 3}));
    // A series without exclude records lists everyone.
    CompetitorModel plain;
    const int plainSail = plain.addKey("sailno");
    plain.rows.resize(2);
    plain.setValue(plain.rows[0], plainSail, "9");
    plain.setValue(plain.rows[1], plainSail, "3");
    EXPECT_EQ(FillSortKeys(plain, {plainSail, 0, 0}).listed, (std::vector<std::size_t>{1, 0}));
}

} // namespace
} // namespace kmclist
