#include "platform/eval/eval.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "platform/eval/number_syntax.h"

namespace platform::eval {

namespace {

bool IsBlankChar(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The power of ten of the first significant digit of a decimal number ("0.05" is -2, "120" is 2),
// held within +-1e6 so that a huge exponent cannot overflow; 0 when every digit is zero.
long DecimalMagnitude(std::string_view digits, long exponent)
{
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return 0;
    }
    const long place = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return std::clamp(place + exponent, -1000000L, 1000000L);
}

// The value of a text already checked to be [sign] digits [. digits] [e [sign] digits]. from_chars
// reads it in the point form whatever the C library's locale; where the value is beyond a double,
// the answer is an infinity (too large) or zero (too small) with the text's sign, as strtod gives.
double DecimalValue(std::string_view text)
{
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        const std::size_t e = std::min(text.find_first_of("eE"), text.size());
        long exponent = 0;
        for (std::size_t i = e + 1; i < text.size(); ++i) {
            if (IsDigit(text[i])) {
                exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000L);
            }
        }
        if (e + 1 < text.size() && text[e + 1] == '-') {
            exponent = -exponent;
        }
        const bool large = DecimalMagnitude(text.substr(0, e), exponent) > 0;
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

// Reads [sign] digits [. digits] [exponent] from the whole of `text` (blanks around it aside).
bool ParseDecimal(std::string_view text, bool allowExponent, double* value)
{
    text = Trim(text);
    if (text.empty() || NumberLength(text, allowExponent) != text.size()) {
        return false;
    }
    if (value != nullptr) {
        *value = DecimalValue(text);
    }
    return true;
}

bool Truth(const Value& v)
{
    if (!v.isText) {
        return v.number != 0;
    }
    double n = 0;
    if (ReadNumber(v.text, &n)) {
        return n != 0;
    }
    return !Trim(v.text).empty();
}

// -1, 0 or 1; numbers compare as numbers, and so do two texts that both read as numbers.
int CompareValues(const Value& a, const Value& b)
{
    auto asNumber = [](const Value& v, double* n) {
        *n = v.number;
        return !v.isText || ReadNumber(v.text, n);
    };
    double x = 0;
    double y = 0;
    if (asNumber(a, &x) && asNumber(b, &y)) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return CompareTexts(a.AsText(), b.AsText());
}

enum class Tok {
    End,
    Number,
    Text,
    Name,
    LParen,
    RParen,
    Comma,
    Or,
    Xor,
    And,
    Not,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Amp,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Caret,
};

struct Token {
    Tok kind = Tok::End;
    std::string text; // a name (upper case) or a text literal
    double number = 0;
};

// Splits the expression into tokens; false when a character or a quote cannot be read.
bool Tokenize(std::string_view s, std::vector<Token>& out)
{
    std::size_t i = 0;
    auto two = [&](char next) { return i + 1 < s.size() && s[i + 1] == next; };
    while (i < s.size()) {
        const char c = s[i];
        if (IsBlankChar(c)) {
            ++i;
            continue;
        }
        Token t;
        if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) {
            const std::size_t start = i;
            i += NumberLength(s.substr(start), false);
            t.kind = Tok::Number;
            ParseDecimal(s.substr(start, i - start), false, &t.number);
            out.push_back(std::move(t));
            continue;
        }
        if (IsLetter(c) || c == '_') {
            const std::size_t start = i;
            while (i < s.size() && (IsLetter(s[i]) || IsDigit(s[i]) || s[i] == '_' || s[i] == ':')) {
                ++i;
            }
            t.text = Upper(s.substr(start, i - start));
            if (t.text == "OR") {
                t.kind = Tok::Or;
            } else if (t.text == "XOR") {
                t.kind = Tok::Xor;
            } else if (t.text == "AND") {
                t.kind = Tok::And;
            } else if (t.text == "NOT") {
                t.kind = Tok::Not;
            } else {
                t.kind = Tok::Name;
            }
            out.push_back(std::move(t));
            continue;
        }
        if (c == '\'') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    if (two('\'')) {
                        t.text.push_back('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text.push_back(s[i]);
                ++i;
            }
            if (!closed) {
                return false;
            }
            t.kind = Tok::Text;
            out.push_back(std::move(t));
            continue;
        }
        std::size_t len = 1;
        switch (c) {
        case '(':
            t.kind = Tok::LParen;
            break;
        case ')':
            t.kind = Tok::RParen;
            break;
        case ',':
            t.kind = Tok::Comma;
            break;
        case '&':
            t.kind = Tok::Amp;
            break;
        case '+':
            t.kind = Tok::Plus;
            break;
        case '-':
            t.kind = Tok::Minus;
            break;
        case '*':
            t.kind = Tok::Star;
            break;
        case '/':
            t.kind = Tok::Slash;
            break;
        case '%':
            t.kind = Tok::Percent;
            break;
        case '^':
            t.kind = Tok::Caret;
            break;
        case '=':
            if (two('<')) {
                t.kind = Tok::Le, len = 2;
            } else if (two('>')) {
                t.kind = Tok::Ge, len = 2;
            } else {
                t.kind = Tok::Eq;
            }
            break;
        case '<':
            if (two('>')) {
                t.kind = Tok::Ne, len = 2;
            } else if (two('=')) {
                t.kind = Tok::Le, len = 2;
            } else {
                t.kind = Tok::Lt;
            }
            break;
        case '>':
            if (two('=')) {
                t.kind = Tok::Ge, len = 2;
            } else {
                t.kind = Tok::Gt;
            }
            break;
        case '~':
            if (two('=')) {
                t.kind = Tok::Ne, len = 2;
            } else if (two('<')) {
                t.kind = Tok::Ge, len = 2;
            } else if (two('>')) {
                t.kind = Tok::Le, len = 2;
            } else {
                t.kind = Tok::Not;
            }
            break;
        default:
            return false;
        }
        i += len;
        out.push_back(std::move(t));
    }
    out.push_back(Token{});
    return true;
}

bool ParenthesesBalance(const std::vector<Token>& tokens)
{
    long depth = 0;
    for (const Token& t : tokens) {
        if (t.kind == Tok::LParen) {
            ++depth;
        } else if (t.kind == Tok::RParen && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// Built-in functions -------------------------------------------------------------------------------

struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs;
    Value (*call)(const std::vector<Value>& a);
};

Value Num(double n)
{
    return Value::Number(n);
}

double Arg(const std::vector<Value>& a, std::size_t i)
{
    return a[i].AsNumber();
}

Value RoundTo(const std::vector<Value>& a)
{
    const double x = Arg(a, 0);
    const double order = std::fabs(Arg(a, 1));
    if (order == 0) {
        return Num(std::numeric_limits<double>::quiet_NaN());
    }
    // The quotient is cut to 12 significant digits first, so that 2.675 to .01 gives 2.68 although
    // 2.675 / .01 is a hair below 267.5 in binary.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x / order, std::chars_format::general, 12).ptr;
    double cut = 0;
    std::from_chars(buffer, end, cut);
    return Num(std::round(cut) * order);
}

Value Choose(const std::vector<Value>& a)
{
    if (a.size() == 1) {
        return Num(Truth(a[0]) ? 1 : 0);
    }
    const double n = std::trunc(Arg(a, 0));
    if (n >= 1 && n <= static_cast<double>(a.size() - 1)) {
        return a[static_cast<std::size_t>(n)];
    }
    return a.back();
}

Value InList(const std::vector<Value>& a)
{
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (CompareValues(a[0], a[i]) == 0) {
            return Num(static_cast<double>(i));
        }
    }
    return Num(0);
}

Value RandomBetween(const std::vector<Value>& a)
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::int64_t low = TruncateToInt32(Arg(a, 0));
    std::int64_t high = TruncateToInt32(Arg(a, 1));
    if (low > high) {
        std::swap(low, high);
    }
    std::uniform_int_distribution<std::int64_t> pick(low, high);
    return Num(static_cast<double>(pick(generator)));
}

Value BitShift(const std::vector<Value>& a)
{
    const auto bits = static_cast<std::uint32_t>(TruncateToInt32(Arg(a, 0)));
    const std::int32_t count = TruncateToInt32(Arg(a, 1));
    std::uint32_t out = 0;
    if (count >= 0 && count < 32) {
        out = bits << count;
    } else if (count < 0 && count > -32) {
        out = bits >> (-count);
    }
    return Num(static_cast<double>(static_cast<std::int32_t>(out)));
}

const Builtin kBuiltins[] = {
    {"ABS", 1, 1, [](const std::vector<Value>& a) { return Num(std::fabs(Arg(a, 0))); }},
    {"LOG10", 1, 1, [](const std::vector<Value>& a) { return Num(std::log10(Arg(a, 0))); }},
    {"LOGE", 1, 1, [](const std::vector<Value>& a) { return Num(std::log(Arg(a, 0))); }},
    {"INT", 1, 1, [](const std::vector<Value>& a) { return Num(std::trunc(Arg(a, 0))); }},
    {"ROUND", 2, 2, RoundTo},
    {"SQRT", 1, 1, [](const std::vector<Value>& a) { return Num(std::sqrt(Arg(a, 0))); }},
    {"SIN", 1, 1, [](const std::vector<Value>& a) { return Num(std::sin(Arg(a, 0))); }},
    {"COS", 1, 1, [](const std::vector<Value>& a) { return Num(std::cos(Arg(a, 0))); }},
    {"TAN", 1, 1, [](const std::vector<Value>& a) { return Num(std::tan(Arg(a, 0))); }},
    {"ASIN", 1, 1, [](const std::vector<Value>& a) { return Num(std::asin(Arg(a, 0))); }},
    {"ACOS", 1, 1, [](const std::vector<Value>& a) { return Num(std::acos(Arg(a, 0))); }},
    {"ATAN", 1, 1, [](const std::vector<Value>& a) { return Num(std::atan(Arg(a, 0))); }},
    {"CHOOSE", 1, 25, Choose},
    {"INRANGE", 3, 3,
     [](const std::vector<Value>& a) { return Num(Arg(a, 0) >= Arg(a, 1) && Arg(a, 0) <= Arg(a, 2) ? 1 : 0); }},
    {"INLIST", 3, 25, InList},
    {"RANDOM", 2, 2, RandomBetween},
    {"BAND", 2, 2,
     [](const std::vector<Value>& a) { return Num(TruncateToInt32(Arg(a, 0)) & TruncateToInt32(Arg(a, 1))); }},
    {"BOR", 2, 2,
     [](const std::vector<Value>& a) { return Num(TruncateToInt32(Arg(a, 0)) | TruncateToInt32(Arg(a, 1))); }},
    {"BXOR", 2, 2,
     [](const std::vector<Value>& a) { return Num(TruncateToInt32(Arg(a, 0)) ^ TruncateToInt32(Arg(a, 1))); }},
    {"BSHIFT", 2, 2, BitShift},
    {"VAL", 1, 1,
     [](const std::vector<Value>& a) {
         const std::string t = a[0].AsText();
         return Num(t.empty() ? 0 : static_cast<unsigned char>(t[0]));
     }},
    {"NUMERIC", 1, 1,
     [](const std::vector<Value>& a) { return Num(!a[0].isText || ReadsAsNumber(a[0].text) ? 1 : 0); }},
    {"LEN", 1, 1, [](const std::vector<Value>& a) { return Num(static_cast<double>(a[0].AsText().size())); }},
};

const Builtin* FindBuiltin(const std::string& upperName)
{
    for (const Builtin& b : kBuiltins) {
        if (upperName == b.name) {
            return &b;
        }
    }
    return nullptr;
}

// Recursive descent over the tokens, evaluating as it parses. The first error stops everything.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::vector<Evaluator::Binding>& bindings)
        : tokens_(tokens), bindings_(bindings)
    {
    }

    Result Run()
    {
        Value v = Expression();
        if (error_ == kOk && Peek() != Tok::End) {
            error_ = kBadExpression;
        }
        if (error_ == kOk && numericFault_) {
            error_ = kNumericError;
        }
        Result r;
        r.error = error_;
        if (error_ == kOk) {
            r.value = std::move(v);
        }
        return r;
    }

private:
    // Counts one level of nesting for as long as it lives.
    struct Nest {
        explicit Nest(Parser& p) : parser(p)
        {
            if (++parser.depth_ > kMaxDepth) {
                parser.Fail(kBadExpression);
            }
        }
        ~Nest() { --parser.depth_; }
        Parser& parser;
    };

    Tok Peek() const { return tokens_[pos_].kind; }
    const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool Failed() const { return error_ != kOk; }
    void Fail(int code)
    {
        if (error_ == kOk) {
            error_ = code;
        }
    }

    Value Checked(double n)
    {
        if (!std::isfinite(n)) {
            numericFault_ = true;
            return Num(0);
        }
        return Num(n);
    }

    Value Expression()
    {
        Nest nest(*this);
        if (Failed()) {
            return {};
        }
        Value left = AndLevel();
        while (!Failed() && (Peek() == Tok::Or || Peek() == Tok::Xor)) {
            const Tok op = Next().kind;
            const Value right = AndLevel();
            const bool a = Truth(left);
            const bool b = Truth(right);
            left = Num(op == Tok::Or ? (a || b) : (a != b));
        }
        return left;
    }

    Value AndLevel()
    {
        Value left = NotLevel();
        while (!Failed() && Peek() == Tok::And) {
            Next();
            const Value right = NotLevel();
            left = Num(Truth(left) && Truth(right));
        }
        return left;
    }

    Value NotLevel()
    {
        if (Peek() == Tok::Not) {
            Next();
            Nest nest(*this);
            if (Failed()) {
                return {};
            }
            return Num(Truth(NotLevel()) ? 0 : 1);
        }
        return Comparison();
    }

    Value Comparison()
    {
        Value left = Join();
        while (!Failed()) {
            const Tok op = Peek();
            if (op != Tok::Eq && op != Tok::Ne && op != Tok::Lt && op != Tok::Gt && op != Tok::Le && op != Tok::Ge) {
                break;
            }
            Next();
            const Value right = Join();
            const int c = CompareValues(left, right);
            bool holds = false;
            switch (op) {
            case Tok::Eq:
                holds = c == 0;
                break;
            case Tok::Ne:
                holds = c != 0;
                break;
            case Tok::Lt:
                holds = c < 0;
                break;
            case Tok::Gt:
                holds = c > 0;
                break;
            case Tok::Le:
                holds = c <= 0;
                break;
            default:
                holds = c >= 0;
                break;
            }
            left = Num(holds ? 1 : 0);
        }
        return left;
    }

    Value Join()
    {
        Value left = Sum();
        while (!Failed() && Peek() == Tok::Amp) {
            Next();
            const Value right = Sum();
            left = Value::Text(left.AsText() + right.AsText());
        }
        return left;
    }

    Value Sum()
    {
        Value left = Product();
        while (!Failed() && (Peek() == Tok::Plus || Peek() == Tok::Minus)) {
            const Tok op = Next().kind;
            const double b = Product().AsNumber();
            const double a = left.AsNumber();
            left = Checked(op == Tok::Plus ? a + b : a - b);
        }
        return left;
    }

    Value Product()
    {
        Value left = Power();
        while (!Failed() && (Peek() == Tok::Star || Peek() == Tok::Slash || Peek() == Tok::Percent)) {
            const Tok op = Next().kind;
            const double b = Power().AsNumber();
            const double a = left.AsNumber();
            if (op == Tok::Star) {
                left = Checked(a * b);
            } else if (b == 0) {
                left = Checked(std::numeric_limits<double>::quiet_NaN());
            } else if (op == Tok::Slash) {
                left = Checked(a / b);
            } else {
                double r = std::fmod(a, b);
                if (r != 0 && ((r < 0) != (b < 0))) {
                    r += b;
                }
                left = Checked(r);
            }
        }
        return left;
    }

    Value Power()
    {
        Value left = Unary();
        while (!Failed() && Peek() == Tok::Caret) {
            Next();
            const double b = Unary().AsNumber();
            left = Checked(std::pow(left.AsNumber(), b));
        }
        return left;
    }

    Value Unary()
    {
        if (Peek() == Tok::Plus || Peek() == Tok::Minus) {
            const bool negate = Next().kind == Tok::Minus;
            Nest nest(*this);
            if (Failed()) {
                return {};
            }
            const double v = Unary().AsNumber();
            return Num(negate ? -v : v);
        }
        return Primary();
    }

    Value Primary()
    {
        const Token& t = Next();
        switch (t.kind) {
        case Tok::Number:
            return Checked(t.number);
        case Tok::Text:
            return Value::Text(t.text);
        case Tok::LParen: {
            Value v = Expression();
            if (!Failed() && Next().kind != Tok::RParen) {
                Fail(kBadExpression);
            }
            return v;
        }
        case Tok::Name:
            return Named(t.text);
        default:
            Fail(kBadExpression);
            return {};
        }
    }

    // Reads "( arguments )" after a function name; false after an error.
    bool Arguments(std::vector<Value>& args)
    {
        if (Peek() != Tok::LParen) {
            Fail(kMissingArgument);
            return false;
        }
        Next();
        if (Peek() == Tok::RParen) {
            Next();
            return true;
        }
        bool omitted = false;
        while (!Failed()) {
            if (Peek() == Tok::Comma || Peek() == Tok::RParen) {
                omitted = true; // an argument left out between commas
            } else {
                args.push_back(Expression());
            }
            if (Failed()) {
                return false;
            }
            const Tok sep = Next().kind;
            if (sep == Tok::RParen) {
                break;
            }
            if (sep != Tok::Comma) {
                Fail(kBadExpression);
                return false;
            }
        }
        if (omitted) {
            Fail(kMissingArgument);
        }
        return !Failed();
    }

    bool CheckCount(std::size_t count, int minArgs, int maxArgs)
    {
        if (count < static_cast<std::size_t>(minArgs)) {
            Fail(kMissingArgument);
        } else if (count > static_cast<std::size_t>(maxArgs)) {
            Fail(kBadExpression);
        }
        return !Failed();
    }

    Value Named(const std::string& name)
    {
        const auto bound = std::find_if(bindings_.begin(), bindings_.end(),
                                        [&](const Evaluator::Binding& b) { return b.name == name; });
        if (bound != bindings_.end() && !bound->isFunction) {
            return bound->value;
        }
        const Builtin* builtin = bound == bindings_.end() ? FindBuiltin(name) : nullptr;
        if (bound == bindings_.end() && builtin == nullptr) {
            Fail(kUnknownName);
            return {};
        }
        std::vector<Value> args;
        if (!Arguments(args)) {
            return {};
        }
        if (builtin != nullptr) {
            if (!CheckCount(args.size(), builtin->minArgs, builtin->maxArgs)) {
                return {};
            }
            Value v = builtin->call(args);
            return v.isText ? v : Checked(v.number);
        }
        if (!CheckCount(args.size(), bound->argumentCount, bound->argumentCount)) {
            return {};
        }
        std::vector<std::string> texts;
        texts.reserve(args.size());
        for (const Value& a : args) {
            texts.push_back(a.AsText());
        }
        Value v = bound->function ? bound->function(texts) : Value::Text({});
        return v.isText ? v : Checked(v.number);
    }

    const std::vector<Token>& tokens_;
    const std::vector<Evaluator::Binding>& bindings_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    int error_ = kOk;
    bool numericFault_ = false;
};

} // namespace

double Value::AsNumber() const
{
    if (!isText) {
        return number;
    }
    double n = 0;
    return ReadNumber(text, &n) ? n : 0;
}

std::string Value::AsText() const
{
    return isText ? text : FormatNumber(number);
}

void Evaluator::BindInteger(const std::string& name, std::int32_t value)
{
    Unbind(name);
    bindings_.push_back(Binding{Upper(name), false, Value::Number(value), 0, {}});
}

void Evaluator::BindReal(const std::string& name, double value)
{
    Unbind(name);
    bindings_.push_back(Binding{Upper(name), false, Value::Number(value), 0, {}});
}

void Evaluator::BindFunction(const std::string& name, int argumentCount, BoundFunction function)
{
    Unbind(name);
    bindings_.push_back(Binding{Upper(name), true, {}, argumentCount, std::move(function)});
}

void Evaluator::Unbind(const std::string& name)
{
    const std::string key = Upper(name);
    std::erase_if(bindings_, [&](const Binding& b) { return b.name == key; });
}

void Evaluator::UnbindAll()
{
    bindings_.clear();
}

Result Evaluator::Evaluate(std::string_view expression) const
{
    std::vector<Token> tokens;
    if (!Tokenize(expression, tokens)) {
        return Result{kBadExpression, {}};
    }
    if (tokens.size() == 1) {
        return Result{kOk, Value::Text({})};
    }
    if (!ParenthesesBalance(tokens)) {
        return Result{kMismatchedParens, {}};
    }
    return Parser(tokens, bindings_).Run();
}

std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    value = std::trunc(value);
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

int CompareTexts(std::string_view a, std::string_view b)
{
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

std::string FormatNumber(double value)
{
    if (value == 0) {
        return "0"; // also for -0
    }
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
}

bool ReadsAsNumber(std::string_view text, double* value)
{
    return ParseDecimal(text, false, value);
}

bool ReadNumber(std::string_view text, double* value)
{
    return ParseDecimal(text, true, value);
}

bool NearlyEqual(double a, double b)
{
    if (a == b) {
        return true;
    }
    const double d = a - b;
    if (std::isnan(d)) {
        return false;
    }
    if (std::fpclassify(d) == FP_SUBNORMAL) {
        return true;
    }
    auto exponent = [](double x) {
        const int kind = std::fpclassify(x);
        return (kind == FP_ZERO || kind == FP_SUBNORMAL) ? 0 : std::ilogb(x);
    };
    if (std::isinf(d)) {
        return false;
    }
    const int ed = std::ilogb(d);
    return ed < exponent(a) - 50 || ed < exponent(b) - 50;
}

} // namespace platform::eval
