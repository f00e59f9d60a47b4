/*
 * Checks the expression evaluator and the number reading and writing under it. Most evaluator
 * cases are rows of an expression with the expected text or error code, all run through one
 * parameterized test that binds the same three names in a fresh evaluator. Blank input, deep
 * nesting, bound functions and rebinding have tests of their own, since they need other input or
 * several calls in order. The number tests compare a reading without exponents with one that takes
 * them, then try the limits of a double, the round trip through text and a locale with a decimal
 * comma.
 */
#include "platform/eval/eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/eval/number_syntax.h"

#include "tests/support/comma_locale.h"

namespace platform::eval {
namespace {

struct Case {
    const char* expression;
    const char* result; // the value as text; ignored when an error is expected
    // Rows that expect a value leave this out; a row that expects an error gives a blank result,
    // which is not compared.
    int error = kOk;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row would be shown as the raw bytes of the struct instead of its
// expression.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.expression << '"';
}

// Holds no state: a row added to one of the lists below becomes a test of its own without further
// code.
class Language : public ::testing::TestWithParam<Case> {};

TEST_P(Language, GivesTheValueOrTheError)
{
    Evaluator e;
    // The rows rely on these three bindings: s is 3, rate is 0.5 and COM:X is 4. Changing one
    // changes expected results below, such as S*rate, which is 1.5.
    e.BindInteger("s", 3);
    e.BindReal("rate", 0.5);
    e.BindInteger("COM:X", 4);
    const Case& c = GetParam();
    const Result r = e.Evaluate(c.expression);
    EXPECT_EQ(r.error, c.error);
    // The value is compared only where none of the error codes is expected, and as text, so that
    // numbers and texts share one column.
    if (c.error == kOk) {
        EXPECT_EQ(r.value.AsText(), c.result);
    }
}

// The operands are chosen so that another grouping would give another result. 2 ^ 3 ^ 2 is 8 ^ 2 =
// 64, where grouping from the right would give 2 ^ 9 = 512; 2 * 3 % 4 is 6 % 4 = 2, not 2 * 3 = 6;
// 1 OR 0 AND 0 is 1, where OR first would give 0. Keep that property when adding rows.
INSTANTIATE_TEST_SUITE_P(Precedence, Language,
                         ::testing::Values(Case{"1 + 2 * 3", "7"}, Case{"(1 + 2) * 3", "9"},
                                           Case{"2 ^ 3 ^ 2", "64"}, // power groups from left to right
                                           Case{"-2 ^ 2", "4"},     // unary minus binds tighter than power
                                           Case{"2 ^ -1", "0.5"}, Case{"10 - 4 - 3", "3"}, Case{"7 / 2", "3.5"},
                                           Case{"-7 / 2", "-3.5"}, Case{"2 * 3 % 4", "2"},
                                           Case{"1 + 2 = 3", "1"},    // arithmetic before comparison
                                           Case{"'a' & 1 + 2", "a3"}, // + before &
                                           Case{"1 & 2 = '12'", "1"}, // & before comparison
                                           Case{"NOT 1 = 2", "1"},    // NOT below comparisons: NOT (1 = 2)
                                           Case{"NOT 1 AND 0", "0"},  // NOT above AND
                                           Case{"1 OR 0 AND 0", "1"}, // AND above OR
                                           Case{"1 XOR 1 OR 1", "1"}, Case{"1 XOR 1", "0"}, Case{"~0", "1"},
                                           Case{"not not 5", "1"}, Case{"--3", "3"}, Case{"+3", "3"}));

// The remainder is a - b * floor(a / b): for -7 % 3 the floor is -3, so -7 + 9 = 2; for 7 % -3 it
// is -3 again, so 7 - 9 = -2. The C++ operator would give -1 and 1 here.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Language,
                         ::testing::Values(Case{"s * 2", "6"}, Case{"S*rate", "1.5"}, // names ignore case
                                           Case{"com:x + 1", "5"},                    // a name may hold ":"
                                           Case{"7 % 3", "1"},
                                           Case{"-7 % 3", "2"}, // floored remainder follows the right operand
                                           Case{"7 % -3", "-2"}, Case{".5 + 5.", "5.5"},
                                           Case{"0.1 + 0.2", "0.30000000000000004"})); // the exact double is kept

// Both orders of the two-character operators are accepted, =< as well as <=, and a leading ~
// negates the comparison after it. A comparison yields 1 or 0.
INSTANTIATE_TEST_SUITE_P(Comparisons, Language,
                         ::testing::Values(Case{"2 <> 3", "1"}, Case{"2 ~= 2", "0"}, Case{"2 =< 2", "1"},
                                           Case{"3 => 4", "0"}, Case{"3 ~< 2", "1"}, // not less: >=
                                           Case{"3 ~> 2", "0"},                      // not greater: <=
                                           Case{"2 <= 1", "0"}, Case{"2 >= 2", "1"}, Case{"1 < 2", "1"},
                                           Case{"1 > 2", "0"},
                                           Case{"'10' = 10.0", "1"}, // texts that read as numbers compare as numbers
                                           Case{"'abc' < 'abd'", "1"},
                                           Case{"'b' > 'B'", "1"},       // byte order, case counts
                                           Case{"'ab' = 'ab  '", "1"})); // trailing blanks do not count

// A doubled quote inside a text stands for one quote. Arithmetic turns its text operands into
// numbers first, so '5' + 1 is 6, and VAL gives the character's code.
INSTANTIATE_TEST_SUITE_P(Texts, Language,
                         ::testing::Values(Case{"'it''s'", "it's"}, Case{"'a' & 'b'", "ab"}, Case{"'' & ''", ""},
                                           Case{"'5' + 1", "6"},
                                           Case{"'x' + 1", "1"}, // a text that is no number counts as 0
                                           Case{"LEN('abc')", "3"}, Case{"VAL('A')", "65"},
                                           Case{"NUMERIC('12.5')", "1"}, Case{"NUMERIC('12a')", "0"}));

// The second argument of ROUND is the step to round to, not a count of digits. The double nearest
// 2.675 lies just below the half, yet 2.68 is expected, so a plain scale-and-round may fail this
// row. INT cuts towards zero, INRANGE includes both ends, and INLIST gives a position counted from
// 1, or 0 when nothing matches. BSHIFT goes left for a positive count and right for a negative
// one; bits shifted out are lost, so 1 shifted by 40 is 0.
INSTANTIATE_TEST_SUITE_P(
    Functions, Language,
    ::testing::Values(Case{"ABS(-2.5)", "2.5"}, Case{"LOG10(1000)", "3"}, Case{"LOGE(1)", "0"}, Case{"INT(-3.7)", "-3"},
                      Case{"ROUND(2.675, .01)", "2.68"}, Case{"ROUND(-2.5, 1)", "-3"}, // halves away from zero
                      Case{"SQRT(16)", "4"}, Case{"CHOOSE(2, 'a', 'b', 'c')", "b"},
                      Case{"CHOOSE(9, 'a', 'b')", "b"}, // out of range: the last value
                      Case{"CHOOSE(1 > 2)", "0"}, Case{"INRANGE(5, 1, 5)", "1"}, Case{"INLIST('b', 'a', 'b')", "2"},
                      Case{"INLIST(3, 1, 2)", "0"}, Case{"BAND(12, 10)", "8"}, Case{"BOR(12, 10)", "14"},
                      Case{"BXOR(12, 10)", "6"}, Case{"BSHIFT(1, 4)", "16"}, Case{"BSHIFT(16, -2)", "4"},
                      Case{"BSHIFT(1, 40)", "0"}, Case{"abs(-1)", "1"}));

// Too many arguments are a bad expression, but too few, an empty one or a function name without
// parentheses are a missing argument. A result beyond the range of a double, such as 10 ^ 400, is
// an error rather than infinity.
INSTANTIATE_TEST_SUITE_P(Errors, Language,
                         ::testing::Values(Case{"1 +", "", kBadExpression}, Case{"1 2", "", kBadExpression},
                                           Case{"1e5", "", kBadExpression}, // no exponent form in formulas
                                           Case{"'open", "", kBadExpression}, Case{"3 $ 4", "", kBadExpression},
                                           Case{"s(1)", "", kBadExpression},      // a variable is no function
                                           Case{"ABS(1, 2)", "", kBadExpression}, // too many arguments
                                           Case{"zz + 1", "", kUnknownName},
                                           Case{"GETINI('a', 'b')", "",
                                                kUnknownName}, // nothing that reads settings, files or the system
                                           Case{"TODAY()", "", kUnknownName}, Case{"(1 + 2", "", kMismatchedParens},
                                           Case{"1 + 2)", "", kMismatchedParens}, Case{")(", "", kMismatchedParens},
                                           Case{"ROUND(1)", "", kMissingArgument},
                                           Case{"ROUND(1,)", "", kMissingArgument}, Case{"ABS()", "", kMissingArgument},
                                           Case{"ABS + 1", "", kMissingArgument}, Case{"1 / 0", "", kNumericError},
                                           Case{"5 % 0", "", kNumericError}, Case{"SQRT(-1)", "", kNumericError},
                                           Case{"LOG10(0)", "", kNumericError}, Case{"10 ^ 400", "", kNumericError}));

// Blank input is not the number 0: isText tells the two apart, so it is checked beside the empty
// text.
TEST(Evaluate, BlankExpressionGivesBlankTextAndNoError)
{
    Evaluator e;
    const Result r = e.Evaluate("   ");
    EXPECT_EQ(r.error, kOk);
    EXPECT_TRUE(r.value.isText);
    EXPECT_EQ(r.value.text, "");
}

TEST(Evaluate, DeepNestingIsRefusedNotOverflowed)
{
    Evaluator e;
    // The parentheses balance and the expression is otherwise valid, so only a limit on depth can
    // refuse it. A parser that recursed once a level without one could exhaust the stack.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(e.Evaluate(deep).error, kBadExpression);
    // Prefix operators nest without any parenthesis, so the limit has to count them too.
    EXPECT_EQ(e.Evaluate(std::string(100000, '-') + "1").error, kBadExpression);
    EXPECT_EQ(e.Evaluate(std::string(100000, '~') + "1").error, kBadExpression);
    // Guards the other side: the limit must leave room for 50 levels.
    EXPECT_EQ(e.Evaluate(std::string(50, '(') + "1" + std::string(50, ')')).error, kOk);
}

TEST(Evaluate, BoundFunctionsReceiveTextsAndCanBeUnbound)
{
    Evaluator e;
    std::vector<std::string> seen;
    // The function writes to seen by reference, so the test can see exactly what the evaluator
    // passed on.
    e.BindFunction("twice", 1, [&](const std::vector<std::string>& args) {
        seen = args;
        return Value::Text(args[0] + args[0]);
    });
    // The number arrives as the text 1.5, so joining it to itself gives 1.51.5 and not 3.
    EXPECT_EQ(e.Evaluate("twice(1.5)").value.AsText(), "1.51.5");
    EXPECT_EQ(seen, std::vector<std::string>{"1.5"});
    EXPECT_EQ(e.Evaluate("twice()").error, kMissingArgument);
    EXPECT_EQ(e.Evaluate("twice(1, 2)").error, kBadExpression);
    // Names ignore case here too: the upper-case form removes the function bound in lower case.
    e.Unbind("TWICE");
    EXPECT_EQ(e.Evaluate("twice(1)").error, kUnknownName);
}

TEST(Evaluate, BindingANameAgainReplacesIt)
{
    Evaluator e;
    e.BindInteger("x", 1);
    // Differs from the first binding in both case and type; x must then give 2.5, so neither may
    // leave the old integer behind.
    e.BindReal("X", 2.5);
    EXPECT_EQ(e.Evaluate("x").value.number, 2.5);
    e.UnbindAll();
    EXPECT_EQ(e.Evaluate("x").error, kUnknownName);
}

TEST(NearlyEqual, ToleratesRelativeDifferencesBelowTwoToTheMinusFifty)
{
    // The sides differ by 2^-54, which is 2^-52 relative to the exponent of 0.3, so within the
    // tolerance.
    EXPECT_TRUE(NearlyEqual(0.1 + 0.2, 0.3));
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + std::ldexp(1.0, -52)));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + std::ldexp(1.0, -40)));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0000001));
    EXPECT_TRUE(NearlyEqual(0.0, 1e-310)); // a subnormal difference
    // Zero has no exponent of its own to scale by. Measured against 1.0 the limit is about
    // 8.9e-16, so 1e-20 passes and 1e-10 below does not.
    EXPECT_TRUE(NearlyEqual(0.0, 1e-20));  // zero counts with the exponent of 1.0
    EXPECT_FALSE(NearlyEqual(0.0, 1e-10));
    // The difference overflows to infinity, which must not make the two count as equal.
    EXPECT_FALSE(NearlyEqual(1e308, -1e308));
    EXPECT_FALSE(NearlyEqual(std::nan(""), std::nan("")));
}

TEST(Numbers, NumericTestAcceptsPlainDecimalsOnly)
{
    double v = 0;
    EXPECT_TRUE(ReadsAsNumber(" -12.5 ", &v));
    EXPECT_EQ(v, -12.5);
    EXPECT_TRUE(ReadsAsNumber("07", &v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(ReadsAsNumber("+3.", &v));
    EXPECT_FALSE(ReadsAsNumber("99A"));
    EXPECT_FALSE(ReadsAsNumber(""));
    EXPECT_FALSE(ReadsAsNumber("."));
    EXPECT_FALSE(ReadsAsNumber("1e5"));
    EXPECT_FALSE(ReadsAsNumber("1 2"));
    // The same form that ReadsAsNumber refuses: only ReadNumber takes an exponent.
    EXPECT_TRUE(ReadNumber("1e+20", &v));
    EXPECT_EQ(v, 1e20);
}

// The two readings of a number text over awkward inputs: `plain` and `exponent` are what
// ReadsAsNumber and ReadNumber give (NaN for "not a number").
struct NumberCase {
    const char* text;
    double plain;
    double exponent;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class NumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, AcceptsOnlyWholeNumbers)
{
    const NumberCase& c = GetParam();
    // Runs each text through both functions with the same checks; the pairs can share one list
    // because the two function pointers have the same type.
    for (const auto& [read, expected] : {std::pair{&ReadsAsNumber, c.plain}, std::pair{&ReadNumber, c.exponent}}) {
        // A value that none of the rows expects, so that a write on refusal shows.
        double value = -99;
        const bool ok = read(c.text, &value);
        // A NaN in the row means the text must be refused. It has to be tested with isnan, since
        // NaN is not equal even to itself.
        EXPECT_EQ(ok, !std::isnan(expected));
        if (ok && !std::isnan(expected)) {
            EXPECT_EQ(value, expected);
        } else {
            EXPECT_EQ(value, -99); // a refused text leaves the value alone
        }
    }
}

// Can mark a refusal because no accepted text reads as NaN: the text nan is itself refused.
constexpr double kNo = std::numeric_limits<double>::quiet_NaN();
constexpr double kHuge = std::numeric_limits<double>::infinity();

// At least one digit must stand beside the point, so 1. and .5 pass and a lone point does not. An
// exponent without digits spoils the whole text for both readings. Forms that strtod would take,
// such as 0x10, nan and inf, are refused, while 1e400 is still a number and reads as infinity.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberReading,
    ::testing::Values(NumberCase{"12", 12, 12}, NumberCase{"1e", kNo, kNo}, NumberCase{"1.", 1, 1},
                      NumberCase{".5", 0.5, 0.5}, NumberCase{"-", kNo, kNo}, NumberCase{"1,5", kNo, kNo},
                      NumberCase{" 12x", kNo, kNo}, NumberCase{"1e400", kNo, kHuge}, NumberCase{"0x10", kNo, kNo},
                      NumberCase{"", kNo, kNo}, NumberCase{" \t ", kNo, kNo}, NumberCase{"+", kNo, kNo},
                      NumberCase{".", kNo, kNo}, NumberCase{"-.5", -0.5, -0.5}, NumberCase{"1E-3", kNo, 0.001},
                      NumberCase{"1e+", kNo, kNo}, NumberCase{"1e5x", kNo, kNo}, NumberCase{"1 2", kNo, kNo},
                      NumberCase{"\t12\t", 12, 12}, NumberCase{"--1", kNo, kNo}, NumberCase{"1.2.3", kNo, kNo},
                      NumberCase{"nan", kNo, kNo}, NumberCase{"inf", kNo, kNo}, NumberCase{"1e-400", kNo, 0},
                      NumberCase{"1.e2", kNo, 100}, NumberCase{".e2", kNo, kNo}));

// Measures a prefix and ignores what follows it. For +.5e-2z that is 3 characters without the
// exponent and 6 with it. An exponent without digits is left out, so 1e gives 1, and a leading
// blank gives 0, though ReadsAsNumber skips it.
TEST(Numbers, NumberLengthMeasuresTheNumberAtTheStart)
{
    struct Prefix {
        const char* text;
        std::size_t plain;
        std::size_t withExponent;
    };
    for (const Prefix& p : {Prefix{"12x", 2, 2}, Prefix{"1e", 1, 1}, Prefix{"1e5x", 1, 3}, Prefix{"+.5e-2z", 3, 6},
                            Prefix{"-", 0, 0}, Prefix{".e", 0, 0}, Prefix{"1.", 2, 2}, Prefix{"1.2.3", 3, 3},
                            Prefix{" 1", 0, 0}, Prefix{"1E+", 1, 1}, Prefix{"", 0, 0}}) {
        EXPECT_EQ(NumberLength(p.text, false), p.plain) << p.text;
        EXPECT_EQ(NumberLength(p.text, true), p.withExponent) << p.text;
    }
}

// The exponent alone does not decide: 0.00001e314 is 1e309 and so infinite, while 0e99999 stays 0.
// The longest exponents do not fit a 64-bit integer, so they must not wrap round while being read.
TEST(Numbers, BeyondADoubleAreInfiniteOrZeroWithTheirSign)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1e400", inf},
        {"-1e400", -inf},
        {"0.00001e314", inf},
        {"123456e-330", 0},
        {"1e-400", 0},
        {"-5e-325", -0.0},
        {"0e99999", 0},
        {"1e308", 1e308},
        {"4e-320", 4e-320},
        {"1e99999999999999999999", inf},
        {"0.0000001e-99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        double v = 1;
        ASSERT_TRUE(ReadNumber(c.text, &v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        // Needed besides the comparison above, because -0.0 == 0.0 holds and would hide a lost
        // sign.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
}

TEST(Numbers, FormattedNumbersReadBackExactly)
{
    for (const double d : {6.0, -3.5, 0.1 + 0.2, 1e20, 1e-7, 123456789.125, -0.0}) {
        double back = 1;
        // Read with ReadNumber so that the text may hold an exponent.
        ASSERT_TRUE(ReadNumber(FormatNumber(d), &back)) << FormatNumber(d);
        // For -0.0 this passes although the sign is dropped: it is written as 0, and the two zeros
        // compare equal.
        EXPECT_EQ(back, d);
    }
    EXPECT_EQ(FormatNumber(6), "6");
    EXPECT_EQ(FormatNumber(-0.0), "0");
}

// In such a locale C functions like strtod and printf use a comma, so code resting on them would
// misread 0.5 or write 0,125.
class UnderACommaLocale : public km::test::CommaDecimalLocale {};

TEST_F(UnderACommaLocale, NumbersKeepTheirPoint)
{
    Evaluator e;
    e.BindReal("rate", 0.5);
    // A text operand may hold an exponent, so '1e-3' * 2 is 0.002, though 1e5 written bare in a
    // formula is refused. '1,5' is no number even here, so it does not equal 1.5.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"0.5 * 4", "2"},        {"rate * 5", "2.5"},  {"'0.25' + 1", "1.25"}, {"ROUND(2.675, .01)", "2.68"},
        {"'1e-3' * 2", "0.002"}, {"'1,5' = 1.5", "0"},
    };
    for (const auto& c : cases) {
        const Result r = e.Evaluate(c.expression);
        EXPECT_EQ(r.error, kOk) << c.expression;
        EXPECT_EQ(r.value.AsText(), c.result) << c.expression;
    }
    double v = 0;
    EXPECT_TRUE(ReadsAsNumber("0.5", &v));
    EXPECT_EQ(v, 0.5);
    EXPECT_FALSE(ReadsAsNumber("0,5"));
    EXPECT_EQ(FormatNumber(0.125), "0.125");
}

} // namespace
} // namespace platform::eval
