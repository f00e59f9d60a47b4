#include "keelmark/series_file/load_fixups.h"

#include <gtest/gtest.h>

#include "keelmark/series/starts.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

using km::series::SCRCODEQ;
using km::series::SCRQ;
using km::series::ScrRecord;

class LoadFixups : public SeriesFileTest {};

const ScrRecord* SystemNamed(std::string_view name)
{
    for (long i = 1; i <= SCRQ.records(); ++i) {
        if (SCRQ.at(i).NAME == name) {
            return &SCRQ.at(i);
        }
    }
    return nullptr;
}

std::vector<std::string> CodesOf(std::int32_t handle)
{
    std::vector<std::string> codes;
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        if (SCRCODEQ.at(i).HANDLE == handle) {
            codes.push_back(SCRCODEQ.at(i).CODE.str());
        }
    }
    return codes;
}

TEST_F(LoadFixups, OldSeriesScoringKeysBecomeAScoringSystemWithTheOldCodes)
{
    const std::int32_t before = IdCounter();
    ASSERT_EQ(LoadFixture("legacy-scoring-keys.blw"), 0);
    ASSERT_EQ(SCRQ.records(), 1);
    const ScrRecord& s = SCRQ.at(1);
    EXPECT_EQ(s.NAME, "Appendix A");
    EXPECT_GT(s.HANDLE, before);
    EXPECT_EQ(s.FIELD, "Fleet");
    EXPECT_EQ(s.FLIGHTS, "Yes"); // old race ties "none" and no flights setting
    EXPECT_EQ(s.DISCARDLIST, "0,1");
    EXPECT_EQ(s.RATINGMODE, "Yes");
    EXPECT_EQ(s.FINALS, "Yes");
    EXPECT_EQ(s.FINALSFIRST, "3");
    EXPECT_EQ(s.WINDSTRENGTHS, "Light,Heavy");
    EXPECT_EQ(s.RACETIES, "none");
    EXPECT_EQ(SER.serscoringhandle, s.HANDLE);
    // The old codes go to it; average points became points set by hand; keys and descriptions.
    EXPECT_EQ(CodesOf(s.HANDLE), (std::vector<std::string>{"DNF", "RDG"}));
    EXPECT_EQ(SCRCODEQ.at(2).METHOD, "Set points by hand");
    EXPECT_EQ(SCRCODEQ.at(2).KEYCODE, "rdg");
    EXPECT_EQ(SCRCODEQ.at(1).DESC, "Started but did not finish");
    // Old link patterns, the version without a point, the old include values.
    EXPECT_EQ(SER.serisaflink, "https://www.sailing.org/bio.asp?ID=*");
    EXPECT_EQ(SER.serisafpub, 1);
    EXPECT_EQ(SER.serflagslink, "https://www.keelmark.net/flags/small/*.jpg");
    EXPECT_EQ(SeriesVersion, "1.57");
    EXPECT_EQ(SER.serpubincludeseries, 1);
    EXPECT_EQ(SER.serpubincludedrace, "");
    EXPECT_EQ(LSERCODEQ.records(), 0);
}

TEST_F(LoadFixups, OldFleetsBecomeStartsAndFleetScoringSystems)
{
    ASSERT_EQ(LoadFixture("legacy-fleets.blw"), 0);
    km::series::StartList starts;
    km::series::ReadStarts(starts, Race(12).STARTS);
    ASSERT_EQ(starts.records(), 2);
    EXPECT_EQ(starts.at(1).NAME, "Red");
    EXPECT_EQ(starts.at(1).PACKED, "Fleet^Red");
    EXPECT_EQ(starts.at(1).DISTANCE, "6"); // the distance of the race's rank
    EXPECT_EQ(starts.at(2).NAME, "Blue");
    EXPECT_EQ(starts.at(2).DISTANCE, "");
    // The old race settings reach every start; the type of finish and the common start time come
    // from the competitors' results.
    EXPECT_EQ(starts.at(1).COURSE, "Triangle");
    EXPECT_EQ(starts.at(1).FINISHES, "Elapsed time");
    EXPECT_EQ(starts.at(1).STARTTIME, "10:00");
    km::series::ReadStarts(starts, Race(11).STARTS);
    EXPECT_EQ(starts.at(2).WINDDIR, "SW");
    EXPECT_EQ(starts.at(1).DISTANCE, "5");

    ASSERT_EQ(SCRQ.records(), 3);
    const ScrRecord* top = SystemNamed("Club series");
    ASSERT_NE(top, nullptr);
    int fleets = 0;
    for (long i = 1; i <= SCRQ.records(); ++i) {
        const ScrRecord& s = SCRQ.at(i);
        if (s.PARENT != top->HANDLE) {
            continue;
        }
        ++fleets;
        EXPECT_EQ(s.FIELD, "Fleet");
        if (s.VALUE == std::string_view("Red")) {
            EXPECT_EQ(s.DISCARDLIST, "0,1");
            EXPECT_EQ(s.RATINGSYSTEM, "PY");
            EXPECT_EQ(s.FOLLOWRATINGSYSTEM, 0);
        } else {
            EXPECT_EQ(s.VALUE, "Blue");
            EXPECT_EQ(s.FOLLOWDISCARDS, 1);
        }
    }
    EXPECT_EQ(fleets, 2);
    // Every system got its defaults, and the top-level one the standard codes.
    EXPECT_EQ(top->POINTSSYSTEM, "Low point");
    EXPECT_EQ(top->MEDALRACE, "3");
    EXPECT_FALSE(CodesOf(top->HANDLE).empty());
}

TEST_F(LoadFixups, OldTimingsFlightsAndNamesAreConverted)
{
    ASSERT_EQ(LoadFixture("legacy-timings.blw"), 0);
    EXPECT_EQ(Result(1, 11).ELAPSED, "1:02:03");
    EXPECT_EQ(Result(1, 11).CORRECTED, "0:58:07");
    EXPECT_EQ(Result(1, 11).RESTYPE, kResFinish);
    EXPECT_EQ(Result(2, 11).RESTYPE, kResPlace);
    EXPECT_EQ(Result(2, 13).CODE, "DNF");
    // A sticky flight carries on to the later races; one that does not stick stops.
    EXPECT_EQ(Result(1, 11).RACEFLIGHT, "Gold");
    EXPECT_EQ(Result(1, 12).RACEFLIGHT, "Gold");
    EXPECT_EQ(Result(1, 13).RACEFLIGHT, "Gold");
    EXPECT_EQ(Result(2, 11).RACEFLIGHT, "Silver");
    EXPECT_EQ(Result(2, 12).RACEFLIGHT, "");
    ASSERT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRQ.at(1).NAME, "Appendix A");
    EXPECT_EQ(SCRQ.at(1).RATINGSYSTEM, "SCHRS");
    EXPECT_EQ(LRESQ.records(), 0);
}

TEST_F(LoadFixups, EachLoadConvertsOnlyItsOwnOldKeys)
{
    ASSERT_EQ(LoadFixture("legacy-scoring-keys.blw"), 0);
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    // The old file's scoring keys made no second system in the current file.
    ASSERT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRQ.at(1).HANDLE, 1);
    EXPECT_EQ(SCRQ.at(1).WINDSTRENGTHS, "");
    EXPECT_EQ(SCRQ.at(1).FINALS, "No");
    EXPECT_EQ(SeriesVersion, "2.25.10");
}

TEST_F(LoadFixups, ACurrentFileKeepsItsLinksAndVersion)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    EXPECT_EQ(SER.serisaflink, "https://www.sailing.org/bio.asp?ID=*");
    EXPECT_EQ(SER.serflagslink, "https://www.keelmark.org/flags/small/*.jpg");
    EXPECT_EQ(SeriesVersion, "2.25.10");
    // Codes that already had descriptions keep them; one without gets the standard one.
    EXPECT_EQ(SCRCODEQ.at(2).DESC, "Started but did not finish");
    EXPECT_EQ(SCRCODEQ.at(3).DESC, "Discretionary penalty imposed");
}

TEST_F(LoadFixups, OrphanFleetSystemsFindTheirParentByNameOrGo)
{
    const std::string text =
        "\"scrname\",\"Club\",\"1\",\"\"\r\n"
        "\"scrname\",\"Club\",\"2\",\"\"\r\n\"scrfield\",\"Fleet\",\"2\",\"\"\r\n\"scrvalue\",\"Red\",\"2\",\"\"\r\n"
        "\"scrname\",\"Gone\",\"3\",\"\"\r\n\"scrfield\",\"Fleet\",\"3\",\"\"\r\n\"scrvalue\",\"Blue\",\"3\",\"\"\r\n"
        "\"scrcode\",\"XYZ|||||||spare|spare|spare|spare||||3||\",\"\",\"\"\r\n";
    ASSERT_EQ(LoadSeriesFromText(text, true, true), 0);
    ASSERT_EQ(SCRQ.records(), 2);
    EXPECT_EQ(SCRQ.at(2).PARENT, 1);
    EXPECT_TRUE(CodesOf(3).empty());
}

} // namespace
} // namespace km::series::test
