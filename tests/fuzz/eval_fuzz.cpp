// libFuzzer target for the expression evaluator: any bytes as an expression, with the names that
// scoring binds, must give a value or an error code, never a crash, a hang or a sanitizer report.
// Built and run by tools/fuzz-eval.sh (clang only; not part of the CMake build).
#include "platform/eval/eval.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::eval;
    static Evaluator* evaluator = [] {
        auto* e = new Evaluator;
        for (const char* name : {"s", "f", "p", "q", "r", "m", "c", "x", "y"}) {
            e->BindInteger(name, 7);
        }
        for (const char* name : {"n", "e", "d", "a", "b", "prevbcr", "default", "prevrac"}) {
            e->BindReal(name, 1.25);
        }
        e->BindFunction("eq", 2, [](const std::vector<std::string>& args) {
            double a = 0;
            double b = 0;
            ReadNumber(args[0], &a);
            ReadNumber(args[1], &b);
            return Value::Number(NearlyEqual(a, b) ? 1 : 0);
        });
        e->BindFunction("avebcr", 1, [](const std::vector<std::string>&) { return Value::Text("0"); });
        return e;
    }();
    const Result r = evaluator->Evaluate(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.error == kOk) {
        (void)r.value.AsText();
    }
    return 0;
}
