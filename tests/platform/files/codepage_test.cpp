/*
 * Checks the conversions between UTF-8 and Windows-1252, the form a system's file name takes
 * inside the program, and the text shown on a terminal. Exact pairs are converted both ways; text
 * that Windows-1252 cannot hold goes one way, to question marks. File names must come back byte
 * for byte, so they go through NameFromSystem and NameToSystem, with byte 0x81 marking what
 * Windows-1252 lacks. The last tests join letters to separate accents, from one table that says
 * both what must compose and what may not.
 */
#include "platform/files/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/system_names.h"

namespace {

using platform::files::Cp1252ToUtf8;
using platform::files::NameFromSystem;
using platform::files::NameToSystem;
using platform::files::Utf8ToCp1252;

struct CodepageCase {
    const char* name;
    std::string cp1252;
    std::string utf8;
};

class BothWays : public ::testing::TestWithParam<CodepageCase> {};

TEST_P(BothWays, ConvertsAndComesBack)
{
    const CodepageCase& c = GetParam();
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
}

// NulAndControls gives its length, 6, since a string built from the bare literal would stop at the
// NUL and hold just the a. The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in
// Windows-1252 and become the C1 controls of the same number, which lets them come back.
INSTANTIATE_TEST_SUITE_P(
    Codepage, BothWays,
    ::testing::Values(
        CodepageCase{"Empty", "", ""}, CodepageCase{"Ascii", "Sail 1234, \"Bob\"", "Sail 1234, \"Bob\""},
        CodepageCase{"NulAndControls", std::string("a\0b\r\n\x1A", 6), std::string("a\0b\r\n\x1A", 6)},
        CodepageCase{"Latin1Letters", "R\xE9gate \xE0 Z\xFCrich \xD8", "R\u00e9gate \u00e0 Z\u00fcrich \u00d8"},
        CodepageCase{"EuroSign", "\x80", "\u20ac"},
        CodepageCase{"Quotes", "\x93x\x94 \x91y\x92", "\u201cx\u201d \u2018y\u2019"},
        CodepageCase{"DashesAndEllipsis", "\x96\x97\x85", "\u2013\u2014\u2026"},
        CodepageCase{"CaronLetters", "\x8A\x9A\x8E\x9E\x9F", "\u0160\u0161\u017d\u017e\u0178"},
        CodepageCase{"TradeMark", "\x99", "\u2122"},
        CodepageCase{"UnassignedBytesAsC1Controls", "\x81\x8D\x8F\x90\x9D", "\u0081\u008d\u008f\u0090\u009d"},
        CodepageCase{"NoBreakSpaceAndYDiaeresis", "\xA0\xFF", "\u00a0\u00ff"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Codepage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

// ---- File names

TEST(FileNames, EveryNameOfTheSystemComesBackByteForByte)
{
    std::vector<std::string> names;
    for (const auto& name : km::test::SystemNames()) {
        names.push_back(name.bytes);
    }
    // The mark itself, the other unassigned bytes' characters, "?" and bytes that start no character.
    names.push_back("a\u0081b \u008d\u0090 what?.blw");
    // 0x81 alone starts no character, 0xC2 0x81 is U+0081 written properly, and 0xFF, 0xFE and
    // 0x80 are bad again, so the mark byte stands here both as a stray byte and inside a whole
    // character.
    names.push_back("\x81\xc2\x81\xff\xfe\x80.blw");
    names.push_back("cut \xc3");
    for (const std::string& bytes : names) {
        EXPECT_EQ(NameToSystem(NameFromSystem(bytes)), bytes) << bytes;
    }
}

TEST(FileNames, ANameWindows1252HoldsIsHeldAsItsText)
{
    EXPECT_EQ(NameFromSystem("/home/club/R\u00e9gates d'\u00e9t\u00e9 \u2013 \u20ac.blw"),
              "/home/club/R\xe9gates d'\xe9t\xe9 \x96 \x80.blw");
    // What Windows-1252 lacks is carried, byte by byte, and nothing is composed.
    const std::string mixed = std::string("\u0141") + '\xe9' + "e\u0301";
    EXPECT_EQ(NameFromSystem(mixed), "\x81\xc5\x81\x81\x81\xe9\x65\x81\xcc\x81\x81");
    // A name typed in the program converts as any text.
    for (const std::string typed : {"R\xe9sultats \x80 Sept.blw", "a\x81", "\x81-"}) {
        // A 0x81 at the end or before an ASCII character carries no byte, as carried bytes are
        // 0x80 or higher, so it goes out as U+0081.
        EXPECT_EQ(NameToSystem(typed), Cp1252ToUtf8(typed)) << typed;
    }
}

// ---- The terminal

struct TerminalCase {
    const char* name;
    std::string text;
    std::string told;
};

class ToTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ToTerminal, WritesValidUtf8ThatShowsTheNamesCharacters)
{
    const TerminalCase& c = GetParam();
    const std::string told = platform::files::TerminalText(c.text);
    EXPECT_EQ(told, c.told);
    EXPECT_TRUE(platform::files::IsValidUtf8(told));
}

INSTANTIATE_TEST_SUITE_P(
    Codepage, ToTerminal,
    ::testing::Values(TerminalCase{"PlainText", "R\xe9gates \x80 5", "R\u00e9gates \u20ac 5"},
                      // The system's name of a file in a folder "\u0141\u00f3d\u017a": its own characters.
                      TerminalCase{"CarriedName", NameFromSystem("club/\u0141\u00f3d\u017a/\u017bagle2.blw"),
                                   "club/\u0141\u00f3d\u017a/\u017bagle2.blw"},
                      // A text's byte 0x81 before a letter, and a name's byte that makes no character: the byte 0x81
                      // and the letter, each its Windows-1252 character.
                      TerminalCase{"MarkBeforeALetter", "Sally \x81\xe9Jones", "Sally \u0081\u00e9Jones"},
                      TerminalCase{"NameOfALatin1System", NameFromSystem("r\xe9sultat.blw"), "r\u0081\u00e9sultat.blw"},
                      // A character cut short after its first byte, then a whole one.
                      TerminalCase{"CutCharacterThenAWholeOne", "\x81\xc5\x81\xc5\x81\xbb.", "\u0081\u00c5\u017b."},
                      TerminalCase{"MarkAtTheEndAndBeforeAscii", "a\x81-b\x81", "a\u0081-b\u0081"}),
    [](const auto& param) { return std::string(param.param.name); });

struct OneWayCase {
    const char* name;
    std::string utf8;
    std::string cp1252;
};

class FromUtf8 : public ::testing::TestWithParam<OneWayCase> {};

// Checked one way, since a question mark cannot tell which character it replaced.
TEST_P(FromUtf8, GivesTheNearestWindows1252Text)
{
    const OneWayCase& c = GetParam();
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
}

// Accents in any order count as the same text: c with cedilla and acute makes one character, hence
// one question mark, either way round. E with cedilla has no form with an acute, so that pair
// gives two. U+0080 is missing because byte 0x80 is the euro sign. The angstrom sign becomes \xC5
// in a text with an accent to compose, and a question mark by itself.
INSTANTIATE_TEST_SUITE_P(Codepage, FromUtf8,
                         ::testing::Values(OneWayCase{"MissingLetterIsOneQuestionMark", "\u0141\u00f3d\u017a",
                                                      "?\xF3"
                                                      "d?"},
                                           OneWayCase{"CharacterOutsideTheBmpIsOneQuestionMark", "a\U0001F600b", "a?b"},
                                           OneWayCase{"C1ControlWithALetterOfItsOwnIsMissing", "\u0080", "?"},
                                           OneWayCase{"DecomposedLetterIsComposed", "Rene\u0301e",
                                                      "Ren\xE9"
                                                      "e"},
                                           OneWayCase{"DecomposedCaronLetter", "S\u030C", "\x8A"},
                                           OneWayCase{"GreekHasNoLetters", "\u03b1\u03b2", "??"},
                                           // Composing, as NFC does: accents in any order, letters that compose to a
                                           // character Windows-1252 lacks, accents that stay alone.
                                           OneWayCase{"CedillaLetterTakesNoAcute", "E\u0327\u0301x", "??x"},
                                           OneWayCase{"CedillaAndAcuteInEitherOrder", "c\u0301\u0327|c\u0327\u0301",
                                                      "?|?"},
                                           OneWayCase{"TwoAccentsComposeToOneMissingLetter", "e\u0302\u0323", "?"},
                                           OneWayCase{"ComposedLetterTakesAnAccentBelow", "\u00ea\u0323", "?"},
                                           OneWayCase{"LetterWithoutThatAccentIsOneQuestionMark", "e\u0304", "?"},
                                           OneWayCase{"SecondAccentOfTheSameKindStaysAlone", "e\u0301\u0301", "\xE9?"},
                                           OneWayCase{"BlockedAccentStaysAlone", "a\u0301\u0300", "\xE1?"},
                                           OneWayCase{"AccentAfterAnotherClassStillJoins", "a\u0316\u0301", "\xE1?"},
                                           OneWayCase{"AccentAtTheStartStaysAlone", "\u0301e", "?e"},
                                           OneWayCase{"ToneMarkStandsForTheAcute", "e\u0341", "\xE9"},
                                           OneWayCase{"AngstromSignInAComposedText", "\u212b e\u0301", "\xC5 \xE9"},
                                           OneWayCase{"AngstromSignAloneIsMissing", "\u212b", "?"},
                                           OneWayCase{"NoAccentAcrossABadByte", "e\xFF\u0301", "e??"},
                                           OneWayCase{"GraphemeJoinerBlocks", "e\u034f\u0301", "e??"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct BadUtf8Case {
    const char* name;
    std::string bytes;
    std::string cp1252;
};

class MalformedUtf8 : public ::testing::TestWithParam<BadUtf8Case> {};

// The count differs from that of a whole character that is merely missing: U+1F600 takes four
// bytes and gives one question mark, while four bytes that form no character give four.
TEST_P(MalformedUtf8, GivesOneQuestionMarkPerBadByte)
{
    EXPECT_EQ(Utf8ToCp1252(GetParam().bytes), GetParam().cp1252);
}

// C0 AF would be a slash in too many bytes, ED A0 80 the surrogate U+D800, and F4 90 80 80 the
// number 0x110000, one past the last character. In E2 82 z the z must survive: the bad sequence
// ends where the next byte cannot continue it.
INSTANTIATE_TEST_SUITE_P(Codepage, MalformedUtf8,
                         ::testing::Values(BadUtf8Case{"StrayContinuation", "a\x80z", "a?z"},
                                           BadUtf8Case{"TruncatedAtEnd", "a\xC3", "a?"},
                                           BadUtf8Case{"TruncatedBeforeAscii", "\xE2\x82z", "??z"},
                                           BadUtf8Case{"Overlong", "\xC0\xAF", "??"},
                                           BadUtf8Case{"EncodedSurrogate", "\xED\xA0\x80", "???"},
                                           BadUtf8Case{"PastTheLastCharacter", "\xF4\x90\x80\x80", "????"},
                                           BadUtf8Case{"Latin1BytesNotUtf8", "R\xE9gate", "R?gate"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Every Windows-1252 letter that Unicode also writes as a letter and an accent, in that form.
struct DecomposedLetter {
    unsigned char byte;
    char letter;
    char32_t accent;
};
// Serves two tests: the pairs here must compose, and the test of the other characters leaves out
// the letters and bytes listed. Without the row of 0xC7 that test would fail, as C with a cedilla
// gives neither of the two results it accepts.
constexpr DecomposedLetter kDecomposedLetters[] = {
    {0x8A, 'S', 0x030C}, {0x8E, 'Z', 0x030C}, {0x9A, 's', 0x030C}, {0x9E, 'z', 0x030C}, {0x9F, 'Y', 0x0308},
    {0xC0, 'A', 0x0300}, {0xC1, 'A', 0x0301}, {0xC2, 'A', 0x0302}, {0xC3, 'A', 0x0303}, {0xC4, 'A', 0x0308},
    {0xC5, 'A', 0x030A}, {0xC7, 'C', 0x0327}, {0xC8, 'E', 0x0300}, {0xC9, 'E', 0x0301}, {0xCA, 'E', 0x0302},
    {0xCB, 'E', 0x0308}, {0xCC, 'I', 0x0300}, {0xCD, 'I', 0x0301}, {0xCE, 'I', 0x0302}, {0xCF, 'I', 0x0308},
    {0xD1, 'N', 0x0303}, {0xD2, 'O', 0x0300}, {0xD3, 'O', 0x0301}, {0xD4, 'O', 0x0302}, {0xD5, 'O', 0x0303},
    {0xD6, 'O', 0x0308}, {0xD9, 'U', 0x0300}, {0xDA, 'U', 0x0301}, {0xDB, 'U', 0x0302}, {0xDC, 'U', 0x0308},
    {0xDD, 'Y', 0x0301}, {0xE0, 'a', 0x0300}, {0xE1, 'a', 0x0301}, {0xE2, 'a', 0x0302}, {0xE3, 'a', 0x0303},
    {0xE4, 'a', 0x0308}, {0xE5, 'a', 0x030A}, {0xE7, 'c', 0x0327}, {0xE8, 'e', 0x0300}, {0xE9, 'e', 0x0301},
    {0xEA, 'e', 0x0302}, {0xEB, 'e', 0x0308}, {0xEC, 'i', 0x0300}, {0xED, 'i', 0x0301}, {0xEE, 'i', 0x0302},
    {0xEF, 'i', 0x0308}, {0xF1, 'n', 0x0303}, {0xF2, 'o', 0x0300}, {0xF3, 'o', 0x0301}, {0xF4, 'o', 0x0302},
    {0xF5, 'o', 0x0303}, {0xF6, 'o', 0x0308}, {0xF9, 'u', 0x0300}, {0xFA, 'u', 0x0301}, {0xFB, 'u', 0x0302},
    {0xFC, 'u', 0x0308}, {0xFD, 'y', 0x0301}, {0xFF, 'y', 0x0308},
};

// Encodes by hand, so the input does not depend on the converter being checked. U+0301 takes the
// two-byte branch: 0xC0 | 0x0C is CC and 0x80 | 0x01 is 81. Three bytes reach to U+FFFF, so a
// higher code point must not be passed.
std::string Utf8Of(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

TEST(Codepage, EveryCharacterComposesFromItsLetterAndAccent)
{
    for (const DecomposedLetter& c : kDecomposedLetters) {
        const std::string decomposed = std::string(1, c.letter) + Utf8Of(c.accent);
        EXPECT_EQ(Utf8ToCp1252(decomposed), std::string(1, static_cast<char>(c.byte))) << int(c.byte);
        // In a name, between other letters, and after a letter of its own that needs composing.
        EXPECT_EQ(Utf8ToCp1252("x" + decomposed + "y"), "x" + std::string(1, static_cast<char>(c.byte)) + "y");
        EXPECT_EQ(Utf8ToCp1252("e\u0301" + decomposed), "\xE9" + std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(Codepage, EveryOtherCharacterStaysItselfBesideAnAccent)
{
    for (int b = 0; b < 256; ++b) {
        bool composes = false;
        for (const DecomposedLetter& c : kDecomposedLetters) {
            // Both the finished character and its bare letter count, so the row of 0xC7 keeps both
            // 0xC7 and C out of the cedilla check below.
            composes = composes || c.byte == b || static_cast<unsigned char>(c.letter) == b;
        }
        const char byte = static_cast<char>(b);
        // The character itself, then a composed accent: it is unchanged however the text composes.
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(std::string(1, byte)) + "e\u0301"), std::string(1, byte) + "\xE9") << b;
        if (!composes && b >= 0x20) {
            // A cedilla after a character that is neither a Windows-1252 letter with an accent nor
            // the letter of one: one character Windows-1252 lacks, or the character and a lone
            // accent.
            const std::string text = Utf8ToCp1252(Cp1252ToUtf8(std::string(1, byte)) + "\u0327");
            // G with a cedilla is one character and gives a lone question mark; x has no such form
            // and gives x and a question mark.
            EXPECT_TRUE(text == "?" || text == std::string(1, byte) + "?") << b << " " << text;
        }
    }
}

} // namespace
