// Person matching: names compared leniently (case, blanks, hyphens, apostrophes, accents and
// nicknames), and the colour of a person's ISAFID cell by the rule or by the user's choice.
#include "fedlink/person_matching.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fedlink/recording_sailor_grid.h"

namespace fedlink {
namespace {

struct NamePair {
    const char* a;
    const char* b;
    // Held as a number because EXPECT_EQ compares COMPAREN's result exactly: a match must return
    // 1, not just something other than zero.
    int same;
};

// A nickname matches its full name in either order, but the match is not carried further: AL and
// ALAN both equal ALLAN and still differ from each other. Code that groups people by this
// comparison cannot assume that two names equal to a third are equal.
TEST(PersonMatching, NamesAreComparedLeniently)
{
    // The names are single-byte text, so \xE9 is one character. A hyphen counts as a blank, while
    // apostrophes, backquotes and backslashes are dropped: Smith-Jones equals SMITH JONES but not
    // SMITHJONES, and O'Brien equals OBRIEN.
    const NamePair cases[] = {
        {"robert", "ROBERT", 1},
        {"  Ann ", "ANN", 1},
        {"BOB", "ROBERT", 1},
        {"ROBERT", "BOB", 1},
        {"Rob", "robert", 1},
        {"BOBBY", "ROBERT", 0},
        {"MATT", "MAT", 0},
        {"AL", "ALAN", 0}, // both stand for ALLAN
        {"AL", "ALLAN", 1},
        {"ALAN", "ALLAN", 1}, // ALAN is ALLAN's nickname
        {"BEN", "BENNY", 0},  // two nicknames of one name
        {"LIZZY", "Elizabeth", 1},
        {"TOM", "THOMAS", 1},
        {"TOM", "TOMMY", 0},
        {"Jos\xE9", "JOSE", 1},
        {"JOS\xC9", "jose", 1},
        {"M\xFCller", "MULLER", 1},
        {"Fran\xE7ois", "FRANCOIS", 1},
        {"Ha\xFF", "HAY", 1},        // a small accented letter without a capital
        {"Bj\xF8rn", "BJORN", 0},    // not an accent of the table
        {"Bj\xF8rn", "BJ\xD8RN", 1}, // but its capital is
        {"Smith-Jones", "SMITH JONES", 1},
        {"O'Brien", "OBRIEN", 1},
        {"D`Arcy", "darcy", 1},
        {"Back\\slash", "BACKSLASH", 1},
        {"Smith-Jones", "SMITHJONES", 0},
        {"", "", 1},
        {"", "ANN", 0},
        {"ANN", "", 0},
        {"Ann Marie", "ANN", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(COMPAREN(c.a, c.b), c.same) << '"' << c.a << "\" ~ \"" << c.b << '"';
    }
}

TEST(PersonMatching, AccentsOfTheTableFoldToTheirPlainLetters)
{
    // Folding keeps the case and the length: 27 small letters give 27, and both \xFF and \xFD end
    // as y.
    EXPECT_EQ(
        REPLACEA("\xE0\xE1\xE2\xE3\xE5\xE4\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF9\xFA\xFB"
                 "\xFC\xFF\xFD"),
        "aaaaaaceeeeiiiinooooouuuuyy");
    EXPECT_EQ(
        REPLACEA("\xC0\xC1\xC2\xC3\xC5\xC4\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5\xD6\xD9\xDA\xDB"
                 "\xDC\xDD"),
        "AAAAAACEEEEIIIINOOOOOUUUUY");
    // Neither \xF8 nor \xD8 becomes an o, so the BJ\xD8RN pair above matches by letter case and
    // not by folding.
    EXPECT_EQ(REPLACEA("\xF8\xE6\xDF\xD8 plain"), "\xF8\xE6\xDF\xD8 plain");
}

// One person on row 4, as the main program holds it and as the federation gives it.
struct PersonCase {
    const char* what;
    const char* name;
    const char* gender;
    const char* given;
    const char* family;
    const char* federationGender;
    // The colour the person holds before the call, chosen in most rows to differ from the expected
    // one so that a change shows.
    int stored;
    // Expected both as COLOURIS's result and as the colour left in the person.
    int state;
    int paint;
};

// The automatic colours are decided afresh on each call, from the name against given plus family
// name and from the gender, where an empty federation gender is no objection. A colour the user
// chose stays whatever the names say: the user's red survives a full match.
TEST(PersonMatching, TheIdCellIsColouredByTheRuleUnlessTheUserChoseTheColour)
{
    const PersonCase cases[] = {
        {"names and gender agree", "Ann Smith", "F", "ANN", "SMITH", "F", kAutoRed, kAutoGreen, kGreenPaint},
        {"nickname and accents", "Bob Mu\xF1oz-Diaz", "M", "Robert", "MUNOZ DIAZ", "M", kAutoRed, kAutoGreen,
         kGreenPaint},
        {"three-word name", "Jan van Dijk", "M", "JAN", "VAN DIJK", "M", kAutoGreen, kAutoGreen, kGreenPaint},
        {"an empty federation gender", "Ann Smith", "F", "ANN", "SMITH", "", kAutoRed, kAutoGreen, kGreenPaint},
        {"a gender that differs", "Ann Smith", "F", "ANN", "SMITH", "M", kAutoGreen, kAutoRed, kRedPaint},
        {"genders compare exactly", "Ann Smith", "F", "ANN", "SMITH", "f", kAutoGreen, kAutoRed, kRedPaint},
        {"another given name", "Ann Smith", "F", "ANNA", "SMITH", "F", kAutoGreen, kAutoRed, kRedPaint},
        {"another family name", "Ann Smith", "F", "ANN", "SMYTH", "F", kAutoRed, kAutoRed, kRedPaint},
        {"a one-word name", "Smith", "F", "ANN", "SMITH", "F", kAutoRed, kAutoRed, kRedPaint},
        {"nothing from the federation", "Ann Smith", "F", "", "", "", kAutoGreen, kAutoRed, kRedPaint},
        {"the user's green", "Ann Smith", "F", "", "", "", kUserGreen, kUserGreen, kGreenPaint},
        {"the user's amber", "Ann Smith", "F", "BOB", "JONES", "M", kUserAmber, kUserAmber, kAmberPaint},
        {"the user's red", "Ann Smith", "F", "ANN", "SMITH", "F", kUserRed, kUserRed, kRedPaint},
    };
    for (const auto& c : cases) {
        FedlinkState state;
        // This extra person puts the tested one at index 2 on row 4, so an index mistaken for a
        // row, or the reverse, would be noticed.
        state.people.ADDCOMP();
        CompRecord& p = state.people.at(state.people.ADDCOMP());
        p.ROW = 4;
        p.NAME = c.name;
        p.GENDERS = c.gender;
        p.FIRSTNAM = c.given;
        p.LASTNAME = c.family;
        p.GENDERI = c.federationGender;
        p.COLOUR = c.stored;
        test::RecordingSailorGrid grid;
        int row = 4;
        // COLOURIS takes the row and writes the index of the person it found here, hence variables
        // instead of constants.
        int element = 0;
        EXPECT_EQ(COLOURIS(state, grid, row, element), c.state) << c.what;
        EXPECT_EQ(element, 2) << c.what;
        EXPECT_EQ(p.COLOUR, c.state) << c.what;
        EXPECT_EQ(grid.painted(4), c.paint) << c.what;
        // The series counts as changed when the colour moved: red that stays red after a differing
        // family name leaves the flag down.
        EXPECT_EQ(state.changed, c.state != c.stored) << c.what;
    }
}

TEST(PersonMatching, ARowTheFederationKnowsNothingOfIsPointedOutEachTimeItIsColoured)
{
    FedlinkState state;
    CompRecord& p = state.people.at(state.people.ADDCOMP());
    p.ROW = 1;
    p.NAME = "Ann Smith";
    test::RecordingSailorGrid grid;
    for (int time = 1; time <= 2; ++time) {
        // Cleared on each pass so that the second one has to raise the flag itself, although the
        // colour is already kAutoRed by then.
        state.changed = false;
        // Row 0 with a given index asks the other way round: the person is taken by index 1 and
        // his row comes back in the variable.
        int row = 0;
        int element = 1;
        EXPECT_EQ(COLOURIS(state, grid, row, element), kAutoRed);
        EXPECT_EQ(row, 1);
        EXPECT_TRUE(state.changed) << time;
        EXPECT_EQ(grid.painted(1), kRedPaint);
    }
}

TEST(PersonMatching, ARowThatShowsNobodyIsLeftAlone)
{
    FedlinkState state;
    // Somebody has to be in the list, so that the call fails to find row 7 and not merely an empty
    // list.
    state.people.at(state.people.ADDCOMP()).ROW = 1;
    test::RecordingSailorGrid grid;
    int row = 7;
    int element = 0;
    EXPECT_EQ(COLOURIS(state, grid, row, element), 0);
    EXPECT_EQ(grid.painted(7), 0);
    EXPECT_FALSE(state.changed);
}

} // namespace
} // namespace fedlink
