#include "platform/files/codepage.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

using platform::files::Cp1252ToUtf8;
using platform::files::FromQString;
using platform::files::ToQString;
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
    EXPECT_EQ(FromQString(ToQString(c.cp1252)), c.cp1252);
    EXPECT_EQ(ToQString(c.cp1252), QString::fromUtf8(c.utf8.data(), static_cast<qsizetype>(c.utf8.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Codepage, BothWays,
    ::testing::Values(CodepageCase{"Empty", "", ""}, CodepageCase{"Ascii", "Sail 1234, \"Bob\"", "Sail 1234, \"Bob\""},
                      CodepageCase{"NulAndControls", std::string("a\0b\r\n\x1A", 6), std::string("a\0b\r\n\x1A", 6)},
                      CodepageCase{"Latin1Letters", "R\xE9gate \xE0 Z\xFCrich \xD8", "R\u00e9gate \u00e0 Z\u00fcrich \u00d8"},
                      CodepageCase{"EuroSign", "\x80", "\u20ac"},
                      CodepageCase{"Quotes", "\x93x\x94 \x91y\x92", "\u201cx\u201d \u2018y\u2019"},
                      CodepageCase{"DashesAndEllipsis", "\x96\x97\x85", "\u2013\u2014\u2026"},
                      CodepageCase{"CaronLetters", "\x8A\x9A\x8E\x9E\x9F", "\u0160\u0161\u017d\u017e\u0178"},
                      CodepageCase{"TradeMark", "\x99", "\u2122"},
                      CodepageCase{"UnassignedBytesAsC1Controls", "\x81\x8D\x8F\x90\x9D",
                                   "\u0081\u008d\u008f\u0090\u009d"},
                      CodepageCase{"NoBreakSpaceAndYDiaeresis", "\xA0\xFF", "\u00a0\u00ff"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Codepage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(FromQString(ToQString(all)), all);
}

struct OneWayCase {
    const char* name;
    std::string utf8;
    std::string cp1252;
};

class FromUtf8 : public ::testing::TestWithParam<OneWayCase> {};

TEST_P(FromUtf8, GivesTheNearestWindows1252Text)
{
    const OneWayCase& c = GetParam();
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    EXPECT_EQ(FromQString(QString::fromUtf8(c.utf8.data(), static_cast<qsizetype>(c.utf8.size()))), c.cp1252);
}

INSTANTIATE_TEST_SUITE_P(
    Codepage, FromUtf8,
    ::testing::Values(OneWayCase{"MissingLetterIsOneQuestionMark", "\u0141\u00f3d\u017a", "?\xF3" "d?"},
                      OneWayCase{"CharacterOutsideTheBmpIsOneQuestionMark", "a\U0001F600b", "a?b"},
                      OneWayCase{"C1ControlWithALetterOfItsOwnIsMissing", "\u0080", "?"},
                      OneWayCase{"DecomposedLetterIsComposed", "Rene\u0301e", "Ren\xE9" "e"},
                      OneWayCase{"DecomposedCaronLetter", "S\u030C", "\x8A"},
                      OneWayCase{"GreekHasNoLetters", "\u03b1\u03b2", "??"}),
    [](const auto& param) { return std::string(param.param.name); });

struct BadUtf8Case {
    const char* name;
    std::string bytes;
    std::string cp1252;
};

class MalformedUtf8 : public ::testing::TestWithParam<BadUtf8Case> {};

TEST_P(MalformedUtf8, GivesOneQuestionMarkPerBadByte)
{
    EXPECT_EQ(Utf8ToCp1252(GetParam().bytes), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Codepage, MalformedUtf8,
                         ::testing::Values(BadUtf8Case{"StrayContinuation", "a\x80z", "a?z"},
                                           BadUtf8Case{"TruncatedAtEnd", "a\xC3", "a?"},
                                           BadUtf8Case{"TruncatedBeforeAscii", "\xE2\x82z", "??z"},
                                           BadUtf8Case{"Overlong", "\xC0\xAF", "??"},
                                           BadUtf8Case{"EncodedSurrogate", "\xED\xA0\x80", "???"},
                                           BadUtf8Case{"PastTheLastCharacter", "\xF4\x90\x80\x80", "????"},
                                           BadUtf8Case{"Latin1BytesNotUtf8", "R\xE9gate", "R?gate"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Codepage, LoneSurrogateInAQStringIsOneQuestionMark)
{
    QString text = QStringLiteral("a");
    text.append(QChar(0xD83D));
    text.append(QLatin1Char('b'));
    EXPECT_EQ(FromQString(text), "a?b");
}

}  // namespace
