/*
 * Pins down the text helpers for blanks, delimited fields, numbers, yes/no answers, character
 * replacement, identifiers and choice lists. Most groups are tables: a struct holds input and
 * expected output, and a parameterised test runs one call per row, so a new rule is usually one
 * more row. Texts are single-byte strings in which bytes above 0x7F are letters of the Windows
 * code page. The yes/no tests share the global queues LOGQ and LOCALEMQ, which their fixture
 * empties before and after. Several functions are held against each other, such as FieldAt with
 * FieldCount and NumberText with TextToReal.
 */
#include "keelmark/services/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "keelmark/services/log.h"
#include "keelmark/services/translate.h"

using namespace km::services;
using namespace std::string_literals;

namespace {

// A byte that ReplaceChar and ReplaceNewlines turn into a space in their result. It is needed
// because a plain blank as the replacement deletes the character instead.
const std::string kCarrier = "\xAC";

// ---- Blank tests and SameText -----------------------------------------------------------------

struct BlankCase {
    std::string text;
    bool blank;
};

class IsBlankCases : public ::testing::TestWithParam<BlankCase> {};

TEST_P(IsBlankCases, FollowsTheBlankRule)
{
    // The failure message gives the size and not the text, since NULs, tabs and blanks would be
    // hard to see in the output.
    EXPECT_EQ(IsBlank(GetParam().text), GetParam().blank) << "text of " << GetParam().text.size() << " bytes";
}

// Spaces, tabs and NULs count as blank; line breaks and the no-break space A0 do not. The s suffix
// keeps all four bytes of the third text, which would otherwise end at its NUL.
INSTANTIATE_TEST_SUITE_P(IsBlank, IsBlankCases,
                         ::testing::Values(BlankCase{"", true}, BlankCase{"   ", true}, BlankCase{"\t\0 \t"s, true},
                                           BlankCase{"0", false}, BlankCase{"  x ", false}, BlankCase{"\r\n", false},
                                           BlankCase{"\xA0", false}));

struct SameCase {
    std::string a, b;
    bool caseSensitive;
    bool same;
};

class SameTextCases : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameTextCases, ComparesTrimmedTexts)
{
    const auto& c = GetParam();
    EXPECT_EQ(SameText(c.a, c.b, c.caseSensitive), c.same) << "'" << c.a << "' vs '" << c.b << "'";
    // Run the other way round as well, because a comparison that looked at the length of one side
    // alone could pass in one direction.
    EXPECT_EQ(SameText(c.b, c.a, c.caseSensitive), c.same) << "symmetric";
}

// Two blank texts are the same whatever blanks they hold, so a tab equals a space with a NUL. In
// other texts just the outer spaces are ignored: "a\t" differs from "a", and two inner spaces
// differ from one.
INSTANTIATE_TEST_SUITE_P(SameText, SameTextCases,
                         ::testing::Values(SameCase{" Abc ", "abc", false, true}, SameCase{"", "   ", false, true},
                                           SameCase{"a", "", false, false}, SameCase{"Abc", "abc", true, false},
                                           SameCase{"Abc", " Abc", true, true}, SameCase{"ab", "abc", false, false},
                                           SameCase{"\t", " \0"s, false, true}, SameCase{"a\t", "a", false, false},
                                           // accented letters of the code page fold too
                                           SameCase{"M\xDCLLER", "m\xFCller", false, true},
                                           SameCase{"a b", "a  b", false, false}));

// ---- Fields -----------------------------------------------------------------------------------

struct FieldCase {
    // The delimiters are a set of single characters, not one separator string, and n counts fields
    // from 1.
    std::string delimiters, text;
    long n;
    std::string field;
};

class FieldAtCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldAtCases, GivesTheNthField)
{
    const auto& c = GetParam();
    EXPECT_EQ(FieldAt(c.delimiters, c.text, c.n), c.field) << "field " << c.n << " of '" << c.text << "'";
}

// A number below 1 or past the last field gives an empty text, the same as a field that is really
// empty; FieldCount is needed to tell them apart. Neighbouring delimiters are not merged: "one two
// three" has an empty third field, so "three" is the fourth.
INSTANTIATE_TEST_SUITE_P(
    FieldAt, FieldAtCases,
    ::testing::Values(FieldCase{",", "a,b,c", 3, "c"}, FieldCase{",", "a,b,c", 4, ""}, FieldCase{",", "a,,c", 2, ""},
                      FieldCase{",", "a,,c", 3, "c"}, FieldCase{",", " a, b", 2, " b"}, // only field 1 is trimmed
                      FieldCase{",", "  a,b", 1, "a"}, FieldCase{",", "abc", 1, "abc"}, FieldCase{",", "a,b", 0, ""},
                      FieldCase{",", "a,b", -1, ""}, FieldCase{",", "a,", 2, ""}, FieldCase{",", "a,", 3, ""},
                      FieldCase{",", "a,b   ", 2, "b"}, FieldCase{",", "   ", 1, ""},
                      FieldCase{":-./", "1:02.03", 2, "02"}, FieldCase{":-./", "1:02.03", 3, "03"},
                      // a space in the delimiter set separates too
                      FieldCase{" ", "one two  three", 3, ""}, FieldCase{" ", "one two  three", 4, "three"},
                      FieldCase{"|", "By hand|All competitors", 2, "All competitors"}));

struct CountCase {
    std::string delimiters, text;
    int count;
};

class FieldCountCases : public ::testing::TestWithParam<CountCase> {};

TEST_P(FieldCountCases, CountsEmptyFields)
{
    const auto& c = GetParam();
    EXPECT_EQ(FieldCount(c.delimiters, c.text), c.count) << "'" << c.text << "' split at '" << c.delimiters << "'";
}

// A blank text has no fields, but "a," has two. Unlike in FieldAt, a trailing space in the
// delimiter set does not separate: "a b" stays one field, and "a, b" gives two where a working
// space would give three. In the last rows the comma is the 21st character and ignored, then the
// 20th and used.
INSTANTIATE_TEST_SUITE_P(FieldCount, FieldCountCases,
                         ::testing::Values(CountCase{":-./;", "1:02:03", 3}, CountCase{",", "", 0},
                                           CountCase{",", "  ", 0}, CountCase{" ", "a b", 1}, CountCase{",", "a,,b", 3},
                                           CountCase{",", "a,", 2}, CountCase{", ", "a, b", 2},
                                           CountCase{",", "abc", 1},
                                           // only the first 20 characters of the delimiter set count
                                           CountCase{"abcdefghijklmnopqrst,", "x,y", 1},
                                           CountCase{"abcdefghijklmnopqrs,", "x,y", 2}));

TEST(FieldAt, AgreesWithFieldCountOnEveryField)
{
    const std::string text = "9,,Bob Smith,GBR 123,";
    // The empty second field and the one after the final comma both count, which makes five.
    ASSERT_EQ(FieldCount(",", text), 5);
    const char* expected[] = {"9", "", "Bob Smith", "GBR 123", ""};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(FieldAt(",", text, i), expected[i - 1]) << "field " << i;
    }
}

// The index counts from 1, so 0 is free to mean that no field matches.
struct IndexCase {
    std::string sought, text;
    int index;
};

class FieldIndexCases : public ::testing::TestWithParam<IndexCase> {};

TEST_P(FieldIndexCases, FindsTheFirstSameField)
{
    const auto& c = GetParam();
    EXPECT_EQ(FieldIndex(",", c.sought, c.text), c.index) << "'" << c.sought << "' in '" << c.text << "'";
}

// Fields are compared without regard to case or outer blanks, so "b" finds " B ". An empty text
// sought matches an empty field, but not in an empty list, which has no fields at all.
INSTANTIATE_TEST_SUITE_P(FieldIndex, FieldIndexCases,
                         ::testing::Values(IndexCase{"b", "A, B ,c", 2}, IndexCase{"", "a,,c", 2},
                                           IndexCase{"x", "", 0}, IndexCase{"", "", 0}, IndexCase{"d", "a,b,c", 0},
                                           IndexCase{"A", "a,a", 1}, IndexCase{"c", "a,b,c", 3}));

TEST(FieldIndex, SplitsAtTheFirstDelimiterCharacterOnly)
{
    // The semicolon has no effect here, so "a,b;c" splits into "a" and "b;c"; FieldAt would treat
    // both characters as delimiters.
    EXPECT_EQ(FieldIndex(",;", "b;c", "a,b;c"), 2);
    EXPECT_EQ(FieldIndex(",;", "b", "a,b;c"), 0);
}

// ---- Numbers ----------------------------------------------------------------------------------

struct RealCase {
    std::string text;
    double value;
};

class TextToRealCases : public ::testing::TestWithParam<RealCase> {};

TEST_P(TextToRealCases, ReadsTheNumber)
{
    EXPECT_DOUBLE_EQ(TextToReal(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

// DNQ stands for 9999 only as the whole text; "DNQ2" gives 2. Otherwise the first number found
// counts: leading letters are skipped, commas between digits are ignored, and reading stops at
// what no longer fits, so "1.2.3" is 1.2 and "5-3" is 5. No number, or one too large for a double,
// gives 0.
INSTANTIATE_TEST_SUITE_P(TextToReal, TextToRealCases,
                         ::testing::Values(RealCase{"dnq", 9999}, RealCase{" DNQ ", 9999}, RealCase{"  3.5  ", 3.5},
                                           RealCase{"1e3", 1000}, RealCase{"-2.5E-1", -0.25}, RealCase{"+4", 4},
                                           RealCase{".5", 0.5}, RealCase{"abc", 0}, RealCase{"", 0},
                                           RealCase{"12 kts", 12}, RealCase{"1,234", 1234}, RealCase{"DNF", 0},
                                           RealCase{"1.2.3", 1.2}, RealCase{"5-3", 5}, RealCase{"-", 0},
                                           RealCase{"--5", 0}, RealCase{"x-7y", -7}, RealCase{"1e", 1},
                                           RealCase{"0.000", 0}, RealCase{"DNQ2", 2}, RealCase{"1e999", 0}));

// The number syntax: what reads as one whole number, blanks around it aside (a trailing tab is no
// blank here).
struct NumberSyntaxCase {
    std::string text;
    bool number;
};

class IsNumberTextCases : public ::testing::TestWithParam<NumberSyntaxCase> {};

TEST_P(IsNumberTextCases, AcceptsOneWholeDecimalNumber)
{
    EXPECT_EQ(IsNumberText(GetParam().text), GetParam().number) << "'" << GetParam().text << "'";
}

// Just the form is judged, so "1e400" passes although it has no finite value as a double. A digit
// is needed on at least one side of the point, and another after an e. TextToReal is more lenient:
// it reads "1e" as 1 and "1,234" as 1234, both of which fail here.
INSTANTIATE_TEST_SUITE_P(
    IsNumberText, IsNumberTextCases,
    ::testing::Values(NumberSyntaxCase{"12", true}, NumberSyntaxCase{"1e", false}, NumberSyntaxCase{"1.", true},
                      NumberSyntaxCase{".5", true}, NumberSyntaxCase{"-", false}, NumberSyntaxCase{"1,5", false},
                      NumberSyntaxCase{" 12x", false}, NumberSyntaxCase{"1e400", true}, NumberSyntaxCase{"0x10", false},
                      NumberSyntaxCase{"", false}, NumberSyntaxCase{"   ", false}, NumberSyntaxCase{"+", false},
                      NumberSyntaxCase{".", false}, NumberSyntaxCase{"-.5", true}, NumberSyntaxCase{"+3.", true},
                      NumberSyntaxCase{"1E-3", true}, NumberSyntaxCase{"1e+", false}, NumberSyntaxCase{"1e5x", false},
                      NumberSyntaxCase{"1 2", false}, NumberSyntaxCase{" 12 ", true}, NumberSyntaxCase{"\t12", true},
                      NumberSyntaxCase{"12\t", false}, NumberSyntaxCase{"--1", false}, NumberSyntaxCase{"1.2.3", false},
                      NumberSyntaxCase{"nan", false}, NumberSyntaxCase{"inf", false}, NumberSyntaxCase{"-0", true},
                      NumberSyntaxCase{"1.e2", true}, NumberSyntaxCase{".e2", false}, NumberSyntaxCase{"e2", false}));

struct NumberTextCase {
    double value;
    std::string text;
};

class NumberTextCases : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextCases, WritesWithoutTrailingZeros)
{
    EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

// 0.1 + 0.2 is slightly more than 0.3 as a double, so the digits must be rounded before trailing
// zeros are cut. Negative zero loses its sign, and large values are written out without an
// exponent.
INSTANTIATE_TEST_SUITE_P(NumberText, NumberTextCases,
                         ::testing::Values(NumberTextCase{0, "0"}, NumberTextCase{12, "12"}, NumberTextCase{-3, "-3"},
                                           NumberTextCase{3.5, "3.5"}, NumberTextCase{0.125, "0.125"},
                                           NumberTextCase{0.1 + 0.2, "0.3"}, NumberTextCase{9999, "9999"},
                                           NumberTextCase{-0.0, "0"}, NumberTextCase{1234567.25, "1234567.25"},
                                           NumberTextCase{1e15, "1000000000000000"}));

TEST(NumberText, ReadsBackThroughTextToReal)
{
    for (double v : {0.5, 17.0, -42.75, 1.0 / 3.0, 86399.99}) {
        // The tolerance is absolute up to 1 and relative above it: 1e-12 for 0.5, but about 8.6e-8
        // for 86399.99. Exact equality cannot be asked for, since 1/3 has no finite decimal form.
        EXPECT_NEAR(TextToReal(NumberText(v)), v, 1e-12 * std::max(1.0, std::abs(v))) << v;
    }
}

// ---- Yes/No -----------------------------------------------------------------------------------

class YesNoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both queues are global, so entries left by another test would spoil the record counts
        // and could translate the logged prefix.
        LOGQ.clear();
        LOCALEMQ.clear();
    }
    void TearDown() override
    {
        LOGQ.clear();
        LOCALEMQ.clear();
    }
};

struct YesCase {
    std::string text;
    bool yes;
    bool logged;
};

// Combines the fixture that empties the queues with the table, so that records() counts the
// entries of this one case.
class IsYesCases : public YesNoTest, public ::testing::WithParamInterface<YesCase> {};

TEST_P(IsYesCases, AnswersAndLogsOnlyUnexpectedTexts)
{
    const auto& c = GetParam();
    EXPECT_EQ(IsYes(c.text), c.yes);
    if (c.logged) {
        // An ASSERT, because rows[0] may be read only when a record is there.
        ASSERT_EQ(LOGQ.records(), 1u);
        EXPECT_EQ(LOGQ.rows[0].WHAT, Clip("Invalid Yes/No=" + c.text));
    } else {
        EXPECT_EQ(LOGQ.records(), 0u);
    }
}

// Case and outer blanks are ignored, but the word must be complete: "Y" and "True" are answered
// with false and logged. An empty text is logged too, so a false result alone does not mean that
// "No" was read.
INSTANTIATE_TEST_SUITE_P(IsYes, IsYesCases,
                         ::testing::Values(YesCase{"YES", true, false}, YesCase{" yes ", true, false},
                                           YesCase{"No", false, false}, YesCase{"NO ", false, false},
                                           YesCase{"", false, true}, YesCase{"Y", false, true},
                                           YesCase{"True", false, true}));

TEST_F(YesNoTest, InvalidTextIsLoggedWithTheTranslatedPrefix)
{
    // Just the prefix is looked up for translation; the offending text is added to it unchanged.
    LOCALEMQ.add("Invalid Yes/No=", "Ja/Nein ungueltig=");
    EXPECT_FALSE(IsYes("Maybe"));
    ASSERT_EQ(LOGQ.records(), 1u);
    EXPECT_EQ(LOGQ.rows[0].WHAT, "Ja/Nein ungueltig=Maybe");
}

TEST(YesNo, WritesTheTextsThatIsYesReads)
{
    EXPECT_EQ(YesNo(true), "Yes");
    EXPECT_EQ(YesNo(false), "No");
    // Ties the two functions together: a new wording in YesNo that IsYes does not know would turn
    // a stored yes into no.
    EXPECT_TRUE(IsYes(YesNo(true)));
}

// ---- Replacing characters ---------------------------------------------------------------------

struct ReplaceCase {
    std::string replacement, find, text, result;
};

class ReplaceCharCases : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceCharCases, ReplacesEveryFoundCharacter)
{
    const auto& c = GetParam();
    EXPECT_EQ(ReplaceChar(c.replacement, c.find, c.text), c.result);
}

// The replacement loses its trailing blanks before use, so "<br> " inserts "<br>", and the
// finished text is clipped as well: "a`b`" with the carrier becomes "a b " and then "a b". Each
// found character is replaced on its own, so two commas in a row give "----".
INSTANTIATE_TEST_SUITE_P(
    ReplaceChar, ReplaceCharCases,
    ::testing::Values(ReplaceCase{" ", "`", "a`b", "ab"},                 // a blank replacement deletes
                      ReplaceCase{kCarrier, "`", "a`b`", "a b"},          // the carrier gives a space
                      ReplaceCase{"x", "`", "a" + kCarrier + "b", "a b"}, // a carrier in the input too
                      ReplaceCase{"<br> ", "|", " a|b ", " a<br>b"},      // leading space kept, clipped
                      ReplaceCase{"--", ",", "a,b,,c", "a--b----c"}, ReplaceCase{"x", "`", "no match", "no match"}));

TEST(ReplaceChar, CutsTheResultAt2000Characters)
{
    // 1500 commas replaced by two characters each would give 3000, well over the limit of 2000.
    const std::string text(1500, ',');
    const std::string result = ReplaceChar("ab", ",", text);
    EXPECT_EQ(result.size(), 2000u);
    EXPECT_EQ(result.substr(0, 4), "abab");
}

TEST(LfToCrLf, TurnsEveryLineFeedIntoCrLf)
{
    // The existing CR LF gains a second CR, so the function does not look at what stands before a
    // line feed. It suits text with bare line feeds and must not be applied twice.
    EXPECT_EQ(LfToCrLf("a\nb\r\nc"), "a\r\nb\r\r\nc");
}

TEST(ReplaceNewlines, JoinsLinesWithTheReplacement)
{
    EXPECT_EQ(ReplaceNewlines("|", "line1\r\nline2"), "line1|line2");
    // The line feed is what gets replaced, while a CR just disappears; that is why CR LF gives one
    // replacement and two line feeds give two.
    EXPECT_EQ(ReplaceNewlines("|", "a\n\nb\r"), "a||b");
    EXPECT_EQ(ReplaceNewlines(" ", "a\nb"), "ab");
    // The final line feed becomes a space as well, but clipping the result removes it.
    EXPECT_EQ(ReplaceNewlines(kCarrier, "a\nb\n"), "a b");
    EXPECT_EQ(ReplaceNewlines("|", std::string(12000, 'x')).size(), 10000u);
}

TEST(StripControlChars, MovesKeptBytesToTheFrontAndPadsWithSpaces)
{
    char buffer[] = {'a', '\t', 'b', ' ', 'c'};
    // With true, spaces are removed along with control characters: a, b and c move up, and two
    // spaces fill the places of the tab and the space.
    StripControlChars(buffer, sizeof buffer, true);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "abc  ");

    std::string text = "a\r\nb \xE9\x01";
    StripControlChars(text, false);
    // With false, the space stays. CR, LF and 01 are dropped, so three spaces are added at the end
    // and the length remains 7; E9 is no control character.
    EXPECT_EQ(text, "ab \xE9   ");
}

TEST(StripControlChars, LeavesBytesPastTheSizeAlone)
{
    char buffer[] = {'\n', 'a', 'b', 'Z'};
    // The size counts bytes to work on, not the whole array: the line feed is dropped, its padding
    // goes to the third place, and Z beyond it is untouched.
    StripControlChars(buffer, 3, false);
    EXPECT_EQ(std::string(buffer, 4), "ab Z");
}

// ---- Other text helpers -----------------------------------------------------------------------

TEST(ContainsText, FindsClippedLowerCasedPart)
{
    // The result is a position counted from 1, with 0 for not found. Trailing blanks of the part
    // are ignored, but leading blanks of the searched text count, so "race" is found at 3 in "
    // Race". A blank part is never found.
    EXPECT_EQ(ContainsText("Race Officer", "OFFICER"), 6);
    EXPECT_EQ(ContainsText("Race Officer", "officer   "), 6);
    EXPECT_EQ(ContainsText("Race", " race"), 0); // leading spaces of the part count
    EXPECT_EQ(ContainsText("  Race", "race"), 3);
    EXPECT_EQ(ContainsText("Race", "   "), 0);
    EXPECT_EQ(ContainsText("Race", "boat"), 0);
}

TEST(RemoveAmpersands, DropsAccessKeyPrefixes)
{
    // A doubled ampersand is not kept as a single one; both go, which leaves the two spaces around
    // them side by side. The outer blanks are removed too.
    EXPECT_EQ(RemoveAmpersands("  &Save && close  "), "Save  close");
    EXPECT_EQ(RemoveAmpersands(std::string(1200, 'x')).size(), 1000u);
}

TEST(NonNumericChars, KeepsWhatIsNotPartOfANumber)
{
    EXPECT_EQ(NonNumericChars(" 12.5 kts "), "kts");
    EXPECT_EQ(NonNumericChars("-3"), "");
    // A blank text comes back as it is, whereas a text made up of a number alone gives an empty
    // result.
    EXPECT_EQ(NonNumericChars("   "), "   ");
    EXPECT_EQ(NonNumericChars(std::string(150, 'a')).size(), 100u);
}

TEST(HasLetter, CountsAsciiLettersOnly)
{
    EXPECT_TRUE(HasLetter("12a"));
    EXPECT_TRUE(HasLetter("Z"));
    EXPECT_FALSE(HasLetter("12.5 -"));
    // These bytes are accented letters in the code page but do not count, although Upper and Lower
    // do treat such letters as letters.
    EXPECT_FALSE(HasLetter("\xE9\xC9"));
}

struct IdCase {
    std::string text, id;
};

class ToIdentifierCases : public ::testing::TestWithParam<IdCase> {};

TEST_P(ToIdentifierCases, MakesAnElementId)
{
    EXPECT_EQ(ToIdentifier(GetParam().text), GetParam().id);
}

// Each character that is not an ASCII letter or digit becomes an underscore, and a leading digit
// gets one put before it: "2nd Race!" turns into "_2nd_race_". Different texts can therefore give
// the same id. The result is cut at 100 characters, and a blank text gives an empty id.
INSTANTIATE_TEST_SUITE_P(ToIdentifier, ToIdentifierCases,
                         ::testing::Values(IdCase{"2nd Race!", "_2nd_race_"}, IdCase{"", ""}, IdCase{"   ", ""},
                                           IdCase{"Gold Fleet", "gold_fleet"}, IdCase{"Caf\xE9", "caf_"},
                                           IdCase{"<b>", "_b_"}, IdCase{std::string(120, 'A'), std::string(100, 'a')}));

TEST(AppendCString, AppendsAfterTheTerminatorAndNeverOverruns)
{
    char buffer[8] = "ab";
    AppendCString(buffer, sizeof buffer, "cd ");
    EXPECT_STREQ(buffer, "abcd ");
    // Five characters are in the buffer already, so two more and the NUL fill its 8 bytes; "gh" is
    // dropped.
    AppendCString(buffer, sizeof buffer, "efgh");
    EXPECT_STREQ(buffer, "abcd ef"); // cut so that the NUL still fits

    // The length 7 keeps the NUL and "junk" in the string. The new text goes in at the first NUL
    // and everything after it is discarded, while the trailing blank of the added part stays.
    std::string text("xy\0junk", 7);
    AppendCString(text, "z ");
    EXPECT_EQ(text, "xyz ");
}

TEST(CaseConversion, CoversTheCodePagesLetters)
{
    // FF and 9A are letters whose upper-case forms, 9F and 8A, lie in the range from 80 to 9F, so
    // the usual step of 20 between the cases in Latin-1 does not cover them.
    EXPECT_EQ(Upper("abc \xE9\xFF\x9A"), "ABC \xC9\x9F\x8A");
    EXPECT_EQ(Lower("ABC \xC9\xD7"), "abc \xE9\xD7"); // the multiplication sign has no case
    EXPECT_EQ(Clip("  a b  "), "  a b");
    // LeftJustify removes leading blanks and Clip trailing ones; neither touches the blank inside,
    // and Trimmed does both.
    EXPECT_EQ(LeftJustify("  a b  "), "a b  ");
    EXPECT_EQ(Trimmed("  a b  "), "a b");
}

// ---- Choice lists -----------------------------------------------------------------------------

TEST(SplitPairsToList, KeepsOnlyCompletePairs)
{
    UQ list;
    // rec is the record being filled, and add() puts its contents into the list. This old entry
    // must be gone after the split, while INT in rec is expected to carry over into the new rows.
    list.rec.INT = 7;
    list.rec.STR = "old";
    list.add();
    // The third pair has no value and the fourth no text, so three of the five remain. The values,
    // given first, land in STR2, and the texts shown to the user in STR.
    SplitPairsToList(list, "|", "1|2||4|5", "By hand|All competitors|No competitors||Unsailed competitors");
    ASSERT_EQ(list.records(), 3u);
    EXPECT_EQ(list.rows[0].STR, "By hand");
    EXPECT_EQ(list.rows[0].STR2, "1");
    EXPECT_EQ(list.rows[2].STR, "Unsailed competitors");
    EXPECT_EQ(list.rows[2].STR2, "5");
    EXPECT_EQ(list.rows[2].INT, 7); // the other fields keep what the record held
}

TEST(SplitPairsAppend, AddsEveryPairAfterWhatIsThere)
{
    UQ list;
    SplitPairsToList(list, "|", "1|2", "One|Two");
    // Unlike SplitPairsToList, this keeps what is in the list and also takes incomplete pairs:
    // "Four" is added with an empty STR2.
    SplitPairsAppend(list, "|", "3|", "Three|Four");
    ASSERT_EQ(list.records(), 4u);
    EXPECT_EQ(list.rows[2].STR, "Three");
    EXPECT_EQ(list.rows[3].STR, "Four");
    EXPECT_EQ(list.rows[3].STR2, "");
}

TEST(SplitToList, AddsNonBlankFieldsOnly)
{
    UQ list;
    list.rec.STR = "stale";
    list.add();
    SplitToList(list, ",", "a,, b ,c");
    ASSERT_EQ(list.records(), 3u);
    // Blank fields are skipped, but a kept field is not trimmed, so the spaces around b remain.
    EXPECT_EQ(list.rows[1].STR, " b ");
    EXPECT_EQ(list.rows[2].STR, "c");
}

} // namespace
