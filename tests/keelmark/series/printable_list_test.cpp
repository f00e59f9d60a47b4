#include "keelmark/series/printable_list.h"

#include <gtest/gtest.h>

#include "series_file_test_support.h"

namespace km::series::test {
namespace {

class PrintableList : public SeriesFileTest {};

TEST_F(PrintableList, ANewSeriesGetsTheFormDefaults)
{
    SetListDocumentDefaults();
    ASSERT_EQ(UIQ.records(), 1);
    EXPECT_EQ(UIQ.at(1).LITE, 1);
    EXPECT_EQ(SER.serentrytitle, "Competitor List");
    EXPECT_EQ(SER.serpoponoffcolumns, " Race, Sign On, Sign Off");
    EXPECT_EQ(SER.seronoffrows, 25);
    EXPECT_EQ(SER.serlistface, "Arial");
    EXPECT_EQ(SER.serlistsize, 10);
    EXPECT_EQ(SER.serpubincluderaces, 2);
    EXPECT_EQ(SER.serpubincluderaces2, 2);
    EXPECT_EQ(SER.serpropbarwidth, 120);
    EXPECT_EQ(SER.sereventeid.size(), 19u);
    EXPECT_TRUE(SeriesChanged);
    EXPECT_FALSE(SER.serdatespec.empty());
}

TEST_F(PrintableList, TheLastSavedFormsAreTheNextSeriesDefaults)
{
    SER.serentrytitle = "Entries 2026";
    SaveBytes();
    ResetAll();
    SetListDocumentDefaults();
    EXPECT_EQ(SER.serentrytitle, "Entries 2026");
}

TEST_F(PrintableList, CodeFlagsThatTheCodesLeaveBlank)
{
    for (const char* code : {"RDGb", "DNF", "DNS"}) {
        km::scoring::SCRCODEQ.clearRecord();
        km::scoring::SCRCODEQ.rec.CODE = code;
        km::scoring::SCRCODEQ.rec.HANDLE = 1;
        km::scoring::AddCodeInKeyOrder(km::scoring::SCRCODEQ);
    }
    SetListDocumentDefaults();
    auto code = [](const char* name) {
        for (long i = 1; i <= km::scoring::SCRCODEQ.records(); ++i) {
            if (km::scoring::SCRCODEQ.at(i).CODE == std::string_view(name)) {
                return km::scoring::SCRCODEQ.at(i);
            }
        }
        return km::scoring::ScrCodeRecord{};
    };
    EXPECT_EQ(code("RDGb").PENALTY, "Yes");
    EXPECT_EQ(code("DNF").STARTED, "Yes");
    EXPECT_EQ(code("DNF").FINISHED, "No");
    EXPECT_EQ(code("DNS").STARTED, "No");
    EXPECT_EQ(code("DNS").FINISHED, "No");
    EXPECT_EQ(code("DNS").CAMETOSTARTAREA, "Yes");
}

TEST_F(PrintableList, AnOpenedSeriesKeepsItsEventIdAndALowBarWidthIsRaised)
{
    km::scoring::SCRQ.clearRecord();
    km::scoring::SCRQ.rec.HANDLE = 1;
    km::scoring::SCRQ.rec.NAME = "Appendix A";
    km::scoring::SCRQ.add(km::scoring::ScrHandleKey());
    SER.sereventeid = "kms1";
    SER.serpropbarwidth = 12;
    SeriesChanged = false;
    SetListDocumentDefaults();
    EXPECT_EQ(SER.sereventeid, "kms1");
    EXPECT_EQ(SER.serpropbarwidth, 30);
    EXPECT_FALSE(SeriesChanged);
}

}  // namespace
}  // namespace km::series::test
