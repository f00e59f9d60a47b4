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

TEST(SeriesRecordReader, ReadsEachFieldByTheFieldRule)
{
    // A line break inside a quoted value, a CR standing in a handle, the CR before the line feed of
    // an unquoted last field.
    EXPECT_EQ(ReadAll("\"compboat\",\"One\r\nTwo\",\"1\r\",\"\"\r\n\"a\",\"b\",\"\",7\r\n"),
              (std::vector<Read>{{Status::Record, "compboat", "One Two", 1, 0}, {Status::Record, "a", "b", 0, 7}}));
}

// A value as it stands between its quotes in a file, and as every program reads it.
struct FieldCase {
    const char* what;
    std::string held;
    std::string read;
};

class FieldText : public ::testing::TestWithParam<FieldCase> {};

// The value is read by the rule in a record, and what is read holds no character below a space and
// reads again as it stands: written so, it is read back the same.
TEST_P(FieldText, ReadsALineBreakBetweenTwoWordsAsABlankAndDropsEveryOtherControlCharacter)
{
    const FieldCase& c = GetParam();
    const auto records = ReadAll("\"compaddress\",\"" + c.held + "\",\"3\",\"\"\r\n\"n\",\"m\",\"\",\"\"\r\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (Read{Status::Record, "compaddress", c.read, 3, 0}));
    EXPECT_FALSE(HoldsControlCharacter(c.read));
    std::string buffer;
    EXPECT_EQ(AsRead(c.read, buffer), c.read);
    EXPECT_EQ(ReadAll("\"compaddress\",\"" + c.read + "\",\"3\",\"\"\r\n").at(0).value, c.read);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesRecordReader, FieldText,
    ::testing::Values(FieldCase{"CrLfBetweenWords", "12 Quay St\r\nPoole, Dorset", "12 Quay St Poole, Dorset"},
                      FieldCase{"LfBetweenWords", "12 Quay St\nPoole", "12 Quay St Poole"},
                      FieldCase{"CrBetweenWords", "12 Quay St\rPoole", "12 Quay St Poole"},
                      FieldCase{"ARunOfLineBreaksIsOneBlank", "one\r\n\r\n\ntwo\r\rthree", "one two three"},
                      FieldCase{"BeforeABlank", "one\r\n two", "one two"},
                      FieldCase{"AfterABlank", "one \r\ntwo", "one two"}, FieldCase{"AtTheStart", "\r\none", "one"},
                      FieldCase{"AtTheEnd", "one\r\n", "one"}, FieldCase{"OnlyLineBreaks", "\r\n\r\n", ""},
                      // Other control characters go as before, also inside a run of line breaks.
                      FieldCase{"ControlCharacterInsideARun", "one\r\x16\ntwo", "one two"},
                      FieldCase{"TabDropped", "GBR\t1", "GBR1"},
                      FieldCase{"TabBesideALineBreak", "one\t\r\ntwo", "one two"},
                      FieldCase{"ZeroByteDropped", std::string("a\0b", 3), "ab"},
                      FieldCase{"SynchronousIdleDropped", "Te\x16rn", "Tern"},
                      // Looked for eight bytes a step: one in the last place of a word, one after the words.
                      FieldCase{"InTheLastPlaceOfAWord",
                                "abcdefgh0123456\x1f"
                                "x",
                                "abcdefgh0123456x"},
                      FieldCase{"AfterTheWords", "abcdefgh01234567\x16", "abcdefgh01234567"},
                      FieldCase{"NoControlCharacter", "Caf\xE9 \x7F\x80 ~", "Caf\xE9 \x7F\x80 ~"}),
    [](const ::testing::TestParamInfo<FieldCase>& param) { return std::string(param.param.what); });

// A note's value as it stands between its quotes in a file, as the note reads it, and as any other
// text of the same bytes reads it.
struct NoteCase {
    const char* what;
    std::string held;
    std::string read;
    std::string oneLine;
};

class NoteText : public ::testing::TestWithParam<NoteCase> {};

// A printed form's note keeps its lines: every line break reads as CR LF, every other control
// character goes, and what is read reads again as it stands. Any other text of the same bytes reads
// by the rule above.
TEST_P(NoteText, KeepsItsLineBreaksAsCrLf)
{
    const NoteCase& c = GetParam();
    for (const char* key : {"serentrynotes", "serpoponoffnotes", "seronoffnotes", "serdecretnotes", "serdecaltnotes",
                            "sernoticenotes", "SerNoticeNotes"}) {
        const auto records =
            ReadAll("\"" + std::string(key) + "\",\"" + c.held + "\",\"\",\"\"\r\n\"n\",\"m\",\"\",\"\"\r\n");
        ASSERT_EQ(records.size(), 2u) << key;
        EXPECT_EQ(records[0], (Read{Status::Record, key, c.read, 0, 0})) << key;
        EXPECT_EQ(ReadAll("\"" + std::string(key) + "\",\"" + c.read + "\",\"\",\"\"\r\n").at(0).value, c.read) << key;
        std::string buffer;
        EXPECT_EQ(std::string(ValueAsRead(key, c.held, buffer)), c.read) << key;
    }
    std::string buffer;
    EXPECT_EQ(AsReadWithLineBreaks(c.read, buffer), c.read);
    // Each value is copied out of the buffer before the next is read into it.
    EXPECT_EQ(std::string(ValueAsRead("sernotes", c.held, buffer)), c.oneLine) << "a note the file keeps with |";
    EXPECT_EQ(std::string(ValueAsRead("serevent", c.held, buffer)), c.oneLine);
    EXPECT_EQ(std::string(AsRead(c.held, buffer)), c.oneLine);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesRecordReader, NoteText,
    ::testing::Values(
        NoteCase{"CrLf", "NOTICE 3\r\nRace 4 is postponed.\r\n\r\nCompetitors",
                 "NOTICE 3\r\nRace 4 is postponed.\r\n\r\nCompetitors", "NOTICE 3 Race 4 is postponed. Competitors"},
        NoteCase{"LoneLf", "one\ntwo\n\nthree", "one\r\ntwo\r\n\r\nthree", "one two three"},
        NoteCase{"LoneCr", "one\rtwo", "one\r\ntwo", "one two"},
        NoteCase{"CrBeforeCrLf", "one\r\r\ntwo", "one\r\n\r\ntwo", "one two"},
        NoteCase{"LfCr", "one\n\rtwo", "one\r\n\r\ntwo", "one two"},
        NoteCase{"AtTheStartAndEnd", "\r\none\r\n", "\r\none\r\n", "one"},
        NoteCase{"OtherControlCharactersGo", std::string("a\tb\0\r\x16\nc", 8), "ab\r\nc", "ab c"},
        NoteCase{"NoControlCharacter", "Bring a pen | and ~", "Bring a pen | and ~", "Bring a pen | and ~"}),
    [](const ::testing::TestParamInfo<NoteCase>& param) { return std::string(param.param.what); });

// The lines a note's value spans are lines of the file: the records after it keep their count, and a
// damaged record is told at the line on which it stands.
TEST(SeriesRecordReader, ANoteOverSeveralLinesEndsNoRecord)
{
    const std::string data = "\"sertitle\",\"Results\",\"\",\"\"\r\n"
                             "\"sernoticenotes\",\"one\r\ntwo\nthree\r\n\",\"\",\"\"\r\n"
                             "\"serevent\",\"Regatta\",\"\",\"\"\r\n"
                             "\"compnotes\",\"never closed,\"1\",\"\"\r\n"
                             "\"comphelmname\",\"Ann\",\"1\",\"\"\r\n";
    SeriesRecordReader reader(data);
    SeriesRecord record;
    std::vector<std::pair<long, std::string>> lines;
    for (Status s = reader.next(record); s != Status::End; s = reader.next(record)) {
        lines.emplace_back(reader.lineNumber(), s == Status::Damaged
                                                    ? "damaged " + std::string(record.key)
                                                    : std::string(record.key) + "=" + std::string(record.value));
    }
    EXPECT_EQ(lines, (std::vector<std::pair<long, std::string>>{{1, "sertitle=Results"},
                                                                {2, "sernoticenotes=one\r\ntwo\r\nthree\r\n"},
                                                                {6, "serevent=Regatta"},
                                                                {7, "damaged compnotes"},
                                                                {8, "comphelmname=Ann"}}));
    EXPECT_EQ(reader.recordNumber(), 5);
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
        LineCase{"EndedByCtrlZ", "\"rrecpos\",\"4\",\"5\",\"13\"\x1a", Status::Record, 4, false},
        // A key holds letters, digits and blanks; a byte gone wrong in it (one above the ASCII letters,
        // a quote) damages the record, also the usual record read in one pass. Characters below a
        // space are taken out of a key (KeyRead), and what is left must be such a key.
        LineCase{"KeyOfLettersDigitsAndCapitals", "\"scrExcelLastRace2\",\"3\",\"5\",\"\"\r\n", Status::Record, 4,
                 false},
        LineCase{"KeyWithAControlCharacter", "\"rre\x16pos\",\"4\",\"5\",\"13\"\r\n", Status::Record, 4, false},
        LineCase{"KeyWithAControlCharacterAndOneAboveTheLetters", "\"racedis\x16\x82t\",\"9\",\"\",\"13\"\r\n",
                 Status::Damaged, 4, false},
        LineCase{"KeyAboveTheLetters", "\"racedis\x82t\",\"9\",\"\",\"13\"\r\n", Status::Damaged, 4, false},
        LineCase{"KeyWithABrace", "\"rrec{os\",\"4\",\"5\",\"13\"\r\n", Status::Damaged, 4, false},
        LineCase{"KeyWithAQuote", "\"rrec\"\"pos\",\"4\",\"5\",\"13\"\r\n", Status::Damaged, 4, false},
        LineCase{"UnquotedKeyAboveTheLetters", "serev\xE9nt,Spring\r\n", Status::Damaged, 2, false},
        // Zero bytes that pad a file out hold no record, and no key gone wrong.
        LineCase{"ZeroBytesThatPadTheData", std::string("\0\0\0\r\n", 5), Status::Record, 1, false}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.what); });

// A Ctrl-Z outside quotes ends the data. At the end of a file, with only padding after it, it is the
// end older files have; with more after it, the line it stands on is told, since records were not
// read. Inside a quoted value it is one of the value's characters, taken out as it is read.
struct EndMarkCase {
    const char* what;
    std::string data;
    std::vector<Status> read; // what next() gave before the end
    long earlyEndMarkLine;
};

class EndMark : public ::testing::TestWithParam<EndMarkCase> {};

TEST_P(EndMark, EndsTheDataAndIsToldWhenMoreFollowsIt)
{
    const EndMarkCase& c = GetParam();
    SeriesRecordReader reader(c.data);
    SeriesRecord record;
    std::vector<Status> read;
    for (Status s = reader.next(record); s != Status::End; s = reader.next(record)) {
        read.push_back(s);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(reader.earlyEndMarkLine(), c.earlyEndMarkLine);
    EXPECT_EQ(reader.next(record), Status::End);
    EXPECT_EQ(reader.earlyEndMarkLine(), c.earlyEndMarkLine);
}

const std::string kOne = "\"a\",\"1\",\"\",\"\"\r\n";
const std::string kTwo = kOne + kOne;

INSTANTIATE_TEST_SUITE_P(
    SeriesRecordReader, EndMark,
    ::testing::Values(EndMarkCase{"NoMark", kTwo, {Status::Record, Status::Record}, 0},
                      EndMarkCase{"AtTheEnd", kTwo + "\x1a", {Status::Record, Status::Record}, 0},
                      EndMarkCase{"PaddedAfterIt",
                                  kTwo + std::string("\x1a\r\n \t\0\0\x1a\x1a\n", 11),
                                  {Status::Record, Status::Record},
                                  0},
                      EndMarkCase{"BeforeALine", kTwo + "\x1a" + kOne, {Status::Record, Status::Record}, 3},
                      EndMarkCase{"AfterTheFirstLine", kOne + "\x1a\r\n" + kOne, {Status::Record}, 2},
                      EndMarkCase{"InsideAValue",
                                  kOne + "\"compboat\",\"Tern\x1aX\",\"2\",\"\"\r\n" + kOne,
                                  {Status::Record, Status::Record, Status::Record},
                                  0},
                      EndMarkCase{"InsideAValueOverALineBreak",
                                  kOne + "\"compnotes\",\"one\r\ntwo\x1aX\",\"2\",\"\"\r\n" + kOne,
                                  {Status::Record, Status::Record, Status::Record},
                                  0},
                      EndMarkCase{"InsideEveryField",
                                  kOne + "\"\x1a\x1a" + "a\x1a\",\"\x1a\",\"\x1a" + "1\",\"2\x1a\"\r\n" + kOne,
                                  {Status::Record, Status::Record, Status::Record},
                                  0},
                      EndMarkCase{"InsideAValueAndOutsideOnTheNextLine",
                                  kOne + "\"compboat\",\"Tern\x1aX\",\"2\",\"\"\r\n\x1a" + kOne,
                                  {Status::Record, Status::Record},
                                  3},
                      EndMarkCase{"AfterAClosingQuote",
                                  kOne + "\"compboat\",\"Tern\"\x1a,\"2\",\"\"\r\n" + kOne,
                                  {Status::Record, Status::Record},
                                  2},
                      EndMarkCase{"InsideAValueBeforePaddingOnly",
                                  kOne + "\"compboat\",\"Tern\x1a  \r\n",
                                  {Status::Record, Status::Damaged},
                                  0}),
    [](const ::testing::TestParamInfo<EndMarkCase>& param) { return std::string(param.param.what); });

// A key read from a line: the characters below a space taken out, line breaks too, and the record
// marked so that the reader of its keys can tell a key gone wrong from one of its own.
struct KeyCase {
    const char* what;
    std::string key; // as it stands between its quotes
    std::string read;
    bool cleaned;
};

class KeyRead : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRead, TakesOutTheCharactersBelowASpaceAndSaysSo)
{
    const KeyCase& c = GetParam();
    const std::string data = "\"" + c.key + "\",\"GBR 1\",\"1\",\"\"\r\n\"n\",\"m\",\"\",\"\"\r\n";
    SeriesRecordReader reader(data);
    SeriesRecord record;
    ASSERT_EQ(reader.next(record), Status::Record);
    EXPECT_EQ(record.key, c.read);
    EXPECT_EQ(record.value, "GBR 1");
    EXPECT_EQ(record.keyCleaned, c.cleaned);
    ASSERT_EQ(reader.next(record), Status::Record);
    EXPECT_EQ(record.key, "n");
    EXPECT_FALSE(record.keyCleaned);
}

INSTANTIATE_TEST_SUITE_P(SeriesRecordReader, KeyRead,
                         ::testing::Values(KeyCase{"Plain", "compsailno", "compsailno", false},
                                           KeyCase{"Tab", "comp\tsailno", "compsailno", true},
                                           KeyCase{"ZeroByte", std::string("comp\0sailno", 11), "compsailno", true},
                                           KeyCase{"LineBreak", "comp\r\nsailno", "compsailno", true},
                                           KeyCase{"CtrlZ", "comp\x1asailno", "compsailno", true},
                                           KeyCase{"SynchronousIdle", "rre\x16pos", "rrepos", true}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.what); });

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
