/*
 * Runs the operations that add, move, delete, repair and query races, competitors, results and
 * prizes, then reads the global lists RACQ, COMQ, RESQ and SERPRIZEQ back to see what they did.
 * Where a test needs a series, Series() builds it with the operations themselves. The lists and
 * the SeriesChanged flag are shared state, so a test that checks the flag clears it after its own
 * set-up. To change a record, a test makes it current, edits rec and calls put(), which writes it
 * back to the list.
 */
#include "keelmark/series/data_operations.h"

#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/script.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class DataOperations : public SeriesFileTest {
protected:
    // r races and c competitors made by the operations themselves.
    void Series(int races, int competitors)
    {
        // Adding either kind also creates the results that pair it with the other, so RESQ ends up
        // with races times competitors records: Series(3, 2) leaves 6, and one more AddRace()
        // makes 8.
        for (int i = 0; i < races; ++i) {
            AddRace();
        }
        for (int i = 0; i < competitors; ++i) {
            AddCompetitor(0, false);
        }
    }
    static std::int32_t RaceOfRank(std::int32_t rank)
    {
        // A race's position in RACQ need not be its rank, so the whole list is searched. The
        // result is 0 when no race has the rank, which the deletion test uses to detect a gap.
        for (long i = 1; i <= RACQ.records(); ++i) {
            if (RACQ.at(i).RANK == rank) {
                return RACQ.at(i).HANDLE;
            }
        }
        return 0;
    }
    static void SetResult(std::int32_t com, std::int32_t race, const std::function<void(ResRecord&)>& fill)
    {
        RESQ.clearRecord();
        RESQ.rec.COMHANDLE = com;
        RESQ.rec.RACHANDLE = race;
        // The result must already exist. If it does not, the ASSERT leaves only this helper: the
        // test is marked as failed, but its remaining lines still run.
        ASSERT_TRUE(RESQ.get(ResByHandles));
        fill(RESQ.rec);
        RESQ.put();
    }
};

TEST_F(DataOperations, ANewRaceStartsAsACopyOfTheLastRace)
{
    Series(3, 2);
    RACQ.clearRecord();
    RACQ.rec.HANDLE = RaceOfRank(3);
    ASSERT_TRUE(RACQ.get(RacByHandle));
    // The date, time, starts and notes are set to be carried over, while NAME and SAILED are set
    // to show that the new race does not take them.
    RACQ.rec.DATE = "12/06/26";
    RACQ.rec.TIME = "18:30";
    RACQ.rec.STARTS = "|18:30|Place|Start 1";
    RACQ.rec.NOTES = "Light winds";
    RACQ.rec.NAME = "Last";
    RACQ.rec.SAILED = 1;
    RACQ.put();
    // Cleared after the set-up, so that a true flag below comes from the addition and not from
    // building the series.
    SeriesChanged = false;
    const std::int32_t added = AddRace();
    const RacRecord r = Race(added);
    EXPECT_EQ(r.RANK, 4);
    EXPECT_EQ(r.DATE, "12/06/26");
    EXPECT_EQ(r.STARTS, "|18:30|Place|Start 1");
    EXPECT_EQ(r.NOTES, "Light winds");
    EXPECT_EQ(r.NAME, "");
    EXPECT_EQ(r.SAILED, 0);
    EXPECT_TRUE(SeriesChanged);
    EXPECT_EQ(RESQ.records(), 8);
}

TEST_F(DataOperations, NoRaceBeyondTheTwoHundredAndFiftieth)
{
    Series(250, 0);
    const int beeps = platform::ui::BeepCount();
    // At the limit no handle is given: the result is 0, the list stays at 250 and there is one
    // beep. The beep counter runs on, so it is compared with its earlier value.
    EXPECT_EQ(AddRace(), 0);
    EXPECT_EQ(RACQ.records(), 250);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
}

TEST_F(DataOperations, MovingARaceExchangesItsRankWithItsNeighbour)
{
    Series(5, 1);
    const std::int32_t second = RaceOfRank(2);
    const std::int32_t third = RaceOfRank(3);
    // False moves a race to the next higher rank and true to the next lower one. The race ranked 1
    // has no neighbour below it, so moving it further only beeps.
    MoveRace(second, false);
    EXPECT_EQ(Race(second).RANK, 3);
    EXPECT_EQ(Race(third).RANK, 2);
    const std::int32_t first = RaceOfRank(1);
    const int beeps = platform::ui::BeepCount();
    MoveRace(first, true);
    EXPECT_EQ(platform::ui::BeepCount(), beeps + 1);
    EXPECT_EQ(Race(first).RANK, 1);
}

TEST_F(DataOperations, DeletingARaceTakesItsResultsAndClosesTheGap)
{
    Series(4, 3);
    DeleteRace(RaceOfRank(2));
    ASSERT_EQ(RACQ.records(), 3);
    for (std::int32_t rank = 1; rank <= 3; ++rank) {
        EXPECT_NE(RaceOfRank(rank), 0) << rank;
    }
    // Four races by three competitors gave 12 results. The deleted race takes 3 of them, leaving
    // 9, and the deleted competitor then takes one from each of the 3 remaining races, leaving 6.
    EXPECT_EQ(RESQ.records(), 9);
    DeleteCompetitor(COMQ.at(1).HANDLE);
    EXPECT_EQ(COMQ.records(), 2);
    EXPECT_EQ(RESQ.records(), 6);
}

TEST_F(DataOperations, RepairAddsMissingResultsAndDropsOrphans)
{
    Series(2, 2);
    // One result lost, one left over from a competitor that no longer exists.
    RESQ.get(1);
    RESQ.remove();
    RESQ.clearRecord();
    RESQ.rec.COMHANDLE = 9999;
    RESQ.rec.RACHANDLE = RACQ.at(1).HANDLE;
    RESQ.add(ResByHandles);
    SeriesChanged = false;
    RepairSeries();
    // The count was already 4 before the repair, three real results and the orphan, so it proves
    // little alone. The lookup of 9999 on the next line shows that the orphan went, and so that
    // the lost result came back.
    EXPECT_EQ(RESQ.records(), 4);
    EXPECT_EQ(Result(9999, RACQ.at(1).HANDLE).COMHANDLE, 0);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].rfind("Keelmark has detected missing results in the series.", 0), 0u);
    EXPECT_EQ(messages()[1].rfind("The series integrity should be OK now", 0), 0u);
    EXPECT_FALSE(SeriesChanged);
    // A second repair finds nothing and says nothing.
    RepairSeries();
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(DataOperations, RepairFindsEveryMissingResultWhereverItIsAndKeepsTheOthers)
{
    Series(3, 3);
    // The first, a middle and the last pair lose their results; one kept result carries a code.
    const std::int32_t firstCom = COMQ.at(1).HANDLE;
    const std::int32_t lastRace = RACQ.at(3).HANDLE;
    SetResult(firstCom, RACQ.at(2).HANDLE, [](ResRecord& r) { r.CODE = "DNF"; });
    // Removed from the back, so that no removal shifts a number still to come. With three races
    // per competitor, 9, 5 and 1 are the pairs (3, 3), (2, 2) and (1, 1); the DNF sits at number 2
    // and survives.
    for (const long n : {9L, 5L, 1L}) {
        RESQ.get(n);
        RESQ.remove();
    }
    RepairSeries();
    ASSERT_EQ(RESQ.records(), 9);
    for (long c = 1; c <= 3; ++c) {
        for (long r = 1; r <= 3; ++r) {
            // Results are ordered by competitor and then by race, also after a repair: competitor
            // 2 in race 3 is number (2 - 1) * 3 + 3 = 6.
            const ResRecord& result = RESQ.at((c - 1) * 3 + r);
            EXPECT_EQ(result.COMHANDLE, COMQ.at(c).HANDLE);
            EXPECT_EQ(result.RACHANDLE, RACQ.at(r).HANDLE);
        }
    }
    EXPECT_EQ(Result(firstCom, RACQ.at(2).HANDLE).CODE, "DNF");
    // The current result is the last pair's.
    EXPECT_EQ(RESQ.rec.COMHANDLE, COMQ.at(3).HANDLE);
    EXPECT_EQ(RESQ.rec.RACHANDLE, lastRace);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(DataOperations, CompetitorsWhoOnlyHaveDncHaveNotSailed)
{
    Series(2, 2);
    const std::int32_t a = COMQ.at(1).HANDLE;
    const std::int32_t b = COMQ.at(2).HANDLE;
    SetResult(a, RACQ.at(1).HANDLE, [](ResRecord& r) {
        r.RESTYPE = kResCode;
        // Lower case on purpose: the code has to be recognised whatever its case. A DNC still
        // counts as a result for CompetitorHasResults, though not as having sailed.
        r.CODE = "dnc";
    });
    SetResult(b, RACQ.at(2).HANDLE, [](ResRecord& r) {
        r.RESTYPE = kResPlace;
        r.RECORDEDPOS = "1";
    });
    EXPECT_EQ(HasNotSailed(a), 1);
    EXPECT_EQ(HasNotSailed(b), 0);
    EXPECT_EQ(CompetitorHasResults(a), 1);
    SeriesChanged = false;
    ExcludeUnsailedCompetitors();
    EXPECT_EQ(Competitor(a).EXCLUDE, 1);
    EXPECT_EQ(Competitor(b).EXCLUDE, 0);
    EXPECT_TRUE(SeriesChanged); // a change of what is scored must be saved

    // Marking again changes nothing and leaves the series as it was.
    SeriesChanged = false;
    ExcludeUnsailedCompetitors();
    EXPECT_FALSE(SeriesChanged);

    // Every competitor excluded: only the one who sailed comes back in.
    for (long i = 1; i <= COMQ.records(); ++i) {
        COMQ.get(i);
        COMQ.rec.EXCLUDE = 1;
        COMQ.put();
    }
    IncludeSailedCompetitors();
    EXPECT_EQ(Competitor(a).EXCLUDE, 1);
    EXPECT_EQ(Competitor(b).EXCLUDE, 0);
    EXPECT_TRUE(SeriesChanged);
}

TEST_F(DataOperations, ResultDefaultsFollowTheStartAndTheOthersInIt)
{
    Series(1, 4);
    const std::int32_t race = RACQ.at(1).HANDLE;
    const char* places[] = {"1", "2", "7"};
    for (int i = 0; i < 3; ++i) {
        SetResult(COMQ.at(i + 1).HANDLE, race, [&](ResRecord& r) {
            r.RESTYPE = kResPlace;
            r.RECORDEDPOS = places[i];
        });
    }
    const std::int32_t last = COMQ.at(4).HANDLE;
    COMQ.get(4);
    ResultDefaults d = GetResultDefaults(last, race);
    // One more than the highest place recorded, 7 + 1, and not one more than the three boats that
    // have a place.
    EXPECT_EQ(d.recordedPlace, 8);
    EXPECT_EQ(d.kind, kResPlace);
    // A start whose type of finish is an elapsed time makes that the kind.
    RACQ.get(1);
    // The start time follows the first bar and the type of finish the second. Competitor 1 already
    // has a place recorded, yet the kind offered is the one the start names.
    RACQ.rec.STARTS = "|10:00|Elapsed time|Everyone||||0||0|0||||1";
    RACQ.put();
    COMQ.get(1);
    d = GetResultDefaults(COMQ.at(1).HANDLE, race);
    EXPECT_EQ(d.kind, kResElapsed);
    EXPECT_EQ(d.startTime, "10:00");
}

TEST_F(DataOperations, ANewCompetitorIsBlankOrACopyWithABlankResultInEveryRace)
{
    Series(3, 0);
    const std::int32_t first = AddCompetitor(0, false);
    EXPECT_EQ(RESQ.records(), 3);
    COMQ.get(1);
    COMQ.rec.SAILNO = "GBR 9";
    COMQ.put();
    const std::int32_t copy = AddCompetitor(first, true);
    EXPECT_EQ(Competitor(copy).SAILNO, "GBR 9");
    EXPECT_EQ(RESQ.records(), 6);
}

TEST_F(DataOperations, PrizesAreAddedAsNewOrAsCopies)
{
    AddPrize(0);
    ASSERT_EQ(SERPRIZEQ.records(), 1);
    EXPECT_EQ(SERPRIZEQ.at(1).CATEGORY, "Description of prize");
    EXPECT_EQ(SERPRIZEQ.at(1).NUM, 1);
    // A nonzero argument selects a prize to copy and puts "New " before its category, while 0
    // gives the standard text.
    AddPrize(1);
    EXPECT_EQ(SERPRIZEQ.at(2).CATEGORY, "New Description of prize");
    DeletePrize(1);
    EXPECT_EQ(SERPRIZEQ.records(), 1);
}

TEST_F(DataOperations, UniqueIdsAreSixteenDigits)
{
    const std::string id = MakeUniqueId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(ResultKindOfName("finish time"), kResFinish);
    EXPECT_EQ(ResultKindOfName("Gate"), 0);
}

} // namespace
} // namespace km::series::test
