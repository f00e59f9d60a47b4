// The three ways of merging another series file, on the fixture files of tests/fixtures/exchange/,
// compared with the tables worked by hand in merge-expected.md.
#include "keelmark/exchange/series_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/data_operations.h"
#include "keelmark/series/options.h"
#include "keelmark/series/tables.h"
#include "platform/files/file_system.h"
#include "tests/keelmark/exchange/merge_test_support.h"

namespace km::exchange::test {
namespace {

using Rows = std::vector<std::string>;

// Merges fixture files into the open series in three ways and compares the resulting tables with
// rows worked by hand. AppendSeriesFile adds competitors and lines races up by rank,
// MergeAppendRaces matches competitors by MatchFields and adds the file's races, and MergeNewRace
// turns the file's series result into one race or into carried forward points. Each returns 0 on
// success and changes the shared tables, so a fixture has to be opened afresh before an
// independent merge. Messages are collected and read through messages() instead of being shown.
// Most tests match on the class and sail number chosen here.
MatchFields ClassAndSailNumber()
{
    MatchFields m;
    m.classField = true;
    m.sailNo = true;
    return m;
}

std::vector<std::string> RaceNamesByRank()
{
    std::vector<std::string> names(static_cast<std::size_t>(se::RACQ.records()));
    for (long i = 1; i <= se::RACQ.records(); ++i) {
        // Ranks must run from 1 to the number of races: rank 1 goes to index 0, and at throws for
        // a rank outside that range. The order of RACQ itself is not changed.
        names.at(static_cast<std::size_t>(se::RACQ.at(i).RANK - 1)) = se::RACQ.at(i).NAME.str();
    }
    return names;
}

// Tells a competitor who is not in the series, "(none)", from one whose carried forward field is
// blank. With two competitors of the same helm name the first in the table is taken.
std::string CarriedForwardOf(const std::string& helm)
{
    for (long i = 1; i <= se::COMQ.records(); ++i) {
        if (se::COMQ.at(i).HELMNAME == helm) {
            return se::COMQ.at(i).CARRIEDFWD.str();
        }
    }
    return "(none)";
}

class SeriesMerge : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        OpenFixture("merge-open.blw");
        // Both options are given values that a merge must replace, 1 with 0 here and 4 with 1
        // below, so the append test can see that it did.
        se::SER.serallowfixedflights = 1;
        se::SER.serelapsedview = 4;
    }
};

// ---- Append competitors, races matched by rank

TEST_F(SeriesMerge, AppendingAShorterFileWithShiftedRaceHandlesPutsEveryResultInTheRaceOfItsRank)
{
    ASSERT_EQ(AppendSeriesFile(ExchangeFixture("merge-3-races.blw")), 0);
    // The file has three races and the series five, so Dee and Eve get blank results in races 4
    // and 5. Those rows still have to exist for the check that follows.
    EXPECT_EQ(PlacesTable(),
              (Rows{"Ann 1 1 1 1 1", "Ben 2 2 2 2 2", "Cy 3 3 3 3 3", "Dee 4 5 6 - -", "Eve 7 8 9 - -"}));
    ExpectOneResultPerCompetitorAndRace();
    // The series keeps its own races; the appended competitors keep their fields, excluded or not.
    EXPECT_EQ(RaceNamesByRank(), (std::vector<std::string>{"Open 1", "Open 2", "Open 3", "Open 4", "Open 5"}));
    EXPECT_EQ(se::COMQ.at(5).EXCLUDE, 1);
    EXPECT_EQ(se::COMQ.at(5).SAILNO, "GBR 22");
    // Set before reading, as every merge does.
    EXPECT_EQ(se::SER.serelapsedview, 1);
    EXPECT_EQ(se::SER.serallowfixedflights, 0);
}

TEST_F(SeriesMerge, AppendingALongerFileAddsItsRacesToTheSeries)
{
    ASSERT_EQ(AppendSeriesFile(ExchangeFixture("merge-7-races.blw")), 0);
    // The file's two extra races become the series' sixth and seventh, and the three competitors
    // already there get blank results in them.
    EXPECT_EQ(PlacesTable(),
              (Rows{"Ann 1 1 1 1 1 - -", "Ben 2 2 2 2 2 - -", "Cy 3 3 3 3 3 - -", "Fay 10 20 30 40 50 60 70"}));
    ExpectOneResultPerCompetitorAndRace();
}

TEST_F(SeriesMerge, AppendingAFileToItselfDoublesEveryCompetitor)
{
    ASSERT_EQ(AppendSeriesFile(ExchangeFixture("merge-open.blw")), 0);
    // Appending does no matching, so equal sail numbers and names do not join up and three
    // competitors become six.
    EXPECT_EQ(PlacesTable(), (Rows{"Ann 1 1 1 1 1", "Ben 2 2 2 2 2", "Cy 3 3 3 3 3", "Ann 1 1 1 1 1", "Ben 2 2 2 2 2",
                                   "Cy 3 3 3 3 3"}));
    ExpectOneResultPerCompetitorAndRace();
    for (long i = 2; i <= se::COMQ.records(); ++i) {
        // Strictly rising handles show that the copies got new ones; a reused handle would mix up
        // the results of two competitors.
        EXPECT_GT(se::COMQ.at(i).HANDLE, se::COMQ.at(i - 1).HANDLE);
    }
}

// ---- Match competitors, append races

TEST_F(SeriesMerge, MatchingOnClassAndSailNumberAppendsTheFilesRacesInRankOrder)
{
    ASSERT_EQ(MergeAppendRaces(ExchangeFixture("merge-reordered.blw"), ClassAndSailNumber()), 0);
    // Friday and Saturday become races 6 and 7. Ben is not matched by the file and stays blank
    // there, while Gus is new and is blank in the first five.
    EXPECT_EQ(PlacesTable(), (Rows{"Ann 1 1 1 1 1 3 2", "Ben 2 2 2 2 2 - -", "Cy 3 3 3 3 3 1 1", "Gus - - - - - 2 3"}));
    ExpectOneResultPerCompetitorAndRace();
    EXPECT_EQ(RaceNamesByRank(),
              (std::vector<std::string>{"Open 1", "Open 2", "Open 3", "Open 4", "Open 5", "Friday", "Saturday"}));
    // Sorted so that positions 6 and 7 are the two added races, whatever order the table was in.
    se::RACQ.sort(se::RacByRank);
    EXPECT_EQ(se::RACQ.at(6).DATE, "05/06/26");
    EXPECT_EQ(se::RACQ.at(6).NOTES, "Windy");
    EXPECT_EQ(se::RACQ.at(7).DATE, "06/06/26");
    // A matched competitor keeps its own fields.
    EXPECT_EQ(se::COMQ.at(1).CLASS, "Laser");
    EXPECT_EQ(se::COMQ.at(1).SAILNO, "GBR 1");
}

// A file of 30 result rows and more: every row is found, the 30th (the last boat's last race)
// included; and a file that lacks a row leaves that result blank.
TEST_F(SeriesMerge, MatchingTakesEveryResultOfALargeFileAndLeavesAMissingRowBlank)
{
    Rows expected{"Ann 1 1 1 1 1 - - -", "Ben 2 2 2 2 2 - - -", "Cy 3 3 3 3 3 - - -"};
    for (int k = 0; k < 10; ++k) {
        const std::string p = std::to_string(k + 1);
        // With k = 0 the row is "H100 - - - - - 1 10 1" and with k = 9 it is "H109 - - - - - 10 1
        // 10". The middle race runs the other way, so results put in the wrong race would show.
        expected.push_back("H" + std::to_string(100 + k) + " - - - - - " + p + " " + std::to_string(10 - k) + " " + p);
    }
    ASSERT_EQ(MergeAppendRaces(ExchangeFixture("merge-10x3.blw"), ClassAndSailNumber()), 0);
    EXPECT_EQ(PlacesTable(), expected);
    ExpectOneResultPerCompetitorAndRace();

    // Opened again so that the second merge starts from the three competitors and five races, not
    // from the result of the first.
    OpenFixture("merge-open.blw");
    ASSERT_EQ(MergeAppendRaces(ExchangeFixture("merge-missing-rows.blw"), ClassAndSailNumber()), 0);
    EXPECT_EQ(PlacesTable(), (Rows{"Ann 1 1 1 1 1 - -", "Ben 2 2 2 2 2 - -", "Cy 3 3 3 3 3 - -", "Kit - - - - - 1 2",
                                   "Lou - - - - - - 1"}));
    ExpectOneResultPerCompetitorAndRace();
}

TEST_F(SeriesMerge, MatchingOnHelmAloneMatchesByNameWhateverTheSailNumber)
{
    MatchFields helm;
    // The other fields stay unset, so class and sail number have no say. The whole name must
    // agree: "Ann" does not match "Ann Other", although their sail numbers match in the test
    // above.
    helm.helm = true;
    ASSERT_EQ(MergeAppendRaces(ExchangeFixture("merge-reordered.blw"), helm), 0);
    // "Ann Other" is nobody of the series; Cy is.
    EXPECT_EQ(PlacesTable(), (Rows{"Ann 1 1 1 1 1 - -", "Ben 2 2 2 2 2 - -", "Cy 3 3 3 3 3 1 1",
                                   "Ann Other - - - - - 3 2", "Gus - - - - - 2 3"}));
}

TEST_F(SeriesMerge, AppendingRacesStopsAtTheRaceLimitAndSaysSo)
{
    // Leaves room for exactly one race, while the file brings two.
    while (se::RACQ.records() < se::kMaxRaces - 1) {
        se::AddRace();
    }
    // Reaching the limit part of the way through still counts as success; the message is what
    // tells the user.
    ASSERT_EQ(MergeAppendRaces(ExchangeFixture("merge-reordered.blw"), ClassAndSailNumber()), 0);
    EXPECT_EQ(se::RACQ.records(), se::kMaxRaces);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_NE(messages()[0].find("at most 250 races"), std::string::npos);
    // Friday, the file's first race, made it; Saturday's results were left out.
    EXPECT_EQ(RaceNamesByRank().back(), "Friday");
    ExpectOneResultPerCompetitorAndRace();

    // Cleared so that the count below covers the second merge alone.
    ClearMessages();
    const Rows before = PlacesTable();
    // With no room for even one race the merge returns an error code and leaves the places as they
    // were.
    EXPECT_EQ(MergeAppendRaces(ExchangeFixture("merge-reordered.blw"), ClassAndSailNumber()), kRaceLimitReached);
    EXPECT_EQ(messages().size(), 1U);
    EXPECT_EQ(PlacesTable(), before);
}

// ---- Match competitors, the series result as one race

struct NewRaceCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool carriedForward;
    bool usePoints;
    // One row for each competitor after the merge. It has six places when the series result
    // becomes a race, and five when it goes into the carried forward points.
    Rows places;
    std::vector<std::string> carried; // Ann, Ben, Cy, Hal, Ivy
};

class SeriesMergeNewRace : public SeriesMerge, public ::testing::WithParamInterface<NewRaceCase> {};

TEST_P(SeriesMergeNewRace, GivesTheHandWorkedPlacesAndCarriedForwardPoints)
{
    const NewRaceCase& c = GetParam();
    ASSERT_EQ(MergeNewRace(ExchangeFixture("merge-ranks.blw"), ClassAndSailNumber(), c.carriedForward, c.usePoints), 0);
    EXPECT_EQ(PlacesTable(), c.places);
    ExpectOneResultPerCompetitorAndRace();
    std::vector<std::string> carried;
    // The same order as in the carried lists of the cases, because the two are compared item by
    // item.
    for (const char* helm : {"Ann", "Ben", "Cy", "Hal", "Ivy"}) {
        carried.push_back(CarriedForwardOf(helm));
    }
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(CarriedForwardOf("Jo"), "(none)"); // excluded in the file: skipped
}

// The two flags choose where the series result goes and what it is. Ben's result is rank 2 or 13
// points: as a race it is his sixth place, "2" or "13", and carried forward it is the text "2" or
// "13" with no race added. Cy gets nothing from the file in any case. Ivy has place 0 in the new
// race but rank 4 when ranks are carried forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesMergeNewRace,
    ::testing::Values(
        NewRaceCase{"Ranks",
                    false,
                    false,
                    {"Ann 1 1 1 1 1 1", "Ben 2 2 2 2 2 2", "Cy 3 3 3 3 3 -", "Hal - - - - - 2", "Ivy - - - - - 0"},
                    {"", "", "", "0", "0"}},
        NewRaceCase{"Points",
                    false,
                    true,
                    {"Ann 1 1 1 1 1 12", "Ben 2 2 2 2 2 13", "Cy 3 3 3 3 3 -", "Hal - - - - - 7", "Ivy - - - - - 0"},
                    {"", "", "", "3", ""}},
        NewRaceCase{"CarriedForwardPoints",
                    true,
                    true,
                    {"Ann 1 1 1 1 1", "Ben 2 2 2 2 2", "Cy 3 3 3 3 3", "Hal - - - - -", "Ivy - - - - -"},
                    {"12", "13", "", "7", "0"}},
        NewRaceCase{"CarriedForwardRanks",
                    true,
                    false,
                    {"Ann 1 1 1 1 1", "Ben 2 2 2 2 2", "Cy 3 3 3 3 3", "Hal - - - - -", "Ivy - - - - -"},
                    {"1", "2", "", "2", "4"}}),
    [](const ::testing::TestParamInfo<NewRaceCase>& one) { return std::string(one.param.name); });

// ---- Failures

TEST_F(SeriesMerge, AFileThatCannotBeReadLeavesTheSeriesAsItWas)
{
    const Rows before = PlacesTable();
    const auto competitors = se::COMQ.records();
    // The options are numbered as in the merge window: 1 matches and appends races, 2 appends
    // competitors, 3 makes the new race.
    for (int option = 1; option <= 3; ++option) {
        // Cleared on each pass, so that one message is expected from each way.
        ClearMessages();
        const std::string missing = File("missing.blw");
        const long error = option == 1   ? MergeAppendRaces(missing, ClassAndSailNumber())
                           : option == 2 ? AppendSeriesFile(missing)
                                         : MergeNewRace(missing, ClassAndSailNumber(), false, false);
        EXPECT_NE(error, 0) << option;
        EXPECT_EQ(PlacesTable(), before) << option;
        EXPECT_EQ(se::COMQ.records(), competitors);
        ASSERT_EQ(messages().size(), 1U) << option;
        EXPECT_NE(messages()[0].find("Could not open"), std::string::npos);
    }
}

} // namespace
} // namespace km::exchange::test
