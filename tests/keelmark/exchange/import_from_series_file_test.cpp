// Import competitors from another series file, driven by scripted input: the chosen competitors
// arrive with new handles, blank results in this series' races and their alias links; Shift-click
// chooses a run; cancelling leaves the open series exactly as it was.
#include <gtest/gtest.h>

#include <string>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "tests/keelmark/exchange/import_test_support.h"

namespace km::exchange::test {
namespace {

namespace se = km::series;
using platform::ui::Script;

class ImportFromSeriesFile : public ImportTest {
protected:
    // The club series saved with Tom as an alias of Sally and a total; then an open series of its
    // own: one race, one competitor.
    void SetUp() override
    {
        ImportTest::SetUp();
        ASSERT_TRUE(se::GetCompetitor(kTom));
        se::COMQ.rec.ALIAS = kSally;
        se::COMQ.rec.TOTAL = "12";
        se::COMQ.rec.NETT = "10";
        se::COMQ.put();
        other_ = File("other.blw");
        ASSERT_EQ(km::series_file::SaveSeries(other_, km::series_file::kModeSeriesFile), 0);
        se::InitSeriesData(1, 1, false);
        se::SeriesChanged = false;
    }
    static const se::ComRecord* OfSailNo(const std::string& sailNo)
    {
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            if (se::COMQ.at(i).SAILNO.str() == sailNo) {
                return &se::COMQ.at(i);
            }
        }
        return nullptr;
    }
    std::string other_;
};

TEST_F(ImportFromSeriesFile, ChosenCompetitorsArriveWithNewHandlesBlankResultsAndTheirAliasLinks)
{
    Script s;
    s.window("WinImportBLWCompetitors").type("FILENAME", other_).press("NEXT");
    s.press("NEXT").press("NEXT").message("No competitors selected");
    s.window("WinImportBLWCompetitors").press("BACK").press("BACK").press("NEXT");
    // Row 1, then Shift on row 3 chooses 1 to 3; clicking row 2 again leaves it out.
    s.tickRow("CQ", 1).tickRow("CQ", 3, true, true).tickRow("CQ", 2, false);
    s.press("NEXT").expect("NEXT", "Fi&nish").press("NEXT");
    EXPECT_EQ(WinImportBLWCompetitors(), 2);
    // Rows 1 and 3 of the four, beside the series' own competitor, each with a blank result in its
    // one race.
    EXPECT_EQ(se::COMQ.records(), 3);
    EXPECT_EQ(se::RESQ.records(), 3);
    for (long i = 1; i <= se::RESQ.records(); ++i) {
        EXPECT_EQ(se::RESQ.at(i).RESTYPE, se::kResNone);
    }
    EXPECT_TRUE(se::SeriesChanged);
    EXPECT_EQ(services::GetSetting("Remember", "ImportCompFile", ""), other_);
}

TEST_F(ImportFromSeriesFile, AnAliasFollowsItsCompetitorsNewHandleAndTotalsStay)
{
    Script s;
    s.window("WinImportBLWCompetitors").type("FILENAME", other_).press("NEXT");
    s.tickRow("CQ", 1).tickRow("CQ", 4, true, true);
    s.press("NEXT").press("NEXT");
    EXPECT_EQ(WinImportBLWCompetitors(), 2);
    ASSERT_EQ(se::COMQ.records(), 5);
    const se::ComRecord* sally = OfSailNo("GBR 101");
    const se::ComRecord* tom = OfSailNo("GBR 202");
    ASSERT_TRUE(sally != nullptr && tom != nullptr);
    EXPECT_NE(sally->HANDLE, kSally);
    EXPECT_EQ(tom->ALIAS, sally->HANDLE);
    EXPECT_EQ(tom->TOTAL.str(), "12");
    EXPECT_EQ(tom->NETT.str(), "");
    for (long i = 2; i <= se::COMQ.records(); ++i) {
        EXPECT_LT(se::COMQ.at(i - 1).HANDLE, se::COMQ.at(i).HANDLE);
    }
}

TEST_F(ImportFromSeriesFile, CancelLeavesTheOpenSeriesExactlyAsItWas)
{
    const std::string before = Snapshot();
    Script s;
    // A file that cannot be read is told by the series file reader, and the open series stays.
    s.window("WinImportBLWCompetitors").type("FILENAME", File("missing.blw")).press("NEXT");
    km::test::AnswerMyMessage(s, "Could not open");
    s.window("WinImportBLWCompetitors").expect("NEXT", "&Next >");
    s.window("WinImportBLWCompetitors").type("FILENAME", other_).press("NEXT").tickRow("CQ", 2).press("CANCEL");
    EXPECT_EQ(WinImportBLWCompetitors(), 2);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::exchange::test
