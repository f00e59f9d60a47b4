// Users' formulas and competitor selections inside the loops of a rescore: a custom rating system's
// corrected-time formula evaluated once per result (10,000 results: the variables cleared and bound
// again for each, as scoring does), and a packed selection tested against every competitor of a
// 500-boat series, parsed once (ParseComExpr + EvalComExpr) or on every test (ComExprMatches).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "keelmark/scoring/expr.h"
#include "keelmark/series/comexpr.h"
#include "keelmark/series/tables.h"
#include "keelmark/wiring/modules.h"
#include "platform/eval/eval.h"

namespace {

namespace sc = km::scoring;
namespace se = km::series;

constexpr int kResults = 10000;
constexpr int kCompetitors = 500;

// Time-on-time with a distance allowance: elapsed e, rating r, distance d, constants a and b.
constexpr const char* kHandicapFormula = "ROUND(e * a / (b + r) - d * n / 100, 1)";

// The packed selection of a typical start: (fleet Gold and class Laser) or sail number above 400.
constexpr const char* kSelection = "fleet^Gold^class^Laser^sailno^400^^^^^^^=^=^>^=^=^=";

void QuietMessages()
{
    static const bool done = [] {
        km::wiring::ConnectModules(km::services::MessageMode::Headless);
        return true;
    }();
    (void)done;
}

void BM_HandicapFormulaPerResult(benchmark::State& state)
{
    QuietMessages();
    sc::ResetExpressions();
    double total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kResults; ++i) {
            sc::ClearExprVariables();
            sc::BindRealVariable("r", 0.85 + (i % 40) * 0.01);
            sc::BindRealVariable("n", 1.5);
            sc::BindRealVariable("e", 3000.0 + i % 900);
            sc::BindRealVariable("d", 4.2);
            sc::BindRealVariable("a", 650);
            sc::BindRealVariable("b", 550);
            if (sc::EvaluateExpression(kHandicapFormula) == 0) {
                total += sc::ExprResultReal();
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kResults);
    sc::ResetExpressions();
}
BENCHMARK(BM_HandicapFormulaPerResult)->Unit(benchmark::kMillisecond);

// The evaluator alone, its names bound once: what the program's wrapper adds shows against it.
void BM_HandicapFormulaEvaluatorOnly(benchmark::State& state)
{
    platform::eval::Evaluator evaluator;
    evaluator.BindReal("r", 0.93);
    evaluator.BindReal("n", 1.5);
    evaluator.BindReal("e", 3456);
    evaluator.BindReal("d", 4.2);
    evaluator.BindReal("a", 650);
    evaluator.BindReal("b", 550);
    double total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kResults; ++i) {
            total += evaluator.Evaluate(kHandicapFormula).value.number;
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kResults);
}
BENCHMARK(BM_HandicapFormulaEvaluatorOnly)->Unit(benchmark::kMillisecond);

void BuildCompetitors()
{
    km::wiring::ResetAll();
    static const char* const kFleets[] = {"Gold", "Silver", "Bronze"};
    static const char* const kClasses[] = {"Laser", "Topper", "RS200", "Solo"};
    for (int c = 1; c <= kCompetitors; ++c) {
        se::COMQ.clearRecord();
        se::COMQ.rec.HANDLE = c;
        se::COMQ.rec.SAILNO = std::to_string(c);
        se::COMQ.rec.FLEET = kFleets[c % 3];
        se::COMQ.rec.CLASS = kClasses[c % 4];
        se::COMQ.add();
    }
}

void BM_SelectionParsedOnce(benchmark::State& state)
{
    QuietMessages();
    BuildCompetitors();
    std::int64_t selected = 0;
    for (auto _ : state) {
        km::series::ComExprList list;
        km::series::ParseComExpr(list, kSelection);
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            se::COMQ.get(i);
            selected += km::series::EvalComExpr(list);
        }
    }
    benchmark::DoNotOptimize(selected);
    state.SetItemsProcessed(state.iterations() * kCompetitors);
    km::wiring::ResetAll();
}
BENCHMARK(BM_SelectionParsedOnce)->Unit(benchmark::kMicrosecond);

void BM_SelectionParsedPerCompetitor(benchmark::State& state)
{
    QuietMessages();
    BuildCompetitors();
    std::int64_t selected = 0;
    for (auto _ : state) {
        for (long i = 1; i <= se::COMQ.records(); ++i) {
            se::COMQ.get(i);
            selected += km::series::ComExprMatches(kSelection);
        }
    }
    benchmark::DoNotOptimize(selected);
    state.SetItemsProcessed(state.iterations() * kCompetitors);
    km::wiring::ResetAll();
}
BENCHMARK(BM_SelectionParsedPerCompetitor)->Unit(benchmark::kMicrosecond);

} // namespace
