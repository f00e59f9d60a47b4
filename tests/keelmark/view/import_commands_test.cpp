// The CSV imports that can start a series: with no series open they make an empty one for the
// wizard, and a completed wizard leaves a new, unsaved series with at least a race and a competitor.
#include "keelmark/view/import_commands.h"

#include <gtest/gtest.h>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/registry.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "tests/keelmark/view/series_window_test_support.h"
#include "tests/support/script.h"

namespace km::view::test {
namespace {

namespace se = km::series;
namespace sv = km::services;

// What the wizards found when they ran, and what they then did.
long racesSeen = -1;
long competitorsSeen = -1;

void Seen()
{
    racesSeen = se::RACQ.records();
    competitorsSeen = se::COMQ.records();
}
int CompletesWithTwoCompetitors()
{
    Seen();
    se::AddCompetitor(0, false);
    se::AddCompetitor(0, false);
    return platform::ui::kCompleted;
}
int CompletesWithNothingAdded()
{
    Seen();
    return platform::ui::kCompleted;
}
int IsCancelled()
{
    Seen();
    return platform::ui::kCancelled;
}

using ImportCommands = SeriesWindowTest;

TEST_F(ImportCommands, WithNoSeriesOpenACompletedImportMakesANewUnsavedSeries)
{
    struct Case {
        long races; // the empty series made for the wizard
        ImportWizard wizard;
        long competitorsAfter; // a series always has a competitor
    };
    for (const Case& c : {Case{0, CompletesWithTwoCompetitors, 2}, Case{1, CompletesWithNothingAdded, 1}}) {
        se::ResetOpenSeries();
        sw_.filterText = "GBR";
        EXPECT_EQ(ImportIntoSeries(sw_, c.wizard, c.races), 0);
        EXPECT_EQ(racesSeen, c.races);
        EXPECT_EQ(competitorsSeen, 0);
        EXPECT_EQ(se::RACQ.records(), 1); // one race, made for the wizard or after it
        EXPECT_EQ(se::COMQ.records(), c.competitorsAfter);
        EXPECT_TRUE(se::SeriesIsOpen());
        EXPECT_TRUE(se::CurrentSeriesFolder.empty());
        EXPECT_FALSE(sw_.FileBacked);
        EXPECT_EQ(se::SER.serelapsedview, 1);
        EXPECT_EQ(sw_.filterText, "");
    }
}

TEST_F(ImportCommands, IntoAnOpenSeriesTheImportAddsToItAndACancelledOneChangesNothing)
{
    OpenFixture("series/club-4x3.blw");
    const std::string file = se::CurrentSeriesFile;
    const long races = se::RACQ.records();
    const long competitors = se::COMQ.records();

    EXPECT_EQ(ImportIntoSeries(sw_, IsCancelled, 0), 0);
    EXPECT_EQ(racesSeen, races); // the open series is not replaced by an empty one
    EXPECT_EQ(se::COMQ.records(), competitors);
    EXPECT_FALSE(se::SeriesChanged);

    EXPECT_EQ(ImportIntoSeries(sw_, CompletesWithTwoCompetitors, 0), 0);
    EXPECT_EQ(se::COMQ.records(), competitors + 2);
    EXPECT_EQ(se::RACQ.records(), races);
    EXPECT_EQ(se::CurrentSeriesFile, file);
    EXPECT_TRUE(sw_.FileBacked);
}

// A race officer's day: the entry list and a race's results arrive as CSV files, are imported
// through the File menu into a new series and scored.
TEST_F(ImportCommands, AnEntryListAndARacesResultsImportedFromCsvFilesScore)
{
    const std::string entries = dir_.file("entries.csv");
    const std::string results = dir_.file("race1.csv");
    km::test::WriteBytes(entries, "Sail number,Helm\r\n12,Ann Lee\r\n34,Bob Roe\r\n56,Cy Day\r\n");
    km::test::WriteBytes(results, "Sail number,Race,Position\r\n34,1,1\r\n12,1,2\r\n56,1,3\r\n");
    sv::PutSetting("CSVMap", "Sail number", "SailNo");
    sv::PutSetting("CSVMap", "Helm", "HelmName");
    platform::ui::Script s;
    s.window("WinSeries").press("CSVCOMP");
    s.window("WinImportCSVCompetitors").type("FILENAME", entries).press("NEXT").press("NEXT").press("NEXT");
    s.expect("NEXT", "Fi&nish").press("NEXT");
    s.window("WinSeries").press("CSVRESULTS");
    s.window("WinImportCSVResults").type("FILENAME", results).press("NEXT").press("NEXT").press("BUTTON7");
    s.press("NEXT").press("NEXT");
    s.window("WinSeries").press("RESCORESERIES").run([](platform::ui::Window&) {
        ASSERT_EQ(se::COMQ.records(), 3);
        ASSERT_EQ(se::RACQ.records(), 1);
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            const se::ComRecord& com = se::COMQ.at(i);
            const std::string expected = com.SAILNO.str() == "34" ? "1" : com.SAILNO.str() == "12" ? "2" : "3";
            EXPECT_EQ(com.RANK.str(), expected) << com.SAILNO.str();
        }
        EXPECT_EQ(se::COMQ.at(1).HELMNAME.str(), "Ann Lee");
        se::SeriesChanged = false;
    });
    s.close();
    km::test::AnswerConfirm(s, -1, "Save changes to new file?");
    Run();
}

} // namespace
} // namespace km::view::test
