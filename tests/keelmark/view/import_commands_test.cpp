// The CSV imports that can start a series: with no series open they make an empty one for the
// wizard, and a completed wizard leaves a new, unsaved series with at least a race and a competitor.
#include "keelmark/view/import_commands.h"

#include <gtest/gtest.h>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/open_series.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "keelmark/service_windows/window_protocol.h"
#include "platform/ui/window.h"
#include "tests/keelmark/view/series_window_test_support.h"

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

} // namespace
} // namespace km::view::test
