#include "seriesrecords/series_record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct HandleCase {
    const char* text;
    std::int64_t handle;
    bool isHandle;
};

class HandleText : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleText, ReadsAsTheSeriesWholeNumberAndTellsWhetherItCanNameAnEntry)
{
    EXPECT_EQ(HandleOfText(GetParam().text), GetParam().handle);
    EXPECT_EQ(IsHandle(HandleOfText(GetParam().text)), GetParam().isHandle);
}

INSTANTIATE_TEST_SUITE_P(SeriesRecordReader, HandleText,
                         ::testing::Values(HandleCase{"12", 12, true}, HandleCase{"", 0, true},
                                           HandleCase{" 7.9", 7, true}, HandleCase{"3e2", 300, true},
                                           HandleCase{"abc", 0, true}, HandleCase{"2147483647", 2147483647, true},
                                           HandleCase{"2147483648", 2147483648LL, false},
                                           HandleCase{"1099511627776", 1099511627776LL, false},
                                           HandleCase{"-1", -1, false}, HandleCase{"007", 7, true},
                                           HandleCase{"12a", 12, true}, HandleCase{"1 2", 1, true},
                                           HandleCase{"123456789012345678", 123456789012345678LL, false},
                                           HandleCase{"1234567890123456789", 1234567890123456789LL, false},
                                           HandleCase{"99999999999999999999999", 4000000000000000000LL, false}));

} // namespace
} // namespace seriesrecords
