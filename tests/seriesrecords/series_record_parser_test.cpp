#include "seriesrecords/series_record_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace seriesrecords {
namespace {

using Fields = std::array<std::string, 4>;
using Status = SeriesRecordParser::Status;

// Every record of the data with its status.
std::vector<std::pair<Status, Fields>> Parse(const std::string& data)
{
    SeriesRecordParser parser(data);
    std::vector<std::pair<Status, Fields>> records;
    std::array<std::string_view, 4> f;
    for (Status s = parser.next(f); s != Status::End; s = parser.next(f)) {
        records.emplace_back(s, Fields{std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3])});
    }
    return records;
}

struct ParseCase {
    const char* name;
    std::string data;
    Fields first;
};

class SeriesRecordParserCase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SeriesRecordParserCase, ReadsTheFirstRecord)
{
    const auto records = Parse(GetParam().data);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].first, Status::Record);
    EXPECT_EQ(records[0].second, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesRecordParser, SeriesRecordParserCase,
    ::testing::Values(
        ParseCase{"Plain", "\"compsailno\",\"GBR 1\",\"2\",\"\"\r\n", {"compsailno", "GBR 1", "2", ""}},
        ParseCase{
            "DoubledQuotes", "\"compboat\",\"Say \"\"hi\"\"\",\"2\",\"\"\r\n", {"compboat", "Say \"hi\"", "2", ""}},
        ParseCase{
            "LineBreakInsideQuotes", "\"serentrynotes\",\"a\r\nb\",\"\",\"\"\r\n", {"serentrynotes", "a\r\nb", "", ""}},
        ParseCase{"BlanksBeforeAValueSkipped", " \t\"k\", \"v\",\t7,\"\"\n", {"k", "v", "7", ""}},
        ParseCase{"BlanksAfterAClosingQuoteSkipped", "\"k\"  ,\"v w\"\t,\"3\" \r\n", {"k", "v w", "3", ""}},
        ParseCase{"LineFeedAloneEndsARecord", "\"a\",\"b\",\"1\",\"2\"\n", {"a", "b", "1", "2"}},
        ParseCase{"FifthFieldBeforeCrLfIgnored", "\"a\",\"b\",\"1\",\"2\",\"x\"\r\n", {"a", "b", "1", "2"}},
        ParseCase{"QuotesDoubledInTheLastField", "\"a\",\"b\",\"1\",\"\"\"\"\r\n", {"a", "b", "1", "\""}},
        ParseCase{"LastRecordWithoutLineEnd", "\"k\",\"v\",\"1\",\"2\"", {"k", "v", "1", "2"}},
        ParseCase{"MissingFieldsEmpty", "\"sertitle\",\"T\"\r\n", {"sertitle", "T", "", ""}},
        ParseCase{"FieldsBeyondTheFourthIgnored", "\"a\",\"b\",\"1\",\"2\",\"x\",\"y\"\n", {"a", "b", "1", "2"}},
        ParseCase{"CutAtTheFieldWidth",
                  "\"" + std::string(40, 'k') + "\",\"v\",\"" + std::string(25, '9') + "\",\"\"\n",
                  {std::string(30, 'k'), "v", std::string(20, '9'), ""}},
        ParseCase{"CtrlZEndsTheData", "\"a\",\"b\",\"\",\"\"\r\n\x1a\"c\",\"d\",\"\",\"\"\r\n", {"a", "b", "", ""}},
        // Records that look nearly like the usual one are read by the rules, with what they hold.
        ParseCase{"TabInsideAValueKept", "\"k\",\"a\tb\",\"1\",\"\"\r\n", {"k", "a\tb", "1", ""}},
        ParseCase{"CrInsideAValueKept", "\"k\",\"a\rb\",\"1\",\"\"\r\n", {"k", "a\rb", "1", ""}},
        ParseCase{"OneEmptyField", "\"\"\r\n\"a\",\"b\",\"\",\"\"\r\n", {"", "", "", ""}},
        ParseCase{"ThreeFields", "\"a\",\"b\",\"1\"\r\n", {"a", "b", "1", ""}}),
    [](const ::testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

// The usual record is read in one pass eight bytes a step: a quote or a character below a space at
// any place of a word, and a line that ends where fewer than eight bytes are left, must read as the
// rules read them.
TEST(SeriesRecordParser, EveryPlaceOfAQuoteOrControlCharacterReadsByTheRules)
{
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string plain(length, 'v');
        SCOPED_TRACE(length);
        for (const char* end : {"\r\n", "\n", ""}) {
            // A plain value before a next line, and as the last line of the data without a line end.
            const std::string last = *end == 0 ? "" : "\"n\",\"m\",\"\",\"\"";
            const auto records = Parse("\"k\",\"" + plain + "\",\"12\",\"345\"" + end + last);
            ASSERT_EQ(records.size(), last.empty() ? 1u : 2u);
            EXPECT_EQ(records[0].first, Status::Record);
            EXPECT_EQ(records[0].second, (Fields{"k", plain, "12", "345"}));
            if (!last.empty()) {
                EXPECT_EQ(records[1].second, (Fields{"n", "m", "", ""}));
            }
        }
        for (std::size_t at = 0; at < length; ++at) {
            for (const char c : {'\t', '\r', '\x01'}) {
                std::string value = plain;
                value[at] = c;
                const auto records = Parse("\"k\",\"" + value + "\",\"1\",\"\"\r\n\"n\",\"m\",\"\",\"\"\r\n");
                ASSERT_EQ(records.size(), 2u) << at;
                EXPECT_EQ(records[0].second, (Fields{"k", value, "1", ""})) << at;
            }
            std::string quoted = plain;
            quoted.insert(at, "\"\"");
            std::string value = plain;
            value.insert(at, "\"");
            const auto records = Parse("\"k\",\"" + quoted + "\",\"1\",\"\"\r\n");
            ASSERT_EQ(records.size(), 1u) << at;
            EXPECT_EQ(records[0].second, (Fields{"k", value, "1", ""})) << at;
        }
    }
}

TEST(SeriesRecordParser, AValueLongerThanItsFieldLosesOnlyItsEnd)
{
    const auto records = Parse("\"k\",\"" + std::string(1500, 'x') + "\",\"3\",\"\"\n\"n\",\"m\",\"\",\"\"\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].second[1].size(), 1000u);
    EXPECT_EQ(records[0].second[2], "3");
    EXPECT_EQ(records[1].second[0], "n");
}

TEST(SeriesRecordParser, AMissingClosingQuoteDamagesOnlyItsRecord)
{
    // Closed later on the same line by another field's quote.
    auto records = Parse("\"a\",\"1\",\"\",\"\"\n\"compnotes\",\"never closed,\"1\",\"\"\n\"b\",\"2\",\"\",\"\"\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].first, Status::Damaged);
    EXPECT_EQ(records[2].second[0], "b");
    // Closed by the opening quote of the next line.
    records = Parse("\"k\",\"open\r\n\"b\",\"2\",\"\",\"\"\r\n\"c\",\"3\",\"\",\"\"\r\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].first, Status::Damaged);
    EXPECT_EQ(records[1].second, (Fields{"b", "2", "", ""}));
    // Never closed at all: the rest of the file after its line still reads.
    records = Parse("\"k\",\"open\r\n\"b\",\"2\",\"\",\"\"\r\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, Status::Damaged);
    EXPECT_EQ(records[1].second[1], "2");
}

TEST(SeriesRecordParser, ATruncatedLastRecordIsDamaged)
{
    SeriesRecordParser parser("\"a\",\"1\",\"\",\"\"\r\n\"compboat\",\"Quick Sil");
    std::array<std::string_view, 4> f;
    EXPECT_EQ(parser.next(f), Status::Record);
    EXPECT_EQ(parser.next(f), Status::Damaged);
    EXPECT_EQ(parser.lineNumber(), 2);
    EXPECT_EQ(parser.next(f), Status::End);
}

} // namespace
} // namespace seriesrecords
