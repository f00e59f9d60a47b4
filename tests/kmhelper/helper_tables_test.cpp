#include "kmhelper/helper_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace kmhelper {
namespace {

std::string Line(const std::string& key, const std::string& value, const std::string& com, const std::string& race)
{
    return "\"" + key + "\",\"" + value + "\",\"" + com + "\",\"" + race + "\"\r";
}

HelperTables FleetOf(const std::string& competitors)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r12\r13\r0\r");
    std::string error;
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
    const Case cases[] = {{"1:02:03", 3723}, {"2:03", 123}, {"45", 45}, {"1:00:00:10", 86410}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(TimeToDay(c.text) * 86400), static_cast<double>(c.seconds), 1e-6) << c.text;
    }
}

TEST(HelperTables, HandlesEndAtZeroAndCompetitorsOutsideTheListAreLeftOut)
{
    HelperTables t;
    ReadQueuedHandles(t, "0\r");
    EXPECT_TRUE(t.handles.empty());
    std::string error;
    ASSERT_TRUE(ReadCompetitors(t, Line("comprating", "1.0", "11", ""), "None", error));
    EXPECT_TRUE(t.rows.empty());

    const HelperTables fleet = FleetOf(Line("compsailno", "A", "11", "") + Line("comprating", "1.05", "11", "") +
                                       Line("compsailno", "X", "99", "") + Line("compsailno", "B", "12", ""));
    ASSERT_EQ(fleet.rows.size(), 2U);
    EXPECT_EQ(fleet.rows[0].handle, 11);
    EXPECT_EQ(fleet.rows[1].handle, 12);
    // Each new row numbers itself; the row before keeps its own number.
    EXPECT_EQ(fleet.property(fleet.rows[0], "rpos"), "1");
    EXPECT_EQ(fleet.property(fleet.rows[1], "rpos"), "2");
    EXPECT_EQ(fleet.rows[0].calc.rating, 1.05L);
}

TEST(HelperTables, FleetsAreRecordedFirstThenReadOneAtATime)
{
    HelperTables t;
    ReadQueuedHandles(t, "11\r12\r13\r0\r");
    const std::string reply = Line("compfleet", "Red", "11", "") + Line("compsailno", "A", "11", "") +
                              Line("compfleet", "Blue", "12", "") + Line("compfleet", "Red", "13", "");
    std::string error;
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
