// Finding the boat a race officer types: prefixes, the last digits, numbers without their letters,
// alternative sail numbers, the resolve text and who is chosen among several candidates.
#include "keelmark/editing/sail_number_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace km::editing {
namespace {

struct Boat {
    const char* sailNo;
    const char* alt = "";
    const char* helm = "";
    bool excluded = false;
    bool hasResult = false;
    bool alias = false;
};

SailNoIndex IndexOf(const std::vector<Boat>& boats, SailNoMatching how = {})
{
    SailNoIndex index;
    index.how = how;
    std::int32_t handle = 0;
    for (const Boat& b : boats) {
        SailNoEntry e;
        e.handle = ++handle;
        e.rawValue = b.sailNo;
        e.label = std::string(b.sailNo) + " " + b.helm;
        e.excluded = b.excluded;
        e.hasResult = b.hasResult;
        e.alias = b.alias;
        e.resolveHaystack = ResolveHaystack({b.helm, b.sailNo, b.alt});
        AddSailNoEntry(index, std::move(e), b.alt);
    }
    SortSailNoRows(index);
    return index;
}

// The listed values of the candidates, joined by "|".
std::string Listed(const SailNoIndex& index, const SailNoMatch& m)
{
    std::string text;
    for (std::size_t i = 0; i < m.size(); ++i) {
        text += (i == 0 ? "" : "|") + CandidateOf(index, m, i).SAILNO;
    }
    return text;
}

TEST(SailNoTyped, ATrailingPlusAsksToRecordAtOnce)
{
    struct Case {
        const char* typed;
        const char* text;
        bool autoAdvance;
    };
    const Case cases[] = {
        {"123+", "123", true}, {"123", "123", false}, {"+", "+", false}, {"12+ ", "12", true}, {"", "", false},
    };
    for (const Case& c : cases) {
        const TypedSailNo t = ReadTypedSailNo(c.typed);
        EXPECT_EQ(t.text, c.text) << c.typed;
        EXPECT_EQ(t.autoAdvance, c.autoAdvance) << c.typed;
    }
}

TEST(SailNoMatching, TypedTextMeetsTheBoatsAsTheOptionsSay)
{
    const SailNoMatching prefix{};
    const SailNoMatching last3{true, 3, false};
    const SailNoMatching last0{true, 0, false};
    const SailNoMatching numbers{false, 0, true};
    struct Case {
        std::vector<Boat> boats;
        SailNoMatching how;
        const char* typed;
        const char* listed; // candidates in list order
        SailNoOutcome outcome;
        const char* chosen; // the value chosen, when one is
    };
    const std::vector<Case> cases = {
        // 12 names boat 12 exactly although 120 and 1234 begin with it too.
        {{{"1234"}, {"120"}, {"12"}}, prefix, "12", "12|120|1234", SailNoOutcome::Exact, "12"},
        {{{"123"}}, prefix, "12", "123", SailNoOutcome::Unique, "123"},
        {{{"123"}, {"456"}}, prefix, "7", "", SailNoOutcome::None, ""},
        {{{"120"}, {"125"}}, prefix, "12", "120|125", SailNoOutcome::Ambiguous, ""},
        // Two boats share the number typed in full: neither is named.
        {{{"5512"}, {"5512"}, {"55123"}}, prefix, "5512", "5512|5512|55123", SailNoOutcome::Ambiguous, ""},
        // Letters are compared without case, both texts trimmed.
        {{{"GBR 101"}, {"GBR 202"}}, prefix, " gbr 1 ", "GBR 101", SailNoOutcome::Unique, "GBR 101"},
        // The last three characters: both boats ending in 123 stay ambiguous.
        {{{"41123"}, {"5123"}, {"999"}}, last3, "123", "41123|5123", SailNoOutcome::Ambiguous, ""},
        {{{"41123"}, {"5124"}}, last3, "12", "41123|5124", SailNoOutcome::Ambiguous, ""},
        {{{"41123"}, {"5124"}}, last3, "124", "5124", SailNoOutcome::Unique, "5124"},
        // A tail shorter than the typed text can never match; N = 0 matches nothing.
        {{{"41123"}}, last3, "1123", "", SailNoOutcome::None, ""},
        {{{"123"}}, last0, "1", "", SailNoOutcome::None, ""},
        // Ignoring letters, GBR 0123 is 123; a value without digits is matched as it stands.
        {{{"GBR 0123"}}, numbers, "12", "123", SailNoOutcome::Unique, "123"},
        {{{"GBR 0123"}}, numbers, "123", "123", SailNoOutcome::Unique, "123"},
        {{{"GBR 0123"}}, numbers, "gbr", "", SailNoOutcome::None, ""},
        {{{"KOOKABURRA"}}, numbers, "koo", "KOOKABURRA", SailNoOutcome::Unique, "KOOKABURRA"},
        // As numbers, 12 names GBR 12 exactly among GBR 12 and IRL 123.
        {{{"IRL 123"}, {"GBR 12"}}, numbers, "12", "12|123", SailNoOutcome::Exact, "12"},
        // An alternative sail number is listed by itself, and found by the last digits too.
        {{{"GBR 7", "NED 77"}}, prefix, "ned", "NED 77", SailNoOutcome::Unique, "NED 77"},
        {{{"GBR 7", "NED 77"}}, SailNoMatching{true, 2, false}, "77", "NED 77", SailNoOutcome::Unique, "NED 77"},
        // ... but never by its number.
        {{{"GBR 7", "NED 77"}}, numbers, "77", "", SailNoOutcome::None, ""},
        // "*" lists everyone by the stored value.
        {{{"GBR 9"}, {"GBR 10"}}, numbers, "*", "GBR 10|GBR 9", SailNoOutcome::Ambiguous, ""},
    };
    for (const Case& c : cases) {
        const SailNoIndex index = IndexOf(c.boats, c.how);
        const SailNoMatch m = MatchSailNumbers(index, c.typed, "", SailNoFilter{});
        EXPECT_EQ(Listed(index, m), c.listed) << c.typed;
        const SailNoChoice choice = ChooseSailNoCandidate(index, m, c.typed, 0);
        EXPECT_EQ(choice.outcome, c.outcome) << c.typed;
        // The resolve box is offered exactly when the page asks for the ambiguity to be resolved.
        EXPECT_EQ(m.resolveShown, c.outcome == SailNoOutcome::Ambiguous) << c.typed;
        if (choice.outcome == SailNoOutcome::Unique || choice.outcome == SailNoOutcome::Exact) {
            EXPECT_EQ(CandidateOf(index, m, choice.candidate).SAILNO, c.chosen) << c.typed;
        }
    }
}

TEST(SailNoMatching, AliasesExcludedBoatsAndBoatsWithResultsAreLeftOutAsAsked)
{
    const SailNoIndex index =
        IndexOf({{"101"}, {"102", "", "", true}, {"103", "", "", false, true}, {"104", "", "", false, false, true}});
    struct Case {
        SailNoFilter filter;
        const char* listed;
    };
    const Case cases[] = {
        {{true, false}, "101|102|103"},
        {{false, false}, "101|103"},
        {{true, true}, "101|102"},
        {{false, true}, "101"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Listed(index, MatchSailNumbers(index, "10", "", c.filter)), c.listed);
    }
}

TEST(SailNoMatching, TheResolveTextNarrowsSeveralBoatsDownByTheirOtherFields)
{
    const SailNoIndex index =
        IndexOf({{"41123", "", "Sally Jones"}, {"5123", "", "Tom Brown"}, {"6123", "", "Sally Brown"}},
                SailNoMatching{true, 3, false});
    SailNoMatch m = MatchSailNumbers(index, "123", "", SailNoFilter{});
    EXPECT_TRUE(m.resolveShown);
    EXPECT_EQ(m.size(), 3u);

    m = MatchSailNumbers(index, "123", "BROWN", SailNoFilter{});
    EXPECT_EQ(Listed(index, m), "5123|6123");
    EXPECT_EQ(ChooseSailNoCandidate(index, m, "123", 0).outcome, SailNoOutcome::Ambiguous);

    m = MatchSailNumbers(index, "123", "sally b", SailNoFilter{});
    EXPECT_TRUE(m.resolveShown);
    EXPECT_EQ(Listed(index, m), "6123");
    EXPECT_EQ(ChooseSailNoCandidate(index, m, "123", 0).outcome, SailNoOutcome::Unique);

    // No text spans two fields.
    EXPECT_EQ(MatchSailNumbers(index, "123", "jones4", SailNoFilter{}).size(), 0u);

    // A boat typed in full needs no resolving: the text is not applied.
    const SailNoIndex exact = IndexOf({{"12", "", "Ann"}, {"120", "", "Bob"}});
    m = MatchSailNumbers(exact, "12", "bob", SailNoFilter{});
    EXPECT_FALSE(m.resolveShown);
    EXPECT_EQ(Listed(exact, m), "12|120");
}

TEST(SailNoMatching, AClickedRowChoosesAmongSeveral)
{
    const SailNoIndex index = IndexOf({{"120"}, {"125"}, {"129"}});
    const SailNoMatch m = MatchSailNumbers(index, "12", "", SailNoFilter{});
    const SailNoChoice clicked = ChooseSailNoCandidate(index, m, "12", 2);
    EXPECT_EQ(clicked.outcome, SailNoOutcome::Clicked);
    EXPECT_EQ(CandidateOf(index, m, clicked.candidate).SAILNO, "125");
    EXPECT_EQ(ChooseSailNoCandidate(index, m, "12", 4).outcome, SailNoOutcome::Ambiguous);
}

TEST(SailNoMatching, EqualValuesKeepTableOrderAndTheOwnValueBeforeTheAlternative)
{
    const SailNoIndex index = IndexOf({{"77", "", "first"}, {"GBR 1", "77", "second"}, {"77", "", "third"}});
    const SailNoMatch m = MatchSailNumbers(index, "77", "", SailNoFilter{});
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(CandidateOf(index, m, 0).HANDLE, 1);
    EXPECT_EQ(CandidateOf(index, m, 1).HANDLE, 2);
    EXPECT_EQ(CandidateOf(index, m, 2).HANDLE, 3);
    // The first is typed exactly but the second is the same number: still ambiguous, and the
    // resolve text decides.
    EXPECT_EQ(ChooseSailNoCandidate(index, m, "77", 0).outcome, SailNoOutcome::Ambiguous);
    EXPECT_TRUE(m.resolveShown);
    const SailNoMatch resolved = MatchSailNumbers(index, "77", "third", SailNoFilter{});
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(CandidateOf(index, resolved, 0).HANDLE, 3);
}

} // namespace
} // namespace km::editing
