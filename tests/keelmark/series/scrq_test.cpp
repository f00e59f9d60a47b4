/*
 * Checks the tables of scoring systems and their codes: the field lists, the packed text of one
 * code, then selecting, listing, deleting and copying. The first tests need no series, as they
 * work on field lists and local records. Those in ScrqTest share the global SCRQ and SCRCODEQ,
 * which the fixture resets around each test. They store rows with AddSystem and AddCode, run a
 * routine and look at the rows, SCRQ.rec or the remembered handle. AddSystem puts SCRQ.rec back as
 * it was, so a test that needs a current system must select one itself.
 */
#include "keelmark/series/scrq.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keelmark/services/text.h"
#include "tests/keelmark/series/scoring_system_fixture.h"

namespace km::series {
namespace {

namespace sv = km::services;

// ---- The field lists ---------------------------------------------------------------------------

TEST(ScrFields, KeysAreScrAndTheLabelSaveTheFourWrittenOtherwise)
{
    // The comparison below heeds case, so scrExcelLink is an exception for its capitals alone,
    // while RATINGMODE has a different word in its key, scrratingvalue.
    const std::set<std::string> exceptions{"RATINGMODE", "EXCELLINK", "EXCELLASTRACE", "CUSTOMTEMPLATE"};
    int stored = 0;
    for (const auto& f : ScrFields()) {
        const std::string label(f.desc.label);
        if (label == "HANDLE") {
            // Place 0 and an empty key mark a field that is not written to the series file, so
            // HANDLE is skipped before the count of stored fields.
            EXPECT_EQ(f.fileOrder, 0);
            EXPECT_TRUE(f.fileKey.empty());
            continue;
        }
        ++stored;
        if (exceptions.count(label) == 0) {
            EXPECT_EQ(std::string(f.fileKey), "scr" + sv::Lower(label)) << label;
        }
    }
    // The 73 stored fields and HANDLE make 74. A new stored field changes both numbers here, and
    // moves the places in the next test if it goes in before the end.
    EXPECT_EQ(stored, 73);
    EXPECT_EQ(ScrFields().size(), 74u);
}

// One expected place in the series file. `place` counts from 1, whereas the array from
// ScrFileOrder() is indexed from 0, so place 73 is element 72.
struct FileOrderCase {
    int place;
    const char* key;
    const char* label;
};

TEST(ScrFields, FileOrderFollowsTheSeriesFile)
{
    // A sample of the 73 places. A field put in between 24 and 37, for instance, would shift the
    // samples from 37 on and fail there.
    const FileOrderCase cases[] = {
        {1, "scrfollowchamp", "FOLLOWCHAMP"},
        {15, "scrfollowqualification", "FOLLOWQUALIFICATION"},
        {16, "scrhotkey", "HOTKEY"},
        {17, "scrname", "NAME"},
        {18, "scrparent", "PARENT"},
        {24, "scrnotes", "NOTES"},
        {37, "scrtie0", "TIE0"},
        {39, "scrincludediscards", "INCLUDEDISCARDS"},
        {50, "scrratingvalue", "RATINGMODE"},
        {53, "scrbackcalcpercent", "BACKCALCPERCENT"},
        {63, "scrmedalrace", "MEDALRACE"},
        {70, "scrmedalmax", "MEDALMAX"},
        {71, "scrExcelLink", "EXCELLINK"},
        {72, "scrExcelLastRace", "EXCELLASTRACE"},
        {73, "scrCustomTemplate", "CUSTOMTEMPLATE"},
    };
    const auto& order = ScrFileOrder();
    for (const auto& c : cases) {
        const ScrFieldInfo* f = order[static_cast<std::size_t>(c.place - 1)];
        // Stops the test here, since the next lines read through the pointer.
        ASSERT_NE(f, nullptr) << c.place;
        EXPECT_EQ(f->fileKey, c.key) << c.place;
        EXPECT_EQ(f->desc.label, c.label) << c.place;
    }
    // The sample would miss a field listed twice between its places. A set drops repeats, so 73
    // distinct entries without a null mean that each place has a field of its own.
    std::set<const ScrFieldInfo*> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), 73u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
}

TEST(ScrFields, OnlyNotesIsMultiLine)
{
    for (const auto& f : ScrFields()) {
        // Compares two truth values, so it fails both when NOTES is not multi-line and when
        // another field is.
        EXPECT_EQ(f.multiLine, f.desc.label == "NOTES") << f.desc.label;
    }
}

TEST(ScrFields, FileKeysAreFoundWithoutRegardToCase)
{
    ASSERT_NE(FindScrFileKey("screxcellink"), nullptr);
    EXPECT_EQ(FindScrFileKey("screxcellink")->desc.label, "EXCELLINK");
    EXPECT_EQ(FindScrFileKey("SCRRATINGVALUE")->desc.label, "RATINGMODE");
    EXPECT_EQ(FindScrFileKey("scrName")->desc.label, "NAME");
    // RATINGMODE is stored only under its own key; HANDLE has none.
    EXPECT_EQ(FindScrFileKey("scrratingmode"), nullptr);
    EXPECT_EQ(FindScrFileKey("scrhandle"), nullptr);
    // HANDLE has an empty file key, so a search that merely compared keys would return it for an
    // empty text.
    EXPECT_EQ(FindScrFileKey(""), nullptr);
}

TEST(ScrFields, WidthsCutOnAssignment)
{
    ScrRecord r{};
    // Ten characters go in and the first five stay, "Yes p"; NAME likewise keeps 100 of 150.
    r.SUPPRESSZERO = "Yes please";
    r.NAME = std::string(150, 'x');
    EXPECT_EQ(r.SUPPRESSZERO.str(), "Yes p");
    EXPECT_EQ(r.NAME.size(), 100u);
    // Goes through the field description instead of the member, with the label in lower case; text
    // set this way must be cut to the same 100 characters.
    const auto& name = ScrFields()[static_cast<std::size_t>(ScrFieldIndex("name"))];
    name.desc.of(r).setText(std::string(120, 'y'));
    EXPECT_EQ(ScrFieldText(r, name), std::string(100, 'y'));
    r.PARENT = -7;
    // The list has its own order, unlike the file's: PARENT is element 1 here but place 18 in the
    // series file.
    EXPECT_EQ(ScrFieldText(r, ScrFields()[1]), "-7");
}

TEST(ScrCodeValue, WritesSeventeenPartsWithSpareInTheMiddle)
{
    ScrCodeRecord c{};
    c.CODE = "ZFP";
    c.METHOD = "Percentage penalty DNF";
    c.VALUE = "20";
    c.DISCARDABLE = "Yes";
    c.CAMETOSTARTAREA = "Yes";
    c.RACES = "1,3";
    c.OPTIONS = "M";
    c.STARTED = "Yes";
    c.FINISHED = "No";
    c.PENALTY = "Yes";
    c.HANDLE = 42;
    c.FORMAT = "[c]";
    c.DESC = "20% penalty";
    // KEYCODE has no part in the written value. It is filled in by hand so that the comparison
    // with the record read back, whose key is computed from CODE, holds for it too.
    c.KEYCODE = "zfp";
    const std::string value = ScrCodeValue(c);
    // Seven parts come first, then four times "spare", then STARTED, FINISHED, PENALTY, HANDLE,
    // FORMAT and DESC: 7 + 4 + 6 = 17.
    EXPECT_EQ(value,
              "ZFP|Percentage penalty DNF|20|Yes|Yes|1,3|M|spare|spare|spare|spare|Yes|No|Yes|42|[c]|20% penalty");

    const ScrCodeRecord back = ReadScrCodeValue(value);
    for (const auto& f : ScrCodeFields()) {
        const auto a = f.desc.of(c);
        const auto b = f.desc.of(back);
        if (a.type == platform::tables::FieldType::Long) {
            EXPECT_EQ(a.asLong(), b.asLong()) << f.desc.label;
        } else {
            EXPECT_EQ(a.asText().str(), b.asText().str()) << f.desc.label;
        }
    }
}

TEST(ScrCodeValue, ABarTypedInAnyTextOfACodeStaysInItsPart)
{
    ScrCodeRecord c{};
    c.CODE = "R|T";
    c.METHOD = "Set points by hand";
    c.VALUE = "1|2";
    c.STARTED = "Yes";
    c.HANDLE = 42;
    c.FORMAT = "p|c~";
    c.DESC = "Retired | see SI 14 &#124;";
    const std::string value = ScrCodeValue(c);
    // The bars typed in CODE, VALUE, FORMAT and DESC must be coded, or each would add a part and
    // push the later ones out of place.
    EXPECT_EQ(sv::FieldCount("|", value), static_cast<int>(kScrCodeValueParts)) << value;
    const ScrCodeRecord back = ReadScrCodeValue(value);
    EXPECT_EQ(back.CODE.str(), "R|T");
    EXPECT_EQ(back.METHOD.str(), "Set points by hand");
    EXPECT_EQ(back.VALUE.str(), "1|2");
    EXPECT_EQ(back.STARTED.str(), "Yes");
    EXPECT_EQ(back.HANDLE, 42);
    EXPECT_EQ(back.FORMAT.str(), "p|c~");
    // The text already looks like a coded bar, so it comes back unchanged only if the writer codes
    // its ampersand as well.
    EXPECT_EQ(back.DESC.str(), "Retired | see SI 14 &#124;");
    // KEYCODE was left blank in the record written; the reader makes it from the decoded code, in
    // lower case.
    EXPECT_EQ(back.KEYCODE.str(), "r|t");
}

// Part 7, the options, holds "spare" here and must not be taken for an option. The handle part
// "7.9" keeps its whole part, 7.
TEST(ScrCodeValue, ReadsSpareOptionsAsBlankAndComputesTheKey)
{
    const ScrCodeRecord c =
        ReadScrCodeValue("RDGa|Average (all)||Yes|Yes||spare|spare|spare|spare|spare|Yes|Yes|Yes|7.9||");
    EXPECT_EQ(c.OPTIONS.str(), "");
    EXPECT_EQ(c.HANDLE, 7);
    EXPECT_EQ(c.KEYCODE.str(), "rdga");
    EXPECT_EQ(c.DESC.str(), "");
}

struct CodeHandleCase {
    const char* text;
    std::int32_t handle;
};

class ScrCodeHandles : public ::testing::TestWithParam<CodeHandleCase> {};

// The owning system's handle is the whole part of the number the part begins with, as every
// whole number of the series file is read: no digits give 0, and nothing but the start counts.
TEST_P(ScrCodeHandles, AreReadByTheTextToNumberRule)
{
    // Fourteen parts stand before the text under test, which makes it part 15, the handle; a blank
    // format and the description follow.
    const std::string value = std::string("DNF|Boats in series +|1|Yes|Yes|||spare|spare|spare|spare|Yes|No|No|") +
                              GetParam().text + "||Started but did not finish";
    EXPECT_EQ(ReadScrCodeValue(value).HANDLE, GetParam().handle) << GetParam().text;
}

// A comma ends the number, so "1,5" gives 1, but an exponent counts, so "2e1" gives 20. A minus
// sign is read and a plus sign is not. A number too large for the field gives the largest 32-bit
// value.
INSTANTIATE_TEST_SUITE_P(Texts, ScrCodeHandles,
                         ::testing::Values(CodeHandleCase{"42", 42}, CodeHandleCase{" 7.9", 7},
                                           CodeHandleCase{"1,5", 1}, CodeHandleCase{"12abc", 12},
                                           CodeHandleCase{"2e1", 20}, CodeHandleCase{"-3", -3}, CodeHandleCase{"+3", 0},
                                           CodeHandleCase{"DNQ", 0}, CodeHandleCase{"", 0},
                                           CodeHandleCase{"99999999999", 2147483647}));

// ---- Finding and selecting ---------------------------------------------------------------------

class ScrqTest : public ScoringFixture {};

TEST_F(ScrqTest, SelectTopWithoutSystemsLeavesTheRememberedHandleAtZero)
{
    // No system has handle 99, so a 0 afterwards shows that the call itself cleared the stale
    // handle.
    Remembered() = 99;
    SelectTopScoringSystem();
    EXPECT_EQ(Remembered(), 0);
}

TEST_F(ScrqTest, SelectTopFallsBackToTheFirstTopLevelSystemInTableOrder)
{
    AddSystem(5, 10, "Fleet", "Fleet", "Blue");
    AddSystem(10, 0, "Zulu");
    AddSystem(12, 0, "Alpha");
    Remembered() = 5; // a fleet system is no top system
    SelectTopScoringSystem();
    // System 5 is first in the table but has a parent, so it is passed over. Of the top systems 10
    // and 12 the lower handle wins, although "Alpha" sorts before "Zulu" by name.
    EXPECT_EQ(Remembered(), 10);
    EXPECT_EQ(CurrentScoringSystemHandle(), 10);

    // A remembered handle that does name a top system is kept, even though system 10 comes first.
    Remembered() = 12;
    SelectTopScoringSystem();
    EXPECT_EQ(CurrentScoringSystemHandle(), 12);
    EXPECT_EQ(Remembered(), 12);
}

TEST_F(ScrqTest, SelectingAMissingHandleKeepsTheCurrentSystem)
{
    AddSystem(3, 0, "One");
    ASSERT_TRUE(SelectScoringSystem(3));
    EXPECT_FALSE(SelectScoringSystem(4));
    // A failed search must leave SCRQ.rec alone, so that a caller can go on with the system it
    // had.
    EXPECT_EQ(SCRQ.rec.NAME.str(), "One");
}

TEST_F(ScrqTest, SelectFleetMatchesFieldAndValueWithoutRegardToCase)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "Blue fleet", "Fleet", "Blue");
    AddSystem(3, 1, "Red fleet", "Fleet", "Red");
    SelectScoringSystem(1);
    // Blanks around the field and the value are ignored too. The return value 1 means found, not
    // the handle; the system found, 2, becomes current.
    EXPECT_EQ(SelectFleetScoringSystem(1, " fleet", "blue "), 1);
    EXPECT_EQ(CurrentScoringSystemHandle(), 2);

    SelectScoringSystem(1);
    EXPECT_EQ(SelectFleetScoringSystem(1, "Fleet", "Green"), 0);
    EXPECT_EQ(CurrentScoringSystemHandle(), 1);
    // Red exists, but under parent 1. The parent is part of the match, so asking under 9 finds
    // nothing.
    EXPECT_EQ(SelectFleetScoringSystem(9, "Fleet", "Red"), 0);
    EXPECT_EQ(CurrentScoringSystemHandle(), 1);
}

TEST_F(ScrqTest, CountingAndListingLeaveTheCurrentRecordAsItWas)
{
    AddSystem(1, 0, "Zeta");
    AddSystem(2, 1, "", "Fleet", "Silver");
    AddSystem(3, 0, "Alpha");
    AddSystem(4, 1, "", "Fleet", "Gold");
    SelectScoringSystem(3);
    // This note is in SCRQ.rec but not in the table. A routine that restored the current system by
    // reading it again from the table would lose it.
    SCRQ.rec.NOTES = "typed but not stored";

    EXPECT_EQ(CountTopScoringSystems(), 2);
    services::UQ tops;
    ListTopScoringSystems(tops);
    ASSERT_EQ(tops.records(), 2u);
    // The list is sorted by name, not by handle, so system 3 comes before system 1.
    EXPECT_EQ(tops.rows[0].STR, "Alpha");
    EXPECT_EQ(tops.rows[0].INT, 3);
    EXPECT_EQ(tops.rows[1].STR, "Zeta");

    services::UQ fleets;
    ListFleetScoringSystems(fleets, 1);
    ASSERT_EQ(fleets.records(), 2u);
    // Fleet systems are sorted by their value, held in STR2: Gold, handle 4, comes before Silver,
    // handle 2.
    EXPECT_EQ(fleets.rows[0].STR2, "Gold");
    EXPECT_EQ(fleets.rows[0].STR, "Fleet");
    EXPECT_EQ(fleets.rows[0].INT, 4);
    EXPECT_EQ(fleets.rows[1].STR2, "Silver");

    EXPECT_EQ(CurrentScoringSystemHandle(), 3);
    EXPECT_EQ(SCRQ.rec.NOTES.str(), "typed but not stored");
}

TEST_F(ScrqTest, ResetAllEmptiesTheScoringTables)
{
    AddSystem(1, 0, "Top");
    AddCode(1, "DNF");
    // Fills SCRQ.rec, so that the last check shows the current record being cleared along with the
    // rows.
    SelectScoringSystem(1);
    km::wiring::ResetAll();
    EXPECT_EQ(SCRQ.records(), 0);
    EXPECT_EQ(SCRCODEQ.records(), 0);
    EXPECT_EQ(SCRQ.rec.NAME.str(), "");
}

// ---- Deleting and copying ----------------------------------------------------------------------

TEST_F(ScrqTest, DeletingATopSystemTakesItsFleetSystemsAndAllTheirCodes)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "", "Fleet", "Blue");
    AddSystem(3, 0, "Other");
    AddSystem(4, 1, "", "Fleet", "Red");
    for (std::int32_t h : {1, 2, 3, 4}) {
        AddCode(h, "DNF");
        AddCode(h, "DNC");
    }
    // Fleet systems 2 and 4 stand on either side of system 3, so the deletion has to go through
    // the whole table and must not skip a row after removing one.
    DeleteScoringSystem(1);
    ASSERT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRQ.at(1).HANDLE, 3);
    EXPECT_EQ(CountCodes(1), 0);
    EXPECT_EQ(CountCodes(2), 0);
    EXPECT_EQ(CountCodes(4), 0);
    EXPECT_EQ(CountCodes(3), 2);
}

TEST_F(ScrqTest, DeletingAMissingSystemStillDeletesItsCodesAndFleetSystems)
{
    AddSystem(2, 7, "", "Fleet", "Blue");
    AddCode(7, "DNF");
    AddCode(2, "DNF");
    // System 7 was never stored. Its code goes by handle, system 2 goes because its parent is 7,
    // and the code of system 2 goes with it.
    DeleteScoringSystem(7);
    EXPECT_EQ(SCRQ.records(), 0);
    EXPECT_EQ(SCRCODEQ.records(), 0);
}

TEST_F(ScrqTest, DeletingHandleZeroLeavesTheTopSystemsAlone)
{
    AddSystem(1, 0, "Top");
    // Top systems have parent 0, so treating 0 as a system with fleet systems below it would
    // delete them all.
    DeleteScoringSystem(0);
    EXPECT_EQ(SCRQ.records(), 1);
}

TEST_F(ScrqTest, AddCodesToSystemReplacesItsCodesInKeyOrder)
{
    AddCode(5, "OLD");
    AddCode(6, "DNF");
    ScrCodeList list;
    for (const char* code : {"ZFP", "dnc", "BFD"}) {
        list.clearRecord();
        list.rec.CODE = code;
        list.rec.HANDLE = 99; // whatever the list says, the codes go to system 5
        list.add();
    }
    AddCodesToSystem(list, 5);
    ASSERT_EQ(CountCodes(5), 3);
    std::string keys;
    for (long i = 1; i <= SCRCODEQ.records(); ++i) {
        keys += std::to_string(SCRCODEQ.at(i).HANDLE) + ":" + SCRCODEQ.at(i).KEYCODE.str() + " ";
    }
    // The keys are in lower case, so "dnc" falls between BFD and ZFP; sorted by the codes as typed
    // it would come last. OLD is gone and the code of system 6 is untouched.
    EXPECT_EQ(keys, "5:bfd 5:dnc 5:zfp 6:dnf ");
}

TEST_F(ScrqTest, AddCodesToSystemWithAnEmptyListLeavesNoCodes)
{
    AddCode(5, "DNF");
    ScrCodeList empty;
    AddCodesToSystem(empty, 5);
    EXPECT_EQ(CountCodes(5), 0);
}

TEST_F(ScrqTest, GetSystemCodesCopiesOneSystemWithFreshKeys)
{
    AddCode(5, "DNF");
    AddCode(6, "DNC");
    AddCode(5, "Abc");
    ScrCodeList list;
    // A row already in the receiving list, which must be gone afterwards.
    list.rec.CODE = "stale";
    list.add();
    GetSystemCodes(5, list);
    ASSERT_EQ(list.records(), 2);
    EXPECT_EQ(list.at(1).KEYCODE.str(), "abc");
    EXPECT_EQ(list.at(2).CODE.str(), "DNF");
}

TEST_F(ScrqTest, CopyingATableOntoItselfKeepsIt)
{
    AddSystem(1, 0, "Top");
    AddCode(1, "DNF");
    AddCode(2, "DNC");
    // Emptying the target before reading the source would lose the rows when both are the same
    // table.
    CopyScoringSystemList(SCRQ, SCRQ);
    CopyCodeList(SCRCODEQ, SCRCODEQ);
    // Copying onto itself leaves the table whole: the code of system 2 stays too, although system
    // 1 was asked for.
    GetSystemCodes(1, SCRCODEQ);
    EXPECT_EQ(SCRQ.records(), 1);
    EXPECT_EQ(SCRCODEQ.records(), 2);
}

TEST_F(ScrqTest, BackupListsRestoreSystemsAndCodes)
{
    AddSystem(1, 0, "Top");
    AddSystem(2, 1, "", "Fleet", "Blue");
    AddCode(1, "DNF");
    ScrList systems;
    ScrCodeList codes;
    CopyScoringSystemList(SCRQ, systems);
    CopyCodeList(SCRCODEQ, codes);

    DeleteScoringSystem(1);
    // A system that is not in the backup. It must disappear on restoring, so the copy has to
    // replace the rows, not add to them.
    AddSystem(9, 0, "New");
    CopyScoringSystemList(systems, SCRQ);
    CopyCodeList(codes, SCRCODEQ);
    ASSERT_EQ(SCRQ.records(), 2);
    EXPECT_EQ(SCRQ.at(1).NAME.str(), "Top");
    EXPECT_EQ(SCRQ.at(2).VALUE.str(), "Blue");
    EXPECT_EQ(CountCodes(1), 1);
    EXPECT_TRUE(SelectScoringSystem(2));
}

} // namespace
} // namespace km::series
