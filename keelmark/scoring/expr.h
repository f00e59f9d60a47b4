#pragma once

// Users' formulas: points formulas, discard and qualification profiles written as expressions, the
// formulas of a custom rating system and the personal handicap expression. A caller clears the
// variable list, binds the variables of its context, evaluates and reads the result:
//
//     ClearExprVariables();
//     BindIntegerVariable("s", starters);
//     if (EvaluateExpression(formula) == 0) { points = ExprResultReal(); }
//
// Errors are shown in the general message window; inside a quiet batch (a whole rescore) only the
// first of them is shown.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tables/table.h"

namespace km::scoring {

// ---- The variable list --------------------------------------------------------------------------

inline constexpr std::int32_t kExprInteger = 1;
inline constexpr std::int32_t kExprReal = 2;
// At most this many variables take part in one evaluation.
inline constexpr long kMaxExprVariables = 10;

struct ExprVarRecord {
    platform::tables::Text<10> VAR; // the name as written in expressions (cut to 10 characters)
    std::int32_t VALTYPE = 0;       // kExprInteger or kExprReal
    std::int32_t INTVAL = 0;
    double REALVAL = 0;
    platform::tables::Text<100> STRVAL; // display text, kept by the Test expression window
};

extern platform::tables::Table<ExprVarRecord> ExprVarQ;

void ClearExprVariables();
// Append a row; a repeated name or an eleventh row is not refused here (see EvaluateExpression).
void BindIntegerVariable(std::string_view name, std::int32_t value);
void BindRealVariable(std::string_view name, double value);

// ---- Evaluating ---------------------------------------------------------------------------------

// Evaluates with the first ten variables of ExprVarQ and the functions eq, ne, gt, lt, gte, lte and
// avebcr (scoring's AverageBackCalculatedRating) bound; keeps the result text and the error code;
// shows any problem through ShowExprError.
// Returns 0 or the evaluator's error code (1010, 1011, 1012, 1015, ...). A blank expression shows
// "Missing expression!" and returns 0 with a blank result.
int EvaluateExpression(std::string_view expression);
// The last result read as a number, the fraction dropped; 0 for a blank or non-numeric result.
std::int32_t ExprResultInteger();
double ExprResultReal();
// The last result as text (at most 1000 characters) and the last error code.
const std::string& ExprResultText();
int ExprLastError();

// ---- Messages -----------------------------------------------------------------------------------

// Shows an expression's error; within a message operation (a rescore: message_service.h) only the
// operation's first expression error is shown.
void ShowExprError(const std::string& text);

// Everything back to the state at start: no variables, no result.
void ResetExpressions();

} // namespace km::scoring
