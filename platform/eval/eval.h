#pragma once

// The expression evaluator: users' formulas (points formulas, discard profiles, rating formulas,
// personal handicap expressions) are evaluated here against names that the caller binds.
//
// The language is small and purely numeric on purpose, because formulas arrive inside series files
// that other people send:
//   names     a letter or "_" followed by letters, digits, "_" or ":" (case is ignored)
//   literals  decimal numbers (with or without a decimal point) and texts in single quotes, two
//             single quotes standing for one
//   operators from the lowest precedence to the highest:
//             OR XOR | AND | NOT ~ | = <> < > <= >= (also =< => ~= ~< ~>) | & (joins texts) |
//             + - | * / % (floored remainder) | ^ (power, left to right) | unary + - | ( )
//   functions ABS LOG10 LOGE INT ROUND SQRT SIN COS TAN ASIN ACOS ATAN CHOOSE INRANGE INLIST
//             RANDOM BAND BOR BXOR BSHIFT VAL NUMERIC LEN, and the functions the caller binds.
// No function reads files, settings, the clock or the environment. Nesting is limited, so that no
// input can exhaust the stack; evaluation never loops.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::eval {

// Error codes of an evaluation (0 is success).
inline constexpr int kOk = 0;
inline constexpr int kBadExpression = 1010;    // the text is not a valid expression (or nests too deep)
inline constexpr int kUnknownName = 1011;      // a name that is neither bound nor built in
inline constexpr int kMismatchedParens = 1012; // unbalanced parentheses
inline constexpr int kMissingArgument = 1015;  // a function lacks an argument that it needs
inline constexpr int kNumericError = 1016;     // division by zero, or a result that is no finite number

// Deepest nesting of parentheses, function calls and prefix operators that an expression may use.
inline constexpr int kMaxDepth = 200;

// A value: a number or a text (Windows-1252 bytes).
struct Value {
    bool isText = false;
    double number = 0;
    std::string text;

    static Value Number(double n) { return Value{false, n, {}}; }
    static Value Text(std::string t) { return Value{true, 0, std::move(t)}; }

    // The number a value stands for: a text reads as a number (ReadNumber), else as 0.
    double AsNumber() const;
    // The value written as text: a number as FormatNumber writes it.
    std::string AsText() const;
};

// A function bound by the caller receives its arguments as texts.
using BoundFunction = std::function<Value(const std::vector<std::string>& args)>;

struct Result {
    int error = kOk;
    Value value; // meaningful only when error is kOk
};

class Evaluator {
public:
    // Binding a name again replaces its earlier binding. Names are matched without regard to case.
    void BindInteger(const std::string& name, std::int32_t value);
    void BindReal(const std::string& name, double value);
    void BindFunction(const std::string& name, int argumentCount, BoundFunction function);
    void Unbind(const std::string& name);
    void UnbindAll();

    // Evaluates one expression. A blank expression gives a blank text and kOk.
    Result Evaluate(std::string_view expression) const;

    struct Binding {
        std::string name; // upper case
        bool isFunction = false;
        Value value;
        int argumentCount = 0;
        BoundFunction function;
    };

private:
    std::vector<Binding> bindings_;
};

// Numbers as texts --------------------------------------------------------------------------------

// The shortest text that reads back as exactly the same double ("6", "3.5", "1e+20").
std::string FormatNumber(double value);

// The numeric test: true when the text, blanks around it aside, is a plain decimal number with an
// optional sign and an optional decimal point ("12", "-0.5", " 7. "), and then sets `value`.
bool ReadsAsNumber(std::string_view text, double* value = nullptr);

// Like ReadsAsNumber, but also accepts the exponent form that FormatNumber writes ("1e+20").
// Both read the point form whatever the locale; beyond a double's range a number reads as an
// infinity (too large) or zero (too small).
bool ReadNumber(std::string_view text, double* value = nullptr);

// The whole number of a value: the fraction dropped toward zero, held within 32 bits, NaN as 0.
std::int32_t TruncateToInt32(double value);

// Texts in byte order, case counting, the shorter padded with blanks: -1, 0 or 1.
int CompareTexts(std::string_view a, std::string_view b);

// Equality of reals used by the comparison functions and competitor selections: equal when the
// difference is zero or subnormal, or when its binary exponent lies more than 50 below that of
// either value (zero and subnormal values count with the exponent of 1.0).
bool NearlyEqual(double a, double b);

} // namespace platform::eval
