/*
 * Checks the text that holds a race's starts, with "~" between starts and "|" between the 14
 * fields of each: reading, writing, editing the list, the summary line, and finding the start a
 * competitor sails in. Lists are compared through Describe, which turns a start back into a line
 * of fields. The competitor tests use the global COMQ, RESQ and SORTQ, filled and reset by their
 * fixture. There a start's first field, its selection, is matched against a competitor, with the
 * flight taken from that competitor's result in the race. RaceStarts, which reads the text once,
 * must give the same answers as the list routines.
 */
#include "keelmark/series/starts.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/comp_fields.h"
#include "keelmark/series/data_operations.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/html.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"
#include "tests/support/comma_locale.h"
#include "tests/support/script.h"

namespace km::series {
namespace {

namespace se = km::series;
namespace sv = km::services;

// One start's fields in text order, for comparing lists: PACKED|STARTTIME|FINISHES|NAME|...|WEIGHT.
std::string Describe(const StartRecord& s)
{
    // Separators inside a text are not coded here, unlike in WriteStarts, so the two agree just
    // for starts without such characters. Numbers are written even when zero, which is why a plain
    // start reads "||Place|A|||0||0|0||||1".
    return s.PACKED.str() + "|" + s.STARTTIME.str() + "|" + s.FINISHES.str() + "|" + s.NAME.str() + "|" +
           s.DISTANCE.str() + "|" + s.WINDSTRENGTH.str() + "|" + std::to_string(s.AUTOSCORE) + "|" + s.AUTOLIST.str() +
           "|" + std::to_string(s.ALWAYSDISCARD) + "|" + std::to_string(s.NOTDISCARDABLE) + "|" + s.COURSE.str() + "|" +
           s.AVEWIND.str() + "|" + s.WINDDIR.str() + "|" + sv::NumberText(s.WEIGHT);
}

std::vector<std::string> DescribeAll(const StartList& list)
{
    std::vector<std::string> out;
    // Records in a list count from 1, so the last one is at records() itself.
    for (long i = 1; i <= list.records(); ++i) {
        out.push_back(Describe(list.at(i)));
    }
    return out;
}

StartList Read(std::string_view text)
{
    StartList list;
    ReadStarts(list, text);
    return list;
}

int Count(const std::string& text, std::string_view part)
{
    int n = 0;
    // Moves on by one character after each find, so overlapping finds count as well: "aa" is found
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// ---- Reading -----------------------------------------------------------------------------------

struct ReadCase {
    // Becomes the end of the test's name, so it may hold just letters, digits and underscores and
    // must be unique in its suite.
    const char* name;
    std::string text;
    std::vector<std::string> starts;
};

class ReadingStarts : public ::testing::TestWithParam<ReadCase> {};

// The expected text shows what reading fills in: "~" alone gives two starts, each with Place, a
// name from its number and weight 1.
TEST_P(ReadingStarts, GivesTheStartsWithTheReadingDefaults)
{
    EXPECT_EQ(DescribeAll(Read(GetParam().text)), GetParam().starts);
}

// A kind not known becomes Place, while a known one is accepted in any case and keeps its
// spelling. A blank name takes the start's place in the list, so the fourth is "Start 4" even
// after a named one. In the whole-number fields "7z" gives 0 and "1.9" gives 1. A weight of 0
// becomes 1, and fields after the fourteenth are dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadingStarts,
    ::testing::Values(ReadCase{"Empty", "", {}}, ReadCase{"Blanks", " \t ", {}},
                      ReadCase{"TildeAlone", "~", {"||Place|Start 1|||0||0|0||||1", "||Place|Start 2|||0||0|0||||1"}},
                      ReadCase{"Full",
                               "fleet^Gold|10:30|Elapsed time|Juniors|5nm|4|1|1,2|1|0|3|14|NW|2",
                               {"fleet^Gold|10:30|Elapsed time|Juniors|5nm|4|1|1,2|1|0|3|14|NW|2"}},
                      ReadCase{"LowerCaseKindStays", "|x|place|A", {"|x|place|A|||0||0|0||||1"}},
                      ReadCase{"UnknownKindIsPlace",
                               "||Places|A~||Finish time|B~||ELAPSED TIME|C",
                               {"||Place|A|||0||0|0||||1", "||Finish time|B|||0||0|0||||1",
                                "||ELAPSED TIME|C|||0||0|0||||1"}},
                      ReadCase{"BlankNamesFollowTheirPlace",
                               "~~||Code|Named~",
                               {"||Place|Start 1|||0||0|0||||1", "||Place|Start 2|||0||0|0||||1",
                                "||Code|Named|||0||0|0||||1", "||Place|Start 4|||0||0|0||||1"}},
                      ReadCase{"WeightZeroIsOne", "|||||||||||||0", {"||Place|Start 1|||0||0|0||||1"}},
                      ReadCase{"WeightFraction", "|||||||||||||1.5", {"||Place|Start 1|||0||0|0||||1.5"}},
                      ReadCase{"NonNumbersReadZero", "||||||x|a|7z|1.9|||| 3 ", {"||Place|Start 1|||0|a|0|1||||3"}},
                      ReadCase{"ExtraFieldsIgnored", "|||||||||||||2|extra|more", {"||Place|Start 1|||0||0|0||||2"}},
                      ReadCase{"LeadingBlanksOfTextAndRecord",
                               "   a|t~   b| u",
                               {"a|t|Place|Start 1|||0||0|0||||1", "b| u|Place|Start 2|||0||0|0||||1"}},
                      // Texts written before "|" and "~" were coded: an ampersand or "#" is itself.
                      ReadCase{"OlderTextsWithAmpersands",
                               "R&D^A #1|10:00|Place|Fish & Chips|5 nm & more|||||||#3|&|2",
                               {"R&D^A #1|10:00|Place|Fish & Chips|5 nm & more||0||0|0||#3|&|2"}},
                      ReadCase{"FieldsCutToWidth",
                               "|" + std::string(25, '9') + "||" + std::string(120, 'n'),
                               {"|" + std::string(20, '9') + "|Place|" + std::string(100, 'n') + "|||0||0|0||||1"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReadStarts, ARecordIsReadFromItsFirstThousandCharacters)
{
    // Every text as wide as it may be: the record passes 1000 characters inside WINDDIR.
    const std::string head = std::string(500, 's') + "|" + std::string(20, 't') + "|Place|" + std::string(100, 'n') +
                             "|" + std::string(20, 'd') + "|" + std::string(20, 'i') + "|0|" + std::string(100, 'l') +
                             "|0|0|" + std::string(100, 'c') + "|" + std::string(100, 'a') + "|";
    const std::string text = head + std::string(100, 'w') + "|2.5~||Place|Next";
    // The head is 980 characters long with its 13 fields' worth of text and bars up to WINDDIR, so
    // the cut at 1000 falls inside that field.
    ASSERT_LT(head.size(), 1000u);
    const StartList list = Read(text);
    ASSERT_EQ(list.records(), 2);
    const StartRecord& s = list.at(1);
    EXPECT_EQ(s.PACKED.str(), std::string(500, 's'));
    EXPECT_EQ(s.AVEWIND.str(), std::string(100, 'a'));
    // Twenty of the hundred characters are left for WINDDIR.
    EXPECT_EQ(s.WINDDIR.str(), std::string(1000 - head.size(), 'w'));
    // The 2.5 lies beyond the cut, so the weight is blank and gets its default of 1.
    EXPECT_EQ(s.WEIGHT, 1);
    // The next start is looked for after the "~", not at character 1001, so the cut does not spill
    // over into it.
    EXPECT_EQ(list.at(2).NAME.str(), "Next");
}

class ReadStartsUnderACommaLocale : public km::test::CommaDecimalLocale {};

TEST_F(ReadStartsUnderACommaLocale, WeightsKeepTheirFractions)
{
    // With a decimal comma in force, a conversion that follows the locale would stop at the point
    // and read 0.5 as 0. The second weight has an exponent: 1.25e1 is 12.5.
    const StartList list = Read("|||||||||||||0.5~|||||||||||||1.25e1");
    ASSERT_EQ(list.records(), 2);
    EXPECT_EQ(list.at(1).WEIGHT, 0.5);
    EXPECT_EQ(list.at(2).WEIGHT, 12.5);
    EXPECT_EQ(sv::NumberText(list.at(1).WEIGHT), "0.5");
}

TEST(ReadStarts, LightFormsFillOnlyTheirFields)
{
    const std::string text = "fleet^Gold|10:30|Code||5nm|4|1|1,2|1|1|3|14|NW|2~|11:00||Second";
    StartList times;
    ReadStartTimes(times, text);
    ASSERT_EQ(times.records(), 2);
    // The fields passed over stay blank or zero. The weight is therefore 0 here, not the 1 of a
    // full reading, and FINISHES is blank rather than Place.
    EXPECT_EQ(Describe(times.at(1)), "fleet^Gold|10:30|||||0||0|0||||0");
    EXPECT_EQ(Describe(times.at(2)), "|11:00|||||0||0|0||||0");
    StartList names;
    ReadStartNames(names, text);
    ASSERT_EQ(names.records(), 2);
    // Reading the names alone still fills in a blank one from its number, and keeps the selection.
    EXPECT_EQ(Describe(names.at(1)), "fleet^Gold|||Start 1|||0||0|0||||0");
    EXPECT_EQ(Describe(names.at(2)), "|||Second|||0||0|0||||0");
}

// ---- Writing -----------------------------------------------------------------------------------

TEST(WriteStarts, EmptyListGivesEmptyText)
{
    StartList list;
    EXPECT_EQ(WriteStarts(list), "");
}

TEST(WriteStarts, NewStartInAnEmptyListIsWrittenAsTheStandardRecord)
{
    StartList list;
    // Place 0 means a new start at the end instead of a copy; the return value is the place of the
    // new start.
    EXPECT_EQ(NewStart(list, 0), 1);
    // COMEXPR is not among the 14 written fields, so it is checked on the record itself.
    EXPECT_EQ(list.at(1).COMEXPR.str(), "All competitors");
    EXPECT_EQ(WriteStarts(list), "||Place|Start 1|||0||0|0||||1");
}

// The text must already be in the form the writer gives, zeros and weight included, or the case
// fails although it was read correctly.
struct RoundTripCase {
    const char* name;
    std::string text;
};

class StartsRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StartsRoundTrip, ReadThenWriteGivesTheSameText)
{
    const StartList list = Read(GetParam().text);
    EXPECT_EQ(WriteStarts(list), GetParam().text);
    // Compares field by field as well, so that a value lost both in reading and in writing back is
    // not the only thing the text comparison rests on.
    EXPECT_EQ(DescribeAll(Read(WriteStarts(list))), DescribeAll(list));
}

// The last case holds coded characters: &#124; is a bar, &#126; a tilde and &#38; an ampersand.
// The ampersand of a typed "&#x" is coded, as otherwise it could be taken for the beginning of a
// code.
INSTANTIATE_TEST_SUITE_P(
    Texts, StartsRoundTrip,
    ::testing::Values(
        RoundTripCase{"One", "fleet^Gold^^^^^^^^^^^=^=^=^=^=^=|10:30|Elapsed time|Juniors|5nm|4|1|1,2|1|0|3|14|NW|2"},
        RoundTripCase{"Three", "|9:00|Place|A|||0||0|0||||1~|9:05|Finish time|B|||0||0|1||||0.5~|9:10|Code|C|||0||"
                               "1|0||||1.25"},
        RoundTripCase{"DateAndTime", "|12/6/2024@10:00:00|Finish time|Cruisers|12.5|2-3|0||0|0|Round the cans|"
                                     "15 kts|SW|1"},
        RoundTripCase{"Encoded", "class^A&#124;B|10:00|Place|Red &#126; Blue|||0||0|0|&#38;#x|||1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WriteStarts, TrailingBlanksOfTextsAreNotWritten)
{
    StartList list;
    NewStart(list, 0);
    // get copies the stored start into list.rec, and the changes reach the list with put.
    list.get(1);
    list.rec.COURSE = "3   ";
    list.rec.NAME = "  Juniors  ";
    list.put();
    // The blanks before "Juniors" stay; those after it and after the course go.
    EXPECT_EQ(WriteStarts(list), "||Place|  Juniors|||0||0|0|3|||1");
}

// ---- "|" and "~" typed into a start's texts ----------------------------------------------------

TEST(StartFieldCodes, SeparatorsInTextsDoNotSplitTheRecords)
{
    StartList list;
    NewStart(list, 0);
    NewStart(list, 0);
    list.get(1);
    list.rec.NAME = "Red|Blue ~ Green";
    list.rec.COURSE = "A~B|C";
    list.rec.PACKED = "class^A|B";
    list.rec.WINDDIR = "&#124; is a bar"; // already looks like a code
    list.rec.AVEWIND = "R&D & #";
    list.put();
    const std::string text = WriteStarts(list);
    // A reader that splits at every "~" and "|" still finds two starts of 14 fields each.
    EXPECT_EQ(Count(text, "~"), 1);
    // Fourteen fields have 13 bars between them, so two starts have 26. The bars typed in NAME,
    // COURSE and PACKED would make 29 if they were written as typed.
    EXPECT_EQ(Count(text, "|"), 26);
    EXPECT_EQ(DescribeAll(Read(text)), DescribeAll(list));
    const StartList back = Read(text);
    EXPECT_EQ(back.at(1).NAME.str(), "Red|Blue ~ Green");
    // If the writer left the ampersand as it was, this text would come back as "| is a bar".
    EXPECT_EQ(back.at(1).WINDDIR.str(), "&#124; is a bar");
    EXPECT_EQ(back.at(1).AVEWIND.str(), "R&D & #");
    // The second start still being "Start 2" shows that the tildes typed in the first did not
    // begin another record.
    EXPECT_EQ(back.at(2).NAME.str(), "Start 2");
}

// ---- The 10000-character limit -----------------------------------------------------------------

TEST(WriteStarts, StartsBeyondTheLimitAreLeftOutWholeWithAMessageEach)
{
    StartList list;
    for (int i = 0; i < 12; ++i) {
        NewStart(list, 0);
        list.get(list.records());
        // Each start is filled with a letter of its own, from "a" to "l", so the comparison below
        // would notice one start in the place of another.
        list.rec.PACKED = std::string(500, static_cast<char>('a' + i));
        list.rec.COURSE = std::string(100, 'c');
        list.rec.AVEWIND = std::string(100, 'v');
        list.rec.WINDDIR = std::string(100, 'd');
        list.rec.AUTOLIST = std::string(100, 'l');
        list.put();
    }
    // Each start takes some 930 characters: ten fit, the last two are left out.
    platform::ui::Script s;
    // One answer for each start left out, since the message comes once per start.
    for (int i = 0; i < 2; ++i) {
        km::test::AnswerMyMessage(s, "Start buffer overflow.  Please send an email to support@keelmark.net with this "
                                     "series as an attachment.");
    }
    const std::string text = WriteStarts(list);
    // Ten starts come to about 9300 characters; an eleventh would go past 10000.
    EXPECT_LE(text.size(), kStartsTextWidth);
    const StartList back = Read(text);
    ASSERT_EQ(back.records(), 10);
    for (long i = 1; i <= back.records(); ++i) {
        // A start is kept whole or left out whole, so the ten read back must equal the originals
        // in each field that Describe shows.
        EXPECT_EQ(Describe(back.at(i)), Describe(list.at(i))) << i;
    }
    // A "~" at the end would be read as one more, blank start.
    EXPECT_NE(text.back(), '~');
}

// ---- Editing a list ----------------------------------------------------------------------------

TEST(NewStart, CopyOfAStartGoesAfterItWithTheNextNumbersName)
{
    StartList list = Read("fleet^A||Code|First~fleet^B|9:00|Elapsed time|Second~fleet^C||Place|Third");
    // The copy goes in at place 3, directly after its source, and the old third start moves to 4.
    EXPECT_EQ(NewStart(list, 2), 3);
    ASSERT_EQ(list.records(), 4);
    EXPECT_EQ(list.at(1).NAME.str(), "First");
    EXPECT_EQ(list.at(2).NAME.str(), "Second");
    // Selection, time and finishes come from the source. The name comes from the new number of
    // starts, 4, not from the place, 3.
    EXPECT_EQ(Describe(list.at(3)), "fleet^B|9:00|Elapsed time|Start 4|||0||0|0||||1");
    EXPECT_EQ(list.at(4).NAME.str(), "Third");
}

TEST(NewStart, NewStartTakesTheLastStartsFinishes)
{
    StartList list = Read("fleet^A||Code|First~fleet^B||Elapsed time|Second");
    EXPECT_EQ(NewStart(list, 0), 3);
    // A start that is not a copy takes just the finishes of the last start; selection and time are
    // blank.
    EXPECT_EQ(Describe(list.at(3)), "||Elapsed time|Start 3|||0||0|0||||1");
    // A place beyond the list or below 0 gives 0 and adds nothing, as the unchanged count shows.
    EXPECT_EQ(NewStart(list, 7), 0);
    EXPECT_EQ(NewStart(list, -1), 0);
    EXPECT_EQ(list.records(), 3);
}

TEST(MoveStarts, SwapNeighboursAndIgnoreTheEnds)
{
    StartList list = Read("||Place|A~||Place|B~||Place|C");
    auto names = [&] {
        std::string n;
        for (long i = 1; i <= list.records(); ++i) {
            n += list.at(i).NAME.str();
        }
        return n;
    };
    // The first has no neighbour above and the last none below, while 4 and 0 are outside the
    // list; none of these calls may change the order.
    MoveStartUp(list, 1);
    MoveStartDown(list, 3);
    MoveStartUp(list, 4);
    MoveStartDown(list, 0);
    EXPECT_EQ(names(), "ABC");
    // Swaps the third with the second, ABC to ACB. Moving the first down then swaps A and C, which
    // gives CAB.
    MoveStartUp(list, 3);
    EXPECT_EQ(names(), "ACB");
    MoveStartDown(list, 1);
    EXPECT_EQ(names(), "CAB");
}

// ---- Summary -----------------------------------------------------------------------------------

struct SummaryCase {
    const char* name;
    const char* text;
    const char* summary;
};

class StartSummaries : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(StartSummaries, NameWhatIsSet)
{
    StartList list = Read(GetParam().text);
    EXPECT_EQ(StartSummary(list, 1), GetParam().summary);
}

// A blank field is left out, and so is a weight of 1. Direction and strength together read "Wind:
// NW 12", but either one alone has a label of its own. The weight 0 in the last case is read as 1
// and so does not appear.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartSummaries,
    ::testing::Values(
        SummaryCase{"Everything", "|10:30|Elapsed time|Juniors|5nm|12|0||0|0|3|14|NW|2",
                    "Start: Juniors, Finishes: Elapsed time, Time: 10:30, Distance: 5nm, Weight: 2, Course: 3, "
                    "Wind: NW 12, Ave wind: 14"},
        SummaryCase{"Plain", "||Place|A|||0||0|0||||1", "Start: A, Finishes: Place"},
        SummaryCase{"WeightOneHalfDirectionOnly", "||Code|A|||0||0|0|||N|0.5",
                    "Start: A, Finishes: Code, Weight: 0.5, Wind dir: N"},
        SummaryCase{"StrengthOnly", "||Place|A||4|0||0|0||||0", "Start: A, Finishes: Place, Wind strength: 4"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StartSummary, LabelsComeFromTheTemplateStrings)
{
    // The template strings are global, so they are cleared before the test and again after its
    // first check; otherwise "Begin:" would show up in later summaries.
    sv::GSTR.clear();
    sv::AddTemplateString("string.set \"race.start.start\" \"Begin:`\"");
    StartList list = Read("||Place|A|||0||0|0||||1");
    // Just the first label was given; the one for the finishes keeps its built-in words.
    EXPECT_EQ(StartSummary(list, 1), "Begin: A, Finishes: Place");
    sv::GSTR.clear();
    // The list has one start, so place 2 gives an empty summary.
    EXPECT_EQ(StartSummary(list, 2), "");
}

// ---- The current competitor's start ------------------------------------------------------------

// Competitors A (fleet Gold), B (fleet Silver) and C (fleet Gold), in race 100. A sails flight Red in
// race 100 while its stored flight is Blue; C has no result entry in race 100.
class CompetitorStarts : public ::testing::Test {
protected:
    void SetUp() override
    {
        km::wiring::ResetAll();
        AddCompetitor(1, "Gold", "Blue");
        AddCompetitor(2, "Silver", "");
        AddCompetitor(3, "Gold", "");
        AddResult(1, 100, "Red");
        AddResult(2, 100, "");
        AddResult(1, 101, "Green");
        // The rank order holds competitors 1 and 2. Leaving out 3 lets a test tell the rank order
        // from the competitor table.
        for (std::int32_t h : {1, 2}) {
            se::SORTQ.clearRecord();
            se::SORTQ.rec.HANDLE = h;
            se::SORTQ.add();
        }
    }
    void TearDown() override { km::wiring::ResetAll(); }
    static void AddCompetitor(std::int32_t handle, std::string_view fleet, std::string_view flight)
    {
        se::COMQ.clearRecord();
        se::COMQ.rec.HANDLE = handle;
        se::COMQ.rec.FLEET = fleet;
        se::COMQ.rec.FLIGHT = flight;
        se::COMQ.add(se::ComByHandle);
    }
    static void AddResult(std::int32_t com, std::int32_t race, std::string_view flight)
    {
        // The flight goes into the result, not the competitor, so the same competitor can sail in
        // different flights: 1 has Red in race 100 and Green in race 101.
        se::RESQ.clearRecord();
        se::RESQ.rec.COMHANDLE = com;
        se::RESQ.rec.RACHANDLE = race;
        se::RESQ.rec.RACEFLIGHT = flight;
        se::RESQ.add(se::ResByHandles);
    }
    static void Load(std::int32_t handle)
    {
        se::COMQ.rec.HANDLE = handle;
        // Reads the stored competitor into COMQ.rec, which also undoes a flight that an earlier
        // lookup put there. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(se::COMQ.get(se::ComByHandle));
    }
};

TEST_F(CompetitorStarts, FirstMatchingStartDecides)
{
    StartList list = Read("fleet^Silver|10:00|Place|Silver~fleet^Gold|10:05|Place|Gold||4~|10:10|Place|Everyone||5");
    Load(1);
    // Competitor 1 is in Gold, so it matches start 2 and also start 3, which has no selection and
    // takes everyone. The first match gives the time, wind and name.
    EXPECT_EQ(CompetitorStartIndex(list, 100), 2);
    EXPECT_EQ(CompetitorStartTime(list, 100), "10:05");
    EXPECT_EQ(CompetitorStartWindStrength(list, 100), "4");
    EXPECT_EQ(CompetitorStartName(list, 100, 0), "Gold");
    // With 1 as the last argument, "++" before the name tells that further starts match as well;
    // with 0 the name comes plain.
    EXPECT_EQ(CompetitorStartName(list, 100, 1), "++Gold");
    Load(2);
    EXPECT_EQ(CompetitorStartIndex(list, 100), 1);
    EXPECT_EQ(CompetitorStartName(list, 100, 1), "++Silver");
}

TEST_F(CompetitorStarts, NoMatchingStartGivesZeroAndBlanks)
{
    StartList list = Read("fleet^Bronze|10:00|Place|Bronze||4");
    Load(1);
    // Starts count from 1, so 0 is free to mean that none matches.
    EXPECT_EQ(CompetitorStartIndex(list, 100), 0);
    EXPECT_EQ(CompetitorStartTime(list, 100), "");
    EXPECT_EQ(CompetitorStartWindStrength(list, 100), "");
    EXPECT_EQ(CompetitorStartName(list, 100, 1), "");
    StartList none;
    EXPECT_EQ(CompetitorStartIndex(none, 100), 0);
}

TEST_F(CompetitorStarts, OneMatchIsNamedWithoutPlusSigns)
{
    StartList list = Read("fleet^Silver|10:00|Place|Silver~fleet^Gold|10:05|Place|Gold");
    Load(3);
    EXPECT_EQ(CompetitorStartName(list, 100, 1), "Gold");
}

TEST_F(CompetitorStarts, SelectionsOnFlightSeeTheFlightOfThatRace)
{
    StartList list = Read("flight^Green||Place|Green~flight^Red||Place|Red~flight^Blue||Place|Blue");
    Load(1);
    // All three flights have a start, so the name shows which flight was used: Red from the result
    // in race 100, not the stored Blue. The lookup leaves that flight in COMQ.rec.
    EXPECT_EQ(CompetitorStartName(list, 100, 0), "Red");
    EXPECT_EQ(se::COMQ.rec.FLIGHT.str(), "Red");
    EXPECT_EQ(CompetitorStartName(list, 101, 0), "Green");
    EXPECT_EQ(se::COMQ.at(1).FLIGHT.str(), "Blue"); // the stored flight is not changed
    // Without a result entry in the race the competitor sails in no flight.
    Load(3);
    EXPECT_EQ(CompetitorStartIndex(list, 100), 0);
    // The lookup blanks the flight in COMQ.rec when the race has no result for the competitor,
    // instead of leaving an earlier one.
    EXPECT_EQ(se::COMQ.rec.FLIGHT.str(), "");
}

TEST_F(CompetitorStarts, StartsOfAGroupKeepThoseThatHoldOneOfItsCompetitors)
{
    const std::string text = "fleet^Silver||Place|~fleet^Bronze||Place|Bronze~fleet^Gold||Place|";
    Load(2);
    // A change made in COMQ.rec alone. Reading competitor 2 again from the table after the search
    // would lose it.
    se::COMQ.rec.SAILNO = "unsaved";
    StartList list;
    // The group is competitor 1, the one Gold competitor in the rank order; blanks and case in the
    // value do not matter.
    ReadStartsOfCompetitors(list, " gold ", "fleet", text);
    ASSERT_EQ(list.records(), 1);
    // The blank name was numbered before the other starts were dropped, so it says 3 although this
    // start is now the first in the list.
    EXPECT_EQ(list.at(1).NAME.str(), "Start 3");
    // Without a group, a start stays if any competitor in the rank order matches it. Silver and
    // Gold do and Bronze does not.
    ReadStartsOfCompetitors(list, "", "", text);
    ASSERT_EQ(list.records(), 2);
    EXPECT_EQ(list.at(1).NAME.str(), "Start 1");
    EXPECT_EQ(list.at(2).NAME.str(), "Start 3");
    // Competitor C is in fleet Gold but not in the rank order.
    ReadStartsOfCompetitors(list, "Silver", "FLEET", "fleet^Gold||Place|G");
    EXPECT_EQ(list.records(), 0);
    // The competitor that was current is current again, unsaved changes and all.
    EXPECT_EQ(se::COMQ.rec.HANDLE, 2);
    EXPECT_EQ(se::COMQ.rec.SAILNO.str(), "unsaved");
}

TEST_F(CompetitorStarts, UnknownFieldKeysAreReportedOncePerReading)
{
    // Two starts, two competitors in the rank order: an unknown group key and an unknown field in
    // each start's selection are each reported once, not once per start and competitor.
    km::services::MessageCatcher caught;
    StartList list;
    ReadStartsOfCompetitors(list, "Gold", "nosuchkey", "nofield^x||Place|A~nofield^y||Place|B");
    EXPECT_EQ(list.records(), 0);
    // The unknown group key is the one message expected; the unknown field in the two selections
    // is not reported in this reading.
    EXPECT_EQ(caught.texts(), std::vector<std::string>{"Cannot find field nosuchkey"});
    // Empties the catcher, so that the second reading is checked by itself. Its single message
    // shows that the count of reports starts anew with each reading.
    caught.clear();
    ReadStartsOfCompetitors(list, "", "", "nofield^x||Place|A~nofield^y||Place|B");
    EXPECT_EQ(caught.texts(), std::vector<std::string>{"Cannot find field nofield"});
}

TEST_F(CompetitorStarts, SelectionsWithTwoLinesAndOperators)
{
    // Line 1: fleet = Silver; line 2: fleet <> Silver and flight = Red.
    StartList list = Read("fleet^Silver^^^fleet^Silver^flight^Red^^^^^=^^<>^=|9:00|Place|Mixed~|9:05|Place|Rest");
    Load(1);
    EXPECT_EQ(CompetitorStartIndex(list, 100), 1);
    EXPECT_EQ(CompetitorStartIndex(list, 101), 2);
    Load(2);
    EXPECT_EQ(CompetitorStartName(list, 100, 1), "++Mixed");
}

// The grid's form: a race's starts read once answer as the list routines do, in the flight given.
TEST_F(CompetitorStarts, StartsReadOnceAnswerAsTheListRoutinesInTheFlightGiven)
{
    const std::string text = "fleet^Silver|10:00|Place|Silver~flight^Red|10:05|Place|~fleet^Gold|10:10|Place|Gold";
    RaceStarts starts(text);
    StartList list = Read(text);
    for (const std::int32_t competitor : {1, 2, 3}) {
        Load(competitor);
        // The list routines fetch the flight themselves, while RaceStarts is told it, so both are
        // given the same race's flight. Competitor 3 has no result in race 100 and is compared
        // too.
        const std::string flight = se::GetResultFlight(competitor, 100);
        EXPECT_EQ(starts.StartTime(flight), CompetitorStartTime(list, 100)) << competitor;
        EXPECT_EQ(starts.StartName(flight, 1), CompetitorStartName(list, 100, 1)) << competitor;
        EXPECT_EQ(starts.StartName(flight, 0), CompetitorStartName(list, 100, 0)) << competitor;
    }
    // Reads competitor 1 again with its stored flight, Blue, which differs from each flight passed
    // below.
    Load(1);
    EXPECT_EQ(starts.StartName("Red", 1), "++Start 2"); // a blank name reads "Start <n>"
    // With a blank flight the Red start no longer matches, so Gold is the single match and has no
    // plus signs.
    EXPECT_EQ(starts.StartName("", 1), "Gold");
    EXPECT_EQ(se::COMQ.rec.FLIGHT.str(), "Blue"); // the competitor's own flight comes back
    Load(2);
    // Competitor 2 is found by its fleet, so the flight given makes no difference.
    EXPECT_EQ(starts.StartTime("Blue"), "10:00");
    EXPECT_EQ(RaceStarts("fleet^Bronze|10:00|Place|Bronze").StartName("", 1), "");
    EXPECT_EQ(RaceStarts("").StartTime(""), "");
}

// The grid reads each competitor's entry in place, with another competitor current in COMQ.rec.
TEST_F(CompetitorStarts, StartsReadOnceAnswerForAnEntryReadInPlace)
{
    const std::string text = "fleet^Silver|10:00|Place|Silver~flight^Red|10:05|Place|~fleet^Gold|10:10|Place|Gold";
    RaceStarts starts(text);
    StartList list = Read(text);
    for (const std::int32_t competitor : {1, 2, 3}) {
        Load(competitor);
        const std::string flight = se::GetResultFlight(competitor, 100);
        // The expected answers are taken while the competitor is current, before another one is
        // loaded.
        const std::string time = CompetitorStartTime(list, 100);
        const std::string name = CompetitorStartName(list, 100, 1);
        // Makes a different competitor current, 2 for competitor 3 and 3 for the others, so an
        // answer drawn from COMQ.rec would belong to the wrong one.
        Load(competitor == 3 ? 2 : 3);
        // at takes a place, not a handle. The two agree here because the fixture stores handles 1,
        // 2 and 3 in that order in an empty table.
        const se::ComRecord& entry = se::COMQ.at(competitor);
        EXPECT_EQ(starts.StartTime(entry, flight), time) << competitor;
        EXPECT_EQ(starts.StartName(entry, flight, 1), name) << competitor;
    }
    // The flight given stands for the entry's own; neither the entry nor the current record changes.
    Load(2);
    const se::ComRecord& first = se::COMQ.at(1);
    // Competitor 1 in flight Red matches starts 2 and 3, and the blank name of start 2 has been
    // filled in from its number.
    EXPECT_EQ(starts.StartName(first, "Red", 1), "++Start 2");
    EXPECT_EQ(starts.StartName(first, "", 1), "Gold");
    EXPECT_EQ(starts.StartTime(first, "Red  "), "10:05"); // held as the field holds it, without trailing blanks
    EXPECT_EQ(first.FLIGHT.str(), "Blue");
    EXPECT_EQ(se::COMQ.rec.HANDLE, 2);
    EXPECT_EQ(se::COMQ.rec.FLIGHT.str(), "");
}

TEST_F(CompetitorStarts, StartsReadOnceReportAnUnknownFieldOnce)
{
    km::services::MessageCatcher caught;
    RaceStarts starts("nofield^x||Place|A~|10:00|Place|B");
    for (const std::int32_t competitor : {1, 2, 3}) {
        Load(competitor);
        // The unknown field matches nobody, so the second start, which has no selection, is the
        // single match for each competitor.
        EXPECT_EQ(starts.StartName("", 1), "B");
    }
    // Three competitors were asked for and one message came, so the report is made once for the
    // whole life of the RaceStarts object in this test, not once per question.
    EXPECT_EQ(caught.texts(), std::vector<std::string>{"Cannot find field nofield"});
}

} // namespace
} // namespace km::series
