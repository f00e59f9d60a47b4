// The codes that keep "|" and "~" inside one part of a joined value: what is typed reads back, and
// texts written before the codes existed read as they did.
#include "seriesrecords/joined_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace seriesrecords {
namespace {

struct PartCase {
    const char* text;
    const char* part;
};

class JoinedPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(JoinedPart, IsWrittenWithoutASeparatorAndReadsBackAsTyped)
{
    const std::string part = EncodePart(GetParam().text);
    EXPECT_EQ(part, GetParam().part);
    EXPECT_EQ(part.find_first_of("|~"), std::string::npos);
    EXPECT_EQ(DecodePart(part), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, JoinedPart,
                         ::testing::Values(PartCase{"Fish & Chips #1", "Fish & Chips #1"}, PartCase{"", ""},
                                           PartCase{"Crew | Mate", "Crew &#124; Mate"},
                                           PartCase{"a|b~c&#d", "a&#124;b&#126;c&#38;#d"},
                                           PartCase{"&#124; is a bar", "&#38;#124; is a bar"},
                                           PartCase{"||", "&#124;&#124;"}, PartCase{"&", "&"},
                                           PartCase{"&#", "&#38;#"}));

TEST(JoinedPart, AnAmpersandOfAnOlderTextStaysWhatItWas)
{
    EXPECT_EQ(DecodePart("Fish & Chips #1"), "Fish & Chips #1");
    EXPECT_EQ(DecodePart("R&D &amp; #"), "R&D &amp; #");
}

} // namespace
} // namespace seriesrecords
