#include <gtest/gtest.h>

#include <cctype>

#include "kmclist/series_reader.h"
#include "kmclist/shown_columns.h"
#include "tests/kmclist/kmclist_fixture.h"

namespace kmclist {
namespace {

using test::ReadBytesAsSeries;

std::string Comp(const std::string& key, const std::string& value, int handle)
{
    return "\"comp" + key + "\",\"" + value + "\",\"" + std::to_string(handle) + "\",\"\"\r\n";
}

TEST(SeriesReader, ReadsTheFixtureSeriesTextsCompetitorsAndColumns)
{
    km::test::TempDir dir;
    CompetitorModel model;
    const ReadOutcome outcome = ReadSeriesFile(test::StampedFixture(dir, test::KmcFixture("flights.blw")), model);
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(model.event, "Spring <Open> & Trophy");
    EXPECT_EQ(model.venue, "Brixham \"Harbour\"");
    // The title keeps what stands before its comma, with the file's time and date for @ and #.
    EXPECT_EQ(model.title, "Entries 14:07 on 09 May 2026");
    EXPECT_EQ(model.stamp, "09052026140705");
    // Competitor 5 is excluded, and the record after the column list's end is not read.
    ASSERT_EQ(model.rows.size(), 6u);
    EXPECT_EQ(model.value(model.rows[1], model.columnOf("boat")), "Caf\xe9 Ol\xe9");
    EXPECT_EQ(model.value(model.rows[3], model.columnOf("altsailno")), "12");
    EXPECT_EQ(model.value(model.rows[0], model.columnOf("altsailno")), "");
    EXPECT_EQ(model.keys.back(), "helmnamerev");
    // Columns of competitor fields that are viewed or published, in rank order; race columns not.
    ASSERT_EQ(model.columns.size(), 9u);
    EXPECT_EQ(model.columns[0].NAME, "Sail No");
    EXPECT_EQ(model.columns[3].NAME, "BLANK");
    EXPECT_FALSE(model.columns[8].publish);
    EXPECT_TRUE(model.columns[7].publish);
}

// What the reading leaves out of a file is told as Keelmark tells it (the log book aside, which
// KMCList has not): damaged records by line and key, the line of an early end-of-file mark, a last
// line that may be cut short. A key that held characters below a space is read without them.
TEST(SeriesReader, WhatIsLeftOutIsToldAsKeelmarkTellsIt)
{
    struct Case {
        std::string bytes;
        std::string told;
        std::size_t rows;
    };
    const std::string one = Comp("sailno", "1", 1);
    const Case cases[] = {
        {one + Comp("sailno", "2", 2), "", 2},
        {one + "\"comp\tsailno\",\"\x1a"
               "2\",\"2\",\"\"\r\n",
         "", 2},
        {one + "\"compnotes\",\"never closed,\"2\",\"\"\r\n" + Comp("sailno", "2", 2) + "\"compboat\",\"x\"\r\n",
         "Some of this series file could not be read; everything else was read. 2 damaged records were skipped. At "
         "line 2 (compnotes), line 4 (compboat).",
         2},
        {one + "\"compsailno\",\"2\",\"99999999999\",\"\"\r\n",
         "Some of this series file could not be read; everything else was read. "
         "1 damaged records were skipped. At line 2 (compsailno).",
         1},
        {one + "\x1a" + Comp("sailno", "2", 2),
         "This series file ends early, at an end-of-file mark (Ctrl-Z) on line 2: the records after that line were "
         "not read.",
         1},
        {one + "\"compsailno\",\"2\",\"2",
         "Some of this series file could not be read; everything else was read. 1 damaged records were skipped. At "
         "line 2 (compsailno). The file may be cut short: its last line has no line end, which every saved series "
         "file has.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        km::test::TempDir dir;
        CompetitorModel model;
        const ReadOutcome outcome = ReadSeriesFile(test::StampedFile(dir, "series.blw", c.bytes), model);
        EXPECT_EQ(outcome.notRead, c.told);
        ASSERT_EQ(model.rows.size(), c.rows);
        EXPECT_EQ(model.value(model.rows.back(), model.columnOf("sailno")), std::to_string(c.rows));
    }
}

TEST(SeriesReader, AMissingFileSaysSoInEventAndVenue)
{
    CompetitorModel model;
    model.event = "old";
    EXPECT_FALSE(ReadSeriesFile("/nonexistent/folder/series.blw", model).found);
    EXPECT_EQ(model.event, "File Not Found");
    EXPECT_EQ(model.venue, "File Not Found");
    EXPECT_TRUE(model.rows.empty());
    EXPECT_EQ(FileDateStamp("/nonexistent/folder/series.blw"), "");
}

TEST(SeriesReader, CompetitorRowsFollowTheHandlesAsTheyComeAndExcludedOnesLeave)
{
    const CompetitorModel model =
        ReadBytesAsSeries(Comp("sailno", "1", 1) + Comp("sailno", "2", 2) + Comp("boat", "One again", 1) +
                          Comp("sailno", "3", 3) + Comp("exclude", "1", 3) + Comp("sailno", "4", 4) +
                          Comp("exclude", "0", 4) + Comp("sailno", "5", 5) + Comp("exclude", "1", 5));
    // Handle 1 interleaved with 2 gives two rows; 3 and 5 are excluded (5 as the last one read).
    ASSERT_EQ(model.rows.size(), 4u);
    const int sailno = model.columnOf("sailno");
    const int boat = model.columnOf("boat");
    EXPECT_EQ(model.value(model.rows[0], sailno), "1");
    EXPECT_EQ(model.value(model.rows[2], boat), "One again");
    EXPECT_EQ(model.value(model.rows[2], sailno), "");
    EXPECT_EQ(model.value(model.rows[3], sailno), "4");
    EXPECT_EQ(model.rows[2].handle, 1);
}

// A line break inside a quoted value stays inside its record and, as in Keelmark, reads as a blank
// between two words.
TEST(SeriesReader, ValuesKeepTheirCommasAndQuotesAndReadTheirLineBreaksAsBlanks)
{
    const CompetitorModel model = ReadBytesAsSeries("\"compboat\",\"A, \"\"B\"\"\r\nC\",\"1\",\"\"\r\n"
                                                    "\"sertitle\",\"Race \"\"1, 2\"\", then,more\",\"\",\"\"\n");
    ASSERT_EQ(model.rows.size(), 1u);
    EXPECT_EQ(model.value(model.rows[0], model.columnOf("boat")), "A, \"B\" C");
    // The title's comma inside quotes does not end it.
    EXPECT_EQ(model.title, "Race \"1, 2\"");
}

TEST(SeriesReader, AColumnRecordOfWhatThreeEndsTheReading)
{
    const CompetitorModel model = ReadBytesAsSeries(Comp("sailno", "1", 1) +
                                                    "\"column\",\"1|SailNo|1|Yes|Yes|40||\",\"\",\"\"\r\n"
                                                    "\"column\",\"3||2|Yes|No|10||\",\"\",\"\"\r\n"
                                                    "\"column\",\"1|Boat|3|Yes|Yes|40||\",\"\",\"\"\r\n" +
                                                    Comp("sailno", "2", 2) + "\"serevent\",\"Late\",\"\",\"\"\r\n");
    EXPECT_EQ(model.rows.size(), 1u);
    ASSERT_EQ(model.columns.size(), 1u);
    EXPECT_EQ(model.columns[0].SPEC, "SailNo");
    EXPECT_EQ(model.event, "");
}

// No fixed bound drops data: a series with many competitors, keys and columns is read whole, and
// columns beyond those the list can show are counted, so that the user can be told.
TEST(SeriesReader, LargeSeriesAreReadWhole)
{
    std::string bytes;
    for (int handle = 1; handle <= 450; ++handle) {
        bytes += Comp("sailno", std::to_string(handle), handle);
        for (int key = 1; key <= 45; ++key) {
            bytes += Comp("extra" + std::to_string(key), std::to_string(handle * 100 + key), handle);
        }
    }
    for (int rank = 1; rank <= 35; ++rank) {
        bytes += "\"column\",\"1|Extra" + std::to_string(rank) + "|" + std::to_string(rank) +
                 "|Yes|Yes|40||\",\"\",\"\"\r\n";
    }
    const CompetitorModel model = ReadBytesAsSeries(bytes);
    ASSERT_EQ(model.rows.size(), 450u);
    EXPECT_EQ(model.keys.size(), 46u + 3u);
    EXPECT_EQ(model.value(model.rows[449], model.columnOf("extra45")), "45045");
    EXPECT_EQ(model.columns.size(), 35u);
    EXPECT_EQ(model.droppedColumns, 5u);
    EXPECT_EQ(model.listColumns().size(), kListColumns);
}

// ---- Damaged series files: KMCList reads the records Keelmark reads ---------------------------------

// The rows as the list shows them: "handle:sail number/helm name/club" in file order.
std::string ShownRows(const CompetitorModel& model)
{
    std::string shown;
    for (const CompetitorRow& row : model.rows) {
        shown += (shown.empty() ? "" : " ") + std::to_string(row.handle) + ":" +
                 model.value(row, model.columnOf("sailno")) + "/" +
                 model.value(row, model.columnOf("helmname")).substr(0, 3) + "/" +
                 model.value(row, model.columnOf("club"));
    }
    return shown;
}

struct DamagedCase {
    const char* file;
    const char* rows;
    const char* title;
};

class DamagedSeries : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSeries, ShowsTheCompetitorsKeelmarkReads)
{
    km::test::TempDir dir;
    CompetitorModel model;
    const ReadOutcome outcome = ReadSeriesFile(
        test::StampedFixture(dir, km::test::FixturePath(std::string("series/") + GetParam().file)), model);
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(ShownRows(model), GetParam().rows);
    EXPECT_EQ(model.title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesReader, DamagedSeries,
    ::testing::Values(
        // The record whose quote is never closed goes alone: Ann and the second boat are read.
        DamagedCase{"unclosed-quote.blw", "1:GBR 1/Ann/ 2:GBR 2//", "Damage test"},
        DamagedCase{"truncated.blw", "1:GBR 1/Ann/ 2:GBR 2//", "Damage test"},
        // A handle column cut at its width reads 0; competitor 1's later records make a row of their own.
        DamagedCase{"overlong-values.blw", "1:GBR 1/Ann/ 2:GBR 2// 1:/XXX/ 0://Club", "Damage test"},
        DamagedCase{"binary-garbage.blw", "1:GBR 1/Ann/ 2:GBR 2//", "Damage test"},
        // A handle beyond 32 bits names no competitor: its records are not read.
        DamagedCase{"handle-2pow40.blw", "1:GBR 1/Ann/ 2:GBR 2// 1://Still read", "Damage test"},
        // A competitor's record without its handle ("compsailno","GBR6") names no competitor.
        DamagedCase{"fuzz-fleet-after-competitor.blw", "1:GBR 1//", ""}, DamagedCase{"damaged-old-fleets.blw", "", ""},
        DamagedCase{"binary-noise.blw", "", ""}, DamagedCase{"plain-text.blw", "", ""},
        DamagedCase{"empty.blw", "", ""}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
        std::string id;
        for (const char c : std::string(param.param.file).substr(0, std::string(param.param.file).find('.'))) {
            id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return id;
    });

// A heading holding "|", as Keelmark writes it, is listed as typed; the columns after it are read too.
TEST(SeriesReader, AHeadingHoldingABarIsListedAsTyped)
{
    const CompetitorModel model = ReadBytesAsSeries(
        Comp("crewname", "Bob", 1) + "\"column\",\"1|CrewName|1|Yes|Yes|80|Crew &#124; Mate|\",\"\",\"\"\r\n"
                                     "\"column\",\"1|SailNo|2|Yes|Yes|40||\",\"\",\"\"\r\n");
    ASSERT_EQ(model.columns.size(), 2u);
    EXPECT_EQ(model.columns[0].NAME, "Crew | Mate");
    EXPECT_EQ(model.columns[0].WIDTH, 80);
    EXPECT_TRUE(model.columns[0].publish);
    EXPECT_EQ(model.columns[1].SPEC, "SailNo");
}

// Files of older versions name some competitor fields' columns by their old codes.
TEST(SeriesReader, OldColumnCodesAreListedAsTheirFields)
{
    const CompetitorModel model = ReadBytesAsSeries(Comp("helmname", "Ann", 1) + Comp("crewname", "Bob", 1) +
                                                    "\"column\",\"1|Helm|1|Yes|Yes|40||\",\"\",\"\"\r\n"
                                                    "\"column\",\"1|crew|2|Yes|No|40|Mate|\",\"\",\"\"\r\n");
    ASSERT_EQ(model.columns.size(), 2u);
    EXPECT_EQ(model.columns[1].SPEC, "CrewName");
    // The published one shows the helm's name under its present heading.
    const std::vector<ShownColumn> shown = ShownColumns(model, SortState{}, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].heading, "HelmName");
    EXPECT_EQ(model.value(model.rows[0], shown[0].keyColumn), "Ann");
}

} // namespace
} // namespace kmclist
