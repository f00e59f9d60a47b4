// The XRR document of a fixture series against a reviewed copy, checked by xmllint where it is
// installed, with a fleet filter, without competitors and into a file that cannot be written.
#include "fedlink/xrr_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/fedlink/xrr_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/local_server.h"

namespace fedlink {
namespace {

// A fixed time keeps the output the same on every run, so it can be compared byte for byte.
constexpr const char* kStamp = "2013-05-21T09:05:07";

// A failed write is recorded without ending the test, so the caller still compares whatever was
// read.
std::string Written(test::FixtureSeries& s, const km::test::TempDir& dir)
{
    std::string error;
    EXPECT_TRUE(CREATEXM(dir.file("out.xml"), s.people, s.boats, s.identity, kStamp, error)) << error;
    return km::test::ReadBytes(dir.file("out.xml"));
}

TEST(XrrWriter, TheFixtureSeriesGivesTheReviewedDocument)
{
    km::test::TempDir dir;
    auto s = test::TwoFleetSeries();
    EXPECT_EQ(Written(s, dir), km::test::ReadBytes(km::test::FixturePath("fedlink/two-fleets.xrr.xml")));
    if (km::test::ProgramAvailable("/usr/bin/xmllint")) {
        // No schema is passed, so exit code 0 shows that the document is well-formed XML and no
        // more.
        EXPECT_EQ(km::test::RunProgram("/usr/bin/xmllint", {"--noout", dir.file("out.xml")}), 0);
    }
}

TEST(XrrWriter, AFleetFilterKeepsThatFleetWithItsOwnIdsAndRanksFromOne)
{
    km::test::TempDir dir;
    auto s = test::TwoFleetSeries();
    s.identity.filter = "Fleet = Silver";
    const std::string xml = Written(s, dir);
    EXPECT_EQ(xml.find("GBRAS1"), std::string::npos);
    // Ids are those of the whole series, not counted afresh within the filter: sail 201 is the
    // third row, so it stays boat 3, and Dirk's boat stays team 4.
    EXPECT_NE(xml.find("<Boat BoatID=\"3\" SailNumber=\"201\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<SeriesResult TeamID=\"4\" TotalPoints=\"6\" NetPoints=\"4\" Rank=\"1\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<SeriesResult TeamID=\"3\" TotalPoints=\"14\" NetPoints=\"11\" Rank=\"2\"/>"),
              std::string::npos);
    // Only Ann Smith's Gold boat has rank 3, so this rank would mean that a Gold result got
    // through.
    EXPECT_EQ(xml.find("Rank=\"3\""), std::string::npos);
}

TEST(XrrWriter, WithoutCompetitorsOnlyTheEventAndAnEmptyDivision)
{
    km::test::TempDir dir;
    test::FixtureSeries s;
    s.identity.title = "T";
    const std::string xml = Written(s, dir);
    EXPECT_EQ(xml.find("<Person"), std::string::npos);
    // Identity fields left empty still appear as empty attributes.
    EXPECT_NE(xml.find("<Division DivisionID=\"\" Type=\"FleetRace\" Title=\"T\" IFClassID=\"\" Gender=\"\"/>"),
              std::string::npos);
}

TEST(XrrWriter, AFileThatCannotBeWrittenIsNeverTakenAsWritten)
{
    km::test::TempDir dir;
    auto s = test::TwoFleetSeries();
    std::string error;
    // The directory "missing" is never created, so the file cannot be opened.
    EXPECT_FALSE(CREATEXM(dir.file("missing/out.xml"), s.people, s.boats, s.identity, kStamp, error));
    EXPECT_FALSE(error.empty());
    // On Linux this device opens normally but fails writes as if the disk were full. Output this
    // short may sit in a buffer until it is flushed, so the failure may show only then.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(CREATEXM("/dev/full", s.people, s.boats, s.identity, kStamp, error));
    }
}

TEST(XrrWriter, FleetFilterEntries)
{
    EXPECT_EQ(FleetFilter("Fleet = Silver"), "Silver");
    // Text without the "Fleet = " form gives an empty name, not an error.
    EXPECT_EQ(FleetFilter("All fleets"), "");
    EXPECT_EQ(FleetFilter(""), "");
}

TEST(XrrWriter, TheTimeStampHasItsFixedShape)
{
    // The whole string must match, but only digits and separators are checked, so month 99 would
    // pass too.
    EXPECT_TRUE(std::regex_match(GETDATET(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
}

} // namespace
} // namespace fedlink
