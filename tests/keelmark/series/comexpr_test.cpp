/*
 * Tests how a caret-separated selection line picks competitors. The fixture appends six
 * competitors to the shared table COMQ; a test then parses a line into a ComExprList, loads each
 * competitor into COMQ.rec with get and evaluates the list against that current record.
 * ComExprMatches and ComExprText take the packed line directly instead of a parsed list. Messages
 * raised on the way land in the fixture's catcher, so the tests can also count how often a bad
 * operator or field is reported.
 */
#include "keelmark/series/comexpr.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/col.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/message_service.h"

namespace km::series {
namespace {

using km::series::COLQ;
using km::series::COMQ;

class Selections : public ::testing::Test {
protected:
    // The values differ in ways the cases rely on: Gold in three spellings, 7.0 and 07 equal only
    // as numbers, 99A not a number at all, and 9 with a blank fleet. Sail numbers are unique, so
    // they can stand for the records in the expected lists.
    void SetUp() override
    {
        // sail number, fleet, class
        for (const auto& [sailno, fleet, cls] : std::vector<std::array<const char*, 3>>{{"100", "Gold", "Laser"},
                                                                                        {"99A", "GOLD", "Topper"},
                                                                                        {"98", "gold", "Laser"},
                                                                                        {"7.0", "Silver", "Laser"},
                                                                                        {"07", "Silver", "Topper"},
                                                                                        {"9", "", "Laser"}}) {
            // The record buffer is shared, and only four fields are set below, so whatever the
            // previous competitor left must go first.
            COMQ.clearRecord();
            COMQ.rec.HANDLE = static_cast<std::int32_t>(COMQ.records() + 1);
            COMQ.rec.SAILNO = sailno;
            COMQ.rec.FLEET = fleet;
            COMQ.rec.CLASS = cls;
            COMQ.add();
        }
    }
    std::vector<std::string> messages() const { return caught_.texts(); }
    void ClearMessages() { caught_.clear(); }

    // The sail numbers of the competitors that the list selects, each tested in turn.
    std::vector<std::string> Selected(ComExprList& list)
    {
        std::vector<std::string> out;
        // Records count from 1. The get must come before the evaluation, which reads COMQ.rec, and
        // the result keeps table order.
        for (long i = 1; i <= COMQ.records(); ++i) {
            COMQ.get(i);
            if (EvalComExpr(list) == 1) {
                out.push_back(COMQ.rec.SAILNO.str());
            }
        }
        return out;
    }

    // Gives a field a column heading for ComExprText to show. SPEC is matched to the key without
    // regard to case, so "Class" serves the key class.
    void HeadColumn(const char* spec, const char* name)
    {
        COLQ.clearRecord();
        COLQ.rec.WHAT = km::series::kColField;
        COLQ.rec.SPEC = spec;
        COLQ.rec.NAME = name;
        COLQ.add();
    }

private:
    // Being a fixture member, it exists before SetUp runs and lasts for one test, so no count
    // carries over to the next.
    km::services::MessageCatcher caught_;
};

struct SelectionCase {
    const char* packed;
    std::vector<std::string> selected;
};

// GoogleTest finds this overload through the namespace of SelectionCase and shows the packed line
// in a failure, not the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << '"' << c.packed << '"';
}

class SelectionCases : public Selections, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionCases, SelectTheCompetitorsOfALine)
{
    ComExprList list;
    ParseComExpr(list, GetParam().packed);
    EXPECT_EQ(Selected(list), GetParam().selected);
    for (long i = 1; i <= COMQ.records(); ++i) { // the one-call form agrees
        COMQ.get(i);
        const bool listed = std::find(GetParam().selected.begin(), GetParam().selected.end(), COMQ.rec.SAILNO.str()) !=
                            GetParam().selected.end();
        EXPECT_EQ(ComExprMatches(GetParam().packed), listed ? 1 : 0) << COMQ.rec.SAILNO.str();
    }
    EXPECT_TRUE(messages().empty());
}

// A line has 18 parts: three rows of field, value, field, value, then six operators, two for each
// row. In "fleet^Gold" followed by eleven carets and ">", the ">" is part 13, the first operator
// of row 1. The terms of a row are joined by AND and the rows by OR; a missing operator means "=".
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionCases,
    ::testing::Values(SelectionCase{"", {"100", "99A", "98", "7.0", "07", "9"}},
                      SelectionCase{"^^^^^^^^^^^^=^=^=^=^=^=", {"100", "99A", "98", "7.0", "07", "9"}}, // no field key
                      SelectionCase{"fleet^gold", {"100", "99A", "98"}},            // texts: case ignored
                      SelectionCase{"FLEET^ Gold ", {"100", "99A", "98"}},          // keys any case, blanks around
                      SelectionCase{"fleet^Gold^^^^^^^^^^^>", {"98", "7.0", "07"}}, // byte order: gold > Gold > GOLD
                      SelectionCase{"sailno^99^^^^^^^^^^^>", {"100", "99A"}},       // 100 as a number, 99A as a text
                      SelectionCase{"sailno^7", {"7.0", "07"}},                     // numeric equality
                      SelectionCase{"sailno^98^^^^^^^^^^^<=", {"98", "7.0", "07", "9"}},
                      SelectionCase{"class^Laser^^^^^^^^^^^<>", {"99A", "07"}},
                      SelectionCase{"fleet^^", {"9"}},                        // a blank value
                      SelectionCase{"^^fleet^Silver", {"7.0", "07"}},         // second term moves first
                      SelectionCase{"fleet^Gold^class^Laser", {"100", "98"}}, // AND of the two terms
                      SelectionCase{"fleet^Gold^^^fleet^Silver", {"100", "99A", "98", "7.0", "07"}}, // OR of lines
                      SelectionCase{"^^^^^^^^class^Topper^sailno^50^^^^^<>^>=", {"100", "98"}},      // line 3 alone
                      SelectionCase{"fleet^Gold^class^Laser^sailno^100^^^^^^^=^=^>^=^=^=", {"100", "99A", "98"}},
                      SelectionCase{"sailno^9^^^^^^^^^^^=^^^^^^^^^sailno^100^more", {"9"}})); // parts past 18 ignored

// Row 1 has only its second term, which moves to first place and leaves F2 and C2 blank. Row 2 is
// empty and is dropped, so row 3 (class at part 9, its "<>" at part 17) becomes record 2.
TEST_F(Selections, ParsingNormalisesLinesAndDropsEmptyOnes)
{
    ComExprList list;
    ParseComExpr(list, "^^fleet^Gold^^^^^class^Laser^^^^^^^<>");
    ASSERT_EQ(list.records(), 2);
    EXPECT_EQ(list.at(1).F1.str(), "fleet");
    EXPECT_EQ(list.at(1).C1.str(), "=");
    EXPECT_EQ(list.at(1).V1.str(), "Gold");
    EXPECT_EQ(list.at(1).F2.str(), "");
    EXPECT_EQ(list.at(1).C2.str(), "");
    EXPECT_EQ(list.at(2).F1.str(), "class");
    EXPECT_EQ(list.at(2).C1.str(), "<>");
    EXPECT_EQ(list.at(2).F2.str(), "");
    EXPECT_EQ(list.at(2).C2.str(), "="); // a blank operator of an empty second term reads "="
}

// Brackets appear only round two terms joined by AND. The key club has no column here and is shown
// as typed, and an operator without a field key adds nothing to the text.
TEST_F(Selections, DisplayTextUsesColumnHeadings)
{
    HeadColumn("Class", "Class");
    HeadColumn("Fleet", "Fleet");
    HeadColumn("SailNo", "BLANK"); // "BLANK" is no heading: the key stays
    EXPECT_EQ(ComExprText(""), "All competitors");
    EXPECT_EQ(ComExprText("fleet^Gold^^^fleet^Silver"), "Fleet=Gold OR Fleet=Silver");
    EXPECT_EQ(ComExprText("fleet^Gold^class^Laser"), "(Fleet=Gold AND Class=Laser)");
    EXPECT_EQ(ComExprText("^^^^sailno^100^^^club^X^^^^^>^^<>"), "sailno>100 OR club<>X");
    EXPECT_EQ(ComExprText("^^^^^^^^^^^^>"), "All competitors");
}

// The list is evaluated six times, once for each competitor, yet one message results, so the
// report is tied to the parsed list and not to the evaluation.
TEST_F(Selections, IllegalOperatorHoldsAndIsReportedOncePerList)
{
    ComExprList list;
    ParseComExpr(list, "fleet^Gold^^^^^^^^^^^=>");
    EXPECT_EQ(Selected(list).size(), 6u); // the term counts as true for everyone
    EXPECT_EQ(messages(), std::vector<std::string>{"Illegal condition =>"});

    ParseComExpr(list, "fleet^Gold^^^^^^^^^^^=>"); // a new parse is a new operation
    Selected(list);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(Selections, IllegalOperatorIsReportedOnceInAScopeOrARescore)
{
    {
        // While this object lives, a message text already shown is not shown again. The two
        // operators give different texts, so twelve calls leave two messages.
        km::services::MessageOperation once;
        for (long i = 1; i <= COMQ.records(); ++i) {
            COMQ.get(i);
            EXPECT_EQ(ComExprMatches("fleet^Gold^^^^^^^^^^^=>"), 1);
            EXPECT_EQ(ComExprMatches("class^Gold^^^^^^^^^^^~"), 1);
        }
    }
    EXPECT_EQ(messages(), (std::vector<std::string>{"Illegal condition =>", "Illegal condition ~"}));

    ClearMessages();
    km::services::BeginMessageOperation(); // a rescore
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        ComExprMatches("fleet^Gold^^^^^^^^^^^=>");
    }
    km::services::EndMessageOperation();
    EXPECT_EQ(messages().size(), 1u);

    COMQ.get(1);
    ComExprMatches("fleet^Gold^^^^^^^^^^^=>"); // outside any operation each call reports
    ComExprMatches("fleet^Gold^^^^^^^^^^^=>");
    // One message from the rescore and two from the calls after it.
    EXPECT_EQ(messages().size(), 3u);
}

// The first row, colour equal to blank, holds for all six competitors, so the OR with the Silver
// row excludes nobody.
TEST_F(Selections, UnknownFieldReadsBlankAndIsReportedOnce)
{
    ComExprList list;
    ParseComExpr(list, "colour^^^^fleet^Silver"); // colour names no field: blank equals blank
    EXPECT_EQ(Selected(list).size(), 6u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Cannot find field colour"});
}

} // namespace
} // namespace km::series
