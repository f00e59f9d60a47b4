// Export to clipboard as plain text: the text of the example series byte for byte, each separator,
// hidden races and competitors left out, and the window that copies it.
#include "keelmark/exchange/export_to_clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "keelmark/exchange/exchange_windows.h"
#include "keelmark/series/col.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/registry.h"
#include "platform/ui/dialogs.h"
#include "tests/keelmark/exchange/import_test_support.h"

namespace km::exchange::test {
namespace {

namespace se = km::series;
using platform::ui::Script;

// Checks the plain-text export at two levels on a series of two races and one competitor. Some
// tests pass an ExportChoice straight to BuildClipboardText and compare the returned text byte for
// byte; others script WinExport and read the clipboard afterwards. Both work on the global series
// tables, so SetUp rebuilds those before each test, and a change to a row counts only once it is
// put back.
class ExportToClipboard : public km::series::test::SeriesFileTest {
protected:
    // Two races and one competitor, 12, placed 1 and 3.
    void SetUp() override
    {
        SeriesFileTest::SetUp();
        se::InitSeriesData(2, 1, false);
        se::COMQ.get(1);
        se::COMQ.rec.SAILNO = "12";
        se::COMQ.put();
        SetPlace(se::COMQ.at(1).HANDLE, 1, "1");
        SetPlace(se::COMQ.at(1).HANDLE, 2, "3");
        se::SER.serelapsedview = 1;
        // Cleared last, after the edits above, so that the tests can show that exporting leaves
        // the series unchanged.
        se::SeriesChanged = false;
        ShowMessageWindows();
    }
    static void SetPlace(std::int32_t com, long race, const char* place)
    {
        // A failed ASSERT leaves only this helper, not the calling SetUp: the test is marked as
        // failed but still runs on.
        ASSERT_TRUE(se::GetResult(com, se::RACQ.at(race).HANDLE));
        se::RESQ.rec.RESTYPE = se::kResPlace;
        se::RESQ.rec.RECORDEDPOS = place;
        se::RESQ.put();
    }
    static ExportChoice SailNoAndRaces(int separator, const std::string& other = "")
    {
        ExportChoice choice;
        // The single races entry stands for one field per race, so these two entries give three
        // fields: SailNo, R1 and R2.
        choice.columns = {{"SailNo", se::kColField, "SailNo", true}, {"Race columns", se::kColRaces, "", true}};
        choice.separator = separator;
        choice.otherSeparator = other;
        return choice;
    }
    // The rows of the window's column list in column order (the closing column left out).
    static std::vector<std::string> ColumnRows()
    {
        std::vector<se::ColRecord> columns;
        for (long i = 1; i <= se::COLQ.records(); ++i) {
            if (se::COLQ.at(i).WHAT != se::kColClosing) {
                columns.push_back(se::COLQ.at(i));
            }
        }
        // The table need not stand in column order, so the rows are sorted by RANK; equal ranks
        // keep their table order.
        std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.RANK < b.RANK; });
        std::vector<std::string> specs;
        for (const auto& c : columns) {
            // The races column is recognised by its kind rather than its SPEC, so it gets a fixed
            // word that the tests can look up.
            specs.push_back(c.WHAT == se::kColRaces ? std::string("races") : c.SPEC.str());
        }
        return specs;
    }
};

TEST_F(ExportToClipboard, TheExampleSeriesGivesItsTextByteForByte)
{
    // The separator follows every field, the last one included, which is why a tab stands before
    // each line break.
    EXPECT_EQ(BuildClipboardText(SailNoAndRaces(kTab)), "SailNo\tR1\tR2\t\r\n12\t1\t3\t\r\n");
    ExportChoice noTitles = SailNoAndRaces(kComma);
    noTitles.titles = false;
    EXPECT_EQ(BuildClipboardText(noTitles), "12,1,3,\r\n");
    // The star in the user's own separator stands for a blank: ";*" comes out as "; ".
    EXPECT_EQ(BuildClipboardText(SailNoAndRaces(kOther, ";*")), "SailNo; R1; R2; \r\n12; 1; 3; \r\n");
    EXPECT_EQ(BuildClipboardText(SailNoAndRaces(kSpace)), "SailNo R1 R2 \r\n12 1 3 \r\n");
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ExportToClipboard, ABlankFieldGivesTwoSeparatorsAndHiddenRacesAndCompetitorsAreLeftOut)
{
    const std::int32_t second = se::AddCompetitor(0, false);
    ASSERT_TRUE(se::GetCompetitor(second));
    se::COMQ.rec.EXCLUDE = 1;
    se::COMQ.put();
    ExportChoice choice = SailNoAndRaces(kComma);
    choice.titles = false;
    // Being excluded does not yet hide the second competitor, because serhideexcluded is set only
    // below. Its blank sail number and two blank results give three bare commas.
    EXPECT_EQ(BuildClipboardText(choice), "12,1,3,\r\n,,,\r\n");
    se::SER.serhideexcluded = 1;
    se::RACQ.change(2, [](se::RacRecord& r) { r.SAILED = 0; });
    // Race 1 is marked as sailed explicitly, so that hiding unsailed races drops the field of race
    // 2 alone.
    se::RACQ.change(1, [](se::RacRecord& r) { r.SAILED = 1; });
    se::SER.serhideunsailed = 1;
    EXPECT_EQ(BuildClipboardText(choice), "12,1,\r\n");
}

TEST_F(ExportToClipboard, TheWindowCopiesTheChosenColumnsAndRemembersItsChoices)
{
    const std::vector<std::string> rows = ColumnRows();
    // Window rows count from 1, hence the added one. A column that is not found would give a row
    // past the end of the list.
    const int sailNo = static_cast<int>(std::find(rows.begin(), rows.end(), "SailNo") - rows.begin()) + 1;
    const int races = static_cast<int>(std::find(rows.begin(), rows.end(), "races") - rows.begin()) + 1;
    // The script is filled first and played when WinExport runs below.
    Script s;
    km::test::AnswerOnceMessage(s, true, "export the main series view");
    s.window("WinExport").press("BUTTON4").tickRow("CQ", sailNo).tickRow("CQ", races);
    s.pick("SEPARATOROPTION", 4).type("SEPARATOR", ";*").pick("SHEET1", 2);
    km::test::ExpectHolds(s, "T", "SailNo; R1; R2;");
    s.press("OK").message("The exported text has been copied to the Windows clipboard.");
    // The window stays open after copying and has to be cancelled, so WinExport returns 2 although
    // the text was copied.
    s.window("WinExport").press("CANCEL");
    EXPECT_EQ(WinExport(), 2);
    EXPECT_EQ(platform::ui::ClipboardText(), "SailNo; R1; R2; \r\n12; 1; 3; \r\n");
    // The stored number is not the one picked: option 4 in the window is remembered as "2".
    EXPECT_EQ(services::GetSetting("Remember", "ExportSepOpt", ""), "2");
    EXPECT_EQ(services::GetSetting("Remember", "ExportSepStr2", ""), ";*");
    EXPECT_FALSE(se::SeriesChanged);
}

// With commas the text is read by spreadsheets as CSV: a value holding a comma, a quote or a line
// break is quoted so that it stays in its cell; a tab-separated text keeps every value as it is.
TEST_F(ExportToClipboard, WithCommasAValueThatHoldsACommaAQuoteOrALineBreakStaysOneField)
{
    ASSERT_TRUE(se::GetCompetitor(se::COMQ.at(1).HANDLE));
    se::COMQ.rec.CLUB = "Real Club Nautico, Vigo";
    se::COMQ.rec.HELMNAME = "Ann \"Flash\" Lee";
    se::COMQ.put();
    const std::vector<std::string> rows = ColumnRows();
    const auto row = [&rows](const char* spec) {
        return static_cast<int>(std::find(rows.begin(), rows.end(), spec) - rows.begin()) + 1;
    };
    Script s;
    km::test::AnswerOnceMessage(s, true, "export the main series view");
    s.window("WinExport").press("BUTTON4").tickRow("CQ", row("SailNo")).tickRow("CQ", row("Club"));
    s.tickRow("CQ", row("HelmName")).tickRow("CQ", row("races")).pick("SEPARATOROPTION", 3).pick("SHEET1", 2);
    // The club is quoted for its comma; the helm name is quoted for its quotes, each of which is
    // doubled inside.
    km::test::ExpectHolds(s, "T", "12,\"Real Club Nautico, Vigo\",\"Ann \"\"Flash\"\" Lee\",1,3,");
    s.press("OK").message("The exported text has been copied to the Windows clipboard.");
    s.window("WinExport").press("CANCEL");
    EXPECT_EQ(WinExport(), 2);
    const std::string clipboard = platform::ui::ClipboardText();
    // The heading line is split off with its line break, since only its number of fields is
    // checked, not its wording.
    const std::string heading = clipboard.substr(0, clipboard.find("\r\n") + 2);
    EXPECT_EQ(clipboard.substr(heading.size()), "12,\"Real Club Nautico, Vigo\",\"Ann \"\"Flash\"\" Lee\",1,3,\r\n");
    // Five fields, SailNo, Club, HelmName, R1 and R2, each end with a comma.
    EXPECT_EQ(std::count(heading.begin(), heading.end(), ','), 5) << heading;

    se::COMQ.get(1);
    // The single byte E1 is an accented letter in Windows-1252 and must come through unchanged.
    se::COMQ.rec.CLUB = "Real Club N\xE1utico, Vigo";
    se::COMQ.put();
    ExportChoice tabs = SailNoAndRaces(kTab);
    tabs.titles = false;
    // Club is added after the races but comes out before them: the text follows the series' column
    // order, not the order of this list.
    tabs.columns.push_back({"Club", se::kColField, "Club", true});
    EXPECT_EQ(BuildClipboardText(tabs), "12\tReal Club N\xE1utico, Vigo\t1\t3\t\r\n");
    ExportChoice commas = tabs;
    commas.separator = kComma;
    EXPECT_EQ(BuildClipboardText(commas), "12,\"Real Club N\xE1utico, Vigo\",1,3,\r\n");
    se::COMQ.get(1);
    se::COMQ.rec.CLUB = "Two\r\nlines";
    se::COMQ.put();
    // The line break inside the value is kept as it is; the quotes around it are what hold the
    // record together.
    EXPECT_EQ(BuildClipboardText(commas), "12,\"Two\r\nlines\",1,3,\r\n");
}

} // namespace
} // namespace km::exchange::test
