// Time of the text searches when the sought text is long: a text of
// 400,000 characters and a sought text of 20,001 that it does not hold
// (its last character differs), in both compare modes. Target: the work
// grows with the text searched, not with text times sought text, so each
// call takes a millisecond or so where comparing afresh at each place
// takes seconds. Searches for short texts are here to show that the
// common case keeps its speed.

#include "vbscript/Interpreter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class QuietHost : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string&) override { return {}; }
    int msgBox(const vbs::String&, int, const vbs::String&) override { return 1; }
};

const std::string kLongNeedle = "s = String(400000, \"a\")\n"
                                "n = String(20000, \"a\") & \"b\"\n";
// Four million characters with a comma every tenth.
const std::string kCommas = "s = Replace(Space(400000), \" \", \"abcdEFGHi,\")\n";

void runOnce(benchmark::State& state, const std::string& setup, const std::string& call)
{
    QuietHost host;
    for (auto _ : state) {
        vbs::Interpreter interpreter(host);
        try {
            interpreter.run(setup + "x = " + call);
        } catch (const vbs::ScriptError& e) {
            state.SkipWithError(e.message().c_str());
        }
    }
}

#define SEARCH_BENCH(name, setup, call)                                                            \
    void name(benchmark::State& state)                                                             \
    {                                                                                              \
        runOnce(state, setup, call);                                                               \
    }                                                                                              \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)

// Making the texts alone, to subtract from the rest.
SEARCH_BENCH(BM_LongNeedleSetupOnly, kLongNeedle, "0");
SEARCH_BENCH(BM_InStrTextLongNeedle, kLongNeedle, "InStr(1, s, n, 1)");
SEARCH_BENCH(BM_InStrBinaryLongNeedle, kLongNeedle, "InStr(s, n)");
SEARCH_BENCH(BM_InStrRevLongNeedle, kLongNeedle, "InStrRev(s, n)");
SEARCH_BENCH(BM_InStrRevTextLongNeedle, kLongNeedle, "InStrRev(s, n, -1, 1)");
SEARCH_BENCH(BM_ReplaceTextLongNeedle, kLongNeedle, "Replace(s, n, \"z\", 1, -1, 1)");
SEARCH_BENCH(BM_ReplaceBinaryLongNeedle, kLongNeedle, "Replace(s, n, \"z\")");
SEARCH_BENCH(BM_SplitLongNeedle, kLongNeedle, "Split(s, n)");
SEARCH_BENCH(BM_FilterLongNeedle, kLongNeedle, "Filter(Array(s), n)");

SEARCH_BENCH(BM_ShortNeedleSetupOnly, kCommas, "0");
SEARCH_BENCH(BM_ReplaceBinaryShortNeedle, kCommas, "Replace(s, \",\", \";\")");
SEARCH_BENCH(BM_ReplaceTextShortNeedle, kCommas, "Replace(s, \"efgh\", \"-\", 1, -1, 1)");
SEARCH_BENCH(BM_SplitShortNeedle, kCommas, "Split(s, \",\")");
SEARCH_BENCH(BM_InStrTextMissingWord, kCommas, "InStr(1, s, \"abcdefghij\", 1)");

} // namespace

BENCHMARK_MAIN();
