// Speed of the script interpreter. Targets: a loop of 1,000,000 turns of
// arithmetic within 0.25 s on one core; doubling a text up to the size cap
// well under a second; walking a text character by character costs the
// same per character at any length (a few times a Python loop of
// s[i] slices, about 0.1 us a character); growing an array one element at
// a time with ReDim Preserve costs the same per element at any length.

#include "vbscript/Interpreter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class QuietHost : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string&) override { return {}; }
    int msgBox(const vbs::String&, int, const vbs::String&) override { return 1; }
};

void runScript(benchmark::State& state, const std::string& script)
{
    QuietHost host;
    for (auto _ : state) {
        vbs::Interpreter interpreter(host);
        try {
            interpreter.run(script);
        } catch (const vbs::ScriptError& e) {
            if (e.number != vbs::err::OutOfMemory) // the doubling ends at the cap
                state.SkipWithError(e.message().c_str());
        }
    }
}

void BM_ArithmeticLoop(benchmark::State& state)
{
    runScript(state, "Dim i, x\n"
                     "x = 0\n"
                     "For i = 1 To 1000000\n"
                     "  x = x + i * 2 - (i Mod 7) / 2\n"
                     "Next");
}
BENCHMARK(BM_ArithmeticLoop)->Unit(benchmark::kMillisecond);

void BM_ArithmeticLoopWithoutDeclarations(benchmark::State& state)
{
    runScript(state, "Do While n < 1000000\n"
                     "  n = n + 1\n"
                     "  y = (y + n * 3) Mod 1000\n"
                     "Loop");
}
BENCHMARK(BM_ArithmeticLoopWithoutDeclarations)->Unit(benchmark::kMillisecond);

// The cost the stop check adds to every statement: loops of the cheapest
// statements, where it weighs most.
void BM_StatementLoop(benchmark::State& state)
{
    runScript(state, "For i = 1 To 5000000\n"
                     "  x = i\n"
                     "Next\n"
                     "Do While n < 5000000\n"
                     "  n = n + 1\n"
                     "Loop");
}
BENCHMARK(BM_StatementLoop)->Unit(benchmark::kMillisecond);

void BM_FunctionCalls(benchmark::State& state)
{
    runScript(state, "Function Sq(v)\n"
                     "  Sq = v * v\n"
                     "End Function\n"
                     "For i = 1 To 100000\n"
                     "  x = Sq(i)\n"
                     "Next");
}
BENCHMARK(BM_FunctionCalls)->Unit(benchmark::kMillisecond);

void BM_PicturePoints(benchmark::State& state)
{
    // Arrays and built-ins as picture scripts use them.
    runScript(state, "Dim x(9999), y(9999), i\n"
                     "For i = 0 To 9999\n"
                     "  x(i) = Cos(i / 100) * 0.5 + 0.5\n"
                     "  y(i) = Sin(i / 100) * 0.5 + 0.5\n"
                     "Next");
}
BENCHMARK(BM_PicturePoints)->Unit(benchmark::kMillisecond);

void BM_DoublingTextToTheCap(benchmark::State& state)
{
    runScript(state, "s = \"ab\"\n"
                     "Do\n"
                     "  s = s & s\n"
                     "Loop");
}
BENCHMARK(BM_DoublingTextToTheCap)->Unit(benchmark::kMillisecond);

void BM_AppendingToAText(benchmark::State& state)
{
    runScript(state, "For i = 1 To 1000000\n"
                     "  s = s & \"x\"\n"
                     "Next");
}
BENCHMARK(BM_AppendingToAText)->Unit(benchmark::kMillisecond);

void BM_WalkingAText(benchmark::State& state)
{
    // Mid, Len and InStr look at a long text without copying it: the time
    // per character (items per second) stays the same at every length.
    const auto n = state.range(0);
    runScript(state, "s = String(" + std::to_string(n) +
                         ", \"b\")\n"
                         "For i = 1 To Len(s)\n"
                         "  c = Mid(s, i, 1)\n"
                         "  If InStr(i, s, \"b\") = i Then k = k + 1\n"
                         "Next");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WalkingAText)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_GrowingAnArrayOneAtATime(benchmark::State& state)
{
    // ReDim Preserve by one element copies the items only when the array
    // outgrows its reserve: the time per element (items per second) stays
    // the same at every length.
    const auto n = state.range(0);
    runScript(state, "Dim a()\n"
                     "ReDim a(0)\n"
                     "For i = 1 To " +
                         std::to_string(n) +
                         "\n"
                         "  ReDim Preserve a(UBound(a) + 1)\n"
                         "  a(UBound(a)) = i\n"
                         "Next");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GrowingAnArrayOneAtATime)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
