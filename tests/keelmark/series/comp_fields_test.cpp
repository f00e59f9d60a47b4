/*
 * Tests access to competitor fields by text key. The first tests check the field table itself: its
 * keys, numbers, file order and multi-line marks. The later ones set and get fields of the current
 * record COMQ.rec, covering the cut at a field's width, the rule that turns text into whole
 * numbers, and the message for an unknown key. Setting a field touches only that record buffer,
 * not the stored table.
 */
#include "keelmark/series/comp_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::AddCompetitor;
using test::CountMessages;
using test::SeriesTest;

// A field with an empty key cannot be reached by SetCompField or GetCompField. HANDLE and ISHIGHPT
// are kept out this way, and a new keyed field changes the count of 211.
TEST(CompFieldKeys, EveryFieldButHandleAndIsHighPointHasItsLabelInLowerCase)
{
    int keyed = 0;
    for (const auto& f : ComFields()) {
        if (f.desc.label == "HANDLE" || f.desc.label == "ISHIGHPT") {
            EXPECT_TRUE(f.key.empty()) << f.desc.label;
            continue;
        }
        ++keyed;
        std::string lower;
        for (char c : f.desc.label) {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values other than EOF.
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(f.key, lower);
        // Compares addresses, so the lookup must return the table's own entry and not a copy; the
        // loop takes f by reference for this reason.
        EXPECT_EQ(FindCompField(f.key), &f);
    }
    EXPECT_EQ(keyed, 211);
}

struct KeyCase {
    std::string_view key;
    int number; // 0: no field
};

class CompFieldNumberByKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CompFieldNumberByKey, MatchesLowerCasedWithTrailingBlanksIgnored)
{
    EXPECT_EQ(CompFieldNumber(GetParam().key), GetParam().number);
    EXPECT_EQ(IsCompFieldKey(GetParam().key), GetParam().number != 0 ? 1 : 0);
}

// Case and trailing blanks are ignored, but a leading or inner blank makes the key unknown. The
// whole key must match: neither the beginning "helm" nor the overlong "stargrindaddressx" finds a
// field.
INSTANTIATE_TEST_SUITE_P(Keys, CompFieldNumberByKey,
                         ::testing::Values(KeyCase{"total", 3}, KeyCase{"sailno", 7}, KeyCase{"SailNo", 7},
                                           KeyCase{"SAILNO", 7}, KeyCase{"sailno   ", 7}, KeyCase{" sailno", 0},
                                           KeyCase{"Sail No", 0}, KeyCase{"medicalflag", 48}, KeyCase{"HelmName", 49},
                                           KeyCase{"helmnotes", 59}, KeyCase{"crewname", 60},
                                           KeyCase{"MaintrimAgeGroup", 139}, KeyCase{"guestnotes", 213},
                                           KeyCase{"StargrindMemberNo", 187}, KeyCase{"handle", 0},
                                           KeyCase{"ishighpt", 0}, KeyCase{"compsailno", 0}, KeyCase{"comphigh", 0},
                                           KeyCase{"", 0}, KeyCase{"helm", 0}, KeyCase{"stargrindaddressx", 0}));

// The file order runs two behind the field number: total is field 3 and record 1, sailno field 7
// and record 5, guestnotes field 213 and record 211. ISHIGHPT has no key but is still written, as
// record 212, so a reordered field also moves its file record.
TEST(CompFieldFile, RecordsFollowTheFieldOrderAndEndWithHighPoint)
{
    const auto file = ComFileFields();
    ASSERT_EQ(file.size(), 212u);
    EXPECT_EQ(file[0]->fileKey, "comptotal");
    EXPECT_EQ(file[4]->fileKey, "compsailno");
    EXPECT_EQ(file[210]->fileKey, "compguestnotes");
    EXPECT_EQ(file[211]->fileKey, "comphigh");
    EXPECT_EQ(file[211]->desc.label, "ISHIGHPT");
    for (std::size_t i = 0; i < file.size(); ++i) {
        EXPECT_EQ(file[i]->fileOrder, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(ComFields()[0].fileOrder, 0); // HANDLE travels as the record's handle
    int multiLine = 0;
    for (const auto& f : ComFields()) {
        multiLine += f.multiLine ? 1 : 0;
    }
    EXPECT_EQ(multiLine, 2);
    EXPECT_TRUE(FindCompField("privatenotes")->multiLine);
    EXPECT_TRUE(FindCompField("medical")->multiLine);
}

struct WidthCase {
    std::string_view key;
    std::size_t width;
};

class CompFieldWidth : public SeriesTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(CompFieldWidth, ALongerTextIsCutAtTheWidth)
{
    // Longer than the widest field tested, medical with 500, so the cut takes effect in each case.
    const std::string value(600, 'x');
    SetCompField(GetParam().key, value);
    EXPECT_EQ(GetCompField(GetParam().key), value.substr(0, GetParam().width));
}

INSTANTIATE_TEST_SUITE_P(Widths, CompFieldWidth,
                         ::testing::Values(WidthCase{"sailno", 20}, WidthCase{"altsailno", 20}, WidthCase{"notes", 100},
                                           WidthCase{"privatenotes", 40}, WidthCase{"medical", 500},
                                           WidthCase{"windrats", 100}, WidthCase{"helmname", 250},
                                           WidthCase{"helmid", 40}, WidthCase{"guestphoto", 100},
                                           WidthCase{"teamemail", 40}));

TEST_F(SeriesTest, TextFieldsReadBackClipped)
{
    SetCompField("helmname", "Ann");
    EXPECT_EQ(GetCompField("helmname"), "Ann");
    EXPECT_EQ(COMQ.rec.HELMNAME, "Ann");
    // Trailing blanks are gone when the text is read back, and the key may be in any case for both
    // setting and getting.
    SetCompField("Boat", "Blue Heron   ");
    EXPECT_EQ(GetCompField("BOAT"), "Blue Heron");
}

struct NumberCase {
    std::string_view text;
    std::int32_t value;
};

class WholeNumberField : public SeriesTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(WholeNumberField, TextIsReadByTheWholeNumberRule)
{
    SetCompField("exclude", GetParam().text);
    EXPECT_EQ(COMQ.rec.EXCLUDE, GetParam().value);
    EXPECT_EQ(GetCompField("exclude"), std::to_string(GetParam().value));
}

// Leading white space is skipped, a minus is accepted but a plus is not, and reading stops at the
// first character that does not fit. Exponents count before the fraction is dropped toward zero:
// "25e-1" is 2.5 and gives 2. Results outside 32 bits stop at the nearest limit, while a zero
// stays 0 whatever its exponent.
INSTANTIATE_TEST_SUITE_P(Numbers, WholeNumberField,
                         ::testing::Values(NumberCase{"1", 1}, NumberCase{" 7abc", 7}, NumberCase{"1.9", 1},
                                           NumberCase{"-1.9", -1}, NumberCase{"1,5", 1}, NumberCase{"2e1", 20},
                                           NumberCase{"2E+1", 20}, NumberCase{"25e-1", 2}, NumberCase{"-1", -1},
                                           NumberCase{"Yes", 0}, NumberCase{"", 0}, NumberCase{"+1", 0},
                                           NumberCase{"\t\n 12", 12}, NumberCase{"-", 0}, NumberCase{".5", 0},
                                           NumberCase{"3e", 3}, NumberCase{"99999999999", 2147483647},
                                           NumberCase{"-1e300", -2147483647 - 1}, NumberCase{"0e99999", 0},
                                           NumberCase{"-0.0e5000", 0}, NumberCase{"1e99999", 2147483647},
                                           NumberCase{"5e-99999", 0}));

// The 64-bit reading stops at 4000000000000000000 either way, and the 32-bit one equals it
// clamped. "2147483648" stays itself in the first and becomes 2147483647 in the second, so only
// the first shows that the limit was passed.
TEST(TextToWhole64, TellsNumbersBeyond32BitsFromTheLargest)
{
    struct Case {
        std::string_view text;
        std::int64_t value;
    };
    for (const Case c : {Case{"2147483647", 2147483647}, Case{"2147483648", 2147483648LL},
                         Case{" -1099511627776.9x", -1099511627776LL}, Case{"1e40", 4000000000000000000LL},
                         Case{"-1e40", -4000000000000000000LL}, Case{"0e99999", 0}, Case{"+5", 0}, Case{"12", 12}}) {
        EXPECT_EQ(TextToWhole64(c.text), c.value) << c.text;
        EXPECT_EQ(TextToWhole(c.text), std::clamp<std::int64_t>(c.value, INT32_MIN, INT32_MAX)) << c.text;
    }
}

// A number field has no blank state: unset and zero both read "0", so a caller cannot tell them
// apart by the text.
TEST_F(SeriesTest, ANumberFieldNeverReadsEmpty)
{
    EXPECT_EQ(GetCompField("exclude"), "0");
    EXPECT_EQ(GetCompField("alias"), "0");
    COMQ.rec.MEDICALFLAG = -3;
    EXPECT_EQ(GetCompField("MedicalFlag"), "-3");
}

TEST_F(SeriesTest, AnUnknownKeyIsToldAsPassedAndChangesNothing)
{
    COMQ.rec.SAILNO = "GBR 1";
    // Starts non-empty so that the check below proves the call returned an empty text.
    std::string got = "x";
    EXPECT_EQ(CountMessages([&] { got = GetCompField("Sail No"); }, "Cannot find field Sail No"), 1);
    EXPECT_EQ(got, "");
    EXPECT_EQ(CountMessages([&] { SetCompField("HANDLE", "5"); }, "Cannot find field HANDLE"), 1);
    EXPECT_EQ(COMQ.rec.HANDLE, 0);
    // Asking whether a key exists is silent, so callers can test a key first without raising the
    // message.
    EXPECT_EQ(CountMessages([&] { EXPECT_EQ(IsCompFieldKey("ishighpt"), 0); }, "Cannot find field"), 0);
}

TEST_F(SeriesTest, WithinOneOperationAnUnknownKeyIsToldOnce)
{
    const int shown = CountMessages(
        [] {
            // Ends with the lambda, so the single call further down falls outside it and reports
            // again.
            km::services::MessageOperation once;
            for (int i = 0; i < 5; ++i) {
                GetCompField("nosuchfield");
            }
        },
        "Cannot find field");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(CountMessages([] { GetCompField("nosuchfield"); }, "Cannot find field"), 1); // a new operation
}

// The second get reloads record 1 from the table and overwrites the edited buffer, so the old sail
// number returns. An edit is lost unless the record is written back before the next get.
TEST_F(SeriesTest, SettingAFieldChangesOnlyTheCurrentRecord)
{
    AddCompetitor([](ComRecord& c) { c.SAILNO = "GBR 1"; });
    ASSERT_TRUE(COMQ.get(1));
    SetCompField("sailno", "NED 9");
    ASSERT_TRUE(COMQ.get(1));
    EXPECT_EQ(GetCompField("sailno"), "GBR 1");
}

} // namespace
} // namespace km::series
