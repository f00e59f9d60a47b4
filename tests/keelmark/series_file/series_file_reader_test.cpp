#include "keelmark/series_file/series_file_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "keelmark/series/col.h"
#include "keelmark/series/result_columns.h"
#include "platform/files/file_error.h"
#include "platform/ui/script.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

using km::series::SCRCODEQ;
using km::series::SCRQ;

class SeriesFileReader : public SeriesFileTest {};

TEST_F(SeriesFileReader, ClubFixtureLoadsEveryPart)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(RACQ.records(), 3);
    EXPECT_EQ(RESQ.records(), 12);
    EXPECT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRCODEQ.records(), 3);
    EXPECT_EQ(UIQ.records(), 1);
    EXPECT_EQ(SERPRIZEQ.records(), 2);
    EXPECT_EQ(XTRAQ.records(), 2);

    EXPECT_EQ(SER.serevent, "Wednesday Evening Series");
    EXPECT_EQ(SER.sermynotes, "Club evening series\r\nResults provisional");
    // A printed form's note keeps the CR LF that stands inside its quoted value.
    EXPECT_EQ(SER.serentrynotes, "Bring your own pen.\r\nSign before 18:00");
    EXPECT_EQ(SeriesVersion, "2.25.10");
    EXPECT_EQ(FileVersionOfLoad(), "2.25.10");

    const ComRecord sally = Competitor(2);
    EXPECT_EQ(sally.BOAT, "Quick \"Silver\"");
    EXPECT_EQ(sally.PRIVATENOTES, "Lady helm\r\nNeeds a new sail");
    EXPECT_EQ(Competitor(4).HELMNAME, "Se\xe1n \xd3 Briain");

    EXPECT_EQ(Race(7).STARTS, "|18:35:00|Finish time|Start 1||||0||0|0||||1~|18:40:00|Place|Start 2||||0||0|0||||0.5");
    EXPECT_EQ(Race(6).NOTES, "Wind NW 12 knots\r\nCourse 3");
    EXPECT_EQ(Result(3, 7).CODE, "DPI");
    EXPECT_EQ(Result(3, 7).CODEPOINTS, "3");
    EXPECT_EQ(Result(4, 7).RESTYPE, kResFinish);
    EXPECT_EQ(Result(4, 7).ELAPSED, "0:56:05");
    EXPECT_EQ(Result(4, 6).DISCARD, 1);

    EXPECT_EQ(SCRQ.at(1).NOTES, "Low point\r\nRRS Appendix A");
    EXPECT_GE(IdCounter(), 8);
}

TEST_F(SeriesFileReader, SaveLoadSaveGivesTheIdenticalFile)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    const std::string first = SaveBytes("first.blw");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(LoadSeries(File("first.blw"), true, true, false), 0);
    const std::string second = SaveBytes("second.blw");
    EXPECT_TRUE(first == second) << FirstDifference(first, second);
}

TEST_F(SeriesFileReader, ReadOnlyFileOpens)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    SaveBytes("readonly.blw");
    std::filesystem::permissions(File("readonly.blw"), std::filesystem::perms::owner_read);
    Clean();
    EXPECT_EQ(LoadSeries(File("readonly.blw"), true, true, false), 0);
    EXPECT_EQ(COMQ.records(), 4);
}

TEST_F(SeriesFileReader, MissingFileIsToldOnceAndLeavesTheTablesEmpty)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    EXPECT_EQ(LoadSeries(File("none.blw"), true, true, false), 2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Could not open " + File("none.blw") +
                                                    "\r\nFile Not Found (No such file or directory)"}));
    EXPECT_EQ(COMQ.records(), 0);
    EXPECT_EQ(RESQ.records(), 0);
    EXPECT_EQ(SCRQ.records(), 0);
    EXPECT_EQ(XTRAQ.records(), 0);
}

TEST_F(SeriesFileReader, AFileWithoutOneSeriesRecordIsNotASeriesFile)
{
    struct NotASeries {
        const char* bytes;
        const char* reason;
    };
    const NotASeries cases[] = {
        // Any other text file: every line parses as a record, none has a key of the series file.
        {"hello world\r\n", "It is not a series file: not one of its records could be read."},
        {"Name,Sail,Club\r\nAnn,123,RYC\r\n", "It is not a series file: not one of its records could be read."},
        {"\x01\x02\xff\r\n", "It is not a series file: not one of its records could be read."},
        // Only a damaged record (a quote never closed).
        {"\"serevent,Spring Cup\r\n", "It is not a series file: not one of its records could be read."},
        // Nothing at all, or blank lines only.
        {"", "The file is empty."},
        {" \r\n\r\n\t\r\n\x1a", "The file is empty."},
    };
    for (const NotASeries& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        const std::string file = File("notes.blw");
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(LoadSeries(file, true, true, false), kNotSeriesFile);
        EXPECT_EQ(messages(), (std::vector<std::string>{"Could not open " + file + "\r\n" + c.reason}));
        EXPECT_EQ(COMQ.records(), 0);
        EXPECT_EQ(SCRQ.records(), 0);
        EXPECT_EQ(SERPRIZEQ.records(), 0);
        ClearMessages();
    }
    // One known record among unknown ones is a series file (of a newer version, say).
    const std::string file = File("newer.blw");
    std::ofstream(file, std::ios::binary) << "futurekey,1\r\nserevent,Spring Cup\r\n";
    EXPECT_EQ(LoadSeries(file, true, true, false), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SeriesFileReader, WhatIsNoRegularFileOrTooLargeOrStartsAsNoSeriesIsNotReadAndToldWhy)
{
    const std::string series = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    // A pipe would block the read for ever; a device would give bytes without end.
    const std::string pipe = File("pipe.blw");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Larger than any series; sparse, so it takes no room on the disk.
    const std::string huge = File("huge.blw");
    std::ofstream(huge, std::ios::binary) << series;
    std::filesystem::resize_file(huge, (std::uintmax_t{512} << 20) + 1);
    // A series behind a first quarter megabyte that holds no series record.
    const std::string late = File("late.blw");
    std::ofstream(late, std::ios::binary) << std::string(300 * 1024, '\0') << "\r\n" << series;
    const std::string folder = File("folder.blw");
    std::filesystem::create_directory(folder);
    // Each is told with the file's name and why it is not read.
    const struct {
        std::string file;
        long result;
        std::string reason;
    } cases[] = {
        {"/dev/zero", kNotSeriesFile, "It is a device, not a file."},
        {pipe, kNotSeriesFile, "It is a pipe, not a file."},
        {huge, kNotSeriesFile, "It is too large to be a series file: it holds more than 512 MB."},
        {late, kNotSeriesFile, "It is not a series file: not one record could be read in its first 256 KB."},
        {folder, platform::files::kAccessDenied, "Access Denied (Is a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
        EXPECT_EQ(LoadSeries(c.file, true, true, false), c.result);
        EXPECT_EQ(messages(), (std::vector<std::string>{"Could not open " + c.file + "\r\n" + c.reason}));
        EXPECT_EQ(COMQ.records(), 0);
        EXPECT_EQ(SCRQ.records(), 0);
        ClearMessages();
    }
    // A large series whose first records are a series' reads whole.
    const std::string large = File("large.blw");
    {
        std::ofstream out(large, std::ios::binary);
        out << series;
        for (int i = 0; i < 20000; ++i) {
            out << "\"futurekey\",\"" << i << "\",\"\",\"\"\r\n";
        }
        out << "\"serevent\",\"Read to the end\",\"\",\"\"\r\n";
    }
    ASSERT_GT(std::filesystem::file_size(large), 256u * 1024u);
    EXPECT_EQ(LoadSeries(large, true, true, false), 0);
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(SER.serevent, "Read to the end");
}

// A first value larger than the span in which a file must show a series record: refused, saying
// which span it looked through.
TEST_F(SeriesFileReader, AFirstValueBeyondTheFirstQuarterMegabyteIsRefusedNamingThatSpan)
{
    const std::string file = File("huge-first-value.blw");
    std::ofstream(file, std::ios::binary)
        << "\"sernotes\",\"" << std::string(std::size_t{1} << 20, 'x') << "\",\"\",\"\"\r\n"
        << km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    EXPECT_EQ(LoadSeries(file, true, true, false), kNotSeriesFile);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Could not open " + file +
                              "\r\nIt is not a series file: not one record could be read in its first 256 KB."}));
    EXPECT_EQ(COMQ.records(), 0);
}

// Blanks and blank lines that pad a series out, after it, before it or within it, change nothing of
// what it holds.
TEST_F(SeriesFileReader, ASeriesPaddedWithBlanksReadsAsTheSeries)
{
    const std::string series = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    const long competitors = COMQ.records();
    const long results = RESQ.records();
    const std::string event = SER.serevent;
    const std::string blanks(std::size_t{1} << 20, ' ');
    std::string blankLines;
    for (int i = 0; i < 300000; ++i) {
        blankLines += "\r\n";
    }
    const std::size_t half = series.find('\n', series.size() / 2) + 1;
    // (Blank lines before the series stay short of the first quarter megabyte, which must show a
    // series record.)
    for (const std::string& bytes : {series + blanks + "\r\n", blankLines.substr(0, 100000) + series + blanks,
                                     series.substr(0, half) + blankLines + series.substr(half)}) {
        const std::string file = File("padded.blw");
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_EQ(LoadSeries(file, true, true, false), 0);
        EXPECT_EQ(COMQ.records(), competitors);
        EXPECT_EQ(RESQ.records(), results);
        EXPECT_EQ(SER.serevent, event);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(SeriesFileReader, BothFlagsOffLoadsNothing)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    EXPECT_EQ(LoadSeries(km::test::FixturePath("series/club-4x3.blw"), false, false, false), 1);
    EXPECT_EQ(COMQ.records(), 4);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Null load from file.  Please report this message.");
}

TEST_F(SeriesFileReader, EmptyFileGivesAnEmptySeriesWithDefaultColumns)
{
    EXPECT_EQ(LoadSeriesFromText("", true, true), 0);
    EXPECT_EQ(COMQ.records(), 0);
    EXPECT_EQ(SERPRIZEQ.records(), 0);
    EXPECT_GT(COLQ.records(), 0);
    EXPECT_EQ(FileVersionOfLoad(), "1.0.0");
}

// ---- Damaged files: a log line or message, and everything readable kept -------------------------

struct DamageCase {
    const char* file;
    const char* logged; // a part of the log line that names the damage
    long competitors;
};

class DamagedFile : public SeriesFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, KeepsWhatIsReadableAndSaysWhatWasNot)
{
    const DamageCase& c = GetParam();
    ASSERT_EQ(LoadFixture(c.file), 0);
    EXPECT_TRUE(Logged(c.logged)) << c.file;
    EXPECT_EQ(COMQ.records(), c.competitors) << c.file;
    // The good records before the damage are there.
    EXPECT_EQ(Competitor(1).SAILNO, "GBR 1");
    EXPECT_EQ(SER.sertitle, c.competitors > 0 && std::string(c.file) != "251-races.blw" ? "Damage test" : "");
    // The series saves and reads back as it is now.
    const std::string saved = SaveBytes();
    ASSERT_EQ(LoadSeries(File("saved.blw"), true, true, false), 0);
    const std::string again = SaveBytes("again.blw");
    EXPECT_TRUE(again == saved) << FirstDifference(saved, again);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesFileReader, DamagedFile,
    ::testing::Values(DamageCase{"truncated.blw", "Damaged record in file at line 10", 2},
                      DamageCase{"unclosed-quote.blw", "Damaged record in file at line 3 not read = compnotes", 2},
                      DamageCase{"overlong-values.blw", "Unknown field in file = compsailnoxxxxxxxxxxxxxxxxxxx", 3},
                      // Its key holds bytes no key is written with: a line gone wrong, not an unknown key.
                      DamageCase{"binary-garbage.blw", "Damaged record in file at line 10 not read", 2},
                      DamageCase{"handle-2pow40.blw", "Handle out of range in file = compsailno 1099511627776", 2},
                      DamageCase{"251-races.blw", "More than 250 races in file: race 1251 not read", 1}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
        std::string name = param.param.file;
        name = name.substr(0, name.find('.'));
        std::string id;
        for (const char ch : name) {
            id += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return id;
    });

// ---- Damaged copies of a whole series ------------------------------------------------------------

// The lines of a series file, each with its line end.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', from), bytes.size() - 1) + 1;
        lines.push_back(bytes.substr(from, end - from));
        from = end;
    }
    return lines;
}

// One way of damaging a copy of the club series: its lines `damaged` (1-based, each as it stands
// there) replaced by `replacement`, or, with `cut`, the copy cut short inside (or at the end of)
// line `damaged[0]` after the first `cut` bytes of that line; and what the reader tells. With
// `endMark` the replacement holds a Ctrl-Z, which ends the data there: the lines after it are in the
// copy but not read.
struct DamagedCopy {
    const char* what;
    std::vector<std::pair<int, std::string>> damaged; // line, and that line's record as it stands
    std::string replacement;
    std::size_t cut = 0;
    std::string told; // the message; empty: none
    bool endMark = false;
};

const std::string kSkipped = "Some of this series file could not be read; everything else was read. ";
const std::string kLogBook = " The log book lists them.";
const std::string kCutShort =
    "The file may be cut short: its last line has no line end, which every saved series file has.";
// The message of one damaged record, "line <n> (<key>)".
std::string OneSkipped(const std::string& at)
{
    return kSkipped + "1 damaged records were skipped. At " + at + "." + kLogBook;
}
// The message of an end-of-file mark on a line before the end of the data.
std::string EndedEarly(int line)
{
    return "This series file ends early, at an end-of-file mark (Ctrl-Z) on line " + std::to_string(line) +
           ": the records after that line were not read.";
}
// Boat 2's place in the first race, line 126.
const std::string kPlace = "\"rrecpos\",\"1\",\"2\",\"6\"";

class DamagedCopies : public SeriesFileTest, public ::testing::WithParamInterface<DamagedCopy> {};

// The damaged copy reads as the series without the damaged lines (and without what a cut left out):
// every whole record is read, and the message counts and names what was not.
TEST_P(DamagedCopies, AreToldWithWhatWasSkippedAndEveryWholeRecordIsRead)
{
    const DamagedCopy& c = GetParam();
    const std::vector<std::string> lines = LinesOf(km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    std::string copy;
    std::string whole;
    bool ended = false; // by an end-of-file mark: the lines after it are not read
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const auto damaged =
            std::find_if(c.damaged.begin(), c.damaged.end(), [&](const auto& d) { return d.first == line; });
        if (damaged == c.damaged.end()) {
            copy += lines[i];
            whole += ended ? "" : lines[i];
            continue;
        }
        ASSERT_EQ(lines[i], damaged->second + "\r\n") << "line " << line;
        if (c.cut == 0) {
            copy += c.replacement + "\r\n";
            ended = ended || c.endMark;
            continue;
        }
        copy += lines[i].substr(0, c.cut);
        // A record cut after its closing quote is whole; one cut on its line end is a whole line.
        if (c.cut >= damaged->second.size()) {
            whole += lines[i];
        }
        break;
    }
    const std::string file = File("damaged.blw");
    std::ofstream(file, std::ios::binary) << copy;
    services::LOGQ.clear();
    ASSERT_EQ(LoadSeries(file, true, true, false), 0);
    EXPECT_EQ(messages(), c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    for (const auto& [line, record] : c.damaged) {
        if (c.endMark) {
            EXPECT_TRUE(Logged("End-of-file mark in file at line " + std::to_string(line))) << line;
        } else if (c.cut == 0 || c.cut < record.size()) {
            EXPECT_TRUE(Logged("Damaged record in file at line " + std::to_string(line) + " not read")) << line;
        }
    }
    EXPECT_EQ(COMQ.records(), 4);
    const std::string read = SaveBytes("read.blw");
    ClearMessages();
    ASSERT_EQ(LoadSeriesFromText(whole, true, true), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    const std::string expected = SaveBytes("whole.blw");
    EXPECT_TRUE(read == expected) << FirstDifference(expected, read);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesFileReader, DamagedCopies,
    ::testing::Values(
        // A result cut to three fields, its race field damaged, a byte gone wrong in it: read, each
        // would make a result of another race (or of race 0) and leave this one empty.
        DamagedCopy{"ShortRecord", {{126, kPlace}}, "\"rrecpos\",\"1\",\"2\"", 0, OneSkipped("line 126 (rrecpos)")},
        DamagedCopy{
            "BadRaceField", {{126, kPlace}}, "\"rrecpos\",\"1\",\"2\",\"x\"", 0, OneSkipped("line 126 (rrecpos)")},
        DamagedCopy{"FlippedByteInTheRaceField",
                    {{126, kPlace}},
                    "\"rrecpos\",\"1\",\"2\",\"&\"",
                    0,
                    OneSkipped("line 126 (rrecpos)")},
        // A competitor's record without its handle would make a competitor 0.
        DamagedCopy{"CompetitorWithoutItsHandle",
                    {{49, "\"compexclude\",\"0\",\"2\",\"\""}},
                    "\"compexclude\",\"0\"",
                    0,
                    OneSkipped("line 49 (compexclude)")},
        // Number fields: a result type read as 0 would make the DNF a result of nothing.
        DamagedCopy{"ResultTypeNoNumber",
                    {{241, "\"rrestyp\",\"3\",\"4\",\"6\""}},
                    "\"rrestyp\",\"#\",\"4\",\"6\"",
                    0,
                    OneSkipped("line 241 (rrestyp)")},
        DamagedCopy{"RaceRankNoNumber",
                    {{95, "\"racerank\",\"1\",\"\",\"6\""}},
                    "\"racerank\",\"1x\",\"\",\"6\"",
                    0,
                    OneSkipped("line 95 (racerank)")},
        // A byte gone wrong in the key: read as an unknown key, the place would be lost in silence.
        DamagedCopy{"FlippedByteInTheKey",
                    {{126, kPlace}},
                    "\"rre\x16pos\",\"1\",\"2\",\"6\"",
                    0,
                    OneSkipped("line 126 (rrepos)")},
        DamagedCopy{"KeyByteAboveTheLetters",
                    {{126, kPlace}},
                    "\"rrecp\xEFs\",\"1\",\"2\",\"6\"",
                    0,
                    OneSkipped("line 126 (rrecp\xEFs)")},
        // A Ctrl-Z, the end-of-file mark, before a line (outside quotes): the records after its line
        // are not read, and the message says so rather than that everything else was read.
        DamagedCopy{"EndMarkBeforeALine", {{126, kPlace}}, "\x1a" + kPlace, 0, EndedEarly(126), true},
        DamagedCopy{"EndMarkAfterADamagedValue",
                    {{126, kPlace}},
                    "\"rrecpos\",\"1\",\"2\",\"x\"\x1a",
                    0,
                    EndedEarly(126) + " 1 damaged records were skipped. At line 126 (rrecpos)." + kLogBook,
                    true},
        DamagedCopy{"GarbageLine",
                    {{126, kPlace}},
                    "garbage line without quotes",
                    0,
                    OneSkipped("line 126 (garbage line without quotes)")},
        // The first five are named, the rest counted.
        DamagedCopy{"ManyDamagedRecords",
                    {{95, "\"racerank\",\"1\",\"\",\"6\""},
                     {126, kPlace},
                     {183, "\"rrecpos\",\"2\",\"3\",\"6\""},
                     {215, "\"rcodpts\",\"\",\"3\",\"8\""},
                     {230, "\"rflt\",\"\",\"4\",\"6\""},
                     {241, "\"rrestyp\",\"3\",\"4\",\"6\""},
                     {242, "\"rele\",\"\",\"4\",\"6\""}},
                    "no record",
                    0,
                    kSkipped +
                        "7 damaged records were skipped. At line 95 (no record), line 126 (no record), line 183 (no "
                        "record), line 215 (no record), line 230 (no record) and 2 more." +
                        kLogBook},
        // Cut short inside a record, after its last quote, on its line end.
        DamagedCopy{"CutAfterADelimiter",
                    {{183, "\"rrecpos\",\"2\",\"3\",\"6\""}},
                    "",
                    18,
                    OneSkipped("line 183 (rrecpos)") + " " + kCutShort},
        DamagedCopy{"CutInsideAValue",
                    {{183, "\"rrecpos\",\"2\",\"3\",\"6\""}},
                    "",
                    20,
                    OneSkipped("line 183 (rrecpos)") + " " + kCutShort},
        DamagedCopy{"CutAfterTheLastQuote", {{183, "\"rrecpos\",\"2\",\"3\",\"6\""}}, "", 21, kCutShort},
        DamagedCopy{"CutAtALineEnd", {{183, "\"rrecpos\",\"2\",\"3\",\"6\""}}, "", 23, ""}),
    [](const ::testing::TestParamInfo<DamagedCopy>& param) { return std::string(param.param.what); });

// Characters below a space inside quotes are taken out of what is read: a key that is one of the
// file's once they are taken out is read as that key, as older versions read it; a Ctrl-Z inside a
// value is one of them (a value written with a pasted one), and the records after it are read. The
// copy reads as the series itself, and nothing is told.
TEST_F(SeriesFileReader, ControlCharactersInsideAKeyOrAValueAreTakenOutAndTheWholeSeriesIsRead)
{
    const std::vector<std::string> lines = LinesOf(km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw")));
    std::string whole;
    for (const std::string& line : lines) {
        whole += line;
    }
    ASSERT_EQ(LoadSeriesFromText(whole, true, true), 0);
    const std::string expected = SaveBytes("whole.blw");
    struct Change {
        int line;
        std::string record; // as it stands there
        std::string replacement;
    };
    const Change changes[] = {
        {126, kPlace, "\"rrec\tpos\",\"1\",\"2\",\"6\""},
        {126, kPlace, "\"rrec" + std::string(1, '\0') + "pos\",\"1\",\"2\",\"6\""},
        {126, kPlace, "\"rrec\r\npos\",\"1\",\"2\",\"6\""},
        {126, kPlace,
         "\"rre\x1a"
         "cpos\",\"1\x1a\",\"\x1a"
         "2\",\"6\x1a\""},
        {45, "\"compsailno\",\"GBR 101\",\"2\",\"\"", "\"comp\tsailno\",\"GBR\x1a 101\",\"2\",\"\""},
        {14, "\"serevent\",\"Wednesday Evening Series\",\"\",\"\"",
         "\"ser\x16"
         "event\",\"Wednesday \x1a"
         "Evening Series\",\"\",\"\""},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(testing::PrintToString(c.replacement));
        ASSERT_EQ(lines.at(static_cast<std::size_t>(c.line) - 1), c.record + "\r\n");
        std::string copy;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            copy += static_cast<int>(i) + 1 == c.line ? c.replacement + "\r\n" : lines[i];
        }
        Clean();
        ClearMessages();
        const std::string file = File("pasted.blw");
        std::ofstream(file, std::ios::binary) << copy;
        ASSERT_EQ(LoadSeries(file, true, true, false), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{});
        EXPECT_EQ(WhatTheLastLoadLeftOut(), "");
        const std::string read = SaveBytes("read.blw");
        EXPECT_TRUE(read == expected) << FirstDifference(expected, read);
    }
}

// A file whose data ends at once, at an end-of-file mark that the series' records follow, is not
// opened, and says where its data ends: it is not empty.
TEST_F(SeriesFileReader, AFileWhoseDataEndsAtOnceSaysWhereItEnds)
{
    const std::string club = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    const std::pair<std::string, int> cases[] = {{"\x1a", 1}, {"\r\n\x1a", 2}, {" \r\n\t\r\n\x1a\r\n", 3}};
    for (const auto& [start, line] : cases) {
        SCOPED_TRACE(line);
        ClearMessages();
        const std::string file = File("ends.blw");
        std::ofstream(file, std::ios::binary) << start + club;
        EXPECT_EQ(LoadSeries(file, true, true, false), kNotSeriesFile);
        EXPECT_EQ(messages(),
                  (std::vector<std::string>{"Could not open " + file +
                                            "\r\nThis series file ends at once, at an end-of-file mark "
                                            "(Ctrl-Z) on line " +
                                            std::to_string(line) + ": the records after that line were not read."}));
        EXPECT_EQ(COMQ.records(), 0);
    }
}

// Older files end with a Ctrl-Z, some padded after it: the whole series is read, and nothing is told.
TEST_F(SeriesFileReader, AnEndMarkAtTheEndOfAFileIsItsEndInSilence)
{
    const std::string club = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    ASSERT_EQ(LoadSeriesFromText(club, true, true), 0);
    const std::string expected = SaveBytes("club.blw");
    for (const std::string& end :
         {std::string("\x1a"), std::string("\x1a\r\n"), std::string("\x1a\x1a\x1a"), std::string("\x1a  \t\r\n\x1a", 7),
          std::string("\x1a\0\0\0\0", 5), std::string("\x1a\r\n\0 \n", 6)}) {
        SCOPED_TRACE(testing::PrintToString(end));
        Clean();
        ClearMessages();
        const std::string file = File("ended.blw");
        std::ofstream(file, std::ios::binary) << club + end;
        ASSERT_EQ(LoadSeries(file, true, true, false), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{});
        const std::string read = SaveBytes("read.blw");
        EXPECT_TRUE(read == expected) << FirstDifference(expected, read);
    }
}

TEST_F(SeriesFileReader, OverlongValuesAreCutAtTheirFieldWidths)
{
    ASSERT_EQ(LoadFixture("overlong-values.blw"), 0);
    EXPECT_EQ(Competitor(1).HELMNAME, std::string(250, 'X'));
    // A handle column longer than 20 characters is cut: "00000000000000000000" reads 0.
    EXPECT_EQ(Competitor(0).CLUB, "Club");
}

TEST_F(SeriesFileReader, RacesBeyondTheTwoHundredAndFiftiethAreNotReadNorTheirResults)
{
    ASSERT_EQ(LoadFixture("251-races.blw"), 0);
    EXPECT_EQ(RACQ.records(), 250);
    EXPECT_EQ(RESQ.records(), 250);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("1 races beyond the 250th were not read"), std::string::npos);
}

TEST_F(SeriesFileReader, HandleBeyondThirtyTwoBitsLeavesTheCounterAlone)
{
    const std::int32_t before = IdCounter();
    ASSERT_EQ(LoadFixture("handle-2pow40.blw"), 0);
    EXPECT_LT(IdCounter(), before + 100);
    EXPECT_EQ(Competitor(1).CLUB, "Still read");
}

TEST_F(SeriesFileReader, EntriesOutOfOrderOrSplitAcrossTheFileReadAsInOrder)
{
    // Competitor 20 before 10, and its records in two runs; the results of one competitor out of
    // race order, with one result's records split by another's.
    const std::string text = "\"compsailno\",\"GBR 20\",\"20\",\"\"\r\n"
                             "\"compsailno\",\"GBR 10\",\"10\",\"\"\r\n"
                             "\"compboat\",\"Second run\",\"20\",\"\"\r\n"
                             "\"compboat\",\"Ten\",\"10\",\"\"\r\n"
                             "\"rcod\",\"DNF\",\"10\",\"32\"\r\n"
                             "\"rrecpos\",\"3\",\"10\",\"31\"\r\n"
                             "\"rft\",\"12:01:02\",\"10\",\"32\"\r\n"
                             "\"rrecpos\",\"1\",\"20\",\"31\"\r\n"
                             "\"rflt\",\"Yellow fleet of the day\",\"10\",\"31\"\r\n";
    ASSERT_EQ(LoadSeriesFromText(text, true, true), 0);
    ASSERT_EQ(COMQ.records(), 2);
    EXPECT_EQ(COMQ.at(1).HANDLE, 10);
    EXPECT_EQ(COMQ.at(1).SAILNO, "GBR 10");
    EXPECT_EQ(COMQ.at(1).BOAT, "Ten");
    EXPECT_EQ(COMQ.at(2).SAILNO, "GBR 20");
    EXPECT_EQ(COMQ.at(2).BOAT, "Second run");
    ASSERT_EQ(RESQ.records(), 3);
    const struct {
        std::int32_t com, race;
        const char *code, *place, *finish, *flight;
    } expected[] = {
        {10, 31, "", "3", "", "Yellow fleet of the day"},
        {10, 32, "DNF", "", "12:01:02", ""},
        {20, 31, "", "1", "", ""},
    };
    for (long i = 1; i <= 3; ++i) {
        const auto& want = expected[i - 1];
        const ResRecord& r = RESQ.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.COMHANDLE, want.com);
        EXPECT_EQ(r.RACHANDLE, want.race);
        EXPECT_EQ(r.CODE, want.code);
        EXPECT_EQ(r.RECORDEDPOS, want.place);
        EXPECT_EQ(r.FINISHTIME, want.finish);
        EXPECT_EQ(r.RACEFLIGHT, want.flight);
    }
    // Sorted once when the load ended: look-ups by key find entries by binary search again.
    EXPECT_TRUE(COMQ.inOrderOf(ComByHandle));
    EXPECT_TRUE(RESQ.inOrderOf(ResByHandles));
}

TEST_F(SeriesFileReader, LineEndsAndALastLineWithoutOneReadTheSameSeries)
{
    const std::string records[] = {
        "\"sertitle\",\"Line ends\",\"\",\"\"", "\"compsailno\",\"GBR 7\",\"7\",\"\"", "\"racerank\",\"1\",\"\",\"31\"",
        "\"rrecpos\",\"2\",\"7\",\"31\"",       "\"rrestyp\",\"1\",\"7\",\"31\"",      "\"rcod\",\"DNF\",\"7\",\"32\"",
    };
    std::string saved;
    for (const char* lineEnd : {"\r\n", "\n"}) {
        for (const bool lastEnded : {true, false}) {
            std::string text;
            for (const std::string& record : records) {
                text += record + lineEnd;
            }
            if (!lastEnded) {
                text.resize(text.size() - std::string_view(lineEnd).size());
            }
            SCOPED_TRACE(std::string(lineEnd == std::string_view("\n") ? "LF" : "CR LF") +
                         (lastEnded ? "" : ", last open"));
            ASSERT_EQ(LoadSeriesFromText(text, true, true), 0);
            EXPECT_EQ(Result(7, 32).CODE, "DNF");
            const std::string bytes = SaveBytes();
            if (saved.empty()) {
                saved = bytes;
            }
            EXPECT_TRUE(bytes == saved) << FirstDifference(saved, bytes);
        }
    }
}

TEST_F(SeriesFileReader, MalformedNumbersReadByTheWholeNumberRule)
{
    const struct {
        const char* value;
        std::int32_t whole;
    } cases[] = {{"3", 3},    {"  4", 4}, {"2x", 2},  {"abc", 0},    {"", 0},
                 {"-5", -5},  {"+5", 0},  {"6.9", 6}, {"1e3", 1000}, {"99999999999", 2147483647},
                 {"0012", 12}};
    services::LOGQ.clear();
    std::int32_t race = 100;
    for (const auto& c : cases) {
        ++race;
        ReadSeriesRecord("rrestyp", c.value, 7, race, true, true);
        ReadSeriesRecord("RDisc", c.value, 7, race, true, true);
        ReadSeriesRecord("compalias", c.value, race, 0, true, true);
        FlushLoadedEntries();
        EXPECT_EQ(Result(7, race).RESTYPE, c.whole) << c.value;
        EXPECT_EQ(Result(7, race).DISCARD, c.whole) << c.value;
        EXPECT_EQ(Competitor(race).ALIAS, c.whole) << c.value;
    }
    EXPECT_TRUE(services::LOGQ.rows.empty());
}

TEST_F(SeriesFileReader, RecordKeysAreReadOnlyWhenAllowedAndUnknownOnesLogged)
{
    // The frequent result keys, with capitals and leading blanks, are record keys: read in a data
    // load, not in a settings-only one, where they are not logged either.
    services::LOGQ.clear();
    EXPECT_TRUE(ReadSeriesRecord("  RRecPos", "4", 7, 31, true, true));
    EXPECT_FALSE(ReadSeriesRecord("rcod", "DNF", 7, 31, true, false));
    EXPECT_TRUE(ReadSeriesRecord("rcod", "DNC", 7, 31, false, true));
    EXPECT_EQ(Result(7, 31).RECORDEDPOS, "4");
    EXPECT_EQ(Result(7, 31).CODE, "DNC");
    EXPECT_TRUE(services::LOGQ.rows.empty());
    // Keys that only begin or end like them are unknown.
    for (const char* key : {"rrecposx", "rrecpo", "xrcod", "rcodd"}) {
        EXPECT_FALSE(ReadSeriesRecord(key, "1", 7, 31, true, true)) << key;
        EXPECT_TRUE(Logged(std::string("Unknown field in file = ") + key)) << key;
    }
    // A key that is blank after its leading blanks names nothing.
    EXPECT_FALSE(ReadSeriesRecord(std::string(" \t \0", 4), "1", 7, 31, true, true));
}

TEST_F(SeriesFileReader, ResultsOutOfOrderAreAppendedAndSortedOnceAsIfInOrder)
{
    // The same results in key order, in reverse, and with a competitor's results split around
    // another's, read into identical tables; a field given twice keeps its last value.
    std::vector<std::string> records;
    for (int com = 1; com <= 3; ++com) {
        for (int race = 31; race <= 34; ++race) {
            const std::string handles = "\"" + std::to_string(com) + "\",\"" + std::to_string(race) + "\"\r\n";
            records.push_back("\"rrecpos\",\"" + std::to_string(com * 10 + race) + "\"," + handles +
                              "\"rrestyp\",\"1\"," + handles + "\"rrecpos\",\"" + std::to_string(com + race) + "\"," +
                              handles);
        }
    }
    std::string inOrder;
    for (const auto& r : records) {
        inOrder += r;
    }
    std::string reversed;
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        reversed += *r;
    }
    std::string interleaved;
    for (std::size_t i = 0; i < records.size(); ++i) {
        interleaved += records[(i * 5) % records.size()];
    }
    ASSERT_EQ(LoadSeriesFromText(inOrder, true, true), 0);
    const std::string expected = SaveBytes();
    ASSERT_EQ(RESQ.records(), 12);
    EXPECT_EQ(Result(2, 33).RECORDEDPOS, "35");
    for (const std::string* text : {&reversed, &interleaved}) {
        ASSERT_EQ(LoadSeriesFromText(*text, true, true), 0);
        ASSERT_EQ(RESQ.records(), 12);
        EXPECT_TRUE(RESQ.inOrderOf(ResByHandles));
        for (long i = 2; i <= RESQ.records(); ++i) {
            EXPECT_LT(std::pair(RESQ.at(i - 1).COMHANDLE, RESQ.at(i - 1).RACHANDLE),
                      std::pair(RESQ.at(i).COMHANDLE, RESQ.at(i).RACHANDLE));
        }
        const std::string bytes = SaveBytes();
        EXPECT_TRUE(bytes == expected) << FirstDifference(expected, bytes);
    }
}

// ---- Records one by one ------------------------------------------------------------------------

TEST_F(SeriesFileReader, KeysAreReadInLowerCaseWithoutLeadingBlanks)
{
    ReadSeriesRecord("  SerEvent", "Spring", 0, 0, true, true);
    ReadSeriesRecord("COMPSAILNO", "GBR 5", 9, 0, true, true);
    ReadSeriesRecord("scrExcelLink", "3", 4, 0, true, true);
    EXPECT_EQ(SER.serevent, "Spring");
    EXPECT_EQ(Competitor(9).SAILNO, "GBR 5");
    ASSERT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRQ.at(1).EXCELLINK, 3);
}

// The keys that most records hold are looked up as they stand before any look for capitals: written
// otherwise (capitals, leading blanks, a value with leading blanks) they still read as the same key,
// and a key that only differs by a trailing blank is none of them.
TEST_F(SeriesFileReader, FrequentKeysReadAlikeWhateverTheirCaseAndBlanks)
{
    struct Case {
        const char* key;
        const char* value;
        std::int32_t handle;
    };
    const Case cases[] = {{"rrecpos", "7", 1}, {"RRECPOS", "7", 2}, {"  rRecPos", "7", 3}, {"rrecpos", "   7", 4}};
    for (const Case& c : cases) {
        EXPECT_TRUE(ReadSeriesRecord(c.key, c.value, 5, c.handle, true, true)) << c.key;
        ReadSeriesRecord(c.key == std::string("rrecpos") ? "rdisc" : "RDISC", " 1", 5, c.handle, true, true);
        ReadSeriesRecord("  Srat", "1", 5, c.handle, true, true);
        FlushLoadedEntries();
        EXPECT_EQ(Result(5, c.handle).RECORDEDPOS, "7") << c.key;
        EXPECT_EQ(Result(5, c.handle).DISCARD, 1) << c.key;
        EXPECT_EQ(Result(5, c.handle).STICKYRAT, 1) << c.key;
    }
    services::LOGQ.clear();
    EXPECT_FALSE(ReadSeriesRecord("rrecpos ", "9", 5, 9, true, true));
    EXPECT_TRUE(Logged("Unknown field in file = rrecpos"));
}

TEST_F(SeriesFileReader, HandleColumnsReadTheirWholePart)
{
    EXPECT_EQ(HandleOfText("12.9"), 12);
    EXPECT_EQ(HandleOfText("  7abc"), 7);
    EXPECT_EQ(HandleOfText("abc"), 0);
    EXPECT_EQ(HandleOfText("+5"), 0);
    EXPECT_EQ(HandleOfText("1099511627776"), 1099511627776LL);
    EXPECT_GT(HandleOfText("1e300"), 4000000000LL);
}

TEST_F(SeriesFileReader, ReadingRaisesTheHandleCounterAboveEveryHandle)
{
    const std::int32_t start = IdCounter();
    ReadSeriesRecord("rcod", "DNF", start + 500, start + 3, true, true);
    EXPECT_EQ(NextId(), start + 501);
    // The result was made without its competitor or race.
    EXPECT_EQ(COMQ.records(), 0);
    EXPECT_EQ(RESQ.records(), 1);
}

TEST_F(SeriesFileReader, UnknownKeysAreLoggedOnlyWhenRecordKeysAreAllowed)
{
    ReadSeriesRecord("compnosuchfield", "x", 1, 0, true, true);
    EXPECT_TRUE(Logged("Unknown field in file = compnosuchfield"));
    EXPECT_EQ(COMQ.records(), 0);
    services::LOGQ.clear();
    ReadSeriesRecord("nosuchkey", "x", 0, 0, true, false);
    EXPECT_TRUE(services::LOGQ.rows.empty());
    // A data-only load logs every series-level record as unknown.
    ReadSeriesRecord("sertitle", "x", 0, 0, false, true);
    EXPECT_TRUE(Logged("Unknown field in file = sertitle"));
}

TEST_F(SeriesFileReader, YesNoTextReadsYesNoAndTheirDigits)
{
    EXPECT_EQ(YesNoText("No", "1"), "Yes");
    EXPECT_EQ(YesNoText("No", "  yes  "), "Yes");
    EXPECT_EQ(YesNoText("Yes", ""), "Yes");
    EXPECT_EQ(YesNoText("Yes", "0"), "No");
    EXPECT_EQ(YesNoText("No", "maybe"), "No");
}

TEST_F(SeriesFileReader, DataOnlyLoadLeavesTheSettingsAlone)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    SER.serevent = "Kept";
    ASSERT_EQ(LoadSeries(km::test::FixturePath("series/truncated.blw"), false, true, false), 0);
    EXPECT_EQ(SER.serevent, "Kept");
    EXPECT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(COMQ.records(), 2);
    EXPECT_TRUE(Logged("Unknown field in file = sertitle"));
}

TEST_F(SeriesFileReader, ResultColumnsStandAfterALoadOnlyWhereItTookEveryResultAsAWalkWould)
{
    const auto result = [](int com, int race, const std::string& key, const std::string& value) {
        const std::string handles = "\"" + std::to_string(com) + "\",\"" + std::to_string(race) + "\"\r\n";
        return "\"rrestyp\",\"1\"," + handles + "\"rrecpos\",\"2\"," + handles +
               (key.empty() ? std::string() : "\"" + key + "\",\"" + value + "\"," + handles);
    };
    const std::string series = "\"compsailno\",\"A1\",\"1\",\"\"\r\n\"compsailno\",\"B2\",\"2\",\"\"\r\n"
                               "\"racerank\",\"1\",\"\",\"31\"\r\n\"racerank\",\"2\",\"\",\"32\"\r\n";
    const std::string first = series + result(1, 31, "", "") + result(1, 32, "rpts", "3.50");
    const std::string last = result(2, 31, "", "") + result(2, 32, "", "");
    struct Case {
        const char* what;
        std::string text;
        bool stands;
    } cases[] = {
        {"in order", first + last, true},
        {"a result out of order", series + last + result(1, 31, "", "") + result(1, 32, "", ""), false},
        {"a result read again after another", first + last + "\"rpos\",\"4\",\"1\",\"31\"\r\n", false},
        {"a rating", first + result(2, 31, "rrat", "0.95") + result(2, 32, "", ""), false},
        {"a rating in the last result", first + result(2, 31, "", "") + result(2, 32, "rrat", "0.95"), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LoadSeriesFromText(c.text, true, true), 0) << c.what;
        ASSERT_EQ(RESQ.records(), 4) << c.what;
        EXPECT_EQ(LoadedResultColumns().factsCurrent(), c.stands) << c.what;
        if (c.stands) {
            // The points a scoring gave are not kept in the file: that result is not quiet.
            EXPECT_EQ(LoadedResultColumns().notQuietLoaded(), std::vector<long>{2}) << c.what;
            EXPECT_EQ(LoadedResultColumns().competitor(4), 2);
            EXPECT_EQ(LoadedResultColumns().race(4), 32);
            EXPECT_EQ(LoadedResultColumns().recorded(4), 2);
            // A change after the load: the columns no longer stand for RESQ.
            RESQ.change(3, [](ResRecord& res) { res.RECORDEDPOS = "3"; });
            EXPECT_FALSE(LoadedResultColumns().factsCurrent()) << c.what;
        }
    }
}

} // namespace
} // namespace km::series::test
