#include "platform/qtext/qt_text.h"

#include "platform/files/codepage.h"
#include "tests/support/fixtures.h"
#include "tests/support/system_names.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::files::Cp1252ToUtf8;
using platform::files::Utf8ToCp1252;
using platform::qtext::FromQString;
using platform::qtext::ToQString;

QString FromUtf8(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A text shows every byte as a character of its own, the mark of a file name's carried bytes too:
// no character takes its neighbour with it, and the text comes back as it went.
TEST(QtText, EveryByteIsItsCharacterAndComesBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        all += '\x81';
    }
    EXPECT_EQ(ToQString(all), FromUtf8(Cp1252ToUtf8(all)));
    EXPECT_EQ(FromQString(ToQString(all)), all);
    EXPECT_EQ(ToQString("Caf\x81\xe9 Cup"), FromUtf8("Caf\u0081\u00e9 Cup"));
    EXPECT_EQ(ToQString("\x81\xc5\x81\x81"), FromUtf8("\u0081\u00c5\u0081\u0081"));
}

// A name shows as the system's other programs show it, and the name a dialog gives back through
// Qt's string is the file's own, bytes that are no UTF-8 included.
TEST(QtText, FileNamesShowAsTheSystemShowsThemAndComeBackFromQtWhole)
{
    const km::test::TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    for (const auto& name : km::test::SystemNames()) {
        const std::string native = folder.file(name.bytes);
        std::ofstream(native, std::ios::binary) << "x";
        const std::string held = platform::files::NameFromSystem(native);
        EXPECT_EQ(platform::qtext::NameToQString(held), FromUtf8(folder.file(name.shown))) << name.label;
        EXPECT_EQ(platform::qtext::NameToQString(folder.file("plain.blw")), FromUtf8(folder.file("plain.blw")));
        EXPECT_EQ(platform::qtext::NameFromQString(QFile::decodeName(native.c_str())), held) << name.label;
        std::filesystem::remove(native);
    }
}

// What the user types or pastes comes without DEL and the C1 controls, as without the controls below
// a space where it is stored; every other character as FromQString gives it.
TEST(QtText, ATypedTextLeavesOutDelAndTheC1Controls)
{
    QString typed = FromUtf8("Caf\u0081\u00e9 \u007f\u0080\u008d\u009f\u00a0\u20ac\t|");
    EXPECT_EQ(platform::qtext::FromTypedQString(typed), "Caf\xe9 \xa0\x80\t|");
    std::string every;
    for (int b = 0; b < 256; ++b) {
        if (b < 0x7f || b > 0x9f || platform::files::CodePointOfByte(static_cast<unsigned char>(b)) > 0x9f) {
            every += static_cast<char>(b);
        }
    }
    EXPECT_EQ(platform::qtext::FromTypedQString(ToQString(every)), every);
}

struct FromQtCase {
    const char* name;
    std::string utf8;
    std::string cp1252;
};

class FromQt : public ::testing::TestWithParam<FromQtCase> {};

TEST_P(FromQt, GivesTheNearestWindows1252Text)
{
    EXPECT_EQ(FromQString(FromUtf8(GetParam().utf8)), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(QtText, FromQt,
                         ::testing::Values(FromQtCase{"Latin1Letters", "R\u00e9gate \u00e0 Z\u00fcrich",
                                                      "R\xE9gate \xE0 Z\xFCrich"},
                                           FromQtCase{"EuroAndQuotes", "\u20ac \u201cx\u201d", "\x80 \x93x\x94"},
                                           FromQtCase{"MissingLetterIsOneQuestionMark", "\u0141\u00f3d\u017a",
                                                      "?\xF3"
                                                      "d?"},
                                           FromQtCase{"CharacterOutsideTheBmpIsOneQuestionMark", "a\U0001F600b", "a?b"},
                                           FromQtCase{"DecomposedLetterIsComposed", "Rene\u0301e",
                                                      "Ren\xE9"
                                                      "e"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(QtText, LoneSurrogateIsOneQuestionMark)
{
    QString text = QStringLiteral("a");
    text.append(QChar(0xD83D));
    text.append(QLatin1Char('b'));
    EXPECT_EQ(FromQString(text), "a?b");
}

// The program's own composing (platform/files) against Qt's Unicode normalization, which the
// windows use: a letter of the Latin, Greek and Cyrillic blocks followed by one or two accents must
// give the same Windows-1252 text either way.
std::string Utf8Of(const std::vector<char32_t>& codePoints)
{
    return QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size())).toStdString();
}

std::vector<char32_t> Letters()
{
    std::vector<char32_t> letters;
    for (int b = 0x20; b < 256; ++b) {
        letters.push_back(platform::files::CodePointOfByte(static_cast<unsigned char>(b)));
    }
    for (const auto& [first, last] :
         {std::pair<char32_t, char32_t>{0x0100, 0x024F}, {0x0370, 0x04FF}, {0x1E00, 0x1FFF}}) {
        for (char32_t cp = first; cp <= last; ++cp) {
            letters.push_back(cp);
        }
    }
    for (const char32_t sign : {0x2126, 0x212A, 0x212B, 0x2260}) {
        letters.push_back(sign);
    }
    return letters;
}

TEST(QtText, ComposingAgreesWithQtForEveryLetterAndAccent)
{
    for (const char32_t letter : Letters()) {
        for (char32_t accent = 0x0300; accent <= 0x036F; ++accent) {
            const std::string utf8 = Utf8Of({letter, accent});
            ASSERT_EQ(Utf8ToCp1252(utf8), FromQString(FromUtf8(utf8)))
                << std::hex << unsigned(letter) << " " << unsigned(accent);
        }
    }
}

TEST(QtText, ComposingAgreesWithQtForTwoAccents)
{
    for (const char32_t letter : std::u32string(U"AaCcEeIiNnOoSsUuYyZz\u00ea\u00e7\u0101\u03b1")) {
        for (char32_t first = 0x0300; first <= 0x036F; ++first) {
            for (char32_t second = 0x0300; second <= 0x036F; ++second) {
                const std::string utf8 = Utf8Of({letter, first, second, U'x'});
                ASSERT_EQ(Utf8ToCp1252(utf8), FromQString(FromUtf8(utf8)))
                    << std::hex << unsigned(letter) << " " << unsigned(first) << " " << unsigned(second);
            }
        }
    }
}

} // namespace
