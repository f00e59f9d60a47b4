/*
 * Feeds single key and value records to the series file reader and checks what they leave in the
 * tables, the SER options and the legacy values. The two numbers that go with a record mean
 * different things by key: a content type or a range for extra values, a scoring system's handle
 * for its parent. The fixture fills the default columns before each test, because column records
 * change existing columns and an unknown one is only logged.
 */
#include "keelmark/series_file/reader_series_keys.h"

#include <gtest/gtest.h>

#include "keelmark/series/col.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

using km::series::SCRCODEQ;

class ReaderSeriesKeys : public SeriesFileTest {
protected:
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        DefaultColumns();
    }
    static void Read(const char* key, const std::string& value, std::int64_t c = 0, std::int64_t r = 0)
    {
        ReadSeriesRecord(key, value, c, r, true, true);
    }
    // Returns a copy, so it has to be called again after each Read to see the change. Without a
    // match it gives a blank record, which makes the comparisons fail instead of the test crash.
    static ColRecord Column(std::int32_t what, const char* spec)
    {
        for (long i = 1; i <= COLQ.records(); ++i) {
            if (COLQ.at(i).WHAT == what && COLQ.at(i).SPEC == std::string_view(spec)) {
                return COLQ.at(i);
            }
        }
        return ColRecord{};
    }
};

TEST_F(ReaderSeriesKeys, ExtraRecordsReplaceByTypeAndClearARange)
{
    Read("xtra", "first", 3);
    Read("xtra", "second", 3);
    Read("xtra", "twenty", 20);
    ASSERT_EQ(XTRAQ.records(), 2);
    EXPECT_EQ(XTRAQ.at(1).CONTENT, "second");
    // A clear preceded by a blank is no clear.
    Read("xtra", " +++clear+++", 4);
    EXPECT_EQ(XTRAQ.records(), 3);
    // The two numbers are the first and last type to clear: 1 to 19 takes out types 3 and 4 and
    // leaves 20.
    Read("xtra", "+++clear+++", 1, 19);
    ASSERT_EQ(XTRAQ.records(), 1);
    EXPECT_EQ(XTRAQ.at(1).CONTENTTYPE, 20);
    // A range as wide as the handles allow takes no time (applied directly: a record would raise
    // the program's handle counter to its end).
    RecordContext ctx;
    ctx.key = "xtra";
    ctx.value = ctx.shortValue = "+++clear+++";
    ctx.comHandle = 0;
    ctx.racHandle = 2147483647;
    ReadSeriesKey(ctx);
    EXPECT_TRUE(ctx.seriesKeyApplied);
    EXPECT_EQ(XTRAQ.records(), 0);
}

TEST_F(ReaderSeriesKeys, ColumnRecordsUpdateTheDefaultColumns)
{
    // The file's Helm is matched to the column HelmName.
    Read("column", "1|Helm|5|Yes|Yes|120||");
    const ColRecord helm = Column(kColField, "HelmName");
    EXPECT_EQ(helm.RANK, 5);
    EXPECT_EQ(helm.WIDTH, 120);
    EXPECT_EQ(helm.NAME, "");
    // The HTML part ends at the next bar, so the closing tag after it is dropped.
    Read("column", "1|SailNo|4|Yes|No|70|Sail|<b>`*`|</b>");
    EXPECT_EQ(Column(kColField, "SailNo").HTML, "<b>`*`");
    Read("column", "1|NoSuchField|4|Yes|No|70||");
    EXPECT_TRUE(Logged("Unknown column Id in file = NoSuchField"));
    // Older column keys.
    Read("serclubcol", "88");
    Read("serviewclubcol", "0");
    EXPECT_EQ(Column(kColField, "Club").WIDTH, 88);
    EXPECT_EQ(Column(kColField, "Club").VIEW, "No");
    EXPECT_EQ(Column(kColField, "Club").PUBLISH, "No");
    // Text that is no number still switches the column on; the 0 above switched it off.
    Read("serviewclubcol", "perhaps");
    EXPECT_EQ(Column(kColField, "Club").VIEW, "Yes");
    Read("sertotalcolname", "Points");
    EXPECT_EQ(Column(kColField, "Nett").NAME, "Points");
}

TEST_F(ReaderSeriesKeys, CodesSwitchesAndPrizesAddAnEntryEach)
{
    // The handle comes from the 7 inside the value; the 99 and 98 passed beside it are not used.
    // The key code is the code in lower case.
    Read("scrcode", "DNF|Race entries + 1||Yes|Yes||spare|spare|spare|spare|spare|Yes|No|No|7||Did not finish", 99, 98);
    ASSERT_EQ(SCRCODEQ.records(), 1);
    EXPECT_EQ(SCRCODEQ.at(1).HANDLE, 7);
    EXPECT_EQ(SCRCODEQ.at(1).OPTIONS, "");
    EXPECT_EQ(SCRCODEQ.at(1).KEYCODE, "dnf");
    Read("ui", "1|0|1");
    // Switches go by position, and a record may stop early: the second place is MULTIPLESS.
    Read("ui", "0|1");
    ASSERT_EQ(UIQ.records(), 2);
    EXPECT_EQ(UIQ.at(1).COMPFIELDS, 1);
    EXPECT_EQ(UIQ.at(2).MULTIPLESS, 1);
    Read("prize", "2|Overall|Fleet^Gold");
    Read("sersprize", "1|Youth|ignored");
    ASSERT_EQ(SERPRIZEQ.records(), 2);
    EXPECT_EQ(SERPRIZEQ.at(1).PACKED, "Fleet^Gold");
    EXPECT_EQ(SERPRIZEQ.at(2).CATEGORY, "Youth");
    EXPECT_EQ(SERPRIZEQ.at(2).PACKED, "");
}

TEST_F(ReaderSeriesKeys, OptionsAndLegacyValues)
{
    Read("sermynotes", "one|two");
    EXPECT_EQ(SER.sermynotes, "one\r\ntwo");
    // The bar becomes two characters, so 999 + 2 + 1 makes 1002, which is cut to 1000.
    Read("sermynotes", std::string(999, 'x') + "|y");
    EXPECT_EQ(SER.sermynotes.size(), 1000u);
    Read("serscoringsystem", "Old");
    Read("sergroupscored", "Fleet");
    EXPECT_EQ(Legacy.scoringSystemName, "Score by Fleet");
    // An empty group leaves the name made from the earlier one in place.
    Read("sergroupscored", "");
    EXPECT_EQ(Legacy.scoringSystemName, "Score by Fleet");
    Read("scrparent", "2.9", 4);
    EXPECT_EQ(km::series::SCRQ.at(1).PARENT, 2);
    Read("serversion", "3.1");
    EXPECT_EQ(SeriesVersion, "3.1");
    // The file's version goes to SeriesVersion alone; the option keeps the program's own.
    EXPECT_EQ(SER.serversion, kProgramVersion);
}

} // namespace
} // namespace km::series::test
