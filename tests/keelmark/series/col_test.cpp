/*
 * Checks the table of competitor, race and closing columns: its default set, headings, order, the
 * switches that take columns out of use, and the formats that build a cell from several fields.
 * Columns in use are in COLQ and those set aside in KOLQ; a merge moves them between the two by
 * the switches in UIQ and numbers both in one run of ranks. Most tests begin with the default set,
 * change a record or a switch, and look entries up again, since a merge or a renumbering can move
 * them.
 */
#include "keelmark/series/col.h"
#include "keelmark/series/scrq.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keelmark/series/comp_lists.h"
#include "keelmark/services/translate.h"
#include "tests/keelmark/series/series_test_support.h"

namespace km::series {
namespace {

using test::SeriesTest;

// The codes of COLQ's columns in rank order whose field `pick` says "Yes" ("~races" and "~closing"
// for kinds 2 and 3).
std::vector<std::string> InRankOrder(const Table<ColRecord>& table, Text<10> ColRecord::*pick = nullptr)
{
    // Works on a copy, as sorting the table itself would break the order by kind that later
    // lookups depend on.
    Table<ColRecord> copy = table;
    copy.sort(ColByRank);
    std::vector<std::string> out;
    for (long i = 1; i <= copy.records(); ++i) {
        const ColRecord& c = copy.at(i);
        if (pick != nullptr && !(c.*pick == "Yes")) {
            continue;
        }
        // The race and closing columns have no code of their own, so a marker stands for them in
        // the list.
        out.push_back(c.WHAT == kColRaces ? "~races" : c.WHAT == kColClosing ? "~closing" : c.SPEC.str());
    }
    return out;
}

// Walks the rows without loading one, so the table's current record stays as the test left it. The
// pointer leads into the table: copy the entry if it must outlast a change, as the switch test
// does with `before`.
const ColRecord* Column(const Table<ColRecord>& table, std::int32_t what, std::string_view spec)
{
    for (long i = 1; i <= table.records(); ++i) {
        if (table.at(i).WHAT == what && table.at(i).SPEC == spec) {
            return &table.at(i);
        }
    }
    return nullptr;
}

class ColumnTest : public SeriesTest {
protected:
    void TearDown() override
    {
        // The translations are global and would otherwise name the columns of the tests that
        // follow.
        km::services::LOCALEMQ.clear();
        SeriesTest::TearDown();
    }
};

TEST_F(ColumnTest, DefaultColumnsHold213EntriesWithTwoRanksFree)
{
    DefaultColumns();
    ASSERT_EQ(COLQ.records(), 213);
    std::set<std::int32_t> ranks;
    for (long i = 1; i <= COLQ.records(); ++i) {
        ranks.insert(COLQ.at(i).RANK);
        // Strictly ascending, so the default set has no two columns of the same kind and code.
        if (i > 1) {
            EXPECT_LT(ColByKind.compare(COLQ.at(i - 1), COLQ.at(i)), 0) << "kept in (WHAT, SPEC) order";
        }
    }
    EXPECT_EQ(ranks.size(), 213u);
    // Ranks run to 215 with 28 and 39 left out, which makes the 213 entries.
    for (std::int32_t r = 1; r <= 215; ++r) {
        EXPECT_EQ(ranks.count(r), (r == 28 || r == 39) ? 0u : 1u) << r;
    }
    struct Case {
        std::int32_t what;
        std::string_view spec;
        std::int32_t rank;
        std::int32_t width;
    };
    // Columns on both sides of the two gaps (27 and 29, 38 and 40), the first and the last rank,
    // and the columns with a width other than 40.
    for (const Case c : {Case{1, "MedicalFlag", 1, 10}, Case{1, "Rank", 4, 40}, Case{1, "HelmName", 17, 40},
                         Case{1, "CrewName", 18, 40}, Case{1, "Foils", 27, 40}, Case{1, "HelmId", 29, 40},
                         Case{1, "HelmNotes", 38, 40}, Case{1, "CrewId", 40, 40}, Case{1, "GuestNotes", 192, 40},
                         Case{1, "District", 193, 40}, Case{1, "TeamEmail", 207, 40}, Case{2, "", 208, 15},
                         Case{1, "CarriedFwd", 209, 20}, Case{1, "PrivateNotes", 214, 40}, Case{3, "", 215, 40}}) {
        const ColRecord* col = Column(COLQ, c.what, c.spec);
        ASSERT_NE(col, nullptr) << c.spec;
        EXPECT_EQ(col->RANK, c.rank) << c.spec;
        EXPECT_EQ(col->WIDTH, c.width) << c.spec;
    }
    // "BLANK" is a stored name that makes the heading empty, whereas an empty name makes the
    // heading fall back to the code.
    EXPECT_EQ(Column(COLQ, 1, "Alias")->NAME, "BLANK");
    EXPECT_EQ(Column(COLQ, 3, "")->NAME, "BLANK");
    EXPECT_TRUE(Column(COLQ, 1, "Fleet")->NAME.empty());
}

TEST_F(ColumnTest, DefaultColumnsShownAndPublished)
{
    // Comparing whole lists checks the choice and the order together. The excluded mark, the alias
    // and the closing column are shown on screen but not published.
    DefaultColumns();
    const std::vector<std::string> shown = {"Exclude", "Alias",  "Rank",  "Fleet",    "Boat",
                                            "Class",   "SailNo", "Club",  "HelmName", "CrewName",
                                            "Rating",  "~races", "Total", "Nett",     "~closing"};
    EXPECT_EQ(InRankOrder(COLQ, &ColRecord::VIEW), shown);
    const std::vector<std::string> published = {"Rank",     "Fleet",    "Boat",   "Class",  "SailNo", "Club",
                                                "HelmName", "CrewName", "Rating", "~races", "Total",  "Nett"};
    EXPECT_EQ(InRankOrder(COLQ, &ColRecord::PUBLISH), published);
}

TEST_F(ColumnTest, DefaultColumnsLeaveKolqAlone)
{
    // An entry already set aside must survive, as the defaults are written to COLQ alone.
    KOLQ.rec.WHAT = 1;
    KOLQ.rec.SPEC = "Sponsor";
    KOLQ.add();
    DefaultColumns();
    EXPECT_EQ(KOLQ.records(), 1);
}

TEST_F(ColumnTest, LocalisedNamesComeFromTheMessageTranslations)
{
    // Translations are looked up under the name with a "^" in front.
    km::services::LOCALEMQ.add("^Fleet", "Flotte");
    km::services::LOCALEMQ.add("^Helm", "Barreur");
    km::services::LOCALEMQ.add("^Id", "Licence");
    DefaultColumns();
    EXPECT_EQ(Column(COLQ, 1, "Fleet")->NAME, "Flotte");
    // Without a translation the name stays empty, so the heading still comes from the code.
    EXPECT_TRUE(Column(COLQ, 1, "Rank")->NAME.empty());
    EXPECT_EQ(ColumnHeading(kColField, "Rank", false), "Rank");
    // A person's column is named from two parts, role and attribute: ^Helm and ^Id join as
    // "BarreurLicence". If one part is translated, the other keeps its "^"; if neither is, the
    // name stays empty, as for CrewPhone.
    EXPECT_EQ(Column(COLQ, 1, "HelmId")->NAME, "BarreurLicence");
    EXPECT_EQ(Column(COLQ, 1, "HelmPhone")->NAME, "Barreur^Phone"); // role translated, attribute not
    EXPECT_TRUE(Column(COLQ, 1, "CrewPhone")->NAME.empty());
    EXPECT_EQ(Column(COLQ, 1, "Alias")->NAME, "BLANK");
    EXPECT_TRUE(Column(COLQ, 2, "")->NAME.empty());
}

TEST_F(ColumnTest, HeadingsOfBlankNamesAndOverrides)
{
    DefaultColumns();
    // The marker works in small letters too. The last argument decides what such a column gives:
    // nothing when false, its code when true.
    SetColumnName(kColField, "Boat", "blank");
    EXPECT_EQ(ColumnHeading(kColField, "Boat", false), "");
    EXPECT_EQ(ColumnHeading(kColField, "Boat", true), "Boat");
    // Blanks at the end of a name do not reach the heading.
    SetColumnName(kColField, "Club", "Yacht club   ");
    EXPECT_EQ(ColumnHeading(kColField, "Club", false), "Yacht club");
    EXPECT_EQ(ColumnHeading(kColField, "SailNo", false), "SailNo");
    EXPECT_EQ(ColumnHeading(kColRaces, "", false), "");
    EXPECT_EQ(ColumnHeading(kColClosing, "", true), "");
    // The short form takes the current record, so a column has to be loaded before it is called.
    ASSERT_TRUE(COLQ.get(1));
    EXPECT_EQ(ColumnHeading(true), ColumnHeading(COLQ.rec.WHAT, COLQ.rec.SPEC, true));
}

TEST_F(ColumnTest, HeadingsOfColumnsNotInUse)
{
    DefaultColumns();
    // Sponsor's switch is off, so the merge sets it aside. Its heading must still be found there,
    // and a code in neither table is its own heading.
    UIQ.add(); // every switch off
    SetColumnName(kColField, "Sponsor", "Backer");
    MergeColumns();
    ASSERT_NE(Column(KOLQ, 1, "Sponsor"), nullptr);
    EXPECT_EQ(ColumnHeading(kColField, "Sponsor", false), "Backer");
    EXPECT_EQ(ColumnHeading(kColField, "NoSuchColumn", false), "NoSuchColumn");
}

TEST_F(ColumnTest, TheRatingColumnIsHeadedByTheOneRatingSystem)
{
    DefaultColumns();
    EXPECT_EQ(ColumnHeading(kColField, "Rating", false), "Rating"); // no scoring systems
    struct Case {
        std::string_view system;
        bool several;
        std::string_view heading;
    };
    // A single rating system gives the column its name. "None", in any case and with blanks around
    // it, does not count, and a second system with another rating brings the general heading back.
    for (const Case c : {Case{"None", false, "Rating"}, Case{" none ", false, "Rating"}, Case{"PY", false, "PY"},
                         Case{"PY", true, "Rating"}}) {
        // The current scoring system, and with `several` a fleet system of it rated by IRC.
        SCRQ.free();
        SCRQ.clearRecord();
        if (c.several) {
            SCRQ.rec.HANDLE = 2;
            SCRQ.rec.PARENT = 1;
            SCRQ.rec.RATINGSYSTEM = "IRC";
            SCRQ.add();
        }
        // The main system stays in the buffer as the current one. The fleet system has to be added
        // first, because both are built in the same buffer.
        SCRQ.rec.HANDLE = 1;
        SCRQ.rec.PARENT = 0;
        SCRQ.rec.RATINGSYSTEM = c.system;
        EXPECT_EQ(ColumnHeading(kColField, "Rating", false), c.heading) << c.system;
    }
    // A name given by the user takes precedence over the rating system's.
    SetColumnName(kColField, "Rating", "TCC");
    EXPECT_EQ(ColumnHeading(kColField, "Rating", false), "TCC");
}

TEST_F(ColumnTest, SettersChangeOneFieldOfAColumnInUse)
{
    DefaultColumns();
    // Cleared first, so the check at the end shows that the setters do not mark the series as
    // changed by themselves.
    SeriesChanged = false;
    SetColumnView(kColField, "Tally", "Yes");
    SetColumnPublish(kColField, "Tally", "Yes");
    SetColumnWidth(kColRaces, "", 22);
    SetColumnName(kColField, "tally", "ignored"); // codes compare case-sensitively
    // A code that is not in the table is ignored and adds no entry, so the count stays at 213.
    SetColumnView(kColField, "NoSuch", "Yes");
    const ColRecord* tally = Column(COLQ, 1, "Tally");
    EXPECT_EQ(tally->VIEW, "Yes");
    EXPECT_EQ(tally->PUBLISH, "Yes");
    EXPECT_TRUE(tally->NAME.empty());
    EXPECT_EQ(Column(COLQ, 2, "")->WIDTH, 22);
    EXPECT_EQ(COLQ.records(), 213);
    EXPECT_FALSE(SeriesChanged);
}

TEST_F(ColumnTest, CompetitorFieldsSwitchMovesColumnsAsideAndBack)
{
    DefaultColumns();
    // The switches are one row of UIQ: added here, then changed with put before each further
    // merge.
    UIQ.rec.COMPFIELDS = 1;
    UIQ.add();
    SetColumnView(kColField, "Sponsor", "Yes");
    SetColumnName(kColField, "Sponsor", "Backer");
    SetColumnWidth(kColField, "Sponsor", 77);
    MergeColumns();
    EXPECT_EQ(KOLQ.records(), 4); // Alias, Medalist, Flight, WindRats: their switches are off
    // A copy and not a pointer, as the merges below take the entry out of COLQ and bring it back.
    const auto before = *Column(COLQ, 1, "Sponsor");

    UIQ.rec.COMPFIELDS = 0;
    UIQ.put();
    MergeColumns();
    for (std::string_view code : {"Sponsor", "Seeding", "SkipperName", "SkipperNotes", "Formula", "TeamEmail"}) {
        EXPECT_EQ(Column(COLQ, 1, code), nullptr) << code;
        EXPECT_NE(Column(KOLQ, 1, code), nullptr) << code;
    }
    // Helm and crew fields and the results columns do not depend on this switch, nor do the race
    // and closing columns below.
    for (std::string_view code : {"HelmEmail", "CrewPhone", "Rank", "Nett", "Division"}) {
        EXPECT_NE(Column(COLQ, 1, code), nullptr) << code;
    }
    EXPECT_NE(Column(COLQ, 2, ""), nullptr);
    EXPECT_NE(Column(COLQ, 3, ""), nullptr);

    UIQ.rec.COMPFIELDS = 1;
    UIQ.put();
    MergeColumns();
    const ColRecord* back = Column(COLQ, 1, "Sponsor");
    ASSERT_NE(back, nullptr);
    // Setting a column aside keeps the whole record: its view, name, width and rank come back as
    // they were.
    EXPECT_EQ(back->VIEW, before.VIEW);
    EXPECT_EQ(back->NAME, "Backer");
    EXPECT_EQ(back->WIDTH, 77);
    // The rank is unchanged because both tables are numbered together, so a column set aside keeps
    // its place among the others.
    EXPECT_EQ(back->RANK, before.RANK);
    // Ranks run 1..n across both tables, the closing column last.
    std::set<std::int32_t> ranks;
    for (const auto* t : {&COLQ, &KOLQ}) {
        for (long i = 1; i <= t->records(); ++i) {
            ranks.insert(t->at(i).RANK);
        }
    }
    // 213 different ranks with a lowest of 1 and a highest of 213 leave no gap and no repeat, so
    // the unused 28 and 39 are closed up.
    EXPECT_EQ(ranks.size(), 213u);
    EXPECT_EQ(*ranks.begin(), 1);
    EXPECT_EQ(*ranks.rbegin(), 213);
    EXPECT_EQ(Column(COLQ, 3, "")->RANK, 213);
}

TEST_F(ColumnTest, WithLiteOnlyTheAlwaysShownColumnsStay)
{
    DefaultColumns();
    // LITE takes precedence over the other switches: the competitor fields and the alias are
    // switched on here and still go aside.
    UIQ.rec.LITE = 1;
    UIQ.rec.COMPFIELDS = 1;
    UIQ.rec.COMPALIAS = 1;
    UIQ.add();
    MergeColumns();
    EXPECT_EQ(COLQ.records(), 47 + 2); // the always-shown codes, the race and the closing column
    for (std::string_view code : {"Alias", "Medalist", "Flight", "WindRats", "Sponsor", "OwnerName"}) {
        EXPECT_NE(Column(KOLQ, 1, code), nullptr) << code;
    }
    // Of the columns set aside, Alias has the lowest rank.
    EXPECT_EQ(InRankOrder(KOLQ).front(), "Alias"); // KOLQ stays in rank order
}

TEST_F(ColumnTest, SwitchesBringTheirOwnColumns)
{
    DefaultColumns();
    // Two of the switches are on: each brings its own column, while the columns of the switches
    // left off stay aside.
    UIQ.rec.COMPALIAS = 1;
    UIQ.rec.MEDALRACE = 1;
    UIQ.add();
    MergeColumns();
    EXPECT_NE(Column(COLQ, 1, "Alias"), nullptr);
    EXPECT_NE(Column(COLQ, 1, "Medalist"), nullptr);
    EXPECT_NE(Column(KOLQ, 1, "Flight"), nullptr);
    EXPECT_NE(Column(KOLQ, 1, "WindRats"), nullptr);
    EXPECT_NE(Column(KOLQ, 1, "Seeding"), nullptr);
}

TEST_F(ColumnTest, MovingAColumnExchangesRanksWithItsNeighbour)
{
    DefaultColumns();
    // There is no lower rank to exchange with, so nothing changes.
    MoveColumnUp(kColField, "MedicalFlag"); // lowest rank: stays
    EXPECT_EQ(Column(COLQ, 1, "MedicalFlag")->RANK, 1);
    // The neighbour is the column with the next lower rank in the table and not rank minus one;
    // otherwise the gap at 28 would stop the move.
    MoveColumnUp(kColField, "HelmId"); // 29; 28 is free, so it changes places with Foils (27)
    EXPECT_EQ(Column(COLQ, 1, "HelmId")->RANK, 27);
    EXPECT_EQ(Column(COLQ, 1, "Foils")->RANK, 29);
    MoveColumnDown(kColField, "PrivateNotes"); // just before the closing column
    EXPECT_EQ(Column(COLQ, 1, "PrivateNotes")->RANK, 215);
    EXPECT_EQ(Column(COLQ, 3, "")->RANK, 214);
    // With false the closing column gets 1000, well beyond the others, and moving it further down
    // does nothing.
    RenumberColumns(false);
    EXPECT_EQ(Column(COLQ, 3, "")->RANK, 1000);
    MoveColumnDown(kColClosing, ""); // last: stays
    EXPECT_EQ(Column(COLQ, 3, "")->RANK, 1000);
    // With true the closing column takes the next number after the rest. It goes last again
    // although PrivateNotes had been moved past it, so the two end at 212 and 213.
    RenumberColumns(true);
    EXPECT_EQ(Column(COLQ, 3, "")->RANK, 213);
    EXPECT_EQ(Column(COLQ, 1, "PrivateNotes")->RANK, 212);
    EXPECT_EQ(Column(COLQ, 1, "HelmId")->RANK, 27);
    // CrewId had rank 40 and loses one place for each of the two gaps below it. HelmId, at 27,
    // lies before both and keeps its rank.
    EXPECT_EQ(Column(COLQ, 1, "CrewId")->RANK, 38); // 28 and 39 closed up
}

// "SPEC:RANK" of each entry in table order ("~closing" for the closing column).
std::vector<std::string> InTableOrder(const Table<ColRecord>& table)
{
    // Unlike InRankOrder this does not sort, so it shows where the entries really stand in the
    // table.
    std::vector<std::string> out;
    for (long i = 1; i <= table.records(); ++i) {
        const ColRecord& c = table.at(i);
        out.push_back((c.WHAT == kColClosing ? std::string("~closing") : c.SPEC.str()) + ":" + std::to_string(c.RANK));
    }
    return out;
}

// A damaged file can give columns equal ranks and one column twice: renumbering takes equal ranks in
// table order, and the entries end in order of kind, those of one kind by their new rank; a merge
// takes a set-aside column before a column in use of the same rank.
TEST_F(ColumnTest, EqualRanksAndRepeatedColumnsRenumberInTableOrder)
{
    COLQ.clear();
    KOLQ.clear();
    // Clears the buffer first, so no field of the previous column slips into the next, and adds by
    // kind, so an entry goes after those equal to it.
    const auto add = [](Table<ColRecord>& table, std::int32_t what, std::string_view spec, std::int32_t rank) {
        table.clearRecord();
        table.rec.WHAT = what;
        table.rec.SPEC = spec;
        table.rec.RANK = rank;
        table.add(ColByKind);
    };
    add(COLQ, kColField, "Boat", 5);
    add(COLQ, kColField, "Club", 5);
    add(COLQ, kColField, "Boat", 2);
    add(COLQ, kColClosing, "", 9);
    add(COLQ, kColField, "Alias", 7);
    ASSERT_EQ(InTableOrder(COLQ), (std::vector<std::string>{"Alias:7", "Boat:5", "Boat:2", "Club:5", "~closing:9"}));

    // By rank the order is Boat (2), Boat (5), Club (5), Alias (7), closing (9), numbered 1 to 5.
    // The two fives keep their table order, Boat before Club. The Boat entries then change places,
    // as their new ranks run the other way.
    RenumberColumns(true);
    EXPECT_EQ(InTableOrder(COLQ), (std::vector<std::string>{"Alias:4", "Boat:1", "Boat:2", "Club:3", "~closing:5"}));
    EXPECT_TRUE(COLQ.inOrderOf(ColByKind));
    EXPECT_EQ(COLQ.pointer(), 0);
    EXPECT_EQ(COLQ.rec.WHAT, kColClosing) << "the last renumbered is the current record";
    EXPECT_EQ(COLQ.rec.RANK, 5);

    // Nett ties with Club at 3 and comes first because it was set aside. The merge counts Boat 1,
    // Boat 2, Nett 3, Club 4, Alias 5 and closing 6, and Alias uses up its number although it ends
    // in the other table.
    add(KOLQ, kColField, "Nett", 3);
    MergeColumns(); // Alias's switch is off: it goes aside
    EXPECT_EQ(InTableOrder(COLQ), (std::vector<std::string>{"Boat:1", "Boat:2", "Club:4", "Nett:3", "~closing:6"}));
    EXPECT_EQ(InTableOrder(KOLQ), std::vector<std::string>{"Alias:5"});
    EXPECT_TRUE(COLQ.inOrderOf(ColByKind));
    EXPECT_EQ(COLQ.rec.WHAT, kColClosing);
    EXPECT_EQ(KOLQ.rec.SPEC, "Alias");
}

// The set without a locale is the same whenever it is made, and a locale's names never stay for a
// later set without one, nor the plain names for a set with one.
TEST_F(ColumnTest, DefaultColumnsFollowTheLocaleEachTime)
{
    DefaultColumns();
    const std::vector<std::string> plain = InTableOrder(COLQ);
    EXPECT_TRUE(Column(COLQ, 1, "Fleet")->NAME.empty());
    km::services::LOCALEMQ.add("^Fleet", "Flotte");
    DefaultColumns();
    EXPECT_EQ(Column(COLQ, 1, "Fleet")->NAME, "Flotte");
    km::services::LOCALEMQ.clear();
    // Edits an entry before making the set again: the width must return to 10, so a user's change
    // cannot leak into the defaults.
    COLQ.get(1);
    COLQ.rec.WIDTH = 99;
    COLQ.put();
    DefaultColumns();
    EXPECT_TRUE(Column(COLQ, 1, "Fleet")->NAME.empty());
    EXPECT_EQ(InTableOrder(COLQ), plain);
    EXPECT_EQ(COLQ.at(1).WIDTH, 10);
    EXPECT_EQ(COLQ.rec.WHAT, kColClosing) << "the last added is the current record";
}

TEST_F(ColumnTest, CopyingAColumnTableKeepsItsOrder)
{
    DefaultColumns();
    // Sorted by rank beforehand, so the order by kind checked below must come from the copying and
    // not from the source.
    COLQ.sort(ColByRank);
    Table<ColRecord> saved;
    // An entry already in the target has to go, or the count would be 214.
    saved.rec.SPEC = "old";
    saved.add();
    CopyColumnQueue(COLQ, saved);
    ASSERT_EQ(saved.records(), 213);
    for (long i = 2; i <= saved.records(); ++i) {
        EXPECT_LE(ColByKind.compare(saved.at(i - 1), saved.at(i)), 0);
    }
}

// Gets the field column `code` into COLQ's current record.
bool GetColumnEntry(std::string_view code)
{
    // Kind and code are what the search compares; the other fields of the probe do not matter.
    ColRecord probe;
    probe.WHAT = kColField;
    probe.SPEC = code;
    return static_cast<bool>(COLQ.get(COLQ.find(ColByKind, probe)));
}

class FormatTest : public ColumnTest {
protected:
    void SetUp() override
    {
        ColumnTest::SetUp();
        DefaultColumns();
        // Names with "<", ">" and "&" make a missing or a doubled escape visible.
        COMQ.rec.HELMNAME = "Ann <Skipper>";
        COMQ.rec.CREWNAME = "Bob & Co";
        COMQ.rec.SAILNO = "GBR 1";
    }
};

TEST_F(FormatTest, ABlankFormatGivesTheValue)
{
    // With no format the given text comes back unchanged, markup included, and so it does for a
    // code that has no column.
    EXPECT_EQ(FormatColumnValue("HelmName", "<b>as is</b>"), "<b>as is</b>");
    EXPECT_EQ(FormatColumnValue("NoSuchColumn", "v"), "v");
}

TEST_F(FormatTest, NamesAreReplacedByTheCompetitorsFieldsEscaped)
{
    ASSERT_TRUE(GetColumnEntry("HelmName"));
    // `*` takes the text passed in, which is already escaped, while `CrewName` is read from the
    // current competitor and escaped here.
    COLQ.rec.HTML = "`*`<br>`CrewName`";
    ASSERT_TRUE(COLQ.put());
    EXPECT_EQ(FormatColumnValue("HelmName", "Ann &lt;Skipper&gt;"), "Ann &lt;Skipper&gt;<br>Bob &amp; Co");
    // A name without a column, and a field set aside, cannot be embedded.
    COLQ.rec.HTML = "<i>`sailno`</i> `Nobody`";
    ASSERT_TRUE(COLQ.put());
    // A name in a format matches its column whatever the case, so `sailno` finds SailNo.
    EXPECT_EQ(FormatColumnValue("HelmName", "x"), "<i>GBR 1</i> `!ERR!Nobody!ERR!`");
}

// The cell's own text reaches the format already published: escaped once, or a link.
TEST_F(FormatTest, TheCellsOwnTextGoesInAsPublished)
{
    ASSERT_TRUE(GetColumnEntry("HelmName"));
    COLQ.rec.HTML = "<b>`*`</b> (`crewname`)";
    ASSERT_TRUE(COLQ.put());
    struct Case {
        std::string_view cell;
        std::string_view published;
    };
    for (const Case c : {Case{"Ann &amp; Bo", "<b>Ann &amp; Bo</b> (Bob &amp; Co)"},
                         Case{"<a href=\"https://x.org/?a=1&amp;b=2\">Ann</a>",
                              "<b><a href=\"https://x.org/?a=1&amp;b=2\">Ann</a></b> (Bob &amp; Co)"},
                         Case{"&nbsp;", "<b>&nbsp;</b> (Bob &amp; Co)"}}) {
        // A second escape would turn "&amp;" into "&amp;amp;" and break the link's tag, so the
        // text has to go in untouched.
        EXPECT_EQ(FormatColumnValue("HelmName", c.cell), c.published) << c.cell;
    }
}

TEST_F(FormatTest, EachCompetitorGetsItsOwnValuesAndChangesToTheColumnsCount)
{
    ASSERT_TRUE(GetColumnEntry("SailNo"));
    COLQ.rec.HTML = "`Club`/`*`";
    ASSERT_TRUE(COLQ.put());
    // The format stays the same and only the competitor changes, so a value kept from the call
    // before would show up as the wrong club.
    for (std::string_view club : {"RYC", "SYC", "A&B"}) {
        COMQ.rec.CLUB = club;
        EXPECT_EQ(FormatColumnValue("SailNo", "GBR 1"), std::string(club == "A&B" ? "A&amp;B" : club) + "/GBR 1");
    }
    // Once the Club column is set aside, the format can no longer name it.
    Table<ColRecord> work = COLQ;
    // Rebuilds the table from the copy without Club. The format naming it was stored earlier, so
    // the missing column has to be noticed when the cell is made.
    COLQ.free();
    for (long i = 1; i <= work.records(); ++i) {
        if (!(work.at(i).SPEC == "Club")) {
            COLQ.rec = work.at(i);
            COLQ.add(ColByKind);
        }
    }
    EXPECT_EQ(FormatColumnValue("SailNo", "GBR 1"), "`!ERR!Club!ERR!`/GBR 1");
}

TEST_F(SeriesTest, GridColumnsByPositionAndByKind)
{
    // The grid's columns count from 1 in the order they are added; the map entry below gives the
    // way back, from kind and code to position 2.
    GRIDCOLQ.rec.WHAT = kColField;
    GRIDCOLQ.rec.SPEC = "SailNo";
    GRIDCOLQ.add();
    GRIDCOLQ.rec.WHAT = kColRaces;
    GRIDCOLQ.rec.SPEC = "12";
    GRIDCOLQ.add();
    GRIDCOLMAPQ.rec.WHAT = kColRaces;
    GRIDCOLMAPQ.rec.SPEC = "12";
    GRIDCOLMAPQ.rec.COL = 2;
    GRIDCOLMAPQ.add(GridColMapByKind);
    // Starting values that no answer uses, so the later 0 and empty text show that a position past
    // the end resets both.
    std::int32_t what = -1;
    std::string spec = "x";
    EXPECT_TRUE(GetViewColumn(2, what, spec));
    EXPECT_EQ(what, kColRaces);
    EXPECT_EQ(spec, "12");
    EXPECT_FALSE(GetViewColumn(3, what, spec));
    EXPECT_EQ(what, 0);
    EXPECT_EQ(spec, "");
    EXPECT_EQ(GetViewColumnIndex(kColRaces, "12"), 2);
    // 0 means the column is not in the grid, as positions start at 1.
    EXPECT_EQ(GetViewColumnIndex(kColField, "Rank"), 0);
}

} // namespace
} // namespace km::series
