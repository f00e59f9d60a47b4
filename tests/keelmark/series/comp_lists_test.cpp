/*
 * Tests the lists built from the column table COLQ and the competitor table COMQ, and the guess of
 * a field code from a heading. Each test fills the shared tables, calls one function and compares
 * rows or codes. FillCompFieldList turns columns into sorted rows, FindColumnByHeading searches
 * the same columns for a heading, and CollectCompFieldValues walks the competitors for distinct
 * values. Some of these calls move the current record of a table, which callers must expect.
 */
#include "keelmark/series/comp_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "keelmark/series/col.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::AddCompetitor;
using test::CountMessages;
using test::SeriesTest;

// The order of the arguments puts the rarely needed ones last: the heading is empty and the kind
// is a field column unless a test says otherwise.
void AddColumn(std::int32_t rank, std::string_view spec, std::string_view view, std::string_view publish,
               std::string_view name = "", std::int32_t what = kColField)
{
    // Resets the shared record, so nothing of the column added before carries over.
    COLQ.clearRecord();
    COLQ.rec.RANK = rank;
    COLQ.rec.WHAT = what;
    COLQ.rec.SPEC = spec;
    COLQ.rec.VIEW = view;
    COLQ.rec.PUBLISH = publish;
    COLQ.rec.NAME = name;
    COLQ.add(ColByKind);
}

using Row = std::tuple<std::string, std::string, int, int>; // STR, STR2, INT, INT2

std::vector<Row> Rows(const km::services::UQ& list)
{
    std::vector<Row> out;
    for (const auto& r : list.rows) {
        out.emplace_back(r.STR, r.STR2, r.INT, r.INT2);
    }
    return out;
}

std::vector<std::string> Values(const km::services::UQ& list)
{
    std::vector<std::string> out;
    for (const auto& row : list.rows) {
        out.push_back(row.STR);
    }
    return out;
}

// Columns of other kinds do not count as fields, even when they are visible. With none left, both
// the list and the heading search come back empty and no default is invented.
TEST_F(SeriesTest, NoFieldColumnsGiveAnEmptyListAndNoGuess)
{
    AddColumn(1, "", "Yes", "Yes", "", kColRaces);
    AddColumn(2, "", "Yes", "No", "BLANK", kColClosing);
    km::services::UQ list;
    FillCompFieldList(list, true);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(FindColumnByHeading("sail"), "");
}

// INT carries the rank and INT2 the visibility group, which sorts first. Club has rank 1 but is
// only published, so it falls in group 3, behind SailNo with rank 9 in group 1.
TEST_F(SeriesTest, FieldListGoesByVisibilityThenRankThenText)
{
    AddColumn(1, "Club", "No", "Yes");    // published only: 3
    AddColumn(9, "SailNo", "Yes", "Yes"); // 1
    AddColumn(2, "Boat", "Yes", "Yes");   // 1
    AddColumn(3, "Alias", "Yes", "No");   // on screen only: 2
    AddColumn(4, "Notes", "No", "No");    // neither: 4
    AddColumn(5, "", "Yes", "Yes", "", kColRaces);
    km::services::UQ list;
    FillCompFieldList(list, false);
    EXPECT_EQ(
        Rows(list),
        (std::vector<Row>{
            {"Boat", "", 2, 1}, {"SailNo", "", 9, 1}, {"Alias", "", 3, 2}, {"Club", "", 1, 3}, {"Notes", "", 4, 4}}));
    // Filling the list walks COLQ to its last record and leaves it there, so a caller that needs
    // its former column must load it again.
    EXPECT_EQ(COLQ.pointer(), COLQ.records());
}

// With the flag true, STR shows the heading and STR2 keeps the field code. A missing heading, or
// the word blank in any case, falls back to the code.
TEST_F(SeriesTest, FieldListWithHeadingsCarriesTheCodeInStr2)
{
    AddColumn(1, "SailNo", "Yes", "Yes", "Sail number");
    AddColumn(2, "Exclude", "Yes", "Yes", "blank");
    AddColumn(3, "Boat", "Yes", "Yes");
    km::services::UQ list;
    FillCompFieldList(list, true);
    EXPECT_EQ(Rows(list), (std::vector<Row>{
                              {"Sail number", "SailNo", 1, 1}, {"Exclude", "Exclude", 2, 1}, {"Boat", "Boat", 3, 1}}));
}

// A heading also matches when one text contains the other: "The Yacht Club of X" contains the
// heading "Yacht club" and gives Club. The column Name stands before HelmName and lies inside it,
// yet "HelmName" must still find the real field. A blank text finds nothing.
TEST_F(SeriesTest, GuessingAFieldFromAHeading)
{
    AddColumn(1, "Boat", "Yes", "Yes");
    AddColumn(2, "SailNo", "Yes", "Yes");
    AddColumn(3, "Name", "No", "No"); // a field code no field has, as a file might bring
    AddColumn(4, "HelmName", "Yes", "Yes");
    AddColumn(5, "Club", "Yes", "Yes", "Yacht club");
    struct Case {
        std::string_view text;
        std::string_view code;
    };
    for (const Case c : {Case{"sail", "SailNo"}, Case{"Sail Number", "SailNo"}, Case{"SAILNO", "SailNo"},
                         Case{"HelmName", "HelmName"}, Case{"club", "Club"}, Case{"The Yacht Club of X", "Club"},
                         Case{"", ""}, Case{"   ", ""}, Case{"Rating", ""}}) {
        EXPECT_EQ(FindColumnByHeading(c.text), c.code) << c.text;
    }
}

// Equality with a code or heading beats mere overlap, whatever the rank. "SailNo" also lies inside
// AltSailNo at rank 1, but the column at rank 5 wins. "Name" gives Boat because that is Boat's
// heading, although the code HelmName contains the word too.
TEST_F(SeriesTest, AColumnNamedAsTheTextComesBeforeOneThatOnlyOverlapsIt)
{
    AddColumn(1, "AltSailNo", "No", "No");
    AddColumn(2, "Boat", "Yes", "Yes", "Name");
    AddColumn(3, "HelmAddress", "No", "No");
    AddColumn(4, "HelmName", "Yes", "Yes", "Helm");
    AddColumn(5, "SailNo", "Yes", "Yes");
    struct Case {
        std::string_view text;
        std::string_view code;
    };
    for (const Case c : {Case{"SailNo", "SailNo"}, Case{" sailno ", "SailNo"}, Case{"HelmName", "HelmName"},
                         Case{"HELM", "HelmName"}, Case{"Name", "Boat"}, Case{"Sail", "SailNo"},
                         Case{"Helm Address", "HelmAddress"}, Case{"Alt", "AltSailNo"}}) {
        EXPECT_EQ(FindColumnByHeading(c.text), c.code) << c.text;
    }
}

// Common words lead to a fixed field, and case, blanks and punctuation do not matter: "sail_no",
// "Sail No." and "Sail #" all give SailNo. Longer headings keep their own meaning, so "Yacht" is
// Boat but "Yacht Club" is Club, and "Sailmaker" is not taken for a sail number. "Race 3" and "--"
// must find nothing.
TEST_F(SeriesTest, TheHeadingsOfEntryListsFindTheFieldARaceOfficerMeans)
{
    // The default columns, in which many a heading below also lies inside a code it does not mean
    // (Helm in HelmAddress, Crew in CrewAddress, Sail in AltSailNo, Email in BowmanEmail).
    DefaultColumns();
    struct Case {
        std::string_view heading;
        std::string_view code;
    };
    for (const Case c : {
             Case{"Helm", "HelmName"},
             Case{"helm name", "HelmName"},
             Case{"Helmsman", "HelmName"},
             Case{"Skipper", "SkipperName"},
             Case{"Owner", "OwnerName"},
             Case{"Name", "HelmName"},
             Case{"Crew", "CrewName"},
             Case{"Crew Name", "CrewName"},
             Case{"Sail", "SailNo"},
             Case{"Sail No", "SailNo"},
             Case{"Sail No.", "SailNo"},
             Case{"sail_no", "SailNo"},
             Case{"Sail Number", "SailNo"},
             Case{"Sail #", "SailNo"},
             Case{"No.", "SailNo"},
             Case{"Alt Sail No", "AltSailNo"},
             Case{"Nat", "Nat"},
             Case{"Nation", "Nat"},
             Case{"Nationality", "Nat"},
             Case{"Country", "Nat"},
             Case{"Club", "Club"},
             Case{"Yacht Club", "Club"},
             Case{"Boat", "Boat"},
             Case{"Boat Name", "Boat"},
             Case{"Yacht", "Boat"},
             Case{"Class", "Class"},
             Case{"Boat Type", "Class"},
             Case{"Fleet", "Fleet"},
             Case{"Division", "Division"},
             Case{"Bow No", "BowNumber"},
             Case{"Rating", "Rating"},
             Case{"Handicap", "Rating"},
             Case{"Helm Email", "HelmEmail"},
             Case{"Email", "HelmEmail"},
             Case{"E-mail", "HelmEmail"},
             Case{"Crew Email", "CrewEmail"},
             Case{"Phone", "HelmPhone"},
             Case{"Mobile", "HelmPhone"},
             Case{"Address", "HelmAddress"},
             Case{"Age Group", "HelmAgeGroup"},
             Case{"Gender", "HelmSex"},
             Case{"Member No", "HelmMemberNo"},
             Case{"Crew Member No", "CrewMemberNo"},
             Case{"Notes", "Notes"},
             Case{"Sailmaker", "Sailmaker"},
             Case{"Race 3", ""},
             Case{"--", ""},
         }) {
        EXPECT_EQ(FindColumnByHeading(c.heading), c.code) << c.heading;
    }
}

// A common word counts only if its column exists. Here "Nation" falls back to overlap and is found
// in the heading "Nation's boat", while "Email" overlaps nothing and gives an empty code.
TEST_F(SeriesTest, AWordOfEntryListsFindsNoColumnTheSeriesLacks)
{
    // Without a Nat column "Nation" is no nationality; the heading is then matched as any other.
    AddColumn(1, "Boat", "Yes", "Yes", "Nation's boat");
    AddColumn(2, "SailNo", "Yes", "Yes");
    EXPECT_EQ(FindColumnByHeading("Nation"), "Boat");
    EXPECT_EQ(FindColumnByHeading("Email"), "");
}

// "B" and "B  " merge because trailing blanks do not count, while "A" and "a" stay apart. Capitals
// sort before small letters, as in byte order.
TEST_F(SeriesTest, DistinctValuesSkipBlanksAndKeepCase)
{
    for (std::string_view fleet : {"B", "A", "B  ", "", "a"}) {
        AddCompetitor([&](ComRecord& c) { c.FLEET = fleet; });
    }
    km::services::UQ list;
    CollectCompFieldValues(list, "fleet");
    EXPECT_EQ(Values(list), (std::vector<std::string>{"A", "B", "a"}));
    // The first row is left as the list's current record, but COMQ stays on the last competitor
    // read, number 5.
    EXPECT_EQ(list.rec.STR, "A");
    EXPECT_EQ(COMQ.pointer(), 5);
}

// Zero is a value here and not a blank, so "0" is listed.
TEST_F(SeriesTest, DistinctValuesOfANumberFieldAreItsDecimalTexts)
{
    for (std::int32_t exclude : {1, 0, 1}) {
        AddCompetitor([&](ComRecord& c) { c.EXCLUDE = exclude; });
    }
    km::services::UQ list;
    CollectCompFieldValues(list, "Exclude");
    EXPECT_EQ(Values(list), (std::vector<std::string>{"0", "1"}));
}

TEST_F(SeriesTest, DistinctValuesOfABlankKeyReadNoCompetitor)
{
    AddCompetitor([](ComRecord& c) { c.FLEET = "A"; });
    // The cleared record has HANDLE 0, which must still stand after the call; loading a competitor
    // would replace the record.
    COMQ.clearRecord();
    km::services::UQ list;
    // Two stale rows show that the list is emptied even when the key is blank.
    list.rows.resize(2);
    CollectCompFieldValues(list, " ");
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(COMQ.rec.HANDLE, 0);
}

// Six competitors would give six messages if each read reported the key, so the whole collection
// has to act as one operation.
TEST_F(SeriesTest, DistinctValuesOfAnUnknownKeyAreToldOnce)
{
    for (int i = 0; i < 6; ++i) {
        AddCompetitor([](ComRecord& c) { c.FLEET = "A"; });
    }
    km::services::UQ list;
    EXPECT_EQ(CountMessages([&] { CollectCompFieldValues(list, "Fleets"); }, "Cannot find field Fleets"), 1);
    EXPECT_TRUE(list.rows.empty());
}

// The result is 1 when the texts differ. Case and outer blanks are ignored, but an inner blank
// counts: "GBR1" differs from "GBR 1". A blank key never differs, whatever the value, and an empty
// field equals an empty value.
TEST_F(SeriesTest, AFieldDiffersUnlessSameText)
{
    COMQ.rec.SAILNO = "GBR 1";
    struct Case {
        std::string_view key;
        std::string_view value;
        int differs;
    };
    for (const Case c :
         {Case{"sailno", "gbr 1", 0}, Case{"sailno", "  GBR 1  ", 0}, Case{"sailno", "GBR1", 1}, Case{"SailNo", "", 1},
          Case{"", "anything", 0}, Case{"   ", "GBR 1", 0}, Case{"boat", "", 0}}) {
        EXPECT_EQ(CompFieldDiffers(c.key, c.value), c.differs) << c.key << "/" << c.value;
    }
}

} // namespace
} // namespace km::series
