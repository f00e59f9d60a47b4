/*
 * Checks the in-memory record table and its text fields through a small record type, Boat. Most
 * table tests start from a helper that adds rows in handle order, and another helper reduces the
 * outcome to a list of handles. The tests revolve around the current record, rec: keyed gets take
 * the sought values from it, successful gets fill it, and add and put store it. They also follow
 * the state kept beside the entries, namely the entry last read, the known sort order and two
 * generation numbers.
 */
#include "platform/tables/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using platform::tables::Asc;
using platform::tables::Desc;
using platform::tables::FieldType;
using platform::tables::Found;
using platform::tables::Key;
using platform::tables::Table;

// The field list is written once and expanded twice, into the members of Boat and into its
// descriptions, so the two cannot drift apart. The width counts only for STRING; the LONG and REAL
// fields carry 0.
#define TEST_FIELDS(X)                                                                                                 \
    X(HANDLE, LONG, 0)                                                                                                 \
    X(SAILNO, STRING, 8)                                                                                               \
    X(CLUB, STRING, 4)                                                                                                 \
    X(SCORE, REAL, 0)

struct Boat {
    TEST_FIELDS(TABLE_DECLARE_FIELD)
};

// The trailing comma makes each expansion one element of the array initializer below.
#define TEST_DESC(label, type, width) TABLE_FIELD_DESC(Boat, label, type, width),
// The elements follow the order of the field list: HANDLE is 0, SAILNO 1, CLUB 2 and SCORE 3. The
// FieldDesc test relies on these indexes.
const platform::tables::FieldDesc<Boat> kBoatFields[] = {TEST_FIELDS(TEST_DESC)};

// The rows may come in any order, since each is inserted at its place by handle. On return rec
// still holds the row passed last, and the entry added last counts as the one last read.
Table<Boat> Boats(std::vector<std::pair<int, std::string>> rows)
{
    // Naming the key on the empty table makes the handle order known from the start, so keyed adds
    // can maintain it.
    Table<Boat> t{Asc<&Boat::HANDLE>};
    for (const auto& [h, s] : rows) {
        // Blanks the whole record first, so that no field of the previous row gets into this one.
        t.rec = Boat{};
        t.rec.HANDLE = h;
        t.rec.SAILNO = s;
        t.add(Asc<&Boat::HANDLE>);
    }
    return t;
}

// Reads through at(), which takes a const table and so leaves rec and the entry last read alone.
// Positions run from 1 to records().
std::vector<int> Handles(const Table<Boat>& t)
{
    std::vector<int> out;
    for (long i = 1; i <= t.records(); ++i) {
        out.push_back(t.at(i).HANDLE);
    }
    return out;
}

TEST(TextField, AssignmentCutsAtTheWidthAndDropsTrailingBlanks)
{
    Boat b;
    // Twelve characters go into a width of 8, so "5678" is lost.
    b.SAILNO = "GBR 12345678";
    EXPECT_EQ(b.SAILNO.str(), "GBR 1234");
    b.SAILNO = "GBR 1   ";
    EXPECT_EQ(b.SAILNO.str(), "GBR 1");
    b.CLUB = "ab  cdef"; // cut first: "ab  ", then clipped
    EXPECT_EQ(b.CLUB.str(), "ab");
    // The four bytes just fit the width of 4; clipping the blank leaves 3. Counted as UTF-8
    // characters the lengths would differ.
    b.CLUB = "\xE9t\xE9 "; // widths are bytes of the code page
    EXPECT_EQ(b.CLUB.size(), 3u);
    b.CLUB = "a\tb\t"; // only blanks are clipped
    EXPECT_EQ(b.CLUB.str(), "a\tb\t");
    b.CLUB = static_cast<const char*>(nullptr);
    EXPECT_TRUE(b.CLUB.empty());
}

TEST(TextField, ComparesAfterClippingAndByUnsignedBytes)
{
    Boat b;
    b.SAILNO = "ABC";
    EXPECT_TRUE(b.SAILNO == "ABC   ");
    EXPECT_TRUE(b.SAILNO == std::string("ABC"));
    EXPECT_FALSE(b.SAILNO == "abc");
    Boat c;
    // 0xC9 is 201 as an unsigned byte but -55 as a signed char, which would put it before 'A'
    // (65).
    c.SAILNO = "\xC9"; // an accented capital sorts after every ASCII letter
    EXPECT_LT(platform::tables::CompareValues(b.SAILNO, c.SAILNO), 0);
    EXPECT_EQ("n:" + b.SAILNO, "n:ABC");
}

// What a get answers can be tested for truth only: compared with a number (a position's 0, an old
// error code) it would not compile, so a caller cannot mistake one way of saying "none" for another.
static_assert(!std::equality_comparable_with<Found, int>);
// Positions are long, so that type is ruled out as well as int.
static_assert(!std::equality_comparable_with<Found, long>);
static_assert(!std::is_convertible_v<Found, long>);
static_assert(std::is_same_v<decltype(std::declval<Table<Boat>&>().get(1L)), Found>);
// Unlike get, find answers with a position, where 0 stands for none.
static_assert(std::is_same_v<decltype(std::declval<Table<Boat>&>().find(Asc<&Boat::HANDLE>, Boat{})), long>);

TEST(Table, GetByPositionOutsideTheTableIsNotFoundAndKeepsTheRecord)
{
    auto t = Boats({{1, "A"}, {2, "B"}});
    ASSERT_TRUE(t.get(2));
    EXPECT_EQ(t.rec.SAILNO, "B");
    // With two entries these are the position just below the first, a negative one and the one
    // just past the last.
    for (long n : {0L, -1L, 3L}) {
        t.rec.SAILNO = "mine";
        EXPECT_FALSE(t.get(n)) << n;
        EXPECT_EQ(t.rec.SAILNO, "mine");
    }
}

TEST(Table, FindSaysNoneWithZeroAndGetOfThatPositionFindsNothing)
{
    auto t = Boats({{1, "A"}, {2, "B"}, {3, "C"}});
    Boat sought;
    sought.HANDLE = 7;
    // The sought values come from a record of the caller's own, so rec need not be set up for a
    // find.
    const long n = t.find(Asc<&Boat::HANDLE>, sought);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(t.get(n));
    sought.HANDLE = 3;
    EXPECT_EQ(t.find(Asc<&Boat::HANDLE>, sought), 3);
}

TEST(Table, GetByKeyFindsTheEntryOrKeepsTheRecord)
{
    auto t = Boats({{5, "E"}, {1, "A"}, {3, "C"}});
    // Added as 5, 1, 3 but kept by handle, which puts handle 3 at position 2 below.
    EXPECT_EQ(Handles(t), (std::vector<int>{1, 3, 5}));
    t.rec.HANDLE = 3;
    ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>));
    EXPECT_EQ(t.rec.SAILNO, "C");
    EXPECT_EQ(t.pointer(), 2);
    // Handle 4 would lie between 3 and 5. The miss must leave both the sought key and the other
    // fields of rec as the caller set them.
    t.rec.HANDLE = 4;
    t.rec.SAILNO = "kept";
    EXPECT_FALSE(t.get(Asc<&Boat::HANDLE>));
    EXPECT_EQ(t.rec.SAILNO, "kept");
    EXPECT_EQ(t.rec.HANDLE, 4);
    // A key the table is not in order of is searched entry by entry.
    t.rec.SAILNO = "E";
    ASSERT_TRUE(t.get(Asc<&Boat::SAILNO>));
    EXPECT_EQ(t.rec.HANDLE, 5);
}

// The table is first in club order, then sorted by handle so that the club order is no longer the
// known one. Both ways of searching must stop at handle 3, the first of the two "B" entries, and
// not at 4.
TEST(Table, FindsTheFirstOfEqualEntriesInEitherSearch)
{
    Table<Boat> t{Asc<&Boat::CLUB>};
    for (int h : {1, 2, 3, 4}) {
        t.rec.HANDLE = h;
        t.rec.CLUB = h <= 2 ? "A" : "B";
        t.add(Asc<&Boat::CLUB>);
    }
    t.rec.CLUB = "B";
    ASSERT_TRUE(t.get(Asc<&Boat::CLUB>));
    EXPECT_EQ(t.rec.HANDLE, 3);
    t.sort(Asc<&Boat::HANDLE>);
    t.rec.CLUB = "B";
    ASSERT_TRUE(t.get(Asc<&Boat::CLUB>));
    EXPECT_EQ(t.rec.HANDLE, 3);
}

TEST(Table, PutAndAppendOutOfOrderStillFindEveryEntry)
{
    auto t = Boats({{1, "A"}, {2, "B"}, {3, "C"}});
    ASSERT_TRUE(t.get(1));
    t.rec.HANDLE = 9; // breaks the handle order
    // The entries now run 9, 2, 3. A search by halves for 9 would look at 2 in the middle, go
    // right and miss position 1, so the table must stop relying on the handle order.
    ASSERT_TRUE(t.put());
    t.rec.HANDLE = 2;
    ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>));
    EXPECT_EQ(t.rec.SAILNO, "B");
    t.rec.HANDLE = 9;
    ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>));
    EXPECT_EQ(t.rec.SAILNO, "A");
    t.rec.HANDLE = 0;
    t.rec.SAILNO = "Z";
    t.add(); // appended below every handle
    t.rec.HANDLE = 0;
    ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>));
    EXPECT_EQ(t.rec.SAILNO, "Z");
}

TEST(Table, ChangeRewritesOneEntryInPlaceAndLeavesTheRecordAlone)
{
    auto t = Boats({{1, "A"}, {2, "B"}, {3, "C"}});
    // Makes position 3 the entry last read, so that the change to position 1 below can be seen not
    // to move it.
    ASSERT_TRUE(t.get(3));
    t.rec.CLUB = "mine";
    const auto g = t.generation();
    ASSERT_TRUE(t.change(1, [](Boat& b) { b.CLUB = "RYC"; }));
    EXPECT_EQ(t.at(1).CLUB, "RYC");
    EXPECT_EQ(t.at(1).SAILNO, "A");
    EXPECT_NE(t.generation(), g);
    EXPECT_EQ(t.rec.CLUB, "mine"); // the current record and the entry last read stay
    EXPECT_EQ(t.pointer(), 3);
    // Put writes to the entry last read, which is still position 3 and not the changed position 1.
    ASSERT_TRUE(t.put());
    EXPECT_EQ(t.at(3).CLUB, "mine");

    int calls = 0;
    // Positions 0 and 4 lie just outside the three entries; the function must not be called at
    // all, as there is no entry to hand it.
    EXPECT_FALSE(t.change(0, [&](Boat&) { ++calls; }));
    EXPECT_FALSE(t.change(4, [&](Boat&) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST(Table, ChangeOutOfOrderStillFindsEveryEntry)
{
    auto t = Boats({{1, "A"}, {2, "B"}, {3, "C"}});
    // Leaves 9, 2, 3, so a handle search must not rely on the old order even though the change
    // bypassed rec and put.
    ASSERT_TRUE(t.change(1, [](Boat& b) { b.HANDLE = 9; })); // breaks the handle order
    for (const auto& [h, s] : std::vector<std::pair<int, std::string>>{{2, "B"}, {3, "C"}, {9, "A"}}) {
        t.rec.HANDLE = h;
        ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>)) << h;
        EXPECT_EQ(t.rec.SAILNO, s);
    }
}

TEST(Table, PutAndRemoveNeedAnEntryLastRead)
{
    Table<Boat> t;
    EXPECT_FALSE(t.put());
    EXPECT_FALSE(t.remove());
    t.rec.HANDLE = 1;
    t.add();
    t.rec.HANDLE = 2;
    t.add();
    // An add makes the new entry the one last read, so a put can follow without a get.
    EXPECT_EQ(t.pointer(), 2);
    t.rec.SAILNO = "second";
    ASSERT_TRUE(t.put()); // the entry just added
    EXPECT_EQ(t.at(2).SAILNO, "second");
    ASSERT_TRUE(t.get(1));
    ASSERT_TRUE(t.remove());
    EXPECT_EQ(Handles(t), (std::vector<int>{2}));
    // Removing an entry leaves none as last read. Otherwise a second remove would take the
    // neighbour that moved into its position.
    EXPECT_FALSE(t.remove()); // nothing read since
}

TEST(Table, AddInKeyOrderGoesAfterEqualKeys)
{
    Table<Boat> t; // no known order: searched entry by entry
    for (auto [h, club] : std::vector<std::pair<int, const char*>>{{1, "B"}, {2, "A"}, {3, "B"}, {4, "C"}}) {
        t.rec.HANDLE = h;
        t.rec.CLUB = club;
        t.add(Asc<&Boat::CLUB>);
    }
    // Handle 2 ("A") goes before 1 ("B"), then 3 ("B") goes behind its equal 1, and 4 ("C") to the
    // end.
    EXPECT_EQ(Handles(t), (std::vector<int>{2, 1, 3, 4}));
    t.sort(Asc<&Boat::CLUB>); // now known: binary search gives the same place
    t.rec.HANDLE = 5;
    t.rec.CLUB = "B";
    // The new "B" goes behind handles 1 and 3 and before the "C" of handle 4, hence position 4.
    t.add(Asc<&Boat::CLUB>);
    EXPECT_EQ(Handles(t), (std::vector<int>{2, 1, 3, 5, 4}));
    EXPECT_EQ(t.pointer(), 4);
}

TEST(Table, AddAtPositionInsertsOrAppends)
{
    auto t = Boats({{1, "A"}, {2, "B"}});
    t.rec.HANDLE = 7;
    t.addAt(1);
    t.rec.HANDLE = 8;
    // A position past the end is no error: the entry is appended.
    t.addAt(99);
    EXPECT_EQ(Handles(t), (std::vector<int>{7, 1, 2, 8}));
}

TEST(Table, SortsByManyKeysEachWayAndStably)
{
    Table<Boat> t;
    struct Row {
        int h;
        const char* club;
        double score;
    };
    for (Row r : {Row{1, "B", 2}, Row{2, "A", 5}, Row{3, "B", 7}, Row{4, "A", 5}, Row{5, "a", 1}}) {
        t.rec.HANDLE = r.h;
        t.rec.CLUB = r.club;
        t.rec.SCORE = r.score;
        t.add();
    }
    // Within club "A", handles 2 and 4 tie at score 5 and keep the order they were added in;
    // within "B", 7 comes before 2, so handle 3 precedes 1.
    t.sort({Asc<&Boat::CLUB>, Desc<&Boat::SCORE>});
    EXPECT_EQ(Handles(t), (std::vector<int>{2, 4, 3, 1, 5})); // "a" after "B": case-sensitive bytes
    t.sort(Desc<&Boat::HANDLE>);
    EXPECT_EQ(Handles(t), (std::vector<int>{5, 4, 3, 2, 1}));
    t.rec.HANDLE = 3;
    ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>)); // binary search over a descending order
    EXPECT_EQ(t.rec.CLUB, "B");
}

TEST(Table, ClearEmptiesTheTableAndBlanksTheRecord)
{
    auto t = Boats({{1, "A"}});
    t.rec.SCORE = 3.5;
    // Freeing drops the entries but keeps rec; only clear blanks the record too.
    t.free();
    EXPECT_EQ(t.records(), 0);
    EXPECT_EQ(t.rec.SCORE, 3.5);
    t.clear();
    EXPECT_EQ(t.rec.SCORE, 0.0);
    EXPECT_TRUE(t.rec.SAILNO.empty());
    EXPECT_EQ(t.rec.HANDLE, 0);
}

TEST(Table, CopiesAreIndependent)
{
    auto t = Boats({{1, "A"}});
    Table<Boat> saved = t;
    ASSERT_TRUE(t.get(1));
    t.rec.SAILNO = "changed";
    ASSERT_TRUE(t.put());
    EXPECT_EQ(saved.at(1).SAILNO, "A");
}

TEST(Table, GenerationChangesWithTheEntriesOnly)
{
    auto t = Boats({{1, "A"}, {2, "B"}});
    Table<Boat> other = Boats({{1, "A"}, {2, "B"}});
    // Equal contents do not give equal numbers, so a remembered generation cannot be mistaken for
    // that of another table.
    EXPECT_NE(t.generation(), other.generation());
    auto g = t.generation();
    t.get(1);
    t.rec.HANDLE = 1;
    t.get(Asc<&Boat::HANDLE>);
    t.rec.SAILNO = "not stored";
    EXPECT_EQ(t.generation(), g); // reading and the current record do not count
    t.put();
    EXPECT_NE(t.generation(), g);
    // The get before each step gives remove an entry to work on. The free stands last because it
    // leaves nothing for a later get to read.
    for (auto change : std::vector<void (*)(Table<Boat>&)>{
             [](Table<Boat>& x) { x.add(); }, [](Table<Boat>& x) { x.addAt(1); }, [](Table<Boat>& x) { x.remove(); },
             [](Table<Boat>& x) { x.sort(Desc<&Boat::HANDLE>); }, [](Table<Boat>& x) { x.free(); }}) {
        g = t.generation();
        t.get(1);
        change(t);
        EXPECT_NE(t.generation(), g);
    }
    g = t.generation();
    // Assignment must not leave the old number in place, or a holder of it would take the replaced
    // entries for unchanged ones.
    t = other;
    EXPECT_NE(t.generation(), g);
}

// This number is narrower than generation(): put and change alter contents but leave each entry at
// its position, so they count there and not here.
TEST(Table, PlacesGenerationChangesWhenEntriesComeGoOrMoveOnly)
{
    auto t = Boats({{1, "A"}, {2, "B"}, {3, "C"}});
    auto g = t.placesGeneration();
    ASSERT_TRUE(t.get(2));
    t.rec.SAILNO = "put";
    t.put();
    t.change(1, [](Boat& b) { b.SAILNO = "changed"; });
    EXPECT_EQ(t.placesGeneration(), g); // changed where they lie
    for (auto change : std::vector<void (*)(Table<Boat>&)>{
             [](Table<Boat>& x) { x.add(); }, [](Table<Boat>& x) { x.addAt(1); }, [](Table<Boat>& x) { x.remove(); },
             [](Table<Boat>& x) { x.sort(Desc<&Boat::HANDLE>); }, [](Table<Boat>& x) { x.free(); }}) {
        g = t.placesGeneration();
        t.get(1);
        change(t);
        EXPECT_NE(t.placesGeneration(), g);
    }
    g = t.placesGeneration();
    t = Boats({{1, "A"}});
    EXPECT_NE(t.placesGeneration(), g);
    g = t.placesGeneration();
    // A move changes the number on both sides: the new table does not inherit it, and the emptied
    // one does not keep it.
    Table<Boat> moved = std::move(t);
    EXPECT_NE(moved.placesGeneration(), g);
    EXPECT_NE(t.placesGeneration(), g);
}

TEST(Table, AMoveChangesTheGenerationOfBothTables)
{
    auto t = Boats({{1, "A"}, {2, "B"}});
    ASSERT_TRUE(t.get(2));
    const auto g = t.generation();
    Table<Boat> moved = std::move(t);
    EXPECT_EQ(Handles(moved), (std::vector<int>{1, 2}));
    EXPECT_NE(moved.generation(), g);
    EXPECT_EQ(t.records(), 0); // NOLINT(bugprone-use-after-move): a moved-from table is empty
    EXPECT_NE(t.generation(), g);
    // Position 2 was last read before the move, but the emptied table must not remember it.
    EXPECT_FALSE(t.put());
    const auto before = t.generation();
    t = std::move(moved);
    EXPECT_EQ(t.records(), 2);
    EXPECT_NE(t.generation(), before);
    t.rec.HANDLE = 2;
    EXPECT_TRUE(t.get(Asc<&Boat::HANDLE>)); // the order came along
}

// Entries are stored many to a block: each keeps its address while others are added and removed,
// and the places of removed and freed entries are used again without mixing up contents.
TEST(Table, EntriesKeepTheirAddressWhileOthersComeAndGo)
{
    Table<Boat> t{Asc<&Boat::HANDLE>};
    auto addBoat = [&t](int h) {
        t.rec = Boat{};
        t.rec.HANDLE = h;
        t.rec.SAILNO = "S" + std::to_string(h);
        t.add(Asc<&Boat::HANDLE>);
    };
    for (int h = 2; h <= 1000; h += 2) {
        addBoat(h);
    }
    std::vector<const Boat*> places;
    for (long i = 1; i <= t.records(); ++i) {
        places.push_back(&t.at(i));
    }
    // Every fourth removed, then odd handles added in between.
    for (long i = t.records(); i >= 1; --i) {
        if (t.at(i).HANDLE % 8 == 0) {
            ASSERT_TRUE(t.get(i));
            ASSERT_TRUE(t.remove());
        }
    }
    for (int h = 1; h <= 1000; h += 2) {
        addBoat(h);
    }
    // 500 even handles, less the 125 divisible by 8, plus 500 odd ones.
    ASSERT_EQ(t.records(), 875);
    for (const Boat* place : places) {
        // Tests the handle the place holds now, not the one it was recorded for. A place taken
        // over by an odd handle is looked up under that handle.
        if (place->HANDLE % 8 != 0) {
            t.rec.HANDLE = place->HANDLE;
            ASSERT_TRUE(t.get(Asc<&Boat::HANDLE>));
            EXPECT_EQ(&t.at(t.pointer()), place);
        }
    }
    for (long i = 1; i <= t.records(); ++i) {
        const Boat& b = t.at(i);
        EXPECT_EQ(b.SAILNO, "S" + std::to_string(b.HANDLE));
        EXPECT_NE(b.HANDLE % 8, 0);
    }

    Table<Boat> copy = t;
    Table<Boat> moved = Boats({{5, "X"}});
    // Moves over a table that already has an entry; its "X" must be gone and the 875 moved ones
    // present.
    moved = std::move(copy);
    t.free();
    EXPECT_EQ(t.records(), 0);
    // Descending handles make each add insert at the front, the opposite of the ascending fill
    // above.
    for (int h = 3000; h > 2000; --h) {
        addBoat(h);
    }
    EXPECT_EQ(t.records(), 1000);
    EXPECT_EQ(t.at(1).HANDLE, 2001);
    EXPECT_EQ(t.at(1000).SAILNO, "S3000");
    ASSERT_EQ(moved.records(), 875);
    // Handle 1000 is divisible by 8 and was removed, so 999 is the last.
    EXPECT_EQ(moved.at(875).SAILNO, "S999");
}

// A load that says how many entries it expects has them made in one block taken for them; when it
// ends the block keeps only the pages its entries fill, and each entry stays where and as it was.
// Entries added beyond the block, and the next load after the table was emptied, go on as usual.
TEST(Table, ALoadExpectingItsEntriesKeepsThemAndGivesBackWhatItDidNotFill)
{
    using platform::tables::LargeRecordBlockBytes;
    constexpr int kExpected = 20000;
    // Fewer than expected, so that 5000 places stay unfilled and there is something to give back.
    constexpr int kAdded = 15000;
    Table<Boat> t{Asc<&Boat::HANDLE>};
    auto addBoats = [&t](int from, int to, std::vector<const Boat*>* places) {
        for (int h = from; h <= to; ++h) {
            Boat keyed;
            keyed.HANDLE = h;
            // The key goes in with the call; the remaining fields are then written straight into
            // the stored entry through the returned reference, without passing through rec.
            Boat& added = t.addToFill(keyed);
            added.SAILNO = "S" + std::to_string(h);
            if (places != nullptr) {
                places->push_back(&added);
            }
        }
    };
    // A failing ASSERT returns only from this lambda, not from the test that calls it.
    auto expectBoats = [&t](int count) {
        ASSERT_EQ(t.records(), count);
        for (int h = 1; h <= count; ++h) {
            ASSERT_EQ(t.at(h).HANDLE, h);
            ASSERT_EQ(t.at(h).SAILNO, "S" + std::to_string(h));
        }
    };
    // The count is not tied to one table, so the checks use differences from this starting value.
    const std::size_t before = LargeRecordBlockBytes();
    t.expect(kExpected);
    std::vector<const Boat*> places;
    addBoats(1, kAdded, &places);
    const std::size_t taken = LargeRecordBlockBytes() - before;
    EXPECT_GE(taken, kExpected * sizeof(Boat));
    t.fitMemory();
    const std::size_t kept = LargeRecordBlockBytes() - before;
    EXPECT_GE(kept, kAdded * sizeof(Boat));
    EXPECT_LT(kept, taken);
    expectBoats(kAdded);
    for (int h = 1; h <= kAdded; ++h) {
        // Giving memory back must not move the entries: the addresses noted while filling still
        // hold.
        ASSERT_EQ(&t.at(h), places[static_cast<std::size_t>(h - 1)]);
    }

    addBoats(kAdded + 1, kAdded + 1000, nullptr);
    expectBoats(kAdded + 1000);
    t.rec.HANDLE = 77;
    EXPECT_TRUE(t.get(Asc<&Boat::HANDLE>));
    EXPECT_EQ(t.rec.SAILNO, "S77");

    // The second load fills its block completely, so trimming has no whole unfilled part to drop
    // and must lose nothing.
    t.free();
    t.expect(kExpected);
    addBoats(1, kExpected, nullptr);
    t.fitMemory();
    expectBoats(kExpected);
    Table<Boat> copy = t;
    t.free();
    EXPECT_EQ(copy.at(kExpected).SAILNO, "S" + std::to_string(kExpected));
}

TEST(Table, KnowsWhenItsEntriesAreInTheOrderOfAKey)
{
    auto t = Boats({{1, "A"}, {2, "B"}, {3, "C"}});
    const Key<Boat> byHandle{Asc<&Boat::HANDLE>};
    const Key<Boat> byHandleAndSail{Asc<&Boat::HANDLE>, Asc<&Boat::SAILNO>};
    EXPECT_TRUE(t.inOrderOf(byHandle));
    EXPECT_FALSE(t.inOrderOf(byHandleAndSail)); // not known, though true here
    EXPECT_FALSE(t.inOrderOf(Key<Boat>{Desc<&Boat::HANDLE>}));
    ASSERT_TRUE(t.get(1));
    t.rec.HANDLE = 9;
    ASSERT_TRUE(t.put());
    EXPECT_FALSE(t.inOrderOf(byHandle));
    t.sort(byHandleAndSail);
    // Sorted by handle and then sail number, the entries are also in order of handle alone: a
    // leading part of the known key counts as known.
    EXPECT_TRUE(t.inOrderOf(byHandle));
    EXPECT_EQ(Handles(t), (std::vector<int>{2, 3, 9}));
}

TEST(Table, NumbersThatAreNoNumbersSortLast)
{
    Table<Boat> t;
    // Every < with a NaN is false, so plain comparison would make it equal to all numbers and give
    // the sort no consistent order. The table ranks NaN above the numbers instead: last when
    // ascending, first when descending.
    for (double s : {2.0, std::nan(""), -1.0, std::nan(""), 0.5}) {
        t.rec.SCORE = s;
        t.add();
    }
    t.sort(Asc<&Boat::SCORE>);
    EXPECT_EQ(t.at(1).SCORE, -1.0);
    EXPECT_EQ(t.at(3).SCORE, 2.0);
    EXPECT_TRUE(std::isnan(t.at(4).SCORE));
    EXPECT_TRUE(std::isnan(t.at(5).SCORE));
    t.sort(Desc<&Boat::SCORE>);
    EXPECT_TRUE(std::isnan(t.at(1).SCORE));
    EXPECT_EQ(t.at(3).SCORE, 2.0);
}

TEST(FieldDesc, ReachesFieldsByDescription)
{
    ASSERT_EQ(std::size(kBoatFields), 4u);
    EXPECT_EQ(kBoatFields[1].label, "SAILNO");
    EXPECT_EQ(kBoatFields[1].type, FieldType::String);
    EXPECT_EQ(kBoatFields[1].width, 8u);
    Boat b;
    // Writing through a description obeys the field's width just as direct assignment does: 13
    // characters are cut to 8.
    kBoatFields[1].of(b).setText("NED 123456789");
    EXPECT_EQ(b.SAILNO, "NED 1234");
    kBoatFields[0].of(b).asLong() = 12;
    EXPECT_EQ(b.HANDLE, 12);
    Key<Boat> k;
    // Builds a key at run time from a description's comparison; the flag true makes it descending,
    // so 3.0 comes first.
    k.add({kBoatFields[3].compare, true});
    Table<Boat> t;
    for (double s : {1.0, 3.0, 2.0}) {
        t.rec.SCORE = s;
        t.add();
    }
    t.sort(k);
    EXPECT_EQ(t.at(1).SCORE, 3.0);
}

} // namespace
