/*
 * Checks SetListDocumentDefaults, which prepares the global state that the printable list forms
 * work on: one UIQ record, the options in SER and the flags of the scoring codes. It is run on a
 * new series, after a save, and on a series that already has its own values. The starting state
 * has to be in place before the call, since the function fills gaps and keeps valid values.
 */
#include "keelmark/series/printable_list.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include "tests/keelmark/series_file/series_file_test_support.h"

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
    // Three characters for the "kms" prefix and sixteen for the unique number.
    EXPECT_EQ(SER.sereventeid.size(), 19u);
    EXPECT_TRUE(SeriesChanged);
    EXPECT_FALSE(SER.serdatespec.empty());
}

TEST_F(PrintableList, TheLastSavedFormsAreTheNextSeriesDefaults)
{
    SER.serentrytitle = "Entries 2026";
    // Saving is what remembers the form settings. The reset then clears the series, so the title
    // found afterwards comes from the remembered settings.
    SaveBytes();
    km::wiring::ResetAll();
    SetListDocumentDefaults();
    EXPECT_EQ(SER.serentrytitle, "Entries 2026");
}

TEST_F(PrintableList, CodeFlagsThatTheCodesLeaveBlank)
{
    // The records are cleared first and get only a code and a handle, so the flags checked below
    // start blank and are derived from the code.
    for (const char* code : {"RDGb", "DNF", "DNS"}) {
        km::series::SCRCODEQ.clearRecord();
        km::series::SCRCODEQ.rec.CODE = code;
        km::series::SCRCODEQ.rec.HANDLE = 1;
        km::series::AddCodeInKeyOrder(km::series::SCRCODEQ);
    }
    SetListDocumentDefaults();
    // Returns a copy of the record, or a blank one if the code is missing, so a missing code fails
    // the comparison.
    auto code = [](const char* name) {
        for (long i = 1; i <= km::series::SCRCODEQ.records(); ++i) {
            if (km::series::SCRCODEQ.at(i).CODE == std::string_view(name)) {
                return km::series::SCRCODEQ.at(i);
            }
        }
        return km::series::ScrCodeRecord{};
    };
    EXPECT_EQ(code("RDGb").PENALTY, "Yes");
    EXPECT_EQ(code("DNF").STARTED, "Yes");
    EXPECT_EQ(code("DNF").FINISHED, "No");
    // DNS did not start but still counts as having come to the start area; DNF started without
    // finishing.
    EXPECT_EQ(code("DNS").STARTED, "No");
    EXPECT_EQ(code("DNS").FINISHED, "No");
    EXPECT_EQ(code("DNS").CAMETOSTARTAREA, "Yes");
}

TEST_F(PrintableList, AnOpenedSeriesKeepsItsEventIdAndALowBarWidthIsRaised)
{
    km::series::SCRQ.clearRecord();
    km::series::SCRQ.rec.HANDLE = 1;
    km::series::SCRQ.rec.NAME = "Appendix A";
    km::series::SCRQ.add(km::series::ScrHandleKey());
    SER.sereventeid = "kms1";
    SER.serpropbarwidth = 12;
    // Raising the width from 12 to 30 must not mark the series as changed.
    SeriesChanged = false;
    SetListDocumentDefaults();
    EXPECT_EQ(SER.sereventeid, "kms1");
    EXPECT_EQ(SER.serpropbarwidth, 30);
    EXPECT_FALSE(SeriesChanged);
}

} // namespace
} // namespace km::series::test
