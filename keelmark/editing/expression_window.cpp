// The "Test expression" window (WinExprUI): the expression, the example values of the first ten
// bound variables, and the result of evaluating the one with the other.
#include "keelmark/editing/expression_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "keelmark/scoring/expr.h"
#include "keelmark/service_windows/window_protocol.h"
#include "keelmark/services/text.h"

namespace km::editing {

namespace {

namespace sc = km::scoring;
using platform::ui::EventKind;
using platform::ui::Window;

constexpr std::size_t kExpressionWidth = 1000;
constexpr std::size_t kValueWidth = 20;
constexpr std::size_t kResultWidth = 100;
constexpr long kShownVariables = 10;

std::string PromptOf(long i)
{
    return "PROMPT" + std::to_string(i);
}
std::string ValueOf(long i)
{
    return "V" + std::to_string(i);
}

long ShownRows()
{
    return std::min(sc::ExprVarQ.records(), kShownVariables);
}

// The variable's value as its example text: an integer in digits, a real with up to 15 significant
// digits and no trailing zeros.
std::string ValueText(const sc::ExprVarRecord& row)
{
    return row.VALTYPE == sc::kExprInteger ? std::to_string(row.INTVAL) : km::services::NumberText(row.REALVAL);
}

void ShowVariables(Window& w)
{
    for (long i = 1; i <= kShownVariables; ++i) {
        w.setHidden(PromptOf(i), true);
        w.setHidden(ValueOf(i), true);
    }
    for (long i = 1; i <= ShownRows(); ++i) {
        sc::ExprVarQ.change(i, [](sc::ExprVarRecord& row) { row.STRVAL = ValueText(row); });
        const sc::ExprVarRecord& row = sc::ExprVarQ.at(i);
        w.setHidden(PromptOf(i), false);
        w.setHidden(ValueOf(i), false);
        w.setText(PromptOf(i), km::services::Clip(row.VAR.str()));
        w.setText(ValueOf(i), row.STRVAL.str().substr(0, kValueWidth));
    }
}

// The typed example values go back into the variable list; an integer variable keeps the whole part.
void ReadVariables(const Window& w)
{
    for (long i = 1; i <= ShownRows(); ++i) {
        const std::string typed = w.text(ValueOf(i));
        const double value = km::services::TextToReal(typed);
        sc::ExprVarQ.change(i, [&](sc::ExprVarRecord& row) {
            row.STRVAL = typed;
            if (row.VALTYPE == sc::kExprInteger) {
                row.INTVAL = static_cast<std::int32_t>(std::trunc(value));
            } else if (row.VALTYPE == sc::kExprReal) {
                row.REALVAL = value;
            }
        });
    }
}

void TestExpression(Window& w)
{
    ReadVariables(w);
    const int error = sc::EvaluateExpression(w.text("E"));
    w.setText("R", error == 0 ? sc::ExprResultText().substr(0, kResultWidth) : std::string());
    w.focus("E");
}

} // namespace

void ExprUI(std::string_view context, std::string_view helpKey, std::size_t length, std::string& expression)
{
    static_cast<void>(helpKey); // the help button has nothing to show yet
    km::services::Window w("WinExprUI");
    bool opened = false;
    while (const auto ev = w.accept()) {
        switch (ev.kind) {
        case EventKind::OpenWindow:
        case EventKind::Refresh:
            if (!opened) {
                opened = true;
                w.setPicture("E", "s" + std::to_string(kExpressionWidth));
                w.setText("C", std::string(context.substr(0, kExpressionWidth)));
                w.setText("E", expression.substr(0, kExpressionWidth));
                ShowVariables(w);
                w.focus("E");
            }
            break;
        case EventKind::Accepted:
            if (ev.control == "BUTTON3") {
                TestExpression(w);
            } else if (ev.control == "BUTTON5") {
                expression = w.text("E").substr(0, length);
                w.close(platform::ui::kCompleted);
            } else if (ev.control == "CANCEL") {
                w.close(platform::ui::kCancelled);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace km::editing
