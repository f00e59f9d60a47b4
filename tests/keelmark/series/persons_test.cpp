/*
 * Checks how competitor fields that describe a person are named and gathered. A field key is a
 * crew role joined to an attribute, as HelmName is Helm and Name, and the tests split keys, join
 * them and compare their attributes. CollectPersonValues uses the same naming to gather one
 * attribute over the roles of the competitors in COMQ into a list of distinct texts. It reads
 * through COMQ's shared record buffer, so its effect on that buffer is checked too.
 */
#include "keelmark/series/persons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/comp_fields.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::AddCompetitor;
using test::CountMessages;
using test::SeriesTest;

std::vector<std::string> Values(const km::services::UQ& list)
{
    std::vector<std::string> out;
    for (const auto& row : list.rows) {
        out.push_back(row.STR);
    }
    return out;
}

// One key and the parts expected from it. Both parts are empty when the key is not a role followed
// by an attribute.
struct SplitCase {
    std::string_view key;
    std::string_view role;
    std::string_view attribute;
};

class PersonKey : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PersonKey, SplitsIntoRoleAndAttributeOnlyAsAWhole)
{
    EXPECT_EQ(RoleOfPersonKey(GetParam().key), GetParam().role);
    EXPECT_EQ(AttributeOfPersonKey(GetParam().key), GetParam().attribute);
}

// The parts come back in the spelling of the role and attribute tables, whatever the case of the
// key. A role alone (Helm), an attribute alone (notes) and a key with a leading blank give two
// empty parts, never just one.
INSTANTIATE_TEST_SUITE_P(
    Keys, PersonKey,
    ::testing::Values(SplitCase{"helmname", "Helm", "Name"}, SplitCase{"HELMPHOTO", "Helm", "Photo"},
                      SplitCase{"HelmPhoto", "Helm", "Photo"}, SplitCase{"MaintrimName", "Maintrim", "Name"},
                      SplitCase{"maintrimname   ", "Maintrim", "Name"},
                      SplitCase{"maintrimagegroup", "Maintrim", "AgeGroup"},
                      SplitCase{"stargrindmemberno", "Stargrind", "MemberNo"},
                      SplitCase{"guestnotes", "Guest", "Notes"}, SplitCase{"portgrindid", "Portgrind", "Id"},
                      SplitCase{"sailno", "", ""}, SplitCase{"Helm", "", ""}, SplitCase{" helmname", "", ""},
                      SplitCase{"notes", "", ""}, SplitCase{"medicalflag", "", ""}));

TEST(PersonKey, EveryRoleAndAttributeJoinsToAFieldKey)
{
    int n = 0;
    for (std::size_t r = 0; r < kCrewRoles.size(); ++r) {
        for (std::size_t a = 0; a < kPersonAttributes.size(); ++a) {
            const std::string key = JoinClipped(kCrewRoles[r], kPersonAttributes[a]);
            // PersonFieldNumber counts roles and attributes from 1, the arrays from 0.
            EXPECT_EQ(CompFieldNumber(key), PersonFieldNumber(static_cast<int>(r) + 1, static_cast<int>(a) + 1)) << key;
            ++n;
        }
    }
    // Fifteen roles times eleven attributes.
    EXPECT_EQ(n, 165);
}

TEST(PersonKey, IsPersonAttributeComparesTrimmedWithoutCase)
{
    EXPECT_EQ(IsPersonAttribute("website", "HelmWebsite"), 1);
    EXPECT_EQ(IsPersonAttribute("Website   ", "HelmWebsite"), 1);
    EXPECT_EQ(IsPersonAttribute("Photo", "HelmWebsite"), 0);
    // A key that is not a person field has a blank attribute, so a blank name matches it. Callers
    // that mean "no attribute" must test for blank first.
    EXPECT_EQ(IsPersonAttribute("", "sailno"), 1); // both blank
    EXPECT_EQ(IsPersonAttribute("Name", "sailno"), 0);
}

TEST(PersonKey, JoinClippedKeepsLeadingBlanks)
{
    EXPECT_EQ(JoinClipped("Helm   ", "Name"), "HelmName");
    EXPECT_EQ(JoinClipped(" Helm", "Name  "), " HelmName");
}

TEST(RoleList, HoldsTheFifteenRolesInOrder)
{
    km::services::UQ list;
    // An old row is put in first, to see that filling replaces the content.
    list.rec.STR = "left over";
    list.rows.push_back(list.rec);
    FillRoleList(list);
    const auto roles = Values(list);
    ASSERT_EQ(roles.size(), 15u);
    EXPECT_EQ(roles.front(), "Helm");
    EXPECT_EQ(roles[8], "Maintrim");
    EXPECT_EQ(roles.back(), "Guest");
}

TEST_F(SeriesTest, PersonValuesAreDistinctInByteOrder)
{
    // AB stands in four fields but is listed once. CD comes before ab because capitals sort below
    // small letters in byte order, and ab is a value of its own because case counts. The blank
    // guest is left out.
    AddCompetitor([](ComRecord& c) {
        c.HELMNAME = "AB";
        c.CREWNAME = "CD";
        c.OWNERNAME = "AB";
    });
    AddCompetitor([](ComRecord& c) {
        c.HELMNAME = "AB";
        c.CREWNAME = "ab";
        c.OWNERNAME = "AB";
        c.GUESTNAME = "   ";
    });
    km::services::UQ list;
    CollectPersonValues(list, "Name");
    EXPECT_EQ(Values(list), (std::vector<std::string>{"AB", "CD", "ab"}));
    EXPECT_EQ(list.rec.STR, "AB");
    EXPECT_EQ(COMQ.rec.CREWNAME, "ab"); // left on the last competitor
}

TEST_F(SeriesTest, APersonValueOf250CharactersStaysWhole)
{
    const std::string name(250, 'N');
    AddCompetitor([&](ComRecord& c) { c.SKIPPERNAME = name; });
    km::services::UQ list;
    CollectPersonValues(list, "name");
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].STR, name);
}

TEST_F(SeriesTest, ABlankAttributeEmptiesTheListAndReadsNoCompetitor)
{
    AddCompetitor([](ComRecord& c) { c.HELMNAME = "AB"; });
    // Reading a competitor would overwrite this record buffer, so the text still being there
    // afterwards shows that none was read.
    COMQ.clearRecord();
    COMQ.rec.SAILNO = "working";
    km::services::UQ list;
    list.rows.resize(3);
    CollectPersonValues(list, "  ");
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(COMQ.rec.SAILNO, "working");
}

TEST_F(SeriesTest, AnUnknownAttributeIsToldOncePerCollection)
{
    // With four competitors, a check made for each of them would give four messages instead of
    // one.
    for (int i = 0; i < 4; ++i) {
        AddCompetitor();
    }
    km::services::UQ list;
    EXPECT_EQ(CountMessages([&] { CollectPersonValues(list, "Shoe"); }, "Cannot find field"), 1);
    EXPECT_TRUE(list.rows.empty());
}

} // namespace
} // namespace km::series
