/*
 * Evaluates formulas given as text against a short list of named values and keeps the outcome for
 * later reading. The bind functions add rows to ExprVarQ; EvaluateExpression copies them into a
 * new evaluator, adds the built-in functions and stores the outcome in lastResult and lastError,
 * which the result readers use. Callers share this state: rows stay until cleared, and the next
 * evaluation overwrites the result.
 */
#include "keelmark/scoring/expr.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "keelmark/scoring/corrected_times.h"
#include "keelmark/series/tables.h"
#include "keelmark/services/message_service.h"
#include "keelmark/services/text.h"
#include "keelmark/services/translate.h"
#include "platform/eval/eval.h"

namespace km::scoring {

using namespace km::series;

platform::tables::Table<ExprVarRecord> ExprVarQ;

namespace {

namespace ev = platform::eval;
using km::services::Translate;

constexpr std::size_t kResultWidth = 1000;

std::string lastResult;
int lastError = 0;

// Text that is not a number reads as 0, so a blank result gives 0 and eq of two different words
// gives 1.
double ReadAsReal(const std::string& text)
{
    double value = 0;
    return ev::ReadNumber(text, &value) ? value : 0;
}

// The six comparison functions read both arguments as reals; equality allows for rounding.
ev::BoundFunction Comparison(bool (*holds)(double, double))
{
    // The answer is a number, 1 or 0: for 3 and 3, gt gives 0 and gte gives 1.
    return [holds](const std::vector<std::string>& args) {
        return ev::Value::Number(holds(ReadAsReal(args[0]), ReadAsReal(args[1])) ? 1 : 0);
    };
}

std::string ErrorText(int code)
{
    // The texts end in a colon because the caller appends the expression. A code with no text of
    // its own shows its number, as in "Unknown error (1099) in this expression:".
    switch (code) {
    case ev::kBadExpression:
        return Translate("Illegal expression:");
    case ev::kUnknownName:
        return Translate("Invalid variable in this expression:");
    case ev::kMismatchedParens:
        return Translate("Mismatched parenthesis in this expression:");
    case ev::kMissingArgument:
        return Translate("Some parameters of built-in functions that are used in this expression are omitted:");
    default:
        return Translate("Unknown error (") + std::to_string(code) + Translate(") in this expression:");
    }
}

void BindVariable(std::string_view name, std::int32_t type, std::int32_t integer, double real)
{
    // The record buffer is reused for each row; without clearing it, an old STRVAL could end up in
    // the new one.
    ExprVarQ.clearRecord();
    ExprVarQ.rec.VAR = name;
    ExprVarQ.rec.VALTYPE = type;
    ExprVarQ.rec.INTVAL = integer;
    ExprVarQ.rec.REALVAL = real;
    ExprVarQ.add();
}

} // namespace

void ClearExprVariables()
{
    ExprVarQ.free();
}

void BindIntegerVariable(std::string_view name, std::int32_t value)
{
    BindVariable(name, kExprInteger, value, 0);
}

void BindRealVariable(std::string_view name, double value)
{
    BindVariable(name, kExprReal, 0, value);
}

int EvaluateExpression(std::string_view expression)
{
    const std::string shown = km::services::Clip(expression);
    const long rows = ExprVarQ.records();
    // Neither this check nor the blank one below ends the call: with 12 rows, the first 10 are
    // still bound and the expression evaluated.
    if (rows > kMaxExprVariables) {
        ShowExprError(Translate("Too many variables (") + std::to_string(rows) + Translate(") for evaluation of -") +
                      " " + shown + " " + Translate("- please tell Keelmark ASAP that you got this message!!"));
    }
    if (km::services::IsBlank(expression)) {
        ShowExprError(Translate("Missing expression!"));
    }

    // The bindings live only for this evaluation: a fresh evaluator holds the first ten variables
    // (copies of their values) and the program's own functions.
    ev::Evaluator evaluator;
    for (long i = 1; i <= std::min(rows, kMaxExprVariables); ++i) {
        const ExprVarRecord& row = ExprVarQ.at(i);
        const std::string name = km::services::Clip(row.VAR.str());
        if (row.VALTYPE == kExprInteger) {
            evaluator.BindInteger(name, row.INTVAL);
        } else if (row.VALTYPE == kExprReal) {
            evaluator.BindReal(name, row.REALVAL);
        }
    }
    evaluator.BindFunction("avebcr", 1, [](const std::vector<std::string>& args) {
        // The fraction is dropped first, so 3.9 asks for 3.
        const std::int32_t n = ev::TruncateToInt32(ReadAsReal(args[0]));
        return ev::Value::Text(AverageBackCalculatedRating(n));
    });
    evaluator.BindFunction("eq", 2, Comparison([](double a, double b) { return ev::NearlyEqual(a, b); }));
    evaluator.BindFunction("ne", 2, Comparison([](double a, double b) { return !ev::NearlyEqual(a, b); }));
    evaluator.BindFunction("gt", 2, Comparison([](double a, double b) { return a > b; }));
    evaluator.BindFunction("lt", 2, Comparison([](double a, double b) { return a < b; }));
    evaluator.BindFunction("gte", 2, Comparison([](double a, double b) { return a >= b; }));
    evaluator.BindFunction("lte", 2, Comparison([](double a, double b) { return a <= b; }));

    const ev::Result result = evaluator.Evaluate(expression);
    lastError = result.error;
    // An error blanks the text, so no earlier result survives and a caller that ignores the code
    // reads 0.
    lastResult = result.error == ev::kOk ? result.value.AsText() : std::string();
    if (lastResult.size() > kResultWidth) {
        lastResult.resize(kResultWidth);
    }
    if (lastError != ev::kOk) {
        ShowExprError(ErrorText(lastError) + " " + shown);
    }
    return lastError;
}

std::int32_t ExprResultInteger()
{
    // Works from the stored text: "7.9" gives 7.
    return ev::TruncateToInt32(ReadAsReal(lastResult));
}

double ExprResultReal()
{
    return ReadAsReal(lastResult);
}

const std::string& ExprResultText()
{
    return lastResult;
}

int ExprLastError()
{
    return lastError;
}

void ShowExprError(const std::string& text)
{
    // The key is the same whatever the text, so errors from different formulas count as one kind.
    km::services::ShowMessageOncePerOperation(text, "expression error");
}

void ResetExpressions()
{
    // Unlike ClearExprVariables, this also drops the result; ExprLastError then gives 0, as after
    // a successful evaluation.
    ExprVarQ.clear();
    lastResult.clear();
    lastError = 0;
}

} // namespace km::scoring
