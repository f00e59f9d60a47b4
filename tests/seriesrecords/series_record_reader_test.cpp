#include "seriesrecords/series_record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seriesrecords/whole_numbers.h"

namespace seriesrecords {
namespace {

using Status = SeriesRecordReader::Status;

struct Read {
    Status status;
    std::string key, value;
    std::int64_t first, second;
    bool operator==(const Read&) const = default;
};

std::vector<Read> ReadAll(const std::string& data)
{
    SeriesRecordReader reader(data);
    SeriesRecord r;
    std::vector<Read> records;
    for (Status s = reader.next(r); s != Status::End; s = reader.next(r)) {
        records.push_back({s, std::string(r.key), std::string(r.value), r.firstHandle, r.secondHandle});
    }
    return records;
}

TEST(SeriesRecordReader, TakesEveryCharacterBelowASpaceOutOfEachField)
{
    // A tab inside the key, a line break inside a quoted value, a CR standing in a handle.
    EXPECT_EQ(ReadAll("\"comp\tboat\",\"One\r\nTwo\",\"1\r\",\"\"\r\n\"a\",\"b\",\"\",\"7\"\r\n"),
              (std::vector<Read>{{Status::Record, "compboat", "OneTwo", 1, 0}, {Status::Record, "a", "b", 0, 7}}));
}

TEST(SeriesRecordReader, ADamagedRecordIsToldAndTheNextLineReadsOn)
{
    const auto records = ReadAll("\"compsailno\",\"GBR 1\",\"1\",\"\"\r\n"
                                 "\"compnotes\",\"never closed,\"1\",\"\"\r\n"
                                 "\"comphelmname\",\"Ann\",\"1\",\"\"\r\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].status, Status::Damaged);
    EXPECT_EQ(records[1].key, "compnotes");
    EXPECT_EQ(records[2], (Read{Status::Record, "comphelmname", "Ann", 1, 0}));
}

// A line of the data and how the reader takes it: the fields it counted, whether the data ended
// inside its line.
struct LineCase {
    const char* what;
    std::string data;
    Status status;
    int fields;
    bool endedInside;
};

class OneLine : public ::testing::TestWithParam<LineCase> {};

// After a whole record, the line of the case is the last one read: the whole record stays a record.
TEST_P(OneLine, IsARecordOrDamagedAndSaysWhetherTheDataEndedInsideIt)
{
    const LineCase& c = GetParam();
    const std::string data = "\"compsailno\",\"GBR 1\",\"1\",\"\"\r\n" + c.data;
    SeriesRecordReader reader(data);
    SeriesRecord record;
    ASSERT_EQ(reader.next(record), Status::Record);
    EXPECT_EQ(record.fields, 4);
    EXPECT_FALSE(reader.endedInsideRecord());
    EXPECT_EQ(reader.next(record), c.status);
    EXPECT_EQ(record.fields, c.fields);
    EXPECT_EQ(reader.endedInsideRecord(), c.endedInside);
    EXPECT_EQ(reader.next(record), Status::End);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesRecordReader, OneLine,
    ::testing::Values(
        LineCase{"Whole", "\"rrecpos\",\"4\",\"5\",\"13\"\r\n", Status::Record, 4, false},
        LineCase{"FieldsBeyondTheFourth", "\"a\",\"b\",\"1\",\"2\",\"x\"\n", Status::Record, 4, false},
        // The reader of the key tells whether it needs the fields that are missing.
        LineCase{"ThreeFields", "\"rrecpos\",\"4\",\"5\"\r\n", Status::Record, 3, false},
        LineCase{"TwoFieldsUnquoted", "serevent,Spring Cup\r\n", Status::Record, 2, false},
        // A line without a delimiter is no record, unless it is blank.
        LineCase{"NoRecord", "garbage line without quotes\r\n", Status::Damaged, 1, false},
        LineCase{"OneQuotedField", "\"scrparent\"\n", Status::Damaged, 1, false},
        LineCase{"BlankLine", "  \t \r\n", Status::Record, 1, false},
        // A handle column holds a number or nothing.
        LineCase{"RaceHandleNoNumber", "\"rrecpos\",\"4\",\"5\",\"x\"\r\n", Status::Damaged, 4, false},
        LineCase{"HandleWithAByteGoneWrong", "\"rrecpos\",\"4\",\"5\",\"1#\"\r\n", Status::Damaged, 4, false},
        LineCase{"CompetitorHandleNoNumber", "\"compboat\",\"Swift\",\"+5\",\"\"\r\n", Status::Damaged, 4, false},
        LineCase{"HandlesOfBlanks", "\"serevent\",\"Spring\",\"  \",\" \"\r\n", Status::Record, 4, false},
        // The data ends inside a line: a last field closed by its quote is whole; one that is not
        // may have lost its end, or the fields after it.
        LineCase{"CutAfterTheLastQuote", "\"rrecpos\",\"4\",\"5\",\"13\"", Status::Record, 4, true},
        LineCase{"CutBeforeTheLineFeed", "\"rrecpos\",\"4\",\"5\",\"13\"\r", Status::Record, 4, true},
        LineCase{"CutAfterADelimiter", "\"rrecpos\",\"4\",\"5\",", Status::Damaged, 4, true},
        LineCase{"CutInsideAQuotedValue", "\"rrecpos\",\"4\",\"5\",\"1", Status::Damaged, 4, true},
        LineCase{"CutInsideAnUnquotedValue", "serevent,Spring C", Status::Damaged, 2, true},
        LineCase{"CutAfterAQuoteBeforeTheHandles", "\"rrecpos\",\"4\",\"5\"", Status::Record, 3, true},
        // Blanks that pad the data out, and a Ctrl-Z that ends it, are no cut.
        LineCase{"BlanksWithoutALineEnd", "   ", Status::Record, 1, false},
        LineCase{"EndedByCtrlZ", "\"rrecpos\",\"4\",\"5\",\"13\"\x1a", Status::Record, 4, false}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.what); });

struct HandleCase {
    const char* text;
    std::int64_t handle;
    bool isHandle;
    bool isNumber; // the whole text reads as a number (or is blank)
};

class HandleText : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleText, ReadsAsTheSeriesWholeNumberAndTellsWhetherItCanNameAnEntry)
{
    EXPECT_EQ(HandleOfText(GetParam().text), GetParam().handle);
    EXPECT_EQ(IsHandle(HandleOfText(GetParam().text)), GetParam().isHandle);
    EXPECT_EQ(ReadsWhole(GetParam().text), GetParam().isNumber);
    // A record with such a handle in either column is damaged exactly when the text is no number.
    const Status status = GetParam().isNumber ? Status::Record : Status::Damaged;
    const std::string text = GetParam().text;
    EXPECT_EQ(ReadAll("\"k\",\"v\",\"" + text + "\",\"\"\r\n").at(0).status, status);
    EXPECT_EQ(ReadAll("\"k\",\"v\",\"\",\"" + text + "\"\r\n").at(0).status, status);
}

INSTANTIATE_TEST_SUITE_P(SeriesRecordReader, HandleText,
                         ::testing::Values(HandleCase{"12", 12, true, true}, HandleCase{"", 0, true, true},
                                           HandleCase{"  ", 0, true, true}, HandleCase{" 7.9", 7, true, true},
                                           HandleCase{"3e2", 300, true, true}, HandleCase{"abc", 0, true, false},
                                           HandleCase{"2147483647", 2147483647, true, true},
                                           HandleCase{"2147483648", 2147483648LL, false, true},
                                           HandleCase{"1099511627776", 1099511627776LL, false, true},
                                           HandleCase{"-1", -1, false, true}, HandleCase{"007", 7, true, true},
                                           HandleCase{"12a", 12, true, false}, HandleCase{"1 2", 1, true, false},
                                           HandleCase{"+5", 0, true, false}, HandleCase{"-", 0, true, false},
                                           HandleCase{".", 0, true, false}, HandleCase{"1e", 1, true, false},
                                           HandleCase{"6,5 ", 6, true, true},
                                           HandleCase{"123456789012345678", 123456789012345678LL, false, true},
                                           HandleCase{"1234567890123456789", 1234567890123456789LL, false, true},
                                           HandleCase{"99999999999999999999999", 4000000000000000000LL, false, true}));

} // namespace
} // namespace seriesrecords
