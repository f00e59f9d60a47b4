// The Clear results window on the club series: what it ticks and counts at opening, the two
// selectors, the question before clearing, and the results it clears, checked record by record.
#include "keelmark/editing/clear_results.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/result_clearing.h"
#include "keelmark/series/tables.h"
#include "platform/ui/script.h"
#include "tests/keelmark/editing/club_series_fixture.h"

namespace km::editing::test {
namespace {

namespace se = km::series;
using platform::ui::Script;
using platform::ui::Window;

// Handles of the two sailed races; the third race, kRace3 in the fixture header, has no finishes.
constexpr std::int32_t kRace1 = 6;
constexpr std::int32_t kRace2 = 7;

// Competitor choices of ?SELECTSTR1 and race choices of ?SELECTSTR2.
constexpr int kAllCompetitors = 2;
constexpr int kNoCompetitors = 3;
constexpr int kSailedCompetitors = 4;
constexpr int kExcludedCompetitors = 6;
constexpr int kAllRaces = 2;
constexpr int kSailedRaces = 4;

// Keeps a copy of all results from before the window opens, so that a test only names the cells it
// expects to be cleared and every other cell is checked for being untouched.
class ClearResultsWindow : public ClubSeriesTest {
protected:
    void SetUp() override
    {
        ClubSeriesTest::SetUp();
        // Flights and ratings that clearing must leave alone.
        for (long i = 1; i <= se::RESQ.records(); ++i) {
            // Every result gets the same non-empty values, so a change to any of these fields
            // shows up in the comparison, whichever record it hits.
            se::RESQ.change(i, [](se::ResRecord& r) {
                r.RACEFLIGHT = "Gold";
                r.RATING = "1100";
                r.RATING2 = "0.9";
                r.STICKYRAT = 1;
            });
        }
        // Taken after the loop, so the values just set belong to the baseline. A test that changes
        // results later has to take the copy again.
        before_ = se::RESQ;
    }

    // Every result is as before, or cleared when its (competitor, race) is in `cleared`.
    void ExpectCleared(const std::set<std::pair<std::int32_t, std::int32_t>>& cleared) const
    {
        // Records are compared by position, so a different count would pair the wrong ones; the
        // assertion stops before that.
        ASSERT_EQ(se::RESQ.records(), before_.records());
        for (long i = 1; i <= se::RESQ.records(); ++i) {
            se::ResRecord expected = before_.at(i);
            const bool chosen = cleared.count({expected.COMHANDLE, expected.RACHANDLE}) != 0;
            if (chosen) {
                // The expected record is built with the series' own ClearResultEntry on a copy, so
                // this checks which cells the window clears and that it leaves them exactly as
                // that function does.
                se::ClearResultEntry(expected);
            }
            // Walking the field descriptions means that a field added there is compared without a
            // change here.
            for (const auto& field : se::ResFieldDescs()) {
                EXPECT_EQ(se::StoredFieldText(field.of(se::RESQ.at(i))), se::StoredFieldText(field.of(expected)))
                    << expected.COMHANDLE << "/" << expected.RACHANDLE << " " << field.label;
            }
        }
    }

    se::Table<se::ResRecord> before_;
};

std::vector<std::int32_t> Competitors()
{
    std::vector<std::int32_t> handles;
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        handles.push_back(se::COMQ.at(i).HANDLE);
    }
    return handles;
}

TEST_F(ClearResultsWindow, OpensWithTheCellsCompetitorAndRaceTicked)
{
    // The script is written in full before ClearResults opens the window and plays it. The counts
    // are ticked competitors times ticked races: 1 x 1, then 1 x 3, then 0 x 3.
    Script s;
    s.window("WinClearResults")
        .expect("HOWMANYSTR", "1 result will be cleared")
        .expect("CPR", "For these competitors (1)")
        .expect("RPR", "In these races (1)")
        .run([](Window& w) {
            EXPECT_EQ(w.rowCount("CQ"), 4);
            EXPECT_EQ(w.rowCount("RQ"), 3);
            const int row = w.selected("CQ");
            // A failed assertion here leaves only the lambda; the rest of the script still plays.
            ASSERT_NE(row, 0);
            EXPECT_TRUE(w.rowTicked("CQ", row));
            EXPECT_TRUE(w.rowTicked("RQ", 1));
            EXPECT_FALSE(w.rowTicked("RQ", 2));
            EXPECT_EQ(w.text("SELECTSTR1"), "By hand");
            EXPECT_EQ(w.text("SELECTSTR2"), "By hand");
        })
        .pick("SELECTSTR2", kAllRaces)
        .expect("HOWMANYSTR", "3 results will be cleared")
        .expect("RPR", "In these races (3)")
        .pick("SELECTSTR1", kNoCompetitors)
        .expect("HOWMANYSTR", "No results will be cleared")
        .press("CANCEL");
    ClearResults(kSally, kRace1);
    ExpectCleared({});
    EXPECT_FALSE(se::SeriesChanged);
}

TEST_F(ClearResultsWindow, OkAsksFirstAndClearsOnlyTheTickedResults)
{
    Script s;
    // Sally and the first race are ticked at opening, so one more row in each list makes 2 x 2 =
    // 4.
    s.window("WinClearResults").tickRow("CQ", 2).tickRow("RQ", 2).expect("HOWMANYSTR", "4 results will be cleared");
    s.press("OK");
    // Only the answer 1 clears. After -1 and 0 the window is back with its ticks kept, as the
    // third question still counts 4.
    km::test::AnswerConfirm(s, -1, "Clear 4 results?");
    s.window("WinClearResults").press("OK");
    km::test::AnswerConfirm(s, 0);
    s.window("WinClearResults").press("OK");
    km::test::AnswerConfirm(s, 1, "Clear 4 results?");
    ClearResults(kSally, kRace1);

    // The second row of the rank order.
    se::SortCompetitors();
    // If Sally stood in row 2, the set below would shrink to two pairs, so the test first makes
    // sure that it is someone else.
    const std::int32_t second = se::SORTQ.at(2).HANDLE;
    ASSERT_NE(second, kSally);
    ExpectCleared({{kSally, kRace1}, {kSally, kRace2}, {second, kRace1}, {second, kRace2}});
    EXPECT_TRUE(se::SeriesChanged);
}

TEST_F(ClearResultsWindow, SailedCompetitorsInAllRacesKeepTheirRatingsAndFlights)
{
    // One competitor has not sailed yet.
    for (long r = 1; r <= se::RACQ.records(); ++r) {
        // Emptying this competitor's result in every race gives the "sailed" choice somebody to
        // leave out.
        ChangeResult(kGbr33, se::RACQ.at(r).HANDLE, [](se::ResRecord& result) {
            result.RESTYPE = se::kResNone;
            result.RECORDEDPOS = "";
            result.CODE = "";
        });
    }
    // The results were changed after SetUp, so without a new copy these edits would be reported as
    // differences.
    before_ = se::RESQ;
    std::set<std::pair<std::int32_t, std::int32_t>> cleared;
    int sailed = 0;
    for (const std::int32_t com : Competitors()) {
        if (se::CompetitorHasResults(com) != 0) {
            ++sailed;
            for (long r = 1; r <= se::RACQ.records(); ++r) {
                cleared.insert({com, se::RACQ.at(r).HANDLE});
            }
        }
    }
    // Between one and three must have sailed: with none or all four, the choice could not be told
    // from "No competitors" or "All competitors".
    ASSERT_GT(sailed, 0);
    ASSERT_LT(sailed, 4);
    // The unsailed race counts too, since all three are ticked: 3 sailed competitors would give 9.
    const std::string count = std::to_string(sailed * 3);
    Script s;
    s.window("WinClearResults")
        .pick("SELECTSTR1", kSailedCompetitors)
        .pick("SELECTSTR2", kAllRaces)
        .expect("CPR", "For these competitors (" + std::to_string(sailed) + ")")
        .expect("HOWMANYSTR", count + " results will be cleared")
        .press("OK");
    km::test::AnswerConfirm(s, 1, "Clear " + count + " results?");
    // Zero handles open the window without a cell, so nothing is ticked until the selectors are
    // used.
    ClearResults(0, 0);
    ExpectCleared(cleared);
}

TEST_F(ClearResultsWindow, SailedRacesAndExcludedCompetitors)
{
    // GetCompetitor brings the record into COMQ.rec, and put stores the change; put must follow
    // while that record is still the current one.
    ASSERT_TRUE(se::GetCompetitor(kTom));
    se::COMQ.rec.EXCLUDE = 1;
    se::COMQ.put();
    Script s;
    s.window("WinClearResults")
        .pick("SELECTSTR1", kExcludedCompetitors)
        .pick("SELECTSTR2", kSailedRaces)
        .expect("CPR", "For these competitors (1)")
        .expect("RPR", "In these races (2)")
        .press("OK");
    // One excluded competitor in the two sailed races gives 1 x 2 = 2.
    km::test::AnswerConfirm(s, 1, "Clear 2 results?");
    ClearResults(0, 0);
    ExpectCleared({{kTom, kRace1}, {kTom, kRace2}});
}

TEST_F(ClearResultsWindow, HiddenExclusionsTakeTheirChoicesAway)
{
    se::SER.serhideexcluded = 1;
    // The pick below is meant to fail, as the choice is not offered while excluded competitors are
    // hidden; the fault is collected here and expected afterwards.
    km::test::ScriptFaults faults;
    {
        // The inner block ends the script before the faults are read, so one raised as late as its
        // destruction is counted.
        Script s;
        s.window("WinClearResults").pick("SELECTSTR1", "Excluded competitors");
        ClearResults(0, 0);
    }
    EXPECT_FALSE(faults.list().empty());
    ExpectCleared({});
}

TEST_F(ClearResultsWindow, NothingTickedSaysSoAndStays)
{
    Script s;
    s.window("WinClearResults").press("OK");
    km::test::AnswerMyMessage(s, "No results to clear!");
    // The message returns to the open window, so the script has to cancel it for ClearResults to
    // return.
    s.window("WinClearResults").press("CANCEL");
    ClearResults(0, 0);
    ExpectCleared({});
    EXPECT_FALSE(se::SeriesChanged);
}

} // namespace
} // namespace km::editing::test
