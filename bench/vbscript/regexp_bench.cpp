// Speed of the RegExp object as scripts use it: testing many short texts,
// collecting matches with their submatches, replacing with $1, and a case-
// blind search, each over about 100,000 characters of text. Target: each
// case within 50 ms on one core.

#include "vbscript/Interpreter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class QuietHost : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string&) override { return {}; }
    int msgBox(const vbs::String&, int, const vbs::String&) override { return 1; }
};

// About 106,000 characters of prose with numbers in it, in `s`.
const std::string kText = "s = \"The quick brown fox 12-345 jumps over the lazy dog 6-78. \"\n"
                          "For k = 1 To 11: s = s & s: Next\n";

void runScript(benchmark::State& state, const std::string& script)
{
    QuietHost host;
    for (auto _ : state) {
        vbs::Interpreter interpreter(host);
        try {
            interpreter.run(script);
        } catch (const vbs::ScriptError& e) {
            state.SkipWithError(e.message().c_str());
        }
    }
}

void BM_RegExpTestShortTexts(benchmark::State& state)
{
    runScript(state, "Set re = New RegExp\n"
                     "re.Pattern = \"^[a-z]+[0-9]*@[a-z]+\\.(com|org)$\"\n"
                     "For i = 1 To 10000\n"
                     "  If re.Test(\"name\" & i & \"@example.org\") Then n = n + 1\n"
                     "Next");
}
BENCHMARK(BM_RegExpTestShortTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegExpExecuteSubMatches(benchmark::State& state)
{
    runScript(state, kText + "Set re = New RegExp\n"
                             "re.Pattern = \"(\\d+)-(\\d+)\"\n"
                             "re.Global = True\n"
                             "Set ms = re.Execute(s)\n"
                             "For Each m In ms: t = t + CLng(m.SubMatches(1)): Next");
}
BENCHMARK(BM_RegExpExecuteSubMatches)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegExpReplaceGlobal(benchmark::State& state)
{
    runScript(state, kText + "Set re = New RegExp\n"
                             "re.Pattern = \"(\\w+) (\\w+)\"\n"
                             "re.Global = True\n"
                             "r = re.Replace(s, \"$2 $1\")");
}
BENCHMARK(BM_RegExpReplaceGlobal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegExpIgnoreCaseSearch(benchmark::State& state)
{
    runScript(state, kText + "Set re = New RegExp\n"
                             "re.Pattern = \"\\bLAZY\\s+DOG\\b\"\n"
                             "re.IgnoreCase = True\n"
                             "re.Global = True\n"
                             "n = re.Execute(s).Count");
}
BENCHMARK(BM_RegExpIgnoreCaseSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegExpBacktracking(benchmark::State& state)
{
    // A nested repeat on a text it cannot match: 2^20 ways to fail.
    runScript(state, "Set re = New RegExp\n"
                     "re.Pattern = \"^(a+)+$\"\n"
                     "x = re.Test(String(20, \"a\") & \"b\")");
}
BENCHMARK(BM_RegExpBacktracking)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
