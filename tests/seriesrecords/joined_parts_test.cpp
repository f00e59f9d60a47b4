// The codes that keep "|" and "~" inside one part of a joined value: what is typed reads back, and
// texts written before the codes existed read as they did.
#include "seriesrecords/joined_parts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace seriesrecords {
namespace {

struct PartCase {
    const char* text;
    const char* part;
};

class JoinedPart : public ::testing::TestWithParam<PartCase> {};

// No written part may hold a raw "|" or "~", since a reader splits the joined value at these
// before it decodes any part.
TEST_P(JoinedPart, IsWrittenWithoutASeparatorAndReadsBackAsTyped)
{
    const std::string part = EncodePart(GetParam().text);
    EXPECT_EQ(part, GetParam().part);
    EXPECT_EQ(part.find_first_of("|~"), std::string::npos);
    EXPECT_EQ(DecodePart(part), GetParam().text);
}

// An ampersand is coded only before "#", so "&" alone stays one character while "&#" becomes
// "&#38;#". Typed text that looks like a code, "&#124;", is written "&#38;#124;" and must decode
// once only: a second pass would make it a bar.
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

// A joined value longer than its record: the texts give way, at whole characters of the text, so that
// the parts after them are written whole; the value then reads back (split at "|", each part decoded)
// as parts that are joined again into the same bytes.
struct FitCase {
    // Also serves as the test's name through the generator at the end of the list, so it must be
    // unique and hold only letters and digits.
    const char* what;
    std::vector<ValuePart> parts;
    std::size_t width;
    const char* value;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.what;
}

class JoinedValue : public ::testing::TestWithParam<FitCase> {};

TEST_P(JoinedValue, IsCutAtAWholeCharacterOfItsTextsAndJoinsAgainAlike)
{
    // JoinParts shortens the parts it is given to what was written, so it works on a copy; the
    // loop below compares that copy with what reads back.
    std::vector<ValuePart> parts = GetParam().parts;
    const std::string value = JoinParts(parts, GetParam().width);
    EXPECT_EQ(value, GetParam().value);
    EXPECT_LE(value.size(), GetParam().width);

    // Starts from the case's parts for their kinds alone; each text is overwritten from the joined
    // value.
    std::vector<ValuePart> read = GetParam().parts;
    std::size_t from = 0;
    for (ValuePart& part : read) {
        // `from` becomes npos once the last part is taken, so a further part fails the next
        // assertion, and any other value after the loop means a bar was left over.
        const std::size_t bar = value.find('|', from);
        ASSERT_NE(from, std::string::npos) << "a part is missing";
        const std::string written = value.substr(from, bar == std::string::npos ? bar : bar - from);
        part.text = part.kind == ValuePart::Kind::AsItStands ? written : DecodePart(written);
        // Cleared so that the checks at the end see only what the second join sets: a value
        // already cut must fit without another cut.
        part.cut = false;
        from = bar == std::string::npos ? bar : bar + 1;
    }
    EXPECT_EQ(from, std::string::npos) << "more parts than joined";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(read[i].text, parts[i].text) << "part " << i + 1 << " reads back as held";
    }
    EXPECT_EQ(JoinParts(read, GetParam().width), value);
    for (const ValuePart& part : read) {
        EXPECT_FALSE(part.cut);
    }
}

using Kind = ValuePart::Kind;
const ValuePart kNumber{Kind::AsItStands, "1"};
// Takes 14 characters; with kNumber and two bars, 17 are spoken for, so a width of 25 leaves 8 for
// the text between them, just enough for "ab&#124;".
const ValuePart kSelection{Kind::Kept, "HelmSex^Female"};

// Width 24 leaves 7, one too few for "ab&#124;", so the whole code goes. With "&#&#&#", 29 leaves
// 12 for two "&#38;#"; 28 leaves 11, and the second ampersand, its hash gone, needs no code. For
// "aaaa", "bbbbbb" and "1", width 11 takes two from the longer text; width 6 leaves 3 for both, so
// the longer one empties before the other loses a character. The last case drops "ab" and is still
// 3 over, so the kept part shrinks to 11.
INSTANTIATE_TEST_SUITE_P(
    Parts, JoinedValue,
    ::testing::Values(
        FitCase{
            "ThatFitsIsLeftAsItStands", {kNumber, {Kind::Text, "a|b"}, kSelection}, 25, "1|a&#124;b|HelmSex^Female"},
        FitCase{"ATextTakesTheCodesThatFitWhole",
                {kNumber, {Kind::Text, "ab||||"}, kSelection},
                25,
                "1|ab&#124;|HelmSex^Female"},
        FitCase{"NeverPartOfACode", {kNumber, {Kind::Text, "ab||||"}, kSelection}, 24, "1|ab|HelmSex^Female"},
        FitCase{"TheCodeOfAnAmpersandBeforeAHashFitsWhole",
                {kNumber, {Kind::Text, "&#&#&#"}, kSelection},
                29,
                "1|&#38;#&#38;#|HelmSex^Female"},
        FitCase{"OrTheAmpersandIsKeptWithoutItsHash",
                {kNumber, {Kind::Text, "&#&#&#"}, kSelection},
                28,
                "1|&#38;#&|HelmSex^Female"},
        FitCase{"ACutTextLosesTheBlanksItEndsWith",
                {kNumber, {Kind::Text, "ab  ||"}, kSelection},
                24,
                "1|ab|HelmSex^Female"},
        FitCase{"TheLongestTextGivesWay", {{Kind::Text, "aaaa"}, {Kind::Text, "bbbbbb"}, kNumber}, 11, "aaaa|bbbb|1"},
        FitCase{"ThenTheNextLongest", {{Kind::Text, "aaaa"}, {Kind::Text, "bbbbbb"}, kNumber}, 6, "aaa||1"},
        FitCase{"OfTwoAsLongTheLaterOne", {{Kind::Text, "aaaa"}, {Kind::Text, "bbbb"}, kNumber}, 9, "aaaa|bb|1"},
        FitCase{
            "AShortTextAfterALongOneIsKeptWhole", {{Kind::Text, "aa|aa"}, {Kind::Text, "NW"}, kNumber}, 12, "aa|NW|1"},
        FitCase{"AKeptPartOnlyWhenTheTextsCannotMakeRoom",
                {{Kind::Text, "ab"}, kSelection, kNumber},
                14,
                "|HelmSex^Fem|1"}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.what); });

TEST(JoinedPart, ItsWrittenSizeIsThatOfItsCodes)
{
    // The size must follow the same look at the next character as the encoding: in "&&#" only the
    // second ampersand is coded, giving "&&#38;#", 7 characters, while "#&" stays at 2.
    for (const char* text : {"", "a", "|", "~", "&", "&#", "#&", "&&#", "a&#124;|~&", "Fish & Chips #1"}) {
        EXPECT_EQ(EncodedSize(text), EncodePart(text).size()) << text;
    }
}

} // namespace
} // namespace seriesrecords
