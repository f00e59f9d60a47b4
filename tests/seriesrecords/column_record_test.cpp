/*
 * Checks how one "|"-joined column value becomes a ColumnRecord and is written back by
 * ColumnRecordValue. Literal values go in by position, so a part's place alone decides its field.
 * Writing must keep typed bars inside their part, and reading also replaces old competitor codes
 * by present ones.
 */
#include "seriesrecords/column_record.h"

#include <gtest/gtest.h>

#include <string>

namespace seriesrecords {
namespace {

TEST(ColumnRecord, ReadsTheEightPartsOfItsValue)
{
    // The rank "4.0" must come out as the whole number 4, and a ninth part must not run into the
    // html.
    const ColumnRecord c = ReadColumnRecord("1|SailNo|4.0|Yes|No|40|Sail No|<b>%</b>|ignored");
    EXPECT_EQ(c.what, 1);
    EXPECT_EQ(c.spec, "SailNo");
    EXPECT_EQ(c.rank, 4);
    EXPECT_EQ(c.view, "Yes");
    EXPECT_EQ(c.publish, "No");
    EXPECT_EQ(c.width, 40);
    EXPECT_EQ(c.name, "Sail No");
    EXPECT_EQ(c.html, "<b>%</b>");
}

TEST(ColumnRecord, AHeadingOrFormatHoldingABarIsWrittenAsOnePartAndReadsBackAsTyped)
{
    // A typed "&#38;" is written "&#38;#38;": its ampersand gets a code of its own, or reading
    // back would turn the text into a bare "&".
    const ColumnRecord typed{1, "CrewName", 9, "Yes", "No", 80, "Crew | Mate", "* | `Club` ~ &#38;"};
    const std::string value = ColumnRecordValue(typed);
    EXPECT_EQ(value, "1|CrewName|9|Yes|No|80|Crew &#124; Mate|* &#124; `Club` &#126; &#38;#38;");
    const ColumnRecord back = ReadColumnRecord(value);
    EXPECT_EQ(back.what, 1);
    EXPECT_EQ(back.spec, "CrewName");
    EXPECT_EQ(back.rank, 9);
    EXPECT_EQ(back.view, "Yes");
    EXPECT_EQ(back.publish, "No");
    EXPECT_EQ(back.width, 80);
    EXPECT_EQ(back.name, "Crew | Mate");
    EXPECT_EQ(back.html, "* | `Club` ~ &#38;");
    // Without a bar, a tilde or "&#", a column is written as ever.
    EXPECT_EQ(ColumnRecordValue(ReadColumnRecord("1|SailNo|4|Yes|No|40|Sail No|<b>*</b>")),
              "1|SailNo|4|Yes|No|40|Sail No|<b>*</b>");
}

TEST(ColumnRecord, MissingPartsAreEmpty)
{
    const ColumnRecord c = ReadColumnRecord("3||7");
    EXPECT_EQ(c.what, 3);
    EXPECT_EQ(c.rank, 7);
    EXPECT_EQ(c.view, "");
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.html, "");
}

struct CodeCase {
    const char* value;
    const char* spec;
};

class OldColumnCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(OldColumnCode, ReadsAsThePresentCodeOfItsCompetitorField)
{
    EXPECT_EQ(ReadColumnRecord(GetParam().value).spec, GetParam().spec);
}

// Old codes match in other letter case and with blanks around them, but only whole: "Helmsman"
// starts with "Helm" and stays.
INSTANTIATE_TEST_SUITE_P(
    ColumnRecord, OldColumnCode,
    ::testing::Values(CodeCase{"1|Helm|2|Yes|Yes|40||", "HelmName"}, CodeCase{"1|crew|2|Yes|Yes|40||", "CrewName"},
                      CodeCase{"1| Skipper |2|Yes|Yes|40||", "SkipperName"},
                      CodeCase{"1|HelmMembershipNumber|2|Yes|Yes|40||", "HelmMemberNo"},
                      CodeCase{"1|CrewMembershipNumber|2|Yes|Yes|40||", "CrewMemberNo"},
                      // Only a competitor field's code is an old one; a present code stays as it is.
                      CodeCase{"2|Helm|2|Yes|Yes|40||", "Helm"}, CodeCase{"1|HelmName|2|Yes|Yes|40||", "HelmName"},
                      CodeCase{"1|Helmsman|2|Yes|Yes|40||", "Helmsman"}));

TEST(ColumnRecord, ASpecIsReadToItsWidth)
{
    // "more" starts at the 101st character, so "HelmName" comes out only if the cut drops it and
    // the blanks left after "Helm" are ignored in the lookup.
    const std::string spec = "Helm" + std::string(96, ' ') + "more";
    EXPECT_EQ(ReadColumnRecord("1|" + spec + "|2|Yes|Yes|40||").spec, "HelmName");
}

} // namespace
} // namespace seriesrecords
