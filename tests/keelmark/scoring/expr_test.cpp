/*
 * Tests the expression evaluator that scoring formulas run on: variables are bound by name, an
 * expression is evaluated, and its result is then read as text, integer or real. Evaluation
 * returns 0 or an error code, and errors are also shown as messages, which the fixture catches so
 * that tests can count and compare them. The variables, the last result and the depth of message
 * operations live outside the fixture, so the order of calls within a test matters. The later
 * tests cover how an operation limits the messages shown.
 */
#include "keelmark/scoring/expr.h"
#include "keelmark/services/message_service.h"
#include "keelmark/wiring/modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keelmark/series/tables.h"

namespace km::scoring {

using namespace km::series;
namespace {

// Base of the plain and the table-driven tests. The catcher lives as long as one test, so message
// counts start from nothing in each.
class Expressions : public ::testing::Test {
protected:
    std::vector<std::string> messages() const { return caught_.texts(); }
    void ClearMessages() { caught_.clear(); }

private:
    km::services::MessageCatcher caught_;
};

TEST_F(Expressions, IntegerVariableTimesTwoReadsAsIntegerAndReal)
{
    ClearExprVariables();
    BindIntegerVariable("s", 3);
    ASSERT_EQ(EvaluateExpression("s*2"), 0);
    EXPECT_EQ(ExprResultText(), "6");
    EXPECT_EQ(ExprResultInteger(), 6);
    EXPECT_EQ(ExprResultReal(), 6.0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Expressions, IntegerResultDropsTheFractionTowardZero)
{
    // The integer reading cuts rather than rounds or floors: 3.5 gives 3, and -3.5 gives -3, not
    // -4.
    ASSERT_EQ(EvaluateExpression("7/2"), 0);
    EXPECT_EQ(ExprResultInteger(), 3);
    EXPECT_EQ(ExprResultReal(), 3.5);
    ASSERT_EQ(EvaluateExpression("-7/2"), 0);
    EXPECT_EQ(ExprResultInteger(), -3);
    ASSERT_EQ(EvaluateExpression("10^20"), 0);
    EXPECT_EQ(ExprResultInteger(), 2147483647); // clamped, never undefined
}

TEST_F(Expressions, RealVariablesOfACustomRatingFormula)
{
    for (const char* name : {"r", "n", "e", "d", "a", "b"}) {
        BindRealVariable(name, 0.5);
    }
    // With the later value the formula gives 3600 * 0.5 + 0.5 = 1800.5; with the first one it
    // would give 0.75.
    BindRealVariable("e", 3600); // a repeated name: the later row wins
    ASSERT_EQ(EvaluateExpression("e * r + d"), 0);
    EXPECT_DOUBLE_EQ(ExprResultReal(), 1800.5);
}

struct ComparisonCase {
    const char* expression;
    std::int32_t expected;
};

class ComparisonFunctions : public Expressions, public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ComparisonFunctions, GiveOneOrZero)
{
    ASSERT_EQ(EvaluateExpression(GetParam().expression), 0) << GetParam().expression;
    EXPECT_EQ(ExprResultInteger(), GetParam().expected) << GetParam().expression;
}

// Equality allows a small tolerance: 0.1+0.2 misses 0.3 by about 5.6e-17 and still counts as
// equal, as does a difference of 2^-52, about 2.2e-16. A difference of 2^-40, about 9.1e-13,
// already counts as unequal, so the limit lies between these. The last case shows that comparisons
// can be used in sums: 1 * 10 + 0 = 10.
INSTANTIATE_TEST_SUITE_P(Table, ComparisonFunctions,
                         ::testing::Values(ComparisonCase{"gte(2, 2)", 1}, ComparisonCase{"gt(2, 2)", 0},
                                           ComparisonCase{"lt(1, 2)", 1}, ComparisonCase{"lte(3, 2)", 0},
                                           ComparisonCase{"eq(0.1+0.2, 0.3)", 1}, ComparisonCase{"ne(1, 1.0000001)", 1},
                                           ComparisonCase{"ne(0.1+0.2, 0.3)", 0}, ComparisonCase{"eq(1, 1 + 2^-40)", 0},
                                           ComparisonCase{"eq(1, 1 + 2^-52)", 1},
                                           ComparisonCase{"EQ('abc', 0)", 1}, // a text that is no number reads as 0
                                           ComparisonCase{"gte(5, 3) * 10 + lt(5, 3)", 10}));

struct ErrorCase {
    const char* expression;
    int code;
    const char* message;
};

class ExpressionErrors : public Expressions, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ExpressionErrors, ReturnTheCodeShowTheMessageAndLeaveNoResult)
{
    // With s bound, the table's unknown variable is k alone, and the other cases fail for the
    // reason their code names.
    BindIntegerVariable("s", 3);
    EXPECT_EQ(EvaluateExpression(GetParam().expression), GetParam().code);
    EXPECT_EQ(ExprLastError(), GetParam().code);
    // A failed evaluation must read as empty and zero, so that a caller who ignores the code does
    // not pick up an earlier result.
    EXPECT_EQ(ExprResultText(), "");
    EXPECT_EQ(ExprResultInteger(), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], GetParam().message);
}

// The message quotes the expression without its trailing blanks, as the case with k shows.
// Division by zero and the root of a negative number share code 1016, which has no wording of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionErrors,
    ::testing::Values(
        ErrorCase{"s +", 1010, "Illegal expression: s +"},
        ErrorCase{"s * k  ", 1011, "Invalid variable in this expression: s * k"},
        ErrorCase{"(s + 1", 1012, "Mismatched parenthesis in this expression: (s + 1"},
        ErrorCase{"ABS()", 1015,
                  "Some parameters of built-in functions that are used in this expression are omitted: ABS()"},
        ErrorCase{"gte(1)", 1015,
                  "Some parameters of built-in functions that are used in this expression are omitted: gte(1)"},
        ErrorCase{"s / 0", 1016, "Unknown error (1016) in this expression: s / 0"}, // any other code
        ErrorCase{"SQRT(0 - s)", 1016, "Unknown error (1016) in this expression: SQRT(0 - s)"}));

TEST_F(Expressions, ElevenVariablesWarnOnceAndTheEleventhIsUnknown)
{
    for (int i = 1; i <= 11; ++i) {
        BindIntegerVariable("v" + std::to_string(i), i);
    }
    ASSERT_EQ(EvaluateExpression("v10 * 2"), 0);
    EXPECT_EQ(ExprResultInteger(), 20);
    ASSERT_EQ(messages().size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this tests the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(messages()[0].rfind("Too many variables (11) for evaluation of - v10 * 2 - please tell", 0), 0u)
        << messages()[0];

    ClearMessages();
    // The list is still too long, so this evaluation shows the warning again and then the error
    // for the unknown name: two messages.
    EXPECT_EQ(EvaluateExpression("v11"), 1011);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(Expressions, LongNamesAreBoundUnderTheirFirstTenCharacters)
{
    BindIntegerVariable("abcdefghijkl", 5);
    // The name is cut when it is bound but not when an expression is read, so the full twelve
    // letters find no variable below.
    EXPECT_EQ(ExprVarQ.at(1).VAR.str(), "abcdefghij");
    ASSERT_EQ(EvaluateExpression("abcdefghij + 1"), 0);
    EXPECT_EQ(ExprResultInteger(), 6);
    EXPECT_EQ(EvaluateExpression("abcdefghijkl"), 1011);
}

TEST_F(Expressions, BlankExpressionShowsMissingAndGivesZero)
{
    // A blank expression returns 0 like a success; the message and the empty text are what tell it
    // apart.
    EXPECT_EQ(EvaluateExpression("   "), 0);
    EXPECT_EQ(ExprResultText(), "");
    EXPECT_EQ(ExprResultInteger(), 0);
    EXPECT_EQ(ExprResultReal(), 0.0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Missing expression!"});
}

TEST_F(Expressions, EvaluationKeepsTheVariableList)
{
    BindIntegerVariable("s", 4);
    BindIntegerVariable("r", 2);
    ASSERT_EQ(EvaluateExpression("s - r"), 0);
    EXPECT_EQ(ExprResultInteger(), 2);
    ASSERT_EQ(EvaluateExpression("s * r"), 0);
    EXPECT_EQ(ExprResultInteger(), 8);
    // Neither evaluation removed or added a row, so a caller can bind once and evaluate many
    // formulas.
    EXPECT_EQ(ExprVarQ.records(), 2);
}

TEST_F(Expressions, AnOperationShowsOnlyItsFirstExpressionError)
{
    // Operations nest by depth. The first error inside the outermost one is shown and later ones
    // are held back, though their codes are still returned.
    km::services::BeginMessageOperation();
    EXPECT_EQ(EvaluateExpression("1 +"), 1010);
    EXPECT_EQ(EvaluateExpression("zz"), 1011);
    km::services::BeginMessageOperation(); // a nested operation does not reopen the gate
    km::services::EndMessageOperation();
    EXPECT_EQ(EvaluateExpression("(1"), 1012);
    km::services::EndMessageOperation();
    EXPECT_EQ(messages(), std::vector<std::string>{"Illegal expression: 1 +"});

    EXPECT_EQ(EvaluateExpression("zz"), 1011); // after the operation every message shows again
    EXPECT_EQ(messages().size(), 2u);
    // If the depth went to -1 here, the next begin would bring it just to 0 and both errors below
    // would show, making four messages instead of three.
    km::services::EndMessageOperation(); // an unmatched end does not go below zero
    km::services::BeginMessageOperation();
    EXPECT_EQ(EvaluateExpression("zz"), 1011);
    EXPECT_EQ(EvaluateExpression("zz"), 1011);
    EXPECT_EQ(messages().size(), 3u);
    km::services::EndMessageOperation();
}

TEST_F(Expressions, ResetMessageServiceLetsTheTestWindowShowEveryMessage)
{
    km::services::BeginMessageOperation();
    km::services::BeginMessageOperation();
    EvaluateExpression("zz");
    // The reset drops both open operations at once. One message came before it and two after it,
    // giving three.
    km::services::ResetMessageService();
    EvaluateExpression("zz");
    EvaluateExpression("zz");
    EXPECT_EQ(messages().size(), 3u);

    km::services::BeginMessageOperation(); // the next rescore still shows its first message
    EvaluateExpression("1 +");
    EvaluateExpression("1 +");
    km::services::EndMessageOperation();
    EXPECT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages().back(), "Illegal expression: 1 +");
}

TEST_F(Expressions, AverageBcrIsScoringsAverageOutsideARescoreToo)
{
    // The personal handicap window evaluates outside a rescore: a competitor without
    // back-calculated ratings averages to its own rating.
    km::wiring::ResetAll();
    // The cleared record has no back-calculated ratings, so avebcr(3) falls back on RATING: 950 +
    // 100 * 0.9 = 1040.
    km::series::COMQ.clearRecord();
    km::series::COMQ.rec.RATING = "950";
    BindRealVariable("prevbcr", 100);
    ASSERT_EQ(EvaluateExpression("avebcr(3) + prevbcr * 0.9"), 0);
    EXPECT_EQ(ExprResultReal(), 1040.0);
}

} // namespace
} // namespace km::scoring
