#include "keelmark/series_file/reader_race_keys.h"

#include <gtest/gtest.h>

#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class ReaderRaceKeys : public SeriesFileTest {
protected:
    static void Read(const char* key, const std::string& value, std::int64_t c = 0, std::int64_t r = 0)
    {
        ReadSeriesRecord(key, value, c, r, true, true);
    }
};

TEST_F(ReaderRaceKeys, LaterRecordsOfOneFieldWinWhateverTheirForm)
{
    Read("comphelm", "Old form", 2);
    EXPECT_EQ(Competitor(2).HELMNAME, "Old form");
    Read("comphelmname", "New form", 2);
    EXPECT_EQ(Competitor(2).HELMNAME, "New form");
    Read("rescode", "DNS", 2, 7);
    Read("rcod", "DNF", 2, 7);
    EXPECT_EQ(Result(2, 7).CODE, "DNF");
    Read("comppos", "3", 2);
    EXPECT_EQ(Competitor(2).RANK, "3");
}

TEST_F(ReaderRaceKeys, StartRecordsAreJoinedInFileOrder)
{
    Read("racestart", "A|1", 0, 7);
    Read("racestart", "B|2", 0, 7);
    Read("racestart", "C|3", 0, 7);
    EXPECT_EQ(Race(7).STARTS, "A|1~B|2~C|3");
    // Starts joined in one value lose their leading blanks as starts in records of their own do,
    // so that the starts the writer splits into records read back the same.
    Read("racestart", " D|4~  E|5~F|6", 0, 8);
    Read("racestart", " G|7", 0, 8);
    EXPECT_EQ(Race(8).STARTS, "D|4~E|5~F|6~G|7");
    // A race read before any competitor is made at once; no competitor for it.
    EXPECT_EQ(RACQ.records(), 2);
    EXPECT_EQ(COMQ.records(), 0);
}

TEST_F(ReaderRaceKeys, NumbersFlagsAndMultiLineFields)
{
    Read("compexclude", "1", 2);
    Read("compexclude", "yes", 3);
    EXPECT_EQ(Competitor(2).EXCLUDE, 1);
    EXPECT_EQ(Competitor(3).EXCLUDE, 0);
    Read("CompPrivateNotes", "first|" + std::string(50, 'z'), 2);
    EXPECT_EQ(Competitor(2).PRIVATENOTES, "first\r\n" + std::string(33, 'z'));
    Read("comphigh", "1", 2);
    EXPECT_EQ(Competitor(2).ISHIGHPT, 1);
    Read("racenotes", "wind|rain", 0, 7);
    EXPECT_EQ(Race(7).NOTES, "wind\r\nrain");
}

TEST_F(ReaderRaceKeys, OldResultTimesReadTheirWholePart)
{
    Read("reh", "2.9", 2, 7);
    Read("rem", "DNQ", 2, 7);
    Read("res", "-3.7", 2, 7);
    ASSERT_EQ(LRESQ.records(), 1);
    EXPECT_EQ(LRESQ.at(1).REH, 2);
    EXPECT_EQ(LRESQ.at(1).REM, 9999);
    EXPECT_EQ(LRESQ.at(1).RES, -3);
    Read("racewinddir", "SW", 0, 7);
    ASSERT_EQ(LRACQ.records(), 1);
    EXPECT_EQ(LRACQ.at(1).WINDDIR, "SW");
}

} // namespace
} // namespace km::series::test
