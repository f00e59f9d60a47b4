/*
 * Checks the expression window by queuing keystrokes and expectations in a Script and then calling
 * ExprUI, which plays them while the window is open. The variables live in one shared list,
 * sc::ExprVarQ, so each test clears and binds it before the call. OK writes the entry back to the
 * caller's string and CANCEL leaves that string alone, while values typed for variables stay in
 * the list either way. Script steps therefore come before ExprUI, and checks of the outcome after
 * it.
 */
#include "keelmark/editing/expression_window.h"

#include <gtest/gtest.h>

#include <string>

#include "keelmark/scoring/expr.h"
#include "keelmark/service_windows/window_protocol.h"
#include "tests/support/script.h"

namespace km::editing {
namespace {

namespace sc = km::scoring;
using platform::ui::Script;
using platform::ui::Window;

// The variables of a points formula, as the scoring-system editor binds them for 12 competitors.
void BindPointsFormulaVariables()
{
    // Binding order decides the row: s, f, p, q, r, m, c, x, y fill V1 to V9, so p is PROMPT3 and
    // V10 has nothing to show.
    sc::ClearExprVariables();
    for (const char* name : {"s", "f"}) {
        sc::BindIntegerVariable(name, 12);
    }
    for (const char* name : {"p", "q"}) {
        sc::BindIntegerVariable(name, 1);
    }
    for (const char* name : {"r", "m", "c", "x", "y"}) {
        sc::BindIntegerVariable(name, 12);
    }
}

TEST(ExprUI, ShowsTheBoundVariablesAndTheContext)
{
    BindPointsFormulaVariables();
    std::string formula = "s-p+1";
    Script s;
    s.window("WinExprUI").expect("E", "s-p+1").expect("C", "Low point expression.");
    s.run([](Window& w) {
        for (int i = 1; i <= 9; ++i) {
            EXPECT_FALSE(w.hidden("V" + std::to_string(i))) << i;
        }
        EXPECT_TRUE(w.hidden("V10"));
        EXPECT_TRUE(w.hidden("PROMPT10"));
        EXPECT_EQ(w.text("PROMPT3"), "p");
        EXPECT_EQ(w.text("V1"), "12");
        EXPECT_EQ(w.focused(), "E");
    });
    s.press("CANCEL");
    ExprUI("Low point expression.", "low_point_expression", 100, formula);
    EXPECT_EQ(formula, "s-p+1");
    EXPECT_EQ(km::services::WindowResponse, 2);
}

TEST(ExprUI, TestEvaluatesWithTheTypedValuesAndCancelKeepsThem)
{
    BindPointsFormulaVariables();
    std::string formula = "s*2";
    Script s;
    s.window("WinExprUI").type("V1", "12.7").press("BUTTON3").expect("R", "24");
    // With s at 12 and p at 1 the sum is 12 + 0.25, so division keeps its fraction even between
    // integer variables.
    s.type("E", "s+p/4").press("BUTTON3").expect("R", "12.25").press("CANCEL");
    ExprUI("Low point expression.", "low_point_expression", 100, formula);
    EXPECT_EQ(formula, "s*2");
    EXPECT_EQ(sc::ExprVarQ.at(1).INTVAL, 12); // 12.7 for an integer variable is 12
    EXPECT_EQ(sc::ExprVarQ.at(1).STRVAL.str(), "12.7");
}

TEST(ExprUI, RealVariablesTakeTheTypedNumberWhole)
{
    sc::ClearExprVariables();
    sc::BindRealVariable("e", 3600);
    sc::BindRealVariable("r", 0.875);
    std::string formula = "e*r";
    Script s;
    // 100.5 * 0.875 = 87.9375; had the typed value been cut to 100, as for an integer variable, R
    // would show 87.5.
    s.window("WinExprUI").expect("V2", "0.875").type("V1", "100.5").press("BUTTON3").expect("R", "87.9375");
    s.press("BUTTON5");
    ExprUI("Corrected time expression.", "rating_system_expression", 500, formula);
    EXPECT_DOUBLE_EQ(sc::ExprVarQ.at(1).REALVAL, 100.5);
    EXPECT_EQ(km::services::WindowResponse, 1);
}

TEST(ExprUI, OkStoresTheExpressionCutToTheCallersLength)
{
    BindPointsFormulaVariables();
    std::string formula = "s";
    const std::string longer(99, '1');
    Script s;
    // 99 ones and 4 more characters make 103; the limit of 100 passed below leaves the ones and
    // the first plus sign.
    s.window("WinExprUI").type("E", longer + "+2+3").press("BUTTON5");
    ExprUI("Low point expression.", "low_point_expression", 100, formula);
    EXPECT_EQ(formula, longer + "+");
}

TEST(ExprUI, AFaultyExpressionShowsItsMessageAndABlankResult)
{
    BindPointsFormulaVariables();
    std::string formula = "s";
    Script s;
    // A good result comes first, so the later blank shows that the fault cleared R, not that R was
    // never filled.
    s.window("WinExprUI").press("BUTTON3").expect("R", "12");
    s.type("E", "s+*(");
    s.press("BUTTON3");
    km::test::AnswerMyMessage(s, "s+*(");
    s.window("WinExprUI").expect("R", "").press("CANCEL");
    ExprUI("Low point expression.", "low_point_expression", 100, formula);
    EXPECT_EQ(formula, "s");
}

TEST(ExprUI, NoVariablesHidesEveryPair)
{
    sc::ClearExprVariables();
    std::string formula = "2+3";
    Script s;
    s.window("WinExprUI").run([](Window& w) {
        for (int i = 1; i <= 10; ++i) {
            EXPECT_TRUE(w.hidden("V" + std::to_string(i))) << i;
        }
    });
    s.press("BUTTON3").expect("R", "5").press("BUTTON5");
    ExprUI("Personal handicap expression.", "ph_expression", 500, formula);
    EXPECT_EQ(formula, "2+3");
}

} // namespace
} // namespace km::editing
