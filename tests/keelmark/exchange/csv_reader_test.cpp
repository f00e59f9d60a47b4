// The CSV reader of the imports: the comma-delimited rules, blank lines and line numbers, the bounds
// that are reported instead of cut, and the text encodings (UTF-8 with and without a byte-order
// mark converted, Windows-1252 read as it is, what Windows-1252 lacks reported by line).
#include "keelmark/exchange/csv_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keelmark/exchange/csv_column_map.h"
#include "keelmark/services/option_values.h"
#include "keelmark/services/registry.h"
#include "tests/support/fixtures.h"

namespace km::exchange::test {
namespace {

// The first `n` fields of each line, with its number in front.
std::vector<std::vector<std::string>> Lines(const CsvText& text, std::size_t n)
{
    std::vector<std::vector<std::string>> lines;
    for (const CsvLine& line : text.lines) {
        std::vector<std::string> row{std::to_string(line.number)};
        for (std::size_t i = 0; i < n; ++i) {
            row.emplace_back(line.field(i));
        }
        lines.push_back(row);
    }
    return lines;
}

struct SplitCase {
    const char* name;
    std::string bytes;
    char delimiter;
    std::vector<std::vector<std::string>> lines; // number, then the first three fields
};

TEST(CsvReader, SplitsByTheCommaDelimitedRules)
{
    const std::vector<SplitCase> cases = {
        {"quoted delimiter, doubled quotes, line break in quotes",
         "12,\"Lee, Ann\",\"say \"\"hi\"\"\"\n34,\"two\nlines\",x\n",
         ',',
         {{"1", "12", "Lee, Ann", "say \"hi\""}, {"2", "34", "two lines", "x"}}},
        {"CR LF ends, blanks and tabs before values skipped, trailing blanks dropped",
         "a ,\t b,  c  \r\n",
         ',',
         {{"1", "a", "b", "c"}}},
        {"blank lines skipped but counted",
         "\r\n , ,\r\nx\r\n\r\ny\r\n",
         ',',
         {{"3", "x", "", ""}, {"5", "y", "", ""}}},
        {"control characters removed",
         "a\x01"
         "b,c\x7f\n",
         ',',
         {{"1", "ab", "c\x7f", ""}}},
        {"Ctrl-Z ends the data, padding after it", "a,b\n\x1A\r\n \x1A", ',', {{"1", "a", "b", ""}}},
        {"a semicolon delimiter", "SailNo;Helm,x\n", ';', {{"1", "SailNo", "Helm,x", ""}}},
        {"the comma not special with a semicolon delimiter", "SailNo,Helm\n", ';', {{"1", "SailNo,Helm", "", ""}}},
        {"missing columns are blank", "a\n", ',', {{"1", "a", "", ""}}},
    };
    for (const SplitCase& c : cases) {
        const CsvText text = ParseCsvText(c.bytes, c.delimiter);
        EXPECT_TRUE(text.faults.empty()) << c.name;
        EXPECT_EQ(Lines(text, 3), c.lines) << c.name;
    }
}

// Each field reads as the series file's field would (seriesrecords/field_text.h): the lines of a
// quoted value joined by one blank, a Ctrl-Z inside quotes taken out with the other characters below
// a space, and the lines after it read. A Ctrl-Z outside quotes with lines after it is told, by the
// line it stands on, as the series reader tells it; the file is not taken.
TEST(CsvReader, ReadsFieldsByTheSeriesFilesRuleAndTellsAnEarlyEndMark)
{
    const std::vector<SplitCase> cases = {
        {"line breaks inside quotes",
         "\"Bob\r\nJones\",\"1 High St\r\nTown\",\"a\r\n\r\n b\"\r\nx,\"\r\ny\r\n\"\r\n",
         ',',
         {{"1", "Bob Jones", "1 High St Town", "a b"}, {"2", "x", "y", ""}}},
        {"Ctrl-Z inside quotes",
         "\"De\x1Alta\",\"104\",\"8\x1A\"\r\n\"Echo\",\"\x1A\",5\r\n",
         ',',
         {{"1", "Delta", "104", "8"}, {"2", "Echo", "", "5"}}},
        {"a tab in an unquoted value", "GBR\t1,2\r\n", ',', {{"1", "GBR1", "2", ""}}},
    };
    for (const SplitCase& c : cases) {
        const CsvText text = ParseCsvText(c.bytes, c.delimiter);
        EXPECT_TRUE(text.faults.empty()) << c.name;
        EXPECT_EQ(Lines(text, 3), c.lines) << c.name;
    }
    struct EndMark {
        std::string bytes;
        std::vector<std::string> faults;
    };
    const std::string told = "This CSV file ends early, at an end-of-file mark (Ctrl-Z) on line ";
    const EndMark marks[] = {
        {"a\r\nb\r\n\x1A", {}},
        {"a\r\nb\x1A\r\n", {}},
        {"a\r\nb,\"8\x1A\"\r\nc\r\n", {}},
        {"a\r\nb,8\x1A\r\nc\r\n", {told + "2: the lines after that line were not read."}},
        {"a\r\n\"two\r\nlines\"\r\n\x1A"
         "c\r\n",
         {told + "4: the lines after that line were not read."}},
    };
    for (const EndMark& m : marks) {
        EXPECT_EQ(ParseCsvText(m.bytes, ',').faults, m.faults) << m.bytes;
    }
}

// A line keeps the fields it has, up to the last that holds a value, not a place for every field a
// line may hold; a field past them reads as empty wherever it is asked for.
TEST(CsvReader, EachLineKeepsTheFieldsItHasAndReadsTheRestAsEmpty)
{
    const struct {
        std::string bytes;
        std::size_t count;
        std::string last;
    } cases[] = {
        {"a\n", 1, "a"},
        {"a,b,c\r\n", 3, "c"},
        {"a,,c,,\n", 3, "c"},
        {"a, ,\t,\r\n", 1, "a"},
        {",,x\n", 3, "x"},
        {"a" + std::string(kCsvFields + 5, ',') + "\n", 1, "a"},
        {std::string(kCsvFields - 1, ',') + "z\n", kCsvFields, "z"},
        {"q," + std::string(kCsvFields - 1, ',') + "\n", 1, "q"},
    };
    for (const auto& c : cases) {
        const CsvText text = ParseCsvText(c.bytes, ',');
        EXPECT_TRUE(text.faults.empty()) << c.bytes;
        ASSERT_EQ(text.lines.size(), 1U) << c.bytes;
        const CsvLine& line = text.lines[0];
        EXPECT_EQ(line.fieldCount(), c.count) << c.bytes;
        EXPECT_EQ(line.field(c.count - 1), c.last) << c.bytes;
        for (const std::size_t past : {c.count, c.count + 1, kCsvFields, kCsvFields + 10}) {
            EXPECT_TRUE(line.field(past).empty()) << c.bytes << " field " << past;
        }
    }
    // Every line of a file keeps its own count, whatever the lines around it hold.
    const CsvText text = ParseCsvText("SailNo,Helm,Club,Notes\n12\n34,Bob,,\n56,Cy,Lake SC,Late\n", ',');
    ASSERT_EQ(text.lines.size(), 4U);
    std::vector<std::size_t> counts;
    for (const CsvLine& line : text.lines) {
        counts.push_back(line.fieldCount());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{4, 1, 2, 4}));
    EXPECT_EQ(Lines(text, 4)[2], (std::vector<std::string>{"3", "34", "Bob", "", ""}));
}

TEST(CsvReader, AFileThatHoldsANulByteGivesNoLines)
{
    // A picture whose Ctrl-Z comes in its first bytes, a workbook, a UTF-16 text: not lines of text,
    // whatever the bytes before a Ctrl-Z look like.
    using namespace std::string_view_literals;
    for (const std::string_view bytes :
         {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01"sv, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0Notes,x\n"sv,
          "\xFF\xFES\0a\0i\0l\0\r\0\n\0"sv, "a,b\n\0"sv}) {
        const CsvText text = ParseCsvText(std::string(bytes), ',');
        EXPECT_TRUE(text.lines.empty()) << bytes.size();
        EXPECT_TRUE(text.faults.empty()) << bytes.size();
    }
}

TEST(CsvReader, ReportsValuesAndLinesBeyondTheBoundsByLine)
{
    const std::string longValue(kCsvFieldWidth + 1, 'x');
    const std::string atBound(kCsvFieldWidth, 'x');
    const CsvText text =
        ParseCsvText("ok\n7," + longValue + "\n8," + atBound + "\n9" + std::string(kCsvFields, ',') + "extra\n", ',');
    ASSERT_EQ(text.faults.size(), 2U);
    EXPECT_EQ(text.faults[0], "Line 2: a value is longer than 300 characters");
    EXPECT_EQ(text.faults[1], "Line 4: holds more than 70 fields");
    // A value beyond the last field is told also when the fields before it are blank: in the field
    // just past the last, and further on, where no field read holds it and only the overflow tells.
    const CsvText onlyBeyond =
        ParseCsvText("a\n" + std::string(kCsvFields, ',') + "x\n" + std::string(kCsvFields + 1, ',') + "x\n", ',');
    EXPECT_EQ(onlyBeyond.faults,
              (std::vector<std::string>{"Line 2: holds more than 70 fields", "Line 3: holds more than 70 fields"}));
    EXPECT_EQ(onlyBeyond.lines.size(), 1U);
    // A 71st column that is blank loses nothing.
    EXPECT_TRUE(ParseCsvText("a" + std::string(kCsvFields + 5, ',') + "\n", ',').faults.empty());
}

// A value too long is cut to one character more than a field holds, wherever the cut falls: a cut on
// a blank keeps the blank, so that the value still tells that it does not fit.
TEST(CsvReader, AValueTooLongStaysTooLongWhereverItIsCut)
{
    const std::string fits(kCsvFieldWidth, 'a');
    for (const std::string& value : {fits + " b", fits.substr(1) + "  b", fits + "b", fits + " \x01 b"}) {
        const CsvText text = ParseCsvText(value, ',');
        EXPECT_EQ(text.faults, std::vector<std::string>{"Line 1: a value is longer than 300 characters"}) << value;
        ASSERT_EQ(text.lines.size(), 1U) << value;
        EXPECT_EQ(text.lines[0].field(0), value.substr(0, kCsvFieldWidth + 1)) << value;
    }
}

TEST(CsvReader, ConvertsUtf8WithOrWithoutAByteOrderMarkAndReadsWindows1252AsItIs)
{
    const std::vector<std::string> expected = {"2", "101", "Jos\xE9 M\xFCller", "Z\xFCrich YC"};
    for (const char* file : {"csv/entries-utf8-bom.csv", "csv/entries-utf8.csv", "csv/entries-cp1252.csv"}) {
        const CsvText text = ParseCsvText(km::test::ReadBytes(km::test::FixturePath(file)), ',');
        EXPECT_TRUE(text.faults.empty()) << file;
        ASSERT_EQ(text.lines.size(), 3U) << file;
        EXPECT_EQ(Lines(text, 3)[0][1], "SailNo") << file << ": the byte-order mark is not part of the first name";
        EXPECT_EQ(Lines(text, 3)[1], expected) << file;
        EXPECT_EQ(text.lines[2].field(1), "Fran\xE7oise \xC5"
                                          "berg")
            << file;
    }
}

TEST(CsvReader, NamesEachLineWithACharacterWindows1252Lacks)
{
    const CsvText text = ParseCsvText(km::test::ReadBytes(km::test::FixturePath("csv/entries-unconvertible.csv")), ',');
    ASSERT_EQ(text.faults.size(), 2U);
    EXPECT_NE(text.faults[0].find("Line 3:"), std::string::npos) << text.faults[0];
    EXPECT_NE(text.faults[1].find("Line 4:"), std::string::npos) << text.faults[1];
    // A question mark the file holds is not taken for a lost character.
    EXPECT_TRUE(ParseCsvText("Is it \xC3\xA9t\xC3\xA9?\n", ',').faults.empty());
}

TEST(CsvReader, TheDelimiterOptionPicksTheDelimiter)
{
    const std::string saved = services::Options.CSVFieldDelim;
    services::Options.CSVFieldDelim = "";
    EXPECT_EQ(CsvDelimiter(), ',');
    services::Options.CSVFieldDelim = ";";
    EXPECT_EQ(CsvDelimiter(), ';');
    services::Options.CSVFieldDelim = "\t";
    EXPECT_EQ(CsvDelimiter(), '\t');
    services::Options.CSVFieldDelim = saved;
}

TEST(CsvColumnNames, UnnamedColumnsAreBlankAndDroppedAtTheEnd)
{
    std::vector<std::string> fields(kCsvFields);
    fields[0] = "Helm";
    fields[2] = "  Club";
    const CsvLine header(1, fields);
    EXPECT_EQ(CsvColumnNames(header), (std::vector<std::string>{"Helm", "BLANK", "Club"}));
    EXPECT_EQ(ProposeCsvMap(CsvColumnNames(header), false)[1].to, "IGNORE");
}

class CsvMapSettings : public ::testing::Test {
protected:
    void SetUp() override { settings_.emplace(true, dir_.path()); }
    km::test::TempDir dir_;
    std::optional<services::SettingsLocationForTest> settings_;
};

TEST_F(CsvMapSettings, RemembersEachTargetAndProposesWhatTheWizardOffers)
{
    RememberCsvMap({{"Race 12", "R12"}, {"First", "HelmName-2"}, {"Club", "Club"}, {"Pos", "Place"}, {"X", "IGNORE"}});
    struct Case {
        const char* name;
        bool raceColumns;
        const char* proposed;
    };
    for (const Case& c :
         {Case{"Race 12", true, "R12"}, Case{"Race 12", false, "Not mapped"}, Case{"First", false, "HelmName-2"},
          Case{"First", true, "HelmName-2"}, Case{"Club  ", false, "Club"}, Case{"Pos", false, "Not mapped"},
          Case{"X", false, "Not mapped"}, Case{"Never seen", true, "Not mapped"}}) {
        EXPECT_EQ(MapCsvField(c.name, c.raceColumns), c.proposed) << c.name << " " << c.raceColumns;
    }
}

TEST_F(CsvMapSettings, HeadingsThatTheSettingsFileWouldMisreadAreStoredSafelyAndMapBack)
{
    const std::vector<std::string> headings = {"Sail=No", "[Options]", "Club]", "a;b", "#x", "50%", "Two\nlines"};
    CsvColumnMap map;
    for (const std::string& heading : headings) {
        map.push_back({heading, "Club"});
    }
    map.push_back({"Helm", "HelmName"});
    RememberCsvMap(map);
    for (const std::string& heading : headings) {
        EXPECT_EQ(MapCsvField(heading, false), "Club") << heading;
        for (const char c : CsvMapKey(heading)) {
            EXPECT_TRUE(c != '=' && c != '[' && c != ']' && c != '\n' && c != ';') << heading;
        }
    }
    // A name holding bytes that are no text is never made a key.
    CsvColumnMap garbage = {{"\x89PNG\x01", "Notes"}, {"x\x90\x9D", "Club"}, {"Del\x7F", "Club"}};
    RememberCsvMap(garbage);
    for (const CsvMapEntry& entry : garbage) {
        EXPECT_EQ(services::GetSetting("CSVMap", CsvMapKey(entry.from), "none"), "none") << entry.from;
    }
    // Nothing else in the settings was changed by them.
    EXPECT_EQ(MapCsvField("Helm", false), "HelmName");
    EXPECT_EQ(MapCsvField("Sail", false), "Not mapped");
    EXPECT_EQ(services::GetSetting("Options", "x", "none"), "none");
}

TEST(CsvMapGuess, GuessesOnlyUnmappedEntriesAndIgnoresTheRest)
{
    CsvColumnMap map = {{"A", "Not mapped"}, {"B", "Club"}, {"C", "Not mapped"}};
    auto guess = [](const std::string& name) { return name == "A" ? std::string("SailNo") : std::string(); };
    GuessUnmapped(map, guess);
    EXPECT_EQ(map[0].to, "SailNo");
    EXPECT_EQ(map[1].to, "Club");
    EXPECT_EQ(map[2].to, "Not mapped");
    EXPECT_FALSE(CsvMapComplete(map));
    IgnoreUnmapped(map);
    EXPECT_EQ(map[2].to, "IGNORE");
    EXPECT_TRUE(CsvMapComplete(map));
}

} // namespace
} // namespace km::exchange::test
