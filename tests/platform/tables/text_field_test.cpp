#include "platform/tables/table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace {

using platform::tables::Asc;
using platform::tables::Table;
using platform::tables::Text;
using platform::tables::TextField;

// The widths on either side of the change from texts held in the record to texts held out of line.
constexpr std::size_t kNarrow = platform::tables::kInlineTextWidth;
constexpr std::size_t kWide = platform::tables::kInlineTextWidth + 1;

template <std::size_t W> void ExpectCutAndClipped(const char* text, const std::string& expected)
{
    Text<W> field = text;
    EXPECT_EQ(field.str(), expected) << W << " '" << text << "'";
    EXPECT_EQ(field.size(), expected.size());
    EXPECT_STREQ(field.c_str(), expected.c_str());
    EXPECT_EQ(field.empty(), expected.empty());
    Text<W> again;
    again = std::string(text);
    EXPECT_TRUE(again == field);
}

TEST(TextField, NarrowAndWideTextsAreCutAndClippedAlike)
{
    const std::string longText(200, 'x');
    ExpectCutAndClipped<kNarrow>("", "");
    ExpectCutAndClipped<kWide>("", "");
    ExpectCutAndClipped<kNarrow>("   ", "");
    ExpectCutAndClipped<kWide>("   ", "");
    ExpectCutAndClipped<kNarrow>("0123456789ABC", "0123456789");
    ExpectCutAndClipped<kWide>("0123456789ABC", "0123456789A");
    ExpectCutAndClipped<kNarrow>("01234567  AB", "01234567");
    ExpectCutAndClipped<kWide>("012345678  AB", "012345678");
    ExpectCutAndClipped<kNarrow>(" a b ", " a b");
    ExpectCutAndClipped<kWide>(" a b ", " a b");
    ExpectCutAndClipped<100>(longText.c_str(), std::string(100, 'x'));
    ExpectCutAndClipped<1>("ab", "a");
}

// A field is assigned only through its own width: no caller can hand it another (a wider one would
// write past a narrow field's bytes).
template <class Field>
concept TakesAWidth = requires(Field& field)
{
    field.assign(std::string_view(), std::size_t{1000});
};
static_assert(!TakesAWidth<TextField> && !TakesAWidth<Text<kNarrow>> && !TakesAWidth<Text<kWide>>);

TEST(TextField, ClearingEmptiesNarrowAndWideFieldsAlike)
{
    Text<kNarrow> narrow = "narrow";
    Text<kWide> wide = "wide enough";
    narrow.clear();
    wide.clear();
    EXPECT_TRUE(narrow.empty());
    EXPECT_TRUE(wide.empty());
    EXPECT_STREQ(wide.c_str(), "");
    wide = "again";
    EXPECT_EQ(wide.str(), "again");
}

TEST(TextField, WideTextsCopyMoveAndGrowWithoutSharing)
{
    Text<40> a = "short";
    Text<40> b = a;
    b = "a much longer text than before";
    EXPECT_EQ(a.str(), "short");
    EXPECT_EQ(b.str(), "a much longer text than before");
    a = b;
    b = "x";
    EXPECT_EQ(a.str(), "a much longer text than before");
    EXPECT_EQ(b.str(), "x");

    Text<40> moved = std::move(a);
    EXPECT_EQ(moved.str(), "a much longer text than before");
    a = "used again"; // a moved-from field is an empty one
    EXPECT_EQ(a.str(), "used again");
    b = std::move(moved);
    EXPECT_EQ(b.str(), "a much longer text than before");

    auto& self = b;
    b = self;
    EXPECT_EQ(b.str(), "a much longer text than before");
    b = ""; // emptied, then grown again in the block it keeps
    EXPECT_TRUE(b.empty());
    EXPECT_STREQ(b.c_str(), "");
    b = "again";
    EXPECT_EQ(b, "again");
}

// Copies of a wide field that holds nothing (never set, emptied in its block, moved from) are made
// without a call out of line: each must still read as empty, and a copy over a field that holds a
// text must empty it, whatever the source's state.
TEST(TextField, CopiesOfEmptyAndFilledWideTextsReadAsTheirSource)
{
    Text<kWide> emptied = "was set";
    emptied = "";
    Text<kWide> movedFrom = "moved";
    Text<kWide> taken = std::move(movedFrom);
    const Text<kWide> filled = "eleven byte";
    struct Case {
        const char* name;
        const Text<kWide>* source;
    };
    const Case cases[] = {
        {"never set", nullptr}, {"emptied", &emptied}, {"moved from", &movedFrom}, {"filled", &filled}};
    const Text<kWide> neverSet;
    for (const Case& c : cases) {
        const Text<kWide>& source = c.source != nullptr ? *c.source : neverSet;
        const std::string expected = source.str();
        Text<kWide> copied = source;
        EXPECT_EQ(copied.str(), expected) << c.name;
        EXPECT_STREQ(copied.c_str(), expected.c_str()) << c.name;
        Text<kWide> overText = "a text to be replaced";
        overText = source;
        EXPECT_EQ(overText.str(), expected) << c.name;
        EXPECT_STREQ(overText.c_str(), expected.c_str()) << c.name;
        Text<kWide> overEmpty;
        overEmpty = source;
        EXPECT_EQ(overEmpty.str(), expected) << c.name;
        // The copy is its own: changing it leaves the source as it was.
        copied = "changed";
        overText = "changed";
        EXPECT_EQ(source.str(), expected) << c.name;
    }
    EXPECT_EQ(taken.str(), "moved");
    // Records of narrow and wide fields, empty or not, copy field by field.
    Text<kNarrow> narrow = "inline";
    const Text<kNarrow> narrowCopy = narrow;
    narrow = "";
    EXPECT_EQ(narrowCopy.str(), "inline");
    EXPECT_TRUE(narrow.empty());
}

TEST(TextField, AssigningAPartOfItsOwnTextKeepsThatPart)
{
    Text<kNarrow> narrow = "abcdefgh";
    narrow = narrow.view().substr(2, 3);
    EXPECT_EQ(narrow.str(), "cde");
    Text<40> wide = "abcdefghijklmnop";
    wide = wide.view().substr(4);
    EXPECT_EQ(wide.str(), "efghijklmnop");
    // A text longer than the block it came from, built from it and cut at the width.
    wide = wide + "+" + wide.str() + "+" + wide.str() + "+" + wide.str();
    EXPECT_EQ(wide.str(), "efghijklmnop+efghijklmnop+efghijklmnop+e");
}

TEST(TextField, TextsOfOtherWidthsConvertAndCompare)
{
    Text<4> narrow = "ABCDEF";
    Text<40> wide = narrow;
    EXPECT_EQ(wide.str(), "ABCD");
    wide = "ABCDEFGH";
    narrow = wide;
    EXPECT_EQ(narrow.str(), "ABCD");
    EXPECT_TRUE(narrow == Text<40>("ABCD  "));
    EXPECT_LT(narrow, Text<40>("ABCE"));
    const std::string_view view = wide;
    EXPECT_EQ(view, "ABCDEFGH");
    const std::string copy = wide;
    EXPECT_EQ(copy, "ABCDEFGH");
}

#define WIDE_FIELDS(X)                                                                                                 \
    X(HANDLE, LONG, 0)                                                                                                 \
    X(CODE, STRING, 4)                                                                                                 \
    X(NAME, STRING, 60)                                                                                                \
    X(NOTES, STRING, 1000)

struct Person {
    WIDE_FIELDS(TABLE_DECLARE_FIELD)
};
#define WIDE_DESC(label, type, width) TABLE_FIELD_DESC(Person, label, type, width),
const platform::tables::FieldDesc<Person> kPersonFields[] = {WIDE_FIELDS(WIDE_DESC)};

TEST(TextField, EntriesHoldTheirOwnCopiesOfWideTexts)
{
    Table<Person> people{Asc<&Person::HANDLE>};
    for (int h = 1; h <= 300; ++h) {
        people.rec.HANDLE = h;
        people.rec.NAME = "Person number " + std::to_string(h);
        people.rec.NOTES = std::string(static_cast<std::size_t>(h), 'n');
        people.add();
    }
    people.clearRecord();
    EXPECT_TRUE(people.rec.NAME.empty());
    ASSERT_TRUE(people.get(7));
    people.rec.NAME = "changed in rec only";
    EXPECT_EQ(people.at(7).NAME.str(), "Person number 7");
    ASSERT_TRUE(people.put());
    EXPECT_EQ(people.at(7).NAME.str(), "changed in rec only");
    EXPECT_EQ(people.at(300).NOTES.size(), 300u);

    Table<Person> copy = people;
    people.free();
    EXPECT_EQ(copy.records(), 300);
    EXPECT_EQ(copy.at(7).NAME.str(), "changed in rec only");
    EXPECT_EQ(copy.at(250).NOTES.str(), std::string(250, 'n'));

    const auto& notes = kPersonFields[3];
    notes.of(copy.rec).setText(std::string(1200, 'y') + "  ");
    EXPECT_EQ(notes.of(copy.rec).asText().size(), 1000u);
    const auto& code = kPersonFields[1];
    code.of(copy.rec).setText("ABCDEF");
    EXPECT_EQ(static_cast<std::string_view>(code.of(copy.rec).asText()), "ABCD");
}

} // namespace
