// How soon a stop ends a script busy with long operations on big values:
// CPU time of the script's thread from the moment the host says stop (as
// the editor's Escape does) to the script's end. Each script repeats one
// long operation in a loop of few statements. Target: within 1 s of CPU for
// every case.

#include "vbscript/Interpreter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// MsgBox "arm" says the long work starts; the host answers "stop" from
// then on, once the stopper has asked for it.
class StopHost : public vbs::ScriptHost {
public:
    vbs::Ref<vbs::ScriptObject> createObject(const std::string&) override { return {}; }
    int msgBox(const vbs::String& prompt, int, const vbs::String&) override
    {
        if (prompt == u"arm")
            armed = true;
        return 1;
    }
    bool keepRunning() override { return !stop; }

    std::atomic<bool> armed{false};
    std::atomic<bool> stop{false};
};

// Runs `setup`, then `work` in an endless loop, and says stop 300 ms into
// the loop; the time reported is the script thread's CPU time from then on.
void stopLatency(benchmark::State& state, const std::string& setup, const std::string& work)
{
    clockid_t scriptClock;
    pthread_getcpuclockid(pthread_self(), &scriptClock);
    for (auto _ : state) {
        StopHost host;
        vbs::Interpreter interpreter(host);
        double requested = 0;
        std::thread stopper([&] {
            while (!host.armed)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            requested = cpuSeconds(scriptClock);
            host.stop = true;
        });
        bool stopped = false;
        try {
            interpreter.run(setup + "\nMsgBox \"arm\"\nDo\n" + work + "\nLoop");
        } catch (const vbs::ScriptError& e) {
            stopped = e.stop;
        }
        const double ended = cpuSeconds(scriptClock);
        stopper.join();
        if (!stopped) {
            state.SkipWithError("the script was not stopped");
            break;
        }
        state.SetIterationTime(ended - requested);
    }
}

const std::string kTwoTexts = "s = String(16000000, \"a\")\nt = String(16000000, \"a\")";
const std::string kBlank = "s = Space(16000000)";

#define STOP_BENCH(name, setup, work)                                                              \
    void name(benchmark::State& state)                                                             \
    {                                                                                              \
        stopLatency(state, setup, work);                                                           \
    }                                                                                              \
    BENCHMARK(name)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)

STOP_BENCH(BM_StopStrCompText, kTwoTexts, "x = StrComp(s, t, vbTextCompare)");
STOP_BENCH(BM_StopStrCompBinary, kTwoTexts, "x = StrComp(s, t)");
STOP_BENCH(BM_StopEquals, kTwoTexts, "If s = t Then n = n + 1");
STOP_BENCH(BM_StopTrim, kBlank, "r = Trim(s)");
STOP_BENCH(BM_StopDictionaryKeys,
           "Set d = CreateObject(\"Scripting.Dictionary\")\n"
           "For i = 1 To 2000000: d.Add i, i: Next",
           "k = d.Keys");
STOP_BENCH(BM_StopArrayCopy, "ReDim a(4000000)", "b = a: b(0) = 1");
STOP_BENCH(BM_StopReDim, "", "ReDim c(4000000)");
STOP_BENCH(BM_StopReDimTwoDimensions, "", "ReDim c(1000, 1000)");
STOP_BENCH(BM_StopIsNumeric, kBlank, "x = IsNumeric(s)");
STOP_BENCH(BM_StopSharedArrayGrowth, "ReDim a(4000000)", "b = a\nReDim Preserve a(4000001)");
// Long texts made in one call, and a long text joined to another.
STOP_BENCH(BM_StopJoin, "a = Split(Space(3999999))", "x = Join(a, \"ab\")");
STOP_BENCH(BM_StopReplaceOutput, "", "x = Replace(String(16000000, \"a\"), \"a\", \"bb\")");
STOP_BENCH(BM_StopSpace, "", "x = Space(30000000)");
STOP_BENCH(BM_StopString, "", "x = String(30000000, 65)");
STOP_BENCH(BM_StopConcat, "s = String(30000000, \"a\")", "x = s & \"b\"");
STOP_BENCH(BM_StopUnescape, "s = String(30000000, \"%\")", "x = Unescape(s)");
STOP_BENCH(BM_StopExecute,
           // 1.5 MB of statements that are read and never run.
           "c = \"If False Then\" & vbLf & Replace(Space(150000), \" \", \"x = y + 1\" & vbLf) & "
           "\"End If\"",
           "Execute c");

} // namespace

BENCHMARK_MAIN();
