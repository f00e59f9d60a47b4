#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>

#include "keelmark/series/col.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/printable_list.h"
#include "keelmark/series/starts.h"
#include "seriesrecords/column_record.h"
#include "seriesrecords/field_text.h"
#include "tests/keelmark/series_file/series_file_test_support.h"

namespace km::series::test {
namespace {

class SeriesRoundTrip : public SeriesFileTest {
protected:
    // Opens the fixture as the program opens a series (which fills in what the file leaves out, such
    // as a scoring system; no fixture: the series as it stands), saves it, opens the save and saves
    // again; gives the two saves.
    std::pair<std::string, std::string> TwoSaves(const std::string& fixture)
    {
        if (!fixture.empty()) {
            EXPECT_EQ(LoadFixture(fixture), 0);
        }
        km::series::SetListDocumentDefaults();
        const std::string first = SaveBytes("first.blw");
        Clean();
        EXPECT_EQ(LoadSeries(File("first.blw"), true, true, false), 0);
        km::series::SetListDocumentDefaults();
        return {first, SaveBytes("second.blw")};
    }
};

// Damaged files (most of them found by fuzzing the reader) whose first save once did not read back
// as it was written. Every such file under tests/fixtures/series/ is checked.
std::vector<std::string> DamagedFixtures()
{
    std::vector<std::string> names;
    const auto folder = std::filesystem::path(km::test::FixturePath("series/truncated.blw")).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind("fuzz-", 0) == 0 || name.rfind("damaged-", 0) == 0) && entry.path().extension() == ".blw") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SeriesRoundTrip, WhatIsSavedReadsBackAsSaved)
{
    const auto names = DamagedFixtures();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const auto [first, second] = TwoSaves(name);
        EXPECT_EQ(FirstDifference(first, second), "") << name;
        Clean();
    }
}

// A control character in a text of the series, however it got there (typed, pasted, imported): each
// kind in a competitor's, a race's, a series option's and a scoring system's text. Saved, loaded and
// saved again it gives the same file, with no byte below a space inside a field; the text reads as
// the reader takes it; and every other record of the series is still there (a Ctrl-Z written inside a
// value once ended the data, and the series lost what followed it).
struct ControlCharacter {
    const char* what;
    std::string typed; // between "Tern" and "X"
    std::string read;  // the text as it reads back
};

void PrintTo(const ControlCharacter& c, std::ostream* out)
{
    *out << c.what;
}

class ControlCharacters : public SeriesRoundTrip, public ::testing::WithParamInterface<ControlCharacter> {};

// The club series with a text of each kind set to `text`: a competitor's boat, the first race's name,
// the series' event and the scoring system's name.
void SetTexts(const std::string& text)
{
    ASSERT_TRUE(GetCompetitor(2));
    COMQ.rec.BOAT = text;
    COMQ.put();
    RACQ.get(1);
    RACQ.rec.NAME = text;
    RACQ.put();
    SER.serevent = text;
    km::series::SCRQ.get(1);
    km::series::SCRQ.rec.NAME = text;
    km::series::SCRQ.put();
}

TEST_P(ControlCharacters, InAnyTextSaveAndReadBackWithEveryOtherRecord)
{
    const ControlCharacter& c = GetParam();
    // What the series gives with the texts typed as they read back.
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    SetTexts(c.read);
    km::series::SetListDocumentDefaults();
    const std::string expected = SaveBytes("expected.blw");
    Clean();

    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    SetTexts("Tern" + c.typed + "X");
    const auto [first, second] = TwoSaves(std::string());
    EXPECT_EQ(ControlCharacterInAField(first), "");
    EXPECT_EQ(FirstDifference(expected, first), "");
    EXPECT_EQ(FirstDifference(first, second), "");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(RESQ.records(), 12);
    ASSERT_EQ(RACQ.records(), 3);
    ASSERT_EQ(km::series::SCRQ.records(), 1);
    EXPECT_EQ(Competitor(2).BOAT, c.read);
    EXPECT_EQ(RACQ.at(1).NAME, c.read);
    EXPECT_EQ(SER.serevent, c.read);
    EXPECT_EQ(km::series::SCRQ.at(1).NAME, c.read);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesRoundTrip, ControlCharacters,
    ::testing::Values(ControlCharacter{"CtrlZ", "\x1a", "TernX"}, ControlCharacter{"CrLf", "\r\n", "Tern X"},
                      ControlCharacter{"Lf", "\n", "Tern X"}, ControlCharacter{"Cr", "\r", "Tern X"},
                      ControlCharacter{"Tab", "\t", "TernX"}, ControlCharacter{"Nul", std::string(1, '\0'), "TernX"},
                      ControlCharacter{"SynchronousIdle", "\x16", "TernX"},
                      ControlCharacter{"CtrlZAndALineBreak", "\x1a\r\n\x1a", "Tern X"}),
    [](const ::testing::TestParamInfo<ControlCharacter>& param) { return std::string(param.param.what); });

// Texts that the file keeps as parts of one "|"-joined value, typed with a bar, a tilde and "&#": a
// column's heading and format, a prize's category and a scoring code's texts. Saved and opened they
// read as typed, every other part of their records too, and a second save gives the same bytes.
TEST_F(SeriesRoundTrip, ABarTypedInATextOfAJoinedValueReadsBackAsTyped)
{
    const std::string heading = "Crew | Mate";
    const std::string format = "* | `Club` ~ &#124;";
    const std::string category = "Best visitor | Lakeside";
    const std::string description = "Retired | see SI 14";
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    ASSERT_TRUE(GetColumn(kColField, "HelmName"));
    COLQ.rec.NAME = heading;
    COLQ.rec.HTML = format;
    COLQ.put();
    const ColRecord column = COLQ.rec;
    SERPRIZEQ.get(2);
    SERPRIZEQ.rec.CATEGORY = category;
    SERPRIZEQ.put();
    const PrizeRecord prize = SERPRIZEQ.rec;
    auto& codes = km::series::SCRCODEQ;
    ASSERT_EQ(codes.records(), 3);
    codes.get(3); // DPI
    codes.rec.DESC = description;
    codes.rec.FORMAT = "c|p";
    codes.rec.VALUE = "2|3";
    codes.put();
    const std::string code = km::series::ScrCodeValue(codes.rec);

    const auto [first, second] = TwoSaves(std::string());
    EXPECT_EQ(FirstDifference(first, second), "");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    ASSERT_TRUE(GetColumn(kColField, "HelmName"));
    EXPECT_EQ(COLQ.rec.NAME, heading);
    EXPECT_EQ(COLQ.rec.HTML, format);
    EXPECT_EQ(COLQ.rec.RANK, column.RANK);
    EXPECT_EQ(COLQ.rec.WIDTH, column.WIDTH);
    EXPECT_EQ(COLQ.rec.VIEW, column.VIEW);
    EXPECT_EQ(COLQ.rec.PUBLISH, column.PUBLISH);
    ASSERT_EQ(SERPRIZEQ.records(), 2);
    EXPECT_EQ(SERPRIZEQ.at(2).CATEGORY, category);
    EXPECT_EQ(SERPRIZEQ.at(2).PACKED, prize.PACKED);
    EXPECT_EQ(SERPRIZEQ.at(2).NUM, prize.NUM);
    ASSERT_EQ(codes.records(), 3);
    EXPECT_EQ(km::series::ScrCodeValue(codes.at(3)), code);
    EXPECT_EQ(codes.at(3).DESC, description);
    EXPECT_EQ(codes.at(3).METHOD, "Set points by hand");
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(RESQ.records(), 12);
}

// Texts of "|"-joined values whose written form is longer than a record holds, each "|" (or "~")
// being written as six bytes: a prize's category of 360 characters with 163 bars, a column's format of
// 334 characters with 161, a scoring code's description beside other texts full of them, a start's
// course. Each is cut where the value fits, at a whole character of the text, and the parts after it
// are written whole: the prize keeps its selection, the column its heading, the start its notes and
// its weight. Opened, they read as written, and a second save writes the same bytes.
TEST_F(SeriesRoundTrip, ALongTextOfAJoinedValueIsCutWhereItFitsAndThePartsAfterItAreKept)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    const std::string category = TextWithBars(163, 360);
    SERPRIZEQ.get(2);
    const PrizeRecord prize = SERPRIZEQ.rec;
    SERPRIZEQ.rec.CATEGORY = category;
    SERPRIZEQ.put();
    const std::string format = TextWithBars(161, 334);
    ASSERT_TRUE(GetColumn(kColField, "HelmName"));
    COLQ.rec.NAME = "Helm | Skipper";
    COLQ.rec.HTML = format;
    COLQ.put();
    const ColRecord column = COLQ.rec;
    auto& codes = km::series::SCRCODEQ;
    codes.get(3); // DPI
    const std::string description(100, '|');
    codes.rec.VALUE = std::string(10, '|');
    codes.rec.CAMETOSTARTAREA = std::string(10, '~');
    codes.rec.RACES = std::string(20, '|');
    codes.rec.OPTIONS = std::string(10, '|');
    codes.rec.FORMAT = std::string(10, '|');
    codes.rec.DESC = description;
    codes.put();
    const ScrCodeRecord code = codes.rec;
    const std::string course(100, '|');
    StartList starts;
    ReadStarts(starts, Race(7).STARTS.str());
    starts.get(2);
    starts.rec.NAME = "Juniors | Seniors";
    starts.rec.COURSE = course;
    starts.rec.AVEWIND = TextWithBars(50, 100);
    starts.rec.WINDDIR = "NW";
    starts.rec.WEIGHT = 0.5;
    starts.put();
    const StartRecord start = starts.rec;
    ASSERT_TRUE(GetRace(7));
    RACQ.rec.STARTS = WriteStarts(starts);
    RACQ.put();
    const std::string held = RACQ.rec.STARTS.str();

    const auto [first, second] = TwoSaves(std::string());
    EXPECT_EQ(FirstDifference(first, second), "");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    for (const char* key : {"prize", "column", "scrcode", "racestart"}) {
        for (const std::string& value : SavedValues(first, key)) {
            EXPECT_LE(value.size(), seriesrecords::kValueWidth) << key;
        }
    }
    ASSERT_EQ(SERPRIZEQ.records(), 2);
    EXPECT_TRUE(CutFrom(SERPRIZEQ.at(2).CATEGORY.str(), category));
    EXPECT_EQ(SERPRIZEQ.at(2).PACKED, prize.PACKED);
    EXPECT_EQ(SERPRIZEQ.at(2).NUM, prize.NUM);
    EXPECT_EQ(ComExprText(SERPRIZEQ.at(2).PACKED), ComExprText(prize.PACKED));

    ASSERT_TRUE(GetColumn(kColField, "HelmName"));
    EXPECT_TRUE(CutFrom(COLQ.rec.HTML.str(), format));
    EXPECT_EQ(COLQ.rec.NAME, column.NAME);
    EXPECT_EQ(COLQ.rec.RANK, column.RANK);
    EXPECT_EQ(COLQ.rec.WIDTH, column.WIDTH);
    EXPECT_EQ(COLQ.rec.VIEW, column.VIEW);
    EXPECT_EQ(COLQ.rec.PUBLISH, column.PUBLISH);

    ASSERT_EQ(codes.records(), 3);
    const ScrCodeRecord& dpi = codes.at(3);
    EXPECT_TRUE(CutFrom(dpi.DESC.str(), description));
    EXPECT_EQ(dpi.CODE, code.CODE);
    EXPECT_EQ(dpi.HANDLE, code.HANDLE);
    EXPECT_EQ(dpi.METHOD, code.METHOD);
    EXPECT_EQ(dpi.RACES, code.RACES);
    for (const auto text : {&ScrCodeRecord::VALUE, &ScrCodeRecord::CAMETOSTARTAREA, &ScrCodeRecord::OPTIONS,
                            &ScrCodeRecord::FORMAT, &ScrCodeRecord::PENALTY}) {
        EXPECT_EQ(dpi.*text, code.*text);
    }

    EXPECT_EQ(Race(7).STARTS, held);
    ReadStarts(starts, held);
    ASSERT_EQ(starts.records(), 2);
    const StartRecord& read = starts.at(2);
    EXPECT_TRUE(CutFrom(read.COURSE.str(), course));
    EXPECT_EQ(read.NAME, start.NAME);
    EXPECT_EQ(read.AVEWIND, start.AVEWIND);
    EXPECT_EQ(read.WINDDIR, "NW");
    EXPECT_EQ(read.WEIGHT, 0.5);
    EXPECT_EQ(read.PACKED, start.PACKED);
    EXPECT_EQ(read.STARTTIME, "18:40:00");
}

// A file of a version before the codes: a prize's category that holds 200 "&#", each written now as
// "&#38;#", in a record of 457 bytes that is read whole. The series holds the category as its first
// save writes it, cut where the value fits, and the prize keeps its selection; a second save writes
// the same bytes.
TEST_F(SeriesRoundTrip, AnOlderCategoryOfManyAmpersandsKeepsItsPrizesSelection)
{
    std::string old;
    for (int i = 0; i < 200; ++i) {
        old += "&#";
    }
    old = "First lady: " + old + " (old)";
    const std::string selection = "HelmSex^Female^^^^^^^^^^^=^=^=^=^=^=";
    const std::string record = "1|" + old + "|" + selection;
    ASSERT_EQ(record.size(), 457u);
    std::string bytes = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
    const std::string fixtureRecord = "\"prize\",\"1|First lady|" + selection + "\"";
    const std::size_t at = bytes.find(fixtureRecord);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, fixtureRecord.size(), "\"prize\",\"" + record + "\"");
    {
        std::ofstream file(File("old.blw"), std::ios::binary);
        file << bytes;
    }
    ASSERT_EQ(LoadSeries(File("old.blw"), true, true, false), 0);
    ASSERT_EQ(SERPRIZEQ.records(), 2);
    const std::string opened = SERPRIZEQ.at(2).CATEGORY.str();
    EXPECT_TRUE(CutFrom(opened, old));
    EXPECT_EQ(SERPRIZEQ.at(2).PACKED, selection);

    const auto [first, second] = TwoSaves(std::string());
    EXPECT_EQ(FirstDifference(first, second), "");
    ASSERT_EQ(SERPRIZEQ.records(), 2);
    EXPECT_EQ(SERPRIZEQ.at(2).CATEGORY, opened);
    EXPECT_EQ(SERPRIZEQ.at(2).PACKED, selection);
    EXPECT_EQ(ComExprText(SERPRIZEQ.at(2).PACKED), ComExprText(selection));
    EXPECT_NE(ComExprText(selection), "All competitors");
    const std::vector<std::string> prizes = SavedValues(first, "prize");
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_LE(prizes[1].size(), seriesrecords::kValueWidth);
    EXPECT_TRUE(prizes[1].ends_with("|" + selection)) << prizes[1];
}

// The file's HelmName column: its heading and format.
std::string HelmColumnTexts()
{
    return GetColumn(kColField, "HelmName") ? COLQ.rec.NAME.str() + "|" + COLQ.rec.HTML.str() : "no column";
}

// The scoring code DPI's texts of its value.
std::string DpiTexts()
{
    for (long i = 1; i <= km::series::SCRCODEQ.records(); ++i) {
        const ScrCodeRecord& code = km::series::SCRCODEQ.at(i);
        if (code.CODE == "DPI") {
            return code.VALUE.str() + "|" + code.CAMETOSTARTAREA.str() + "|" + code.RACES.str() + "|" +
                   code.OPTIONS.str() + "|" + code.FORMAT.str() + "|" + code.DESC.str();
        }
    }
    return "no DPI";
}

// A joined value's text that one of the series' own steps makes longer than its record holds: the
// step holds it cut where the saved value ends, so that what the series shows and publishes before
// the first save is what it holds after a save and a reopening, and a second save writes the same.
TEST_F(SeriesRoundTrip, ATextGrownPastItsRecordIsHeldAsTheSaveCutsIt)
{
    const auto withRecord = [this](const std::string& record, const std::string& value) {
        std::string bytes = km::test::ReadBytes(km::test::FixturePath("series/club-4x3.blw"));
        const std::size_t at = bytes.find(record);
        ASSERT_NE(at, std::string::npos) << record;
        bytes.replace(at, record.size(), value);
        km::test::WriteBytes(File("older.blw"), bytes);
        ASSERT_EQ(LoadSeries(File("older.blw"), true, true, false), 0);
    };
    // 93 bars in 496 characters: "1|", the category as written, "|" and prize 2's selection take the
    // record's 1,000 bytes, and "New " carries its copy's past them.
    const std::string category = TextWithBars(93, 496);
    // "1|HelmName|3|Yes|Yes|150|" + heading + "|" + format: 1,000 bytes with a blank heading.
    const std::string format(974, 'x');
    const std::string older(978, 'x');
    const std::string t10(10, '~');
    const std::string t100(100, '~');
    struct Case {
        const char* how;
        std::string given; // the text as the step would hold it uncut
        std::function<void()> make;
        std::function<std::string()> held;
    };
    const Case cases[] = {
        {"a prize copied", "New " + category,
         [&] {
             ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
             ASSERT_EQ(SERPRIZEQ.records(), 2);
             SERPRIZEQ.get(2);
             SERPRIZEQ.rec.CATEGORY = category;
             FitPrizeTexts(SERPRIZEQ.rec);
             ASSERT_EQ(SERPRIZEQ.rec.CATEGORY, category) << "the prize itself fits";
             SERPRIZEQ.put();
             AddPrize(2);
         },
         [] { return SERPRIZEQ.records() == 3 ? SERPRIZEQ.at(3).CATEGORY.str() : "no copy"; }},
        {"a column's heading set", "Helm|" + format,
         [&] {
             ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
             ASSERT_TRUE(GetColumn(kColField, "HelmName"));
             COLQ.rec.HTML = format;
             COLQ.put();
             ASSERT_EQ(seriesrecords::ColumnRecordValue(ColumnRecordOf(COLQ.rec)).size(), seriesrecords::kValueWidth);
             SetColumnName(kColField, "HelmName", "Helm");
         },
         HelmColumnTexts},
        // An older file names the column "Helm": read as "HelmName", its value grows by four.
        {"a column record read", "|" + older,
         [&] {
             withRecord("\"column\",\"1|HelmName|3|Yes|Yes|150||<b>`*`</b>\"",
                        "\"column\",\"1|Helm|3|Yes|Yes|150||" + older + "\"");
         },
         HelmColumnTexts},
        // An older file's "~" in a scoring code's texts, each written now as "&#126;".
        {"a scoring code read", t10 + "|" + t10 + "|" + t10 + t10 + "|" + t10 + "|" + t10 + "|" + t100,
         [&] {
             withRecord("\"scrcode\",\"DPI|Set points by hand||Yes|Yes|||spare|spare|spare|spare|Yes|Yes|Yes|1|c-p|"
                        "Discretionary penalty imposed\"",
                        "\"scrcode\",\"DPI|Set points by hand|" + t10 + "|Yes|" + t10 + "|" + t10 + t10 + "|" + t10 +
                            "|spare|spare|spare|spare|Yes|Yes|Yes|1|" + t10 + "|" + t100 + "\"");
         },
         DpiTexts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.make();
        const std::string held = c.held();
        EXPECT_TRUE(CutFrom(held, c.given));
        const auto [first, second] = TwoSaves(std::string());
        EXPECT_EQ(c.held(), held);
        EXPECT_EQ(FirstDifference(first, second), "");
        Clean();
    }
}

// The notes of the printed forms keep their lines across save and reopen, each line break written
// as CR LF inside the quoted value, whatever line break they were held with; a file that holds them
// so keeps them at its first save. The same bytes in any other text read as ever (a blank).
TEST_F(SeriesRoundTrip, TheNotesOfThePrintedFormsKeepTheirLineBreaks)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    EXPECT_EQ(SER.serentrynotes, "Bring your own pen.\r\nSign before 18:00");
    SER.serpoponoffnotes = "Sign on\r\n\r\nby 10:00";
    SER.seronoffnotes = "one\ntwo";
    SER.serdecretnotes = "one\rtwo";
    SER.serdecaltnotes = "a\tb\r\n\x1a";
    SER.sernoticenotes = "NOTICE 3\r\nRace 4 is postponed to 14:00.\r\n\r\nCompetitors...";
    SER.servenue = "Quay\r\nPoole";
    const auto [first, second] = TwoSaves(std::string());
    EXPECT_EQ(FirstDifference(first, second), "");
    EXPECT_EQ(ControlCharacterInAField(first), "");
    EXPECT_NE(first.find("\"serentrynotes\",\"Bring your own pen.\r\nSign before 18:00\",\"\",\"\"\r\n"),
              std::string::npos);
    EXPECT_EQ(SER.serentrynotes, "Bring your own pen.\r\nSign before 18:00");
    EXPECT_EQ(SER.serpoponoffnotes, "Sign on\r\n\r\nby 10:00");
    EXPECT_EQ(SER.seronoffnotes, "one\r\ntwo");
    EXPECT_EQ(SER.serdecretnotes, "one\r\ntwo");
    EXPECT_EQ(SER.serdecaltnotes, "ab\r\n");
    EXPECT_EQ(SER.sernoticenotes, "NOTICE 3\r\nRace 4 is postponed to 14:00.\r\n\r\nCompetitors...");
    EXPECT_EQ(SER.servenue, "Quay Poole");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(COMQ.records(), 4);
    EXPECT_EQ(RESQ.records(), 12);
}

// A note held with line breaks that, each written as CR LF, make it longer than a value holds is cut
// where the reader cuts it, never between a CR and its LF: it reads back as it was written.
TEST_F(SeriesRoundTrip, ANoteThatGrowsPastItsWidthIsCutBetweenItsLines)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    const std::string x999(999, 'x');
    const std::string x998(998, 'x');
    const std::pair<std::string, std::string> notes[] = {
        {x999 + "\n", x999},            // the cut would fall between CR and LF
        {x998 + "\ny", x998 + "\r\n"},  // the cut falls after the LF
        {x998 + "\r\n", x998 + "\r\n"}, // as the window gives it: it fits
    };
    for (const auto& [held, read] : notes) {
        SER.sernoticenotes = held;
        ASSERT_EQ(SER.sernoticenotes, held);
        const auto [first, second] = TwoSaves(std::string());
        EXPECT_EQ(FirstDifference(first, second), "");
        EXPECT_EQ(ControlCharacterInAField(first), "");
        EXPECT_EQ(SER.sernoticenotes, read);
    }
}

// The series file's other multi-line texts are written with their line breaks as "|": a text typed or
// pasted into one of them, with any line breaks, "|" and control characters, is held by its window as a
// save and reopen give it back (seriesrecords::MultiLineTextAsRead), in each of them.
TEST_F(SeriesRoundTrip, TheOtherMultiLineTextsReadBackAsTheirWindowsHoldThem)
{
    ASSERT_EQ(LoadFixture("club-4x3.blw"), 0);
    const std::string typed[] = {"one\r\ntwo\r\n\r\nthree",
                                 "one\ntwo",
                                 "one\rtwo",
                                 "one\r\r\ntwo",
                                 "one\n\rtwo",
                                 "\r\none\r\n",
                                 std::string("a\tb\0\r\x16\nc\x1a", 9),
                                 "Rig by 10:00 & launch",
                                 "Rig|launch",
                                 "|one||two|"};
    for (const std::string& text : typed) {
        SER.sernotes = text;
        SER.sermynotes = text;
        SER.sersmtptext = text;
        SER.serpubflightnotes = text;
        RACQ.get(1);
        RACQ.rec.NOTES = text;
        RACQ.put();
        km::series::SCRQ.get(1);
        km::series::SCRQ.rec.NOTES = text;
        km::series::SCRQ.put();
        ASSERT_TRUE(GetCompetitor(2));
        COMQ.rec.MEDICAL = text; // set as it stands, not as SetCompFieldText holds it
        COMQ.put();
        const std::string held = seriesrecords::MultiLineTextAsRead(text);
        const auto [first, second] = TwoSaves(std::string());
        EXPECT_EQ(FirstDifference(first, second), "");
        EXPECT_EQ(ControlCharacterInAField(first), "");
        for (const std::string& read :
             {SER.sernotes.str(), SER.sermynotes.str(), SER.sersmtptext.str(), SER.serpubflightnotes.str(),
              RACQ.at(1).NOTES.str(), km::series::SCRQ.at(1).NOTES.str(), Competitor(2).MEDICAL.str()}) {
            EXPECT_EQ(read, held) << testing::PrintToString(text);
        }
    }
}

// A series whose scoring-system records are all damaged opens with the default system. Its first
// save reads back as that system, so the second save, with no edit between, writes the same bytes.
TEST_F(SeriesRoundTrip, TheDefaultSystemOfASeriesWithoutOneSavesAlikeTwice)
{
    const auto [first, second] = TwoSaves("damaged-scoring-systems.blw");
    EXPECT_EQ(FirstDifference(first, second), "");
    ASSERT_EQ(km::series::SCRQ.records(), 1);
    EXPECT_EQ(km::series::SCRQ.at(1).NAME.str(), "Appendix A");
    EXPECT_NE(first.find("\"scrfinalsfirst\",\"9\""), std::string::npos);
}

// Old fleets in a file whose only scoring system is a bare record without a handle: the fleet scoring
// systems made from them are saved, and survive the next load.
TEST_F(SeriesRoundTrip, FleetSystemsOfADamagedOldFileAreKept)
{
    const auto [first, second] = TwoSaves("damaged-old-fleets.blw");
    long fleetSystems = 0;
    for (long i = 1; i <= km::series::SCRQ.records(); ++i) {
        fleetSystems += km::series::SCRQ.at(i).VALUE.empty() ? 0 : 1;
    }
    EXPECT_EQ(fleetSystems, 1);
    EXPECT_EQ(FirstDifference(first, second), "");
}

// A damaged file that holds the largest handle there is spends the handle counter, and its scoring
// system has no handle of its own. Numbered 0, "no handle", the system was dropped by the next load.
// The same holds for a series opened after such a file in the same run. Run in a child process,
// which starts the test program afresh ("threadsafe"): the counter stays spent there.
TEST_F(SeriesRoundTrip, ASystemNumberedAfterTheHandlesAreSpentIsKept)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto check = [](bool holds, int step) {
                if (!holds) {
                    std::exit(step);
                }
            };
            for (int load = 1; load <= 2; ++load) {
                const auto saves = TwoSaves("spent-handles.blw");
                check(FirstDifference(saves.first, saves.second).empty(), 10 * load + 1);
                check(km::series::SCRQ.records() == 1 && km::series::SCRQ.at(1).HANDLE > 0, 10 * load + 2);
                check(km::series::SCRQ.at(1).NAME == "Club system", 10 * load + 3);
                check(km::series::CountCodes(km::series::SCRQ.at(1).HANDLE) == 1, 10 * load + 4);
                check(km::series::IdCounter() == std::numeric_limits<std::int32_t>::max(), 10 * load + 5);
                Clean();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace km::series::test
