// The driver, the preparations, corrected times and the checks that stop a run.
#include <gtest/gtest.h>

#include "keelmark/scoring/corrected_times.h"
#include "keelmark/scoring/race_preparation.h"
#include "keelmark/scoring/scoring_driver.h"
#include "keelmark/services/log.h"
#include "keelmark/wiring/modules.h"
#include "tests/keelmark/scoring/scoring_engine_fixture.h"
#include "tests/support/script.h"

namespace km::scoring::test {

using namespace km::series;
namespace {

using ScoringRunTest = EngineTest;

// Looks for part of an entry, so a test can leave out the figures at the end of a line that it
// cannot know.
bool LogHas(std::string_view text)
{
    for (const auto& row : sv::LOGQ.rows) {
        if (row.WHAT.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// System names are read in any case and with blanks around them. PY gives 3600 * 1000 / 1100 =
// 3272.73, while PHRF takes distance times rating off the time: 3600 - 5 * 120 = 3000, and
// backwards (3600 - 2900) / 5 = 140. In the last formula each input fills a decimal digit of its
// own, so two letters mixed up would change 654321.
TEST(RatingSystems, CorrectedElapsedAndRatingCalculations)
{
    EXPECT_NEAR(CorrectedFromElapsed({.elapsed = 3600, .rating = 1100}, "PY", ""), 3272.7272727, 1e-6);
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.distance = 5, .elapsed = 3600, .rating = 120}, " phrf ", ""), 3000);
    EXPECT_DOUBLE_EQ(RatingFromTimes({.distance = 5, .elapsed = 3600, .corrected = 2900}, "PHRF", ""), 140);
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.elapsed = 3600, .rating = 0.95}, "IRC", ""), 3420);
    EXPECT_DOUBLE_EQ(ElapsedFromCorrected({.corrected = 3420, .rating = 0.95}, "irc", ""), 3600);
    // Here the factor is A / (B + rating), which is 600 / (100 + 20) = 5, giving 18000.
    EXPECT_DOUBLE_EQ(
        CorrectedFromElapsed({.coefficientA = 600, .coefficientB = 100, .elapsed = 3600, .rating = 20}, "phrftot", ""),
        3600 * 600 / 120.0);
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.elapsed = 1000, .rating = 0.95}, "NHC1", ""), 950);
    // The calculation leaves the scale of the rating in this global, so it has to be read before
    // the next NHC calculation changes it: 1 for nhc1, 100 for nhc2, 1000 for nhc3.
    EXPECT_EQ(NhcRatingKind, 1);
    // A rating on the scale of 100 divides: 950 * 100 / 95 = 1000. NHC1 above multiplies instead.
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.elapsed = 950, .rating = 95}, "nhc2", ""), 1000);
    EXPECT_EQ(NhcRatingKind, 100);
    EXPECT_DOUBLE_EQ(ElapsedFromCorrected({.corrected = 1000, .rating = 95}, "nhc2", ""), 950);
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.elapsed = 1050, .rating = 1050}, "nhc3", ""), 1000);
    EXPECT_EQ(NhcRatingKind, 1000);
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.elapsed = 3600, .rating = 0}, "py", ""), 3600); // no division by 0
    // e * r + n is 3600 * 0.5 + 2 = 1802.
    EXPECT_DOUBLE_EQ(CorrectedFromElapsed({.newRating = 2, .elapsed = 3600, .rating = 0.5}, "custom", "e * r + n"),
                     1802);
    // A custom formula reads every input by its letter.
    EXPECT_DOUBLE_EQ(
        RatingFromTimes(
            {.newRating = 1, .coefficientA = 2, .coefficientB = 3, .distance = 4, .elapsed = 5, .corrected = 6},
            "custom", "n + 10 * a + 100 * b + 1000 * d + 10000 * e + 100000 * c"),
        654321);
    // The answer is a number, not a bool; an empty name is not a known system.
    EXPECT_EQ(IsKnownRatingSystem("NHC1"), 1);
    EXPECT_EQ(IsKnownRatingSystem("nhc5"), 0);
    EXPECT_EQ(IsKnownRatingSystem(""), 0);
}

TEST_F(ScoringRunTest, WindIndexedRatingsFollowTheStartsWindStrength)
{
    System();
    Set([](ScrRecord& s) { s.RATINGMODE = "Yes"; });
    // Without a rating of its own the boat gets the entry for the wind: strength 4 picks the third
    // of the four.
    EXPECT_EQ(EffectiveRating("", "4", "1.10,1.05,1.00,0.98", "1.2"), "1.00");
    // A numeric rating in the first argument comes before the list.
    EXPECT_EQ(EffectiveRating("0.9", "4", "1.10,1.05,1.00,0.98", "1.2"), "0.9");
    // "x" is not a number and the list has nothing for this wind, so the last argument is returned
    // as it is.
    EXPECT_EQ(EffectiveRating("x", "7", "1.10", "1.2"), "1.2");
}

// Takes one race through the whole chain: laps are scaled to the highest count, times corrected by
// rating, places given by corrected time, and then the time and rating that would have won are
// worked back.
TEST_F(ScoringRunTest, HandicapRaceCorrectsScalesLapsAndBackCalculates)
{
    TestStart start;
    start.distance = "12.5km";
    const auto race = Race({start});
    const auto coms = Competitors(3);
    System();
    Set([](ScrRecord& s) { s.RATINGSYSTEM = "PY"; });
    SetComField(coms[0], [](se::ComRecord& c) { c.RATING = "1100"; });
    SetComField(coms[1], [](se::ComRecord& c) { c.RATING = "1000"; });
    SetComField(coms[2], [](se::ComRecord& c) { c.RATING = "1000"; });
    Elapsed(coms[0], race, "1:00:00", "3");
    Elapsed(coms[1], race, "0:55:00", "3");
    Elapsed(coms[2], race, "0:40:00", "2"); // two laps of three: scaled up to 1:00:00
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    ASSERT_TRUE(problems().empty()) << problems().front().text;
    // 3600 * 1000 / 1100 is 3272.7 seconds, shown as 54:33. That beats the 55:00 of the second
    // boat, which was faster on the water.
    EXPECT_EQ(Result(coms[0], race).CORRECTED.str(), "0:54:33");
    // 40:00 for two laps is 20:00 a lap, so three laps make 1:00:00; unscaled, this boat would
    // have won.
    EXPECT_EQ(Result(coms[2], race).CORRECTED.str(), "1:00:00");
    EXPECT_EQ(Points(coms[0], race), "1");
    EXPECT_EQ(Points(coms[1], race), "2");
    EXPECT_EQ(Points(coms[2], race), "3");
    EXPECT_EQ(Result(coms[0], race).EWIN.str(), "0:00:00");
    EXPECT_EQ(Result(coms[1], race).EWIN.str(), "0:00:27"); // needs 54:33 for the winner's time
    // The distance is that of one lap: three laps of 12.5 km in one hour.
    EXPECT_EQ(Result(coms[0], race).AVESPEED.str(), "37.5 km/hr");
    // The winner's own rating is the one it wins with.
    EXPECT_EQ(Result(coms[0], race).RWIN.str(), "1100");
}

TEST_F(ScoringRunTest, ABoatInTwoStartsGetsItsOwnStartsSize)
{
    // The order of the starts matters: fleet A belongs to the first and again to the second, which
    // takes everybody.
    const auto race = Race({StartOf(Selecting("fleet", "A"), "A"), StartOf("", "Everyone")});
    const auto a = Competitors(2, "A");
    const auto b = Competitors(3, "B");
    System();
    // Scores the number of boats in the start plus the value, so the points show which start's
    // size was used.
    AddCode("SS", "Start size +", "1");
    Finish(race, {b[0], b[1], b[2], a[1]});
    Code(a[0], race, "SS");
    // A boat in two starts is reported but does not stop the run.
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    ASSERT_EQ(problems().size(), 2u); // each of fleet A is in a second start
    EXPECT_NE(problems()[0].text.find("is in more than one start of race 1."), std::string::npos);
    EXPECT_EQ(problems()[0].com, a[0]);
    EXPECT_EQ(Points(a[0], race), "3"); // start A holds 2 boats: 2 + 1, not the 5 of the later start
}

TEST_F(ScoringRunTest, SuppressErrorsSilencesTheStartReportsOfTheRun)
{
    const auto race = Race({StartOf(Selecting("fleet", "A"), "A")});
    const auto coms = Competitors(3, "B");
    System();
    Finish(race, coms); // sailed, but nobody is in the start
    // The first report is answered with "Suppress errors"; a second window would fail the script.
    ShowMessageWindows();
    // With the catcher gone the text is checked in the script's window; problems() cannot be used
    // here.
    platform::ui::Script s;
    km::test::ExpectHolds(s.window("WinScoreMessage"), "STR", "No competitors in start - A of race 1.");
    s.press("SUPPRESS");
    // Suppressing the reports lets the run go on to its end.
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
}

TEST_F(ScoringRunTest, FaultsStopTheRunWithTheirTexts)
{
    // Every case begins with a fresh series of three boats, two of them placed. The third boat has
    // no result yet and is handed to setUp, which brings in the one fault.
    struct Case {
        const char* name;
        void (*setUp)(ScoringRunTest&, std::int32_t com, std::int32_t race);
        const char* text;
    } cases[] = {
        {"no DNC",
         [](ScoringRunTest&, std::int32_t, std::int32_t) {
             // Codes of all systems share one table, so the handle is part of the key, together
             // with the lower-case form of the code.
             SCRCODEQ.rec.HANDLE = se::SER.serscoringhandle;
             SCRCODEQ.rec.KEYCODE = "dnc";
             SCRCODEQ.get(ScrCodeKey());
             SCRCODEQ.remove();
         },
         "Cannot find a DNC finishing code; this code must exist before a series can be scored"},
        {"mixed", [](ScoringRunTest&, std::int32_t com, std::int32_t race) { Elapsed(com, race, "1:00:00"); },
         "Places and elapsed times have both been recorded in this race; this is not allowed, since it is impossible "
         "to score across all competitors; perhaps you meant to score by field?"},
        {"fraction", [](ScoringRunTest&, std::int32_t com, std::int32_t race) { Place(com, race, "2.5"); },
         "Recorded places must be integers"},
        {"code", [](ScoringRunTest&, std::int32_t com, std::int32_t race) { Code(com, race, "XYZ"); },
         "Invalid code - XYZ"},
        {"by hand", [](ScoringRunTest&, std::int32_t com, std::int32_t race) { Code(com, race, "RDG"); },
         "Code must have points - RDG"},
        {"custom",
         [](ScoringRunTest& t, std::int32_t, std::int32_t) {
             (void)t;
             SCRQ.rec.POINTSSYSTEM = "Custom";
             // The fault is the empty entry between 8 and 6; the list has no trailing comma, which
             // the message names only as a likely cause.
             SCRQ.rec.CUSTOMPOINTS = "10,8,,6";
             SCRQ.put();
         },
         "Null value in custom points list (check you don't have a trailing comma) - 10,8,,6"},
        {"rating system",
         [](ScoringRunTest&, std::int32_t, std::int32_t) {
             SCRQ.rec.RATINGSYSTEM = "nhc5";
             SCRQ.put();
         },
         "Invalid rating system - nhc5"},
        {"accumulation",
         [](ScoringRunTest&, std::int32_t, std::int32_t race) {
             TestStart s;
             s.autoscore = 1;
             s.autolist = "1,x";
             // Race() has already stored a plain start, so the race is loaded again and its starts
             // text replaced.
             se::RACQ.rec.HANDLE = race;
             se::RACQ.get(se::RacByHandle);
             se::RACQ.rec.STARTS = StartsText({s});
             se::RACQ.put();
         },
         "Invalid value (not numeric) in accumulative elapsed time list in start - Start 1"},
    };
    for (const auto& c : cases) {
        km::wiring::ResetAll();
        // Resetting the modules does not empty this test's catcher, and the count of one problem
        // below would fail in the second case.
        ClearMessages();
        const auto race = Race();
        const auto coms = Competitors(3);
        System();
        Finish(race, {coms[0], coms[1]});
        c.setUp(*this, coms[2], race);
        EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Stopped) << c.name;
        ASSERT_EQ(problems().size(), 1u) << c.name;
        EXPECT_EQ(problems()[0].text, c.text) << c.name;
        // A stopped run leaves 1 here, a completed one 3.
        EXPECT_EQ(se::SER.serelapsedview, 1) << c.name;
        // The first boat has a correct result, yet it gets no rank: a fault in one result leaves
        // its whole group unranked.
        EXPECT_EQ(Rank(coms[0]), "") << c.name;
    }
}

TEST_F(ScoringRunTest, TheChecksOfTimesRatingsAndCodesStopTheRunWithTheirTexts)
{
    // A race of two elapsed times with laps; each case gives the third boat its result (blank: the
    // run completes).
    struct Case {
        const char* name;
        void (*setUp)(std::int32_t com, std::int32_t race, const std::vector<std::int32_t>& others);
        const char* text;
    } cases[] = {
        {"laps", [](std::int32_t com, std::int32_t race, const auto&) { Elapsed(com, race, "1:20:00", "x"); },
         "Non-numeric recorded laps"},
        {"zero time", [](std::int32_t com, std::int32_t race, const auto&) { Elapsed(com, race, "0:00:00", "2"); },
         "Elapsed time is zero"},
        {"penalty code in a race on times",
         [](std::int32_t com, std::int32_t race, const auto&) {
             // A penalty code is applied to a result that was sailed, so in a race on times its
             // laps are checked like those of a finisher. The next case records the same laps in a
             // race on places, where they are not looked at.
             Code(com, race, "ZP");
             Result(com, race).LAPS = "x";
             se::RESQ.put();
         },
         "Non-numeric recorded laps"},
        {"penalty code in a race on places",
         [](std::int32_t com, std::int32_t race, const std::vector<std::int32_t>& others) {
             // Turns the two elapsed times into places, which makes this a race on places.
             Finish(race, others);
             Code(com, race, "ZP");
             Result(com, race).LAPS = "x";
             se::RESQ.put();
         },
         ""},
        {"race rating",
         [](std::int32_t com, std::int32_t race, const auto&) {
             Elapsed(com, race, "1:20:00", "2");
             // Result returns the current record, so this assignment is stored by the put that
             // follows.
             Result(com, race).RATING = "fast";
             se::RESQ.put();
         },
         "Invalid race specific rating for competitor/race"},
        {"points by hand", [](std::int32_t com, std::int32_t race, const auto&) { Code(com, race, "RDG", "", "x"); },
         "Code has invalid points - RDG - x"},
        {"negative place",
         [](std::int32_t com, std::int32_t race, const std::vector<std::int32_t>& others) {
             // The others need places too; otherwise the run would stop on places and times being
             // mixed before it came to the sign.
             Finish(race, others);
             Place(com, race, "-2");
         },
         "Recorded places must be positive numbers"},
    };
    for (const auto& c : cases) {
        km::wiring::ResetAll();
        ClearMessages();
        const auto race = Race();
        const auto coms = Competitors(3);
        System();
        AddCode("ZP", "Percentage penalty", "20", "Yes", "Yes");
        Elapsed(coms[0], race, "1:00:00", "2");
        Elapsed(coms[1], race, "1:10:00", "2");
        c.setUp(coms[2], race, {coms[0], coms[1]});
        // An empty text marks the case that has to complete without a problem.
        const bool fault = *c.text != 0;
        EXPECT_EQ(ScoreSeriesGroups(), fault ? ScoringOutcome::Stopped : ScoringOutcome::Completed) << c.name;
        ASSERT_EQ(problems().size(), fault ? 1u : 0u) << c.name;
        if (fault) {
            EXPECT_EQ(problems()[0].text, c.text) << c.name;
            // The report has to name the third boat and this race, since the other two boats'
            // results are in order.
            EXPECT_EQ(problems()[0].com, coms[2]) << c.name;
            EXPECT_EQ(problems()[0].rac, race) << c.name;
        }
    }
}

// RESQ holds the results competitor by competitor, but faults are reported in the order of the
// races and, within a race, of the competitors. Each case plants two faults, so that the wrong
// order of checking would name the other one.
TEST_F(ScoringRunTest, TheFirstFaultRaceByRaceIsTheOneReported)
{
    using Coms = std::vector<std::int32_t>;
    struct Case {
        const char* name;
        void (*setUp)(const Coms& coms, const Coms& races);
        const char* text;
        // Positions in coms and races, since the handles are known only once the series of the
        // case has been built.
        std::size_t com;
        std::size_t race;
    } cases[] = {
        {"earlier race, later boat",
         [](const Coms& coms, const Coms& races) {
             // In RESQ this fault comes first, but it lies in the second race; the one in the
             // first race is reported.
             Code(coms[0], races[1], "XYZ");
             Code(coms[2], races[0], "QQQ");
         },
         "Invalid code - QQQ", 2, 0},
        {"same race, earlier boat",
         [](const Coms& coms, const Coms& races) {
             // The later boat's code is entered first, to show that the order of entry has no
             // influence.
             Code(coms[2], races[1], "BBB");
             Code(coms[1], races[1], "AAA");
         },
         "Invalid code - AAA", 1, 1},
        {"places",
         [](const Coms& coms, const Coms& races) {
             Place(coms[0], races[2], "2.5");
             Place(coms[2], races[1], "1.5");
         },
         "Recorded places must be integers", 2, 1},
        {"laps",
         [](const Coms& coms, const Coms& races) {
             for (std::size_t k = 0; k < coms.size(); ++k) {
                 // In each race one boat lacks laps while the others have 2. The odd boat is the
                 // one reported: boat 2 in the second race, before boat 1 in the third.
                 Elapsed(coms[k], races[1], "1:00:00", k == 2 ? "" : "2");
                 Elapsed(coms[k], races[2], "1:00:00", k == 1 ? "" : "2");
             }
         },
         "Recorded laps must be all null or all defined per race", 2, 1},
    };
    for (const auto& c : cases) {
        km::wiring::ResetAll();
        ClearMessages();
        const auto races = Races(3);
        const auto coms = Competitors(3);
        System();
        // Gives every pair a valid result first, so nothing but the planted faults can stop the
        // run.
        for (const auto race : races) {
            Finish(race, coms);
        }
        c.setUp(coms, races);
        EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Stopped) << c.name;
        ASSERT_EQ(problems().size(), 1u) << c.name;
        EXPECT_EQ(problems()[0].text, c.text) << c.name;
        EXPECT_EQ(problems()[0].com, coms[c.com]) << c.name;
        EXPECT_EQ(problems()[0].rac, races[c.race]) << c.name;
    }
}

TEST_F(ScoringRunTest, PreparationsTidyAndAutomaticDncsComeAndGo)
{
    const auto races = Races(2);
    const auto coms = Competitors(3);
    System();
    Finish(races[0], coms);
    Place(coms[2], races[1], "0"); // a place of 0 is no result
    Place(coms[0], races[1], "1");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Result(coms[2], races[1]).CODE.str(), "DNC");
    // RESET marks a DNC that scoring itself has put in, so that it can be taken away again.
    EXPECT_EQ(Result(coms[2], races[1]).RESET, 1);
    EXPECT_EQ(Result(coms[2], races[1]).RECORDEDPOS.str(), "");
    Code(coms[1], races[1], "DNF"); // typed over the automatic DNC
    // Code leaves RESET alone; setting it here gives a typed code that still carries the mark of
    // an automatic one.
    se::RESQ.rec.RESET = 1;
    se::RESQ.put();
    // Takes back the automatic DNCs. The mark alone is not enough: a result is emptied only if its
    // code is still DNC, so the typed DNF survives.
    ClearScores();
    EXPECT_EQ(Result(coms[2], races[1]).RESTYPE, 0);
    EXPECT_EQ(Result(coms[1], races[1]).CODE.str(), "DNF");
    // The points of the last scoring are kept here when the scores are cleared.
    EXPECT_EQ(Result(coms[0], races[0]).CACHEPOINTS.str(), "1");
}

// Adds a competitor with handle 1, whose results come before every other's in RESQ, with an
// empty result in each race.
void AddCompetitorBeforeTheOthers(std::vector<std::int32_t>& coms, const std::vector<std::int32_t>& races)
{
    se::COMQ.clearRecord();
    // RESQ is ordered by competitor handle, so this low handle moves all the results already
    // there. It can be given out only once in a series.
    se::COMQ.rec.HANDLE = 1;
    se::COMQ.rec.SAILNO = "S0";
    se::COMQ.add(se::ComByHandle);
    for (const auto race : races) {
        se::RESQ.clearRecord();
        se::RESQ.rec.COMHANDLE = 1;
        se::RESQ.rec.RACHANDLE = race;
        se::RESQ.add(se::ResByHandles);
    }
    // The caller's list stays in handle order, as the table is.
    coms.insert(coms.begin(), 1);
}

// The preparation remembers two things that go stale at different times: which result lies at
// which position, and what was read from it. A rewritten result spoils only the second; an added
// one spoils both.
TEST_F(ScoringRunTest, WhatThePreparationFoundStandsOnlyWhileTheResultsDo)
{
    const auto races = Races(2);
    auto coms = Competitors(3);
    System();
    Place(coms[1], races[0], "2");
    Code(coms[1], races[1], "DNF");
    PreparedResults prepared;
    PrepareResultsForScoring(&prepared);
    ASSERT_TRUE(prepared.factsCurrent());
    // Positions count from 1, competitor by competitor with two races each: 1 and 2 are the first
    // boat's, 3 and 4 the second's.
    EXPECT_EQ(prepared.competitor(3), coms[1]);
    EXPECT_EQ(prepared.race(3), races[0]);
    EXPECT_EQ(prepared.race(4), races[1]);
    EXPECT_EQ(prepared.facts(3).recorded, 2);
    EXPECT_EQ(prepared.facts(4).code, "DNF");
    EXPECT_EQ(prepared.facts(1).kind, kResNone);

    Place(coms[0], races[0], "1"); // a result rewritten where it lies
    EXPECT_TRUE(prepared.current());
    EXPECT_FALSE(prepared.factsCurrent());

    // A competitor added before the others: every result after its own moves on.
    AddCompetitorBeforeTheOthers(coms, races);
    EXPECT_FALSE(prepared.current());
    ScoringRun run(se::SCRQ.rec);
    // The run is handed the outdated preparation on purpose. CacheCompetitors has to notice and
    // look the positions up again, or every boat would be given another one's results.
    run.prepared = &prepared;
    ASSERT_FALSE(CacheCompetitors(run));
    ASSERT_EQ(run.competitors, coms);
    // Competitors are counted from 0 here but races from 1; a position of 0 would mean that no
    // result was found.
    for (long i = 0; i < run.size(); ++i) {
        for (long r = 1; r <= run.races(); ++r) {
            ASSERT_NE(run.resPos(i, r), 0);
            EXPECT_EQ(se::RESQ.at(run.resPos(i, r)).COMHANDLE, coms[static_cast<std::size_t>(i)]);
            EXPECT_EQ(se::RESQ.at(run.resPos(i, r)).RACHANDLE, se::RACQ.at(r).HANDLE);
        }
    }
}

// Every result's points, race position and discard mark in RESQ's order; with `kept` its kept
// points too (the points of the scoring before the last).
std::vector<std::string> ScoresOfResults(bool kept)
{
    std::vector<std::string> scores;
    for (long p = 1; p <= se::RESQ.records(); ++p) {
        const auto& res = se::RESQ.at(p);
        scores.push_back(std::to_string(res.COMHANDLE) + "/" + std::to_string(res.RACHANDLE) + ": " + res.POINTS.str() +
                         " " + res.POSITION.str() + " " + std::to_string(res.DISCARD) +
                         (kept ? " " + res.CACHEPOINTS.str() : std::string()));
    }
    return scores;
}

// A warm scoring keeps what the last walk found of the results and writes only the texts that
// differ; it must give what a scoring that found everything anew gives, whatever changed between.
TEST_F(ScoringRunTest, AWarmScoringFollowsResultsAddedRemovedMovedOrRewritten)
{
    const auto races = Races(3);
    auto coms = Competitors(4);
    System();
    // One discard as soon as three races are sailed, so the discard marks are compared as well.
    Set([](ScrRecord& s) { s.DISCARDLIST = "0,0,1"; });
    Finish(races[0], {coms[0], coms[1], coms[2], coms[3]});
    Finish(races[1], {coms[3], coms[2], coms[1], coms[0]});
    Finish(races[2], {coms[1], coms[3], coms[0], coms[2]});
    // The cases build on each other: the series is not reset between them, and coms is passed by
    // reference so that it follows boats added and removed.
    struct Case {
        const char* name;
        void (*change)(ScoringRunTest&, std::vector<std::int32_t>& coms, const std::vector<std::int32_t>& races);
    } cases[] = {
        {"nothing", [](ScoringRunTest&, std::vector<std::int32_t>&, const std::vector<std::int32_t>&) {}},
        {"a place rewritten",
         [](ScoringRunTest&, std::vector<std::int32_t>& c, const std::vector<std::int32_t>& r) {
             // Swaps the first two boats; the records stay where they are and only their contents
             // change.
             Finish(r[0], {c[1], c[0], c[2], c[3]});
         }},
        {"a competitor added before the others",
         [](ScoringRunTest&, std::vector<std::int32_t>& c, const std::vector<std::int32_t>& r) {
             AddCompetitorBeforeTheOthers(c, r);
             Place(1, r[1], "5");
         }},
        {"a competitor removed",
         [](ScoringRunTest&, std::vector<std::int32_t>& c, const std::vector<std::int32_t>&) {
             const std::int32_t gone = c[1];
             // Goes backwards, because each removal moves the later results down by one and a
             // forward walk would skip some.
             for (long p = se::RESQ.records(); p >= 1; --p) {
                 if (se::RESQ.at(p).COMHANDLE == gone) {
                     se::RESQ.get(p);
                     se::RESQ.remove();
                 }
             }
             se::COMQ.rec.HANDLE = gone;
             se::COMQ.get(se::ComByHandle);
             se::COMQ.remove();
             c.erase(c.begin() + 1);
         }},
        {"the results moved and back",
         [](ScoringRunTest&, std::vector<std::int32_t>&, const std::vector<std::int32_t>&) {
             // Afterwards every result is where it was, though all of them may have moved in
             // between.
             se::RESQ.sort(Key<ResRecord>{Asc<&ResRecord::RACHANDLE>, Asc<&ResRecord::COMHANDLE>});
             se::RESQ.sort(se::ResByHandles);
         }},
        {"a discard's points given by hand",
         [](ScoringRunTest&, std::vector<std::int32_t>& c, const std::vector<std::int32_t>& r) {
             Result(c[2], r[1]);
             // Texts that scoring would not write itself. A run that compared with what it
             // remembered writing, and not with the record, would leave them standing.
             se::RESQ.rec.POINTS = "13.0";
             se::RESQ.rec.POSITION = "07";
             se::RESQ.rec.DISCARD = 2;
             se::RESQ.put();
         }},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << c.name;
        c.change(*this, coms, races);
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << c.name;
        // Without the kept points: after the first scoring past a change these still come from
        // before it, and would differ from the next run's.
        const auto changed = ScoresOfResults(false);
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << c.name; // nothing changed since
        // Two equal scorings now lie behind, so the kept points can be compared as well.
        const auto warm = ScoresOfResults(true);
        EXPECT_EQ(ScoresOfResults(false), changed) << c.name;
        // From here the same series is scored without anything remembered; equal texts show that
        // the shortcut lost nothing.
        ResetScoringDriver(); // what the walk found is forgotten: it finds everything anew
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << c.name;
        EXPECT_EQ(ScoresOfResults(true), warm) << c.name;
    }
    // This boat was recorded second in race 2 at the beginning, and none of the cases changed that
    // place.
    EXPECT_EQ(Points(coms[2], races[1]), "2"); // its "13.0" and "07" of the last case scored anew
    EXPECT_EQ(Position(coms[2], races[1]), "2");
}

// A points text that is not the number's own digits is the record's until a run gives the result
// points of its own: a qualifying race kept once finals are under way keeps it exactly.
TEST_F(ScoringRunTest, APointsTextAsAFileGaveItStaysExactlyThatText)
{
    const auto races = Races(2);
    const auto coms = Competitors(3);
    System();
    Finish(races[0], coms);
    Finish(races[1], coms);
    ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // Written from the number, the first two would come out as 3.5 and 13. The last is already
    // plain, but it is not the 1 that the boat's place earns.
    for (const char* text : {"3.50", "13.0", "2"}) {
        Result(coms[0], races[0]);
        se::RESQ.rec.POINTS = text;
        se::RESQ.rec.CACHEPOINTS = text;
        se::RESQ.put();
        // Finals begin with race 2, which leaves race 1 as a qualifying race whose points are to
        // be kept.
        Set([](ScrRecord& s) {
            s.FINALS = "Yes";
            s.FINALSFIRST = "2";
            s.FINALSSTICKYQ = "Yes";
        });
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << text;
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << text; // and warm
        EXPECT_EQ(Points(coms[0], races[0]), text);
        EXPECT_EQ(Points(coms[1], races[0]), "2") << text;
        // Without finals race 1 is scored like any other, and its first place replaces the kept
        // text.
        Set([](ScrRecord& s) { s.FINALS = "No"; });
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed) << text;
        EXPECT_EQ(Points(coms[0], races[0]), "1") << text; // scored again: its own digits
    }
}

// RATING2 is the rating in force for a race. The sticky 1050 of race 2 reaches neither back to
// race 1 nor past race 3, because the 990 there ends it; as the 990 is not sticky, race 4 has
// none.
TEST_F(ScoringRunTest, StickyRatingsCarryForwardUntilTheNextRaceRating)
{
    const auto races = Races(4);
    const auto com = Competitor("A");
    Result(com, races[1]);
    se::RESQ.rec.RATING = "1050";
    se::RESQ.rec.STICKYRAT = 1;
    se::RESQ.put();
    Result(com, races[2]);
    se::RESQ.rec.RATING = "990";
    se::RESQ.put();
    CarryRatingsForward();
    EXPECT_EQ(Result(com, races[0]).RATING2.str(), "");
    EXPECT_EQ(Result(com, races[1]).RATING2.str(), "1050");
    EXPECT_EQ(Result(com, races[2]).RATING2.str(), "990");
    EXPECT_EQ(Result(com, races[3]).RATING2.str(), "");
}

TEST_F(ScoringRunTest, APlacesSeriesStillClearsZeroLapsAndCarriesTheRatingsItHas)
{
    // A series of places has no time to correct and mostly no laps or ratings: scoring passes over
    // what it holds none of, and still clears, carries and checks the few results that hold them.
    const auto races = Races(2);
    const auto coms = Competitors(3);
    System();
    Finish(races[0], coms);
    Finish(races[1], coms);
    Result(coms[0], races[1]);
    se::RESQ.rec.LAPS = "0"; // laps of 0 mean none
    se::RESQ.put();
    Result(coms[1], races[0]);
    se::RESQ.rec.RATING = "1050";
    se::RESQ.rec.STICKYRAT = 1;
    se::RESQ.put();
    Result(coms[2], races[1]);
    se::RESQ.rec.RATING2 = "990"; // carried from a rating since removed
    se::RESQ.put();
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    EXPECT_EQ(Result(coms[0], races[1]).LAPS.str(), "");
    // Carried from race 1, where it was entered as sticky.
    EXPECT_EQ(Result(coms[1], races[1]).RATING2.str(), "1050");
    // Nothing stands behind this rating any more, so it is cleared and not carried on.
    EXPECT_EQ(Result(coms[2], races[1]).RATING2.str(), "");
    EXPECT_EQ(Result(coms[2], races[1]).POINTS.str(), "3");
    EXPECT_EQ(Result(coms[2], races[1]).CORRECTED.str(), "");

    Place(coms[1], races[1], "2.5"); // the one result the places check has to find
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Stopped);
    // The messages were not cleared between the runs, so one problem also shows that the first run
    // reported none.
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_EQ(problems()[0].text, "Recorded places must be integers");
}

TEST_F(ScoringRunTest, CarryingAgainSeesEveryChangeOfWhatItCarriesFrom)
{
    // The grid carries the ratings at every refresh and skips the walk while nothing it reads has
    // changed: each of the results, the races' order, a competitor's exclusion and flight must bring
    // the walk back.
    const auto races = Races(3);
    const auto com = Competitor("A");
    // Reads by race index from 0; races keeps the order of creation even when the ranks change
    // below.
    const auto rating2 = [&](int race) { return Result(com, races[static_cast<std::size_t>(race)]).RATING2.str(); };
    SetComField(com, [](se::ComRecord& c) { c.EXCLUDE = 1; });
    Result(com, races[0]);
    se::RESQ.rec.RATING = "1050";
    se::RESQ.rec.STICKYRAT = 1;
    se::RESQ.put();
    CarryRatingsForward();
    EXPECT_EQ(rating2(2), ""); // an excluded competitor's results are left alone
    // The generation changes when the table is written to, so an equal number after the second
    // call shows that nothing was written.
    const auto untouched = se::RESQ.generation();
    CarryRatingsForward();
    EXPECT_EQ(se::RESQ.generation(), untouched);

    SetComField(com, [](se::ComRecord& c) { c.EXCLUDE = 0; });
    CarryRatingsForward();
    EXPECT_EQ(rating2(2), "1050");

    se::RACQ.rec.HANDLE = races[0];
    se::RACQ.get(se::RacByHandle);
    // The order is now race 2, race 3, race 1, and what had been carried from race 1 must go.
    se::RACQ.rec.RANK = 4; // now sailed last: its sticky rating reaches no other race
    se::RACQ.put();
    CarryRatingsForward();
    EXPECT_EQ(rating2(1), "");
    EXPECT_EQ(rating2(2), "");

    // In the new order race 2 comes first, so its sticky rating reaches race 3.
    Result(com, races[1]);
    se::RESQ.rec.RATING = "990";
    se::RESQ.rec.STICKYRAT = 1;
    se::RESQ.put();
    CarryRatingsForward();
    EXPECT_EQ(rating2(2), "990");

    // With this setting the competitor's flight is copied to its results. A later change has to
    // replace the copy, not merely fill a blank one.
    se::SER.serallowfixedflights = 1;
    SetComField(com, [](se::ComRecord& c) { c.FLIGHT = "Blue"; });
    CarryRatingsForward();
    EXPECT_EQ(Result(com, races[2]).RACEFLIGHT.str(), "Blue");
    SetComField(com, [](se::ComRecord& c) { c.FLIGHT = "Red"; });
    CarryRatingsForward();
    EXPECT_EQ(Result(com, races[2]).RACEFLIGHT.str(), "Red");
    se::SER.serallowfixedflights = 0;
}

TEST_F(ScoringRunTest, ProfilesGiveCountsForRacesSailed)
{
    // Eight races, the number that r stands for in a formula: "r-s" with 3 sailed gives 5.
    Races(8);
    // A list is read by the number of races sailed: for 5 the fifth entry, and beyond the end the
    // last, so 12 gives 2. With none sailed the count is 0. Other profiles are formulas cut down
    // to whole numbers, 2.7 to 2 and 5/4 to 1, and negative ones give 0. The count is not held to
    // the races sailed: "2.7" gives 2 after one race.
    struct Case {
        const char* profile;
        std::int32_t sailed;
        std::int32_t expected;
    } cases[] = {{"", 5, 0},
                 {"2.7", 1, 2},
                 {"0,0,1,1,1,1,1,1,2", 2, 0},
                 {"0,0,1,1,1,1,1,1,2", 5, 1},
                 {"0,0,1,1,1,1,1,1,2", 12, 2},
                 {"0,1", 0, 0},
                 {"s/4", 5, 1},
                 {"r-s", 3, 5},
                 {"-3", 4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DiscardProfileValue(c.profile, c.sailed), c.expected) << c.profile << " " << c.sailed;
    }
    EXPECT_EQ(IsProfileList("0,1"), 1);
    // A list may hold numbers only; a formula letter in it disqualifies it.
    EXPECT_EQ(IsProfileList("s,1"), 0);
}

TEST_F(ScoringRunTest, GroupsAreScoredOneByOneAndLogged)
{
    const auto race = Race({StartOf(Selecting("fleet", "Blue"), "Blue"), StartOf(Selecting("fleet", "Red"), "Red")});
    const auto blue = Competitors(2, "Blue");
    const auto red = Competitors(2, "Red");
    System();
    Set([](ScrRecord& s) { s.FIELD = "fleet"; });
    Finish(race, {blue[1], blue[0]});
    // Both fleets have a first and a second in the same race. That is no conflict, since each
    // group is scored by itself and has its own winner.
    Finish(race, {red[0], red[1]});
    // Leaves only the lines of the coming run to be searched.
    sv::LOGQ.clear();
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    ASSERT_TRUE(problems().empty()) << problems().front().text;
    EXPECT_EQ(Rank(blue[1]), "1");
    EXPECT_EQ(Rank(red[0]), "1");
    EXPECT_EQ(Rank(red[1]), "2");
    EXPECT_TRUE(LogHas("Scoring time for fleet=Blue is 0s"));
    EXPECT_TRUE(LogHas("Scoring time for fleet=Red is 0s"));
    // With the clock standing still the total is 0 as well, and the share is still given as 0%.
    EXPECT_TRUE(LogHas("Scoring bottleneck is CacheCompetitors (0%)"));
    EXPECT_TRUE(LogHas("Deformat elapsed cache size/hits="));
    EXPECT_EQ(se::SER.serelapsedview, 3);
    EXPECT_EQ(se::SER.sersortcol, -1);
}

// Closes the gaps in the ranks of one fleet without breaking ties: 4, 9, 9 become 1, 2, 2. A rank
// that is not a number keeps its text and takes up no place.
TEST_F(ScoringRunTest, RankSubGroupRenumbersKeepingSharedRanks)
{
    const auto coms = Competitors(4, "X");
    const char* ranks[] = {"4", "DNQ", "9", "9"};
    for (int k = 0; k < 4; ++k) {
        // Written out because SetComField cannot capture k.
        se::COMQ.rec.HANDLE = coms[static_cast<std::size_t>(k)];
        se::COMQ.get(se::ComByHandle);
        se::COMQ.rec.RANK = ranks[k];
        se::COMQ.put();
    }
    RankSubGroup("X", "fleet");
    EXPECT_EQ(Rank(coms[0]), "1");
    EXPECT_EQ(Rank(coms[1]), "DNQ");
    EXPECT_EQ(Rank(coms[2]), "2");
    EXPECT_EQ(Rank(coms[3]), "2");
}

// Scoring itself only fills the helper's lists and raises the start; the run completes without
// waiting for an answer.
TEST_F(ScoringRunTest, NhcGroupsQueueTheirCompetitorsForTheHelper)
{
    const auto race = Race();
    const auto coms = Competitors(2);
    System();
    Set([](ScrRecord& s) { s.RATINGSYSTEM = "NHC1"; });
    SetComField(coms[0], [](se::ComRecord& c) { c.RATING = "0.95"; });
    SetComField(coms[1], [](se::ComRecord& c) { c.RATING = "1.05"; });
    Elapsed(coms[0], race, "1:00:00");
    Elapsed(coms[1], race, "1:00:00");
    using platform::link::HelperStartStep;
    HelperStartStep started = HelperStartStep::None;
    // Listens in the helper's place and notes which step it was asked to start.
    const km::services::ConnectedForTest<void(HelperStartStep)> helper(HelperLinkStart,
                                                                       [&](HelperStartStep step) { started = step; });
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // One entry stands for the whole group, with a row for each of its two competitors.
    ASSERT_EQ(HlpQ.records(), 1);
    EXPECT_EQ(HlpQ.at(1).HLPTEMPLATE.str(), "NHC");
    EXPECT_EQ(HlpComQ.records(), 2);
    EXPECT_EQ(HelperOutText(), "NHC1");
    EXPECT_EQ(started, HelperStartStep::ProgressiveHandicap);
}

// KMHelper works one fleet per run of the list's competitors that share a fleet: the list keeps
// each fleet's competitors together, the fleets in the order they first appear, each fleet's
// competitors in their own order, however the series is grouped for scoring (as one group its
// competitors come in handle order, the fleets mixed; by division a fleet may sail in both).
TEST_F(ScoringRunTest, TheHelpersListKeepsTheCompetitorsOfEachFleetTogether)
{
    struct Case {
        const char* groupedBy;
        std::vector<int> expected; // the competitors by their place in entry order
    };
    // By division the boats come as 0, 1, 3, 5 and then 2, 4. Gathered by fleet that makes A 0, 5,
    // 2, then B 1, 4, then C 3. As one group they come in entry order, so A is 0, 2, 5.
    const Case cases[] = {
        {"", {0, 2, 5, 1, 4, 3}},
        {"division", {0, 5, 2, 1, 4, 3}},
        {"fleet", {0, 2, 5, 1, 4, 3}},
    };
    const char* fleets[] = {"A", "B", "A", "C", "B", "A"};
    const char* divisions[] = {"1", "1", "2", "1", "2", "1"};
    for (const Case& c : cases) {
        // An empty field name would leave the trace blank, so the case is given a name.
        SCOPED_TRACE(*c.groupedBy != 0 ? c.groupedBy : "one group");
        km::wiring::ResetAll();
        const auto race = Race();
        const auto coms = Competitors(6);
        System();
        Set([&c](ScrRecord& s) {
            s.RATINGSYSTEM = "NHC1";
            s.FIELD = c.groupedBy;
        });
        for (std::size_t k = 0; k < coms.size(); ++k) {
            se::COMQ.rec.HANDLE = coms[k];
            se::COMQ.get(se::ComByHandle);
            se::COMQ.rec.RATING = "1.000";
            se::COMQ.rec.FLEET = fleets[k];
            se::COMQ.rec.DIVISION = divisions[k];
            se::COMQ.put();
            // The times are a second apart; the index is appended as a single digit, which works
            // for up to ten boats.
            Elapsed(coms[k], race, "1:00:0" + std::to_string(k));
        }
        const km::services::ConnectedForTest<void(platform::link::HelperStartStep)> helper(
            HelperLinkStart, [](platform::link::HelperStartStep) {});
        ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
        std::vector<std::int32_t> queued;
        for (long i = 1; i <= HlpComQ.records(); ++i) {
            queued.push_back(HlpComQ.at(i).COMHANDLE);
        }
        std::vector<std::int32_t> expected;
        // Each case builds its series anew, so the positions are turned into the handles of this
        // round.
        for (const int k : c.expected) {
            expected.push_back(coms[static_cast<std::size_t>(k)]);
        }
        EXPECT_EQ(queued, expected);
    }
}

// Averages the last so many back-calculated ratings before the current race, passing over races
// without one. The current race's own 2000 is left out: (1030 + 1010 + 900) / 3 = 980.
TEST_F(ScoringRunTest, AverageBackCalculatedRatingLooksBackPastBlankRaces)
{
    const auto races = Races(5);
    const auto com = Competitor("A");
    SetComField(com, [](se::ComRecord& c) { c.RATING = "1000"; });
    const char* rwin[] = {"900", "1010", "", "1030", "2000"};
    for (int k = 0; k < 5; ++k) {
        Result(com, races[static_cast<std::size_t>(k)]);
        se::RESQ.rec.RWIN = rwin[k];
        se::RESQ.put();
    }
    // The calculation takes the competitor and the race from the current records of COMQ and RACQ,
    // so both have to be loaded before it is called.
    Com(com);
    se::RACQ.rec.HANDLE = races[4];
    se::RACQ.get(se::RacByHandle);
    EXPECT_EQ(AverageBackCalculatedRating(3), "980"); // races 4, 2 and 1: race 3 has none
    se::RACQ.rec.HANDLE = races[0];
    se::RACQ.get(se::RacByHandle);
    Com(com);
    EXPECT_EQ(AverageBackCalculatedRating(3), "1000"); // nothing before race 1: the rating
}

// Groups are written as they are scored. The fault in B comes after A is done and before C is
// begun, so A keeps its scores and C has none.
TEST_F(ScoringRunTest, AFaultInALaterGroupKeepsTheGroupsScoredBefore)
{
    const auto race = Race({StartOf(Selecting("fleet", "A"), "A"), StartOf(Selecting("fleet", "B"), "B"),
                            StartOf(Selecting("fleet", "C"), "C")});
    const auto a = Competitors(2, "A");
    const auto b = Competitors(2, "B");
    const auto c = Competitors(2, "C");
    System();
    Set([](ScrRecord& s) { s.FIELD = "fleet"; });
    Finish(race, a);
    Place(b[0], race, "1");
    Elapsed(b[1], race, "1:00:00"); // places and times in one race of group B
    Finish(race, c);
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Stopped);
    ASSERT_EQ(problems().size(), 1u);
    // When scoring by group the message names the group, in a wording different from that for the
    // whole series.
    EXPECT_EQ(problems()[0].text,
              "Places and Elapsed times have both been recorded in this race for boats with fleet=B; this makes it "
              "impossible to score by fleet.");
    EXPECT_EQ(Rank(a[0]), "1");
    EXPECT_EQ(Points(a[1], race), "2");
    EXPECT_EQ(Rank(c[0]), "");
    EXPECT_EQ(Points(c[0], race), "");
    EXPECT_EQ(se::SER.serelapsedview, 1);
}

// A run stopped by a fault leaves the groups scored before it written and every other result
// cleared, also when the last scoring had given them points and the walk was left out.
TEST_F(ScoringRunTest, AStoppedRunLeavesTheResultsOfTheLaterGroupsCleared)
{
    const auto races = Races(2);
    const auto a = Competitors(2, "A");
    const auto b = Competitors(2, "B");
    System();
    Set([](ScrRecord& s) {
        s.FIELD = "fleet";
        // No discard after one race, one after two.
        s.DISCARDLIST = "0,1";
    });
    for (const auto race : races) {
        Finish(race, a);
        Finish(race, b);
    }
    ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // The second scoring finds nothing changed and can use what the first remembered; that is the
    // state the stopped run has to start from.
    ASSERT_EQ(ScoreSeriesGroups(), ScoringOutcome::Completed);
    // Second in both races, so the points are equal and the earlier race is the one discarded.
    ASSERT_EQ(Row(b[1]), "(2) 2");
    ASSERT_EQ(Position(b[1], races[0]), "2");
    Code(b[0], races[1], "XYZ");
    EXPECT_EQ(ScoreSeriesGroups(), ScoringOutcome::Stopped);
    // Group A was scored again before the fault was reached, so its points and discard are
    // complete.
    EXPECT_EQ(Row(a[1]), "(2) 2");
    EXPECT_EQ(Position(a[1], races[1]), "2");
    for (const auto com : b) {
        // An empty row also rules out leftover discard marks, which would show as "()".
        EXPECT_EQ(Row(com), "");
        EXPECT_EQ(Position(com, races[0]), "");
    }
    // Clearing takes the points but keeps those of the last completed scoring here.
    EXPECT_EQ(Result(b[1], races[0]).CACHEPOINTS.str(), "2");
}

} // namespace
} // namespace km::scoring::test
