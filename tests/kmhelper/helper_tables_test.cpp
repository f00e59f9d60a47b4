/*
 * Feeds hand-written reply texts to the readers that fill a HelperTables and checks the rows,
 * races, times and ratings they leave. The tables are built in a fixed order: queued handles say
 * which competitors may become rows, races tie a rank to a race handle, and results then land on
 * the rows already there. Results are asked for by rank, so a race must have been read before its
 * results. Times are held as fractions of a day, so the checks multiply by 86400 to compare
 * seconds.
 */
#include "kmhelper/helper_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace kmhelper {
namespace {

// Builds one record: four quoted fields ended by a carriage return, so Line("rlps", "3", "11",
// "101") gives "rlps","3","11","101". Race records leave the competitor blank and competitor
// records leave the race blank. Nothing is escaped, so an argument must not hold a quote.
std::string Line(const std::string& key, const std::string& value, const std::string& com, const std::string& race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"" + race + "\"\r";
}

// Starts every caller with handles 11, 12 and 13 queued, but a row appears only for a queued
// competitor that the given text has records for. Race 101 has rank 1 and is marked sailed; 102
// has rank 2 and no sailed record.
HelperTables FleetOf(const std::string& competitors)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r12\r13\r0\r");
    std::string error;
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion returns without a value and
    // cannot stand in a function that returns the tables.
    EXPECT_TRUE(ReadCompetitors(t, competitors, "None", error)) << error;
    ReadRaces(t,
              Line("racerank", "1", "", "101") + Line("racesailed", "1", "", "101") + Line("racerank", "2", "", "102"));
    return t;
}

TEST(HelperTables, TimesReadWithOneToFourParts)
{
    struct Case {
        const char* text;
        Real seconds;
    };
    // The parts count from the right: one part is seconds, and a fourth on the left is days, so
    // 1:00:00:10 is 86400 + 10 = 86410 s. A blank text reads as zero.
    const Case cases[] = {{"1:02:03", 3723}, {"2:03", 123}, {"45", 45}, {"1:00:00:10", 86410}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(TimeToDay(c.text) * 86400), static_cast<double>(c.seconds), 1e-6) << c.text;
    }
}

TEST(HelperTables, TimesAreWrittenToTheNearestSecondWithDaysFromOneDayOn)
{
    struct Case {
        Real seconds;
        const char* text;
    };
    // The halves pin the rounding, and 86399.5 s also pins its effect on the form: it rounds up to
    // 86400 s, a full day, and so must be written with a day part instead of as 24:00:00.
    const Case cases[] = {{0, "00:00:00"},           {59.4L, "00:00:59"},    {59.5L, "00:01:00"},
                          {1241, "00:20:41"},        {36000, "10:00:00"},    {86399.4L, "23:59:59"},
                          {86399.5L, "01:00:00:00"}, {93784, "01:02:03:04"}, {12 * 86400 + 5, "12:00:00:05"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeToString(c.seconds / 86400), c.text) << static_cast<double>(c.seconds);
    }
}

// What the workbook is given of a race: the elapsed time of one lap (the total divided by the laps),
// and no start or finish without an elapsed time. Worked by hand: 1:02:03 is 3723 s, over 3 laps
// 1241 s = 20:41; 3:30:00 over 3 laps is 1:10:00; 1:00:01 over 2 laps is 1800.5 s, which rounds to
// 30:01; 1 day 2:03:20 is 93800 s, over 4 laps 23450 s = 6:30:50.
TEST(HelperTables, TheWorkbookGetsTheElapsedTimeOfOneLapAndNoStartOrFinishWithoutIt)
{
    struct Case {
        const char* elapsed; // blank: no elapsed record
        const char* laps;    // blank: no laps record
        const char* finish;
        const char* rele;
        Real seconds;
    };
    // Only a time divided by two or more laps is written anew with two-digit parts. With one lap,
    // none or a blank count the text stays as sent, apart from dots turned to colons, hence
    // 1:00:00 and not 01:00:00. The third case expects 1801 s, not 1800.5: the calculation uses
    // the rounded time that the workbook shows.
    const Case cases[] = {
        {"1.02.03", "3", "11:02:03", "00:20:41", 1241},
        {"3:30:00", "3", "13:30:00", "01:10:00", 4200},
        {"1:00:01", "2", "11:00:01", "00:30:01", 1801},
        {"1:02:03:20", "4", "12:03:20", "06:30:50", 23450},
        {"1:02:03:20", "1", "12:03:20", "1:02:03:20", 93800},
        {"45.10", "", "10:45:10", "45:10", 2710},
        {"1:00:00", "0", "11:00:00", "1:00:00", 3600},
        {"", "2", "11:00:00", "", 0}, // no elapsed time: the start and finish go too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.elapsed) + " in " + c.laps);
        HelperTables t = FleetOf(Line("comprating", "1.000", "11", ""));
        std::string reply = Line("rrestyp", "2", "11", "101") + Line("rst", "10:00:00", "11", "101") +
                            Line("rft", c.finish, "11", "101");
        // Tests for an empty text, not for the number: the first character of "0" is not the
        // terminator, so a lap count of zero is still sent and must not be divided by.
        if (*c.laps != 0) {
            reply += Line("rlps", c.laps, "11", "101");
        }
        if (*c.elapsed != 0) {
            reply += Line("rele", c.elapsed, "11", "101");
        }
        // The 1 is the race's rank, which FleetOf ties to handle 101, the race named in these
        // records.
        ReadResults(t, reply + Line("rrset", "0", "11", "101"), 1);
        const CompetitorRow& row = t.rows[0];
        const bool timed = *c.elapsed != 0;
        EXPECT_EQ(t.property(row, "rele"), c.rele);
        EXPECT_NEAR(static_cast<double>(row.calc.e * 86400), static_cast<double>(c.seconds), 1e-6);
        EXPECT_EQ(t.property(row, "rst"), timed ? "10:00:00" : "");
        EXPECT_EQ(t.property(row, "rft"), timed ? c.finish : "");
    }
}

TEST(HelperTables, HandlesEndAtZeroAndCompetitorsOutsideTheListAreLeftOut)
{
    HelperTables t;
    ReadQueuedHandles(t, "0\r");
    EXPECT_TRUE(t.handles.empty());
    std::string error;
    // A reply that yields no row is still a success; false is for the fatal error tested further
    // down.
    ASSERT_TRUE(ReadCompetitors(t, Line("comprating", "1.0", "11", ""), "None", error));
    EXPECT_TRUE(t.rows.empty());

    // Competitor 99 is not queued. Its record stands between those of 11 and 12 to show that it
    // neither makes a row nor disturbs the next one.
    const HelperTables fleet = FleetOf(Line("compsailno", "A", "11", "") + Line("comprating", "1.05", "11", "") +
                                       Line("compsailno", "X", "99", "") + Line("compsailno", "B", "12", ""));
    ASSERT_EQ(fleet.rows.size(), 2U);
    EXPECT_EQ(fleet.rows[0].handle, 11);
    EXPECT_EQ(fleet.rows[1].handle, 12);
    // Each new row numbers itself; the row before keeps its own number.
    EXPECT_EQ(fleet.property(fleet.rows[0], "rpos"), "1");
    EXPECT_EQ(fleet.property(fleet.rows[1], "rpos"), "2");
    // Exact equality is meant: 1.05 has no exact binary form, so a rating rounded to double on the
    // way would differ from the long double literal.
    EXPECT_EQ(fleet.rows[0].calc.rating, 1.05L);
}

TEST(HelperTables, FleetsAreRecordedFirstThenReadOneAtATime)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r12\r13\r0\r");
    const std::string reply = Line("compfleet", "Red", "11", "") + Line("compsailno", "A", "11", "") +
                              Line("compfleet", "Blue", "12", "") + Line("compfleet", "Red", "13", "");
    std::string error;
    // A blank fleet name records the fleet of each competitor in reply order, repeats included.
    // The same reply is then read again with a name, which keeps 11 and 13 and passes over 12.
    ASSERT_TRUE(ReadCompetitors(t, reply, "", error));
    EXPECT_EQ(t.fleets, (std::vector<std::string>{"Red", "Blue", "Red"}));
    ASSERT_TRUE(ReadCompetitors(t, reply, "Red", error));
    ASSERT_EQ(t.rows.size(), 2U);
    EXPECT_EQ(t.rows[1].handle, 13);
}

TEST(HelperTables, TooManyPropertiesStopWithTheFatalError)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r0\r");
    std::string reply;
    // Sixty different property names on a single competitor, so it is the number of names that
    // trips the limit, not the number of rows.
    for (int k = 0; k < 60; ++k) {
        reply += Line("compfield" + std::to_string(k), "v", "11", "");
    }
    std::string error;
    EXPECT_FALSE(ReadCompetitors(t, reply, "None", error));
    EXPECT_EQ(error, "Fatal error - Too many Competitor properties used");
    EXPECT_TRUE(t.rows.empty());
}

TEST(HelperTables, RacesBeyondTheTableAreLeftOut)
{
    HelperTables t;
    // Rank 250 is the last that fits. Race 900, one beyond it, gets no place, so its later sailed
    // record must not move lastSailed, and asking for its rank gives 0.
    ReadRaces(t, Line("racerank", "251", "", "900") + Line("racerank", "250", "", "250") +
                     Line("racesailed", "1", "", "250") + Line("racesailed", "1", "", "900"));
    EXPECT_EQ(t.raceCount, 250);
    EXPECT_EQ(t.lastSailed, 250);
    EXPECT_EQ(t.raceAt(250), "250");
    EXPECT_EQ(t.raceAt(251), "");
    EXPECT_EQ(t.rankOf("900"), 0);
}

TEST(HelperTables, ResultsGiveTheRaceTimesAndRatingsOfKnownRowsOnly)
{
    HelperTables t = FleetOf(Line("comprating", "1.05", "11", "") + Line("comprating", "0.98", "12", "") +
                             Line("comprating", "1.00", "13", ""));
    const std::string reply =
        // Dots for colons, three laps: 1 h 02 min 03 s in all, 20 min 41 s a lap.
        Line("rrestyp", "2", "11", "101") + Line("rlps", "3", "11", "101") + Line("rele", "1.02.03", "11", "101") +
        Line("rrat", "1.040", "11", "101") + Line("rrset", "0", "11", "101") +
        // A DNF loses its time; SCP keeps it.
        Line("rrestyp", "3", "12", "101") + Line("rcod", "DNF", "12", "101") + Line("rele", "1:00:00", "12", "101") +
        Line("rrset", "0", "12", "101") + Line("rrestyp", "3", "13", "101") + Line("rcod", "SCP", "13", "101") +
        Line("rele", "1:00:00", "13", "101") + Line("rrset", "0", "13", "101") +
        // A competitor that is not a row changes no row.
        Line("rele", "0:10:00", "77", "101") + Line("rrat", "9.9", "77", "101") + Line("rrset", "0", "77", "101");
    ReadResults(t, reply, 1);
    EXPECT_NEAR(static_cast<double>(t.rows[0].calc.e * 86400), 1241, 1e-6);
    // The race's own rating, 1.040, wins over the 1.05 of the competitor's rating field.
    EXPECT_EQ(t.rows[0].calc.r, 1.04L);
    EXPECT_EQ(t.rows[1].calc.e, 0);
    EXPECT_EQ(t.rows[1].calc.code, "DNF");
    EXPECT_EQ(t.rows[1].calc.r, 0.98L); // no per-race rating: the rating field
    EXPECT_NEAR(static_cast<double>(t.rows[2].calc.e * 86400), 3600, 1e-6);
    EXPECT_EQ(t.rows[2].calc.code, "SCP");
    for (const auto& row : t.rows) {
        EXPECT_NE(row.calc.r, static_cast<Real>(9.9));
    }
}

} // namespace
} // namespace kmhelper
