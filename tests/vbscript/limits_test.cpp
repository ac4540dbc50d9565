// Depth, size and time limits of scripts, and where errors are reported.

#include "ScriptTestHost.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vbstest;

namespace {

TEST(Limits, RecursionAThousandCallsDeepRuns)
{
    EXPECT_EQ(run("Function Depth(n)\n"
                  " Dim i, s\n"
                  " For i = 1 To 1\n"
                  "  If n > 0 Then\n"
                  "   Select Case n Mod 2\n"
                  "   Case 0: s = Depth(n - 1)\n"
                  "   Case Else\n"
                  "    Do\n"
                  "     s = Depth(n - 1)\n"
                  "     Exit Do\n"
                  "    Loop\n"
                  "   End Select\n"
                  "  End If\n"
                  " Next\n"
                  " Depth = s + 1\n"
                  "End Function\n"
                  "MsgBox Depth(1000)"),
              "1001");
    // Without an end it stops with the language's error, not a crash.
    EXPECT_EQ(run("Function F(n)\n F = F(n + 1)\nEnd Function\nx = F(1)"),
              "error 28 line 2: Out of stack space");
    EXPECT_EQ(run("Sub S\n Execute \"S\"\nEnd Sub\nS"), "error 28 line 2: Out of stack space");
    EXPECT_EQ(run("x = 1" + std::string(2000, '+') + "1"), "error 28 line 1: Out of stack space");
}

// Scripts nesting parentheses, calls or blocks n deep; each shows n + 1.
std::string nestedParentheses(int n)
{
    std::string e(static_cast<std::size_t>(n), '(');
    e += "1";
    for (int i = 0; i < n; ++i)
        e += " + 1)";
    return "MsgBox " + e;
}

std::string nestedCalls(int n)
{
    std::string e;
    for (int i = 0; i < n; ++i)
        e += i % 2 ? "Abs(" : "F(";
    e += "1" + std::string(static_cast<std::size_t>(n), ')');
    return "Function F(v)\n F = v + 1\nEnd Function\nx = " + e + "\nMsgBox x + " +
           std::to_string(n / 2);
}

std::string nestedBlocks(int n)
{
    std::string script;
    for (int i = 0; i < n; ++i)
        script += i % 2 ? "If True Then\n" : "For k = 1 To 1\n";
    script += "x = " + std::to_string(n + 1) + "\n";
    for (int i = n - 1; i >= 0; --i)
        script += i % 2 ? "End If\n" : "Next\n";
    return script + "MsgBox x";
}

TEST(Limits, NestingCountsParenthesesCallsAndBlocks)
{
    // A few hundred levels compile and run, in a script and in Eval and
    // Execute texts.
    for (const auto& nested : {nestedParentheses, nestedCalls, nestedBlocks}) {
        EXPECT_EQ(run(nested(400)), "401") << nested(3);
        std::string text = nested(300);
        std::replace(text.begin(), text.end(), '\n', '|');
        for (std::size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 2))
            text.insert(q, "\"");
        EXPECT_EQ(run("Execute Replace(\"" + text + "\", \"|\", vbLf)"), "301") << nested(3);
    }
    EXPECT_EQ(run("MsgBox Eval(\"" + nestedParentheses(300).substr(7) + "\")"), "301");
    // Depths no stack holds end with the language's error.
    EXPECT_EQ(run("x = " + std::string(100000, '(') + "1" + std::string(100000, ')')),
              "error 28 line 1: Out of stack space");
    EXPECT_EQ(run(nestedCalls(100000)), "error 28 line 4: Out of stack space");
    EXPECT_EQ(run(nestedBlocks(100000)).substr(0, 14), "error 28 line ");
}

// A chain of operators is not nesting: a generated formula of any length
// compiles and runs, in a script, a constant and Eval, while a long run of
// signs (each nesting the value below it) still ends with the language's
// error, never a crash.
TEST(Limits, LongFlatFormulasRunAndLongRunsOfSignsStop)
{
    const std::size_t n = 100000;
    std::string sum = "1", text = "\"a\"", conditions = "True", mixed = "1";
    long long mixedValue = 1;
    for (std::size_t i = 1; i < n; ++i) {
        sum += " + 1";
        text += " & \"a\"";
        conditions += " And True";
        mixed += i % 2 ? " - 2 * 3" : " + 7";
        mixedValue += i % 2 ? -6 : 7;
    }
    EXPECT_EQ(run("x = " + sum + "\nMsgBox x"), "100000");
    EXPECT_EQ(run("Const k = " + sum + "\nMsgBox k"), "100000");
    EXPECT_EQ(run("MsgBox Len(" + text + ")"), "100000");
    EXPECT_EQ(run("MsgBox " + conditions), "True");
    EXPECT_EQ(run("MsgBox " + mixed), std::to_string(mixedValue));
    // A sum of terms built as text and given to Eval.
    EXPECT_EQ(run("s = \"0\"\n"
                  "For k = 1 To 100000: s = s & \" + \" & k & \" * Cos(0)\": Next\n"
                  "MsgBox Eval(s)"),
              "5000050000");
    for (const char* sign : {"-", "+", "- +"})
        EXPECT_EQ(run("x = 1\ny = " +
                      [&] {
                          std::string run;
                          for (int i = 0; i < 200000; ++i)
                              run += sign;
                          return run;
                      }() +
                      "x"),
                  "error 28 line 2: Out of stack space")
            << sign;
}

TEST(Limits, DeepRecursionUnderASmallStackEndsWithOutOfStackSpace)
{
    // In a child whose stack is as small as "ulimit -s 512", 1024 or 2048
    // makes it, or as large as 65536, the guard follows the stack's real
    // size: recursion without end and nesting without end stop with the
    // language's error, not a crash, and calls a hundred deep and a couple
    // of hundred nested parentheses, calls and blocks still run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [] {
        // Each call of F goes deep in operators, arguments or blocks before
        // it calls F again: nesting that fitted where the script was read
        // may not fit where it runs.
        std::string deepOperators = "F = F(n + 1)", deepArguments, deepBlocks;
        for (int i = 0; i < 999; ++i)
            deepOperators += " + 1";
        for (int i = 0; i < 50000; ++i)
            deepArguments += "Abs(";
        deepArguments += "F(n + 1)" + std::string(50000, ')');
        for (int i = 0; i < 50000; ++i)
            deepBlocks += "If n Then\n";
        deepBlocks += "F = F(n + 1)\n";
        for (int i = 0; i < 50000; ++i)
            deepBlocks += "End If\n";
        const std::vector<std::string> endless = {
            "Function F(n)\n F = F(n + 1)\nEnd Function\nx = F(1)",
            "Function F(n)\n" + deepOperators + "\nEnd Function\nx = F(1)",
            "Function F(n)\n F = " + deepArguments + "\nEnd Function\nx = F(1)",
            "Function F(n)\n" + deepBlocks + "End Function\nx = F(1)",
            "Class C\n Function G(n)\n  G = Me.G(n + 1) + 1\n End Function\nEnd Class\nSet o = "
            "New C\nx = o.G(1)",
            "Sub S\n Execute \"S\"\nEnd Sub\nS",
            "Function A(n)\n A = Eval(\"B(\" & n & \")\")\nEnd Function\nFunction B(n)\n B = "
            "A(n + 1)\nEnd Function\nx = A(1)",
        };
        // Nesting no small stack holds.
        const std::vector<std::string> tooDeep = {
            nestedParentheses(100000),
            nestedCalls(100000),
            nestedBlocks(100000),
        };
        int failures = 0;
        for (const rlim_t kb : {512, 1024, 2048, 65536}) {
            rlimit limit{};
            getrlimit(RLIMIT_STACK, &limit);
            limit.rlim_cur = std::min<rlim_t>(kb * 1024, limit.rlim_max);
            if (setrlimit(RLIMIT_STACK, &limit) != 0) {
                std::fprintf(stderr, "stack limit not set\n");
                ++failures;
            }
            std::vector<std::string> scripts = endless;
            if (kb <= 2048)
                scripts.insert(scripts.end(), tooDeep.begin(), tooDeep.end());
            for (const std::string& script : scripts) {
                const std::string result = run(script);
                if (result.rfind("error 28 ", 0) != 0) {
                    std::fprintf(stderr, "%s -> %s\n", script.c_str(), result.c_str());
                    ++failures;
                }
            }
            const std::string deep =
                run("Function D(n)\n If n > 0 Then D = D(n - 1) + 1 Else D = 0\nEnd Function\n"
                    "MsgBox D(100)");
            if (deep != "100") {
                std::fprintf(stderr, "a hundred calls deep -> %s\n", deep.c_str());
                ++failures;
            }
            for (const auto& nested : {nestedParentheses, nestedCalls, nestedBlocks}) {
                const std::string result = run(nested(200));
                if (result != "201") {
                    std::fprintf(stderr, "%s... -> %s\n", nested(2).c_str(), result.c_str());
                    ++failures;
                }
            }
        }
        std::fprintf(stderr, "small stacks, failures: %d\n", failures);
        std::_Exit(failures);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "small stacks, failures: 0");
}

TEST(Limits, DoublingATextReachesTheCapAndStops)
{
    // Appending copies each text once: doubling runs up to the size cap
    // (a quadratic copy would take far longer than the test may run).
    EXPECT_EQ(run("s = \"ab\"\nDo\n s = s & s\nLoop"), "error 7 line 3: Out of memory");
    EXPECT_EQ(run("On Error Resume Next\ns = \"ab\"\nDo\n s = s & s\nLoop Until Err.Number\n"
                  "MsgBox Len(s)"),
              "33554432");
    EXPECT_EQ(run("For i = 1 To 2000000\n s = s & \"xy\"\nNext\nMsgBox Len(s)"), "4000000");
    EXPECT_EQ(run("Dim a(100000, 100000)"), "error 7 line 1: Out of memory");
    EXPECT_EQ(run("x = Space(100000000)"), "error 7 line 1: Out of memory");
}

TEST(Limits, AllTextsTogetherStayWithinTheBudget)
{
    const std::size_t before = vbs::memory::used();
    // Each text is below its cap; together they pass the budget.
    EXPECT_EQ(run("Dim a(100)\nFor i = 0 To 100\n a(i) = Space(30000000)\nNext"),
              "error 7 line 3: Out of memory");
    EXPECT_EQ(run("Set d = CreateObject(\"Scripting.Dictionary\")\nClass C\n Public v\nEnd "
                  "Class\nFor i = 1 To 1000\n Set o = New C: o.v = String(1000, \"x\")\n d.Add i, "
                  "o\nNext\nMsgBox d.Count"),
              "1000");
    // What a script took is given back when it ends.
    EXPECT_EQ(vbs::memory::used(), before);
}

// Scripts that grow without end in many small values: their overhead, not
// their items, is most of what they take.
const std::vector<std::string> kGrowing = {
    "a = Array()\nDo\n a = Array(a, i): i = i + 1\nLoop",
    "Set d = CreateObject(\"Scripting.Dictionary\")\nDo\n d.Add i, \"k\" & i: i = i + 1\nLoop",
    "Class Node\n Public NextNode\nEnd Class\nSet h = Nothing\nDo\n Set n = New Node: Set "
    "n.NextNode = h: Set h = "
    "n\nLoop",
    "Set re = New RegExp\nre.Global = True\nre.Pattern = \".\"\nDo\n x = Array(x, "
    "re.Execute(\"abcdefgh\"))\nLoop",
};

TEST(Limits, TheBudgetCountsWhatIsReallyAllocated)
{
    // The heap in use when the script stops for Out of memory, seen from
    // the MsgBox after its loop.
    struct Measuring : TestHost {
        int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
        {
            const struct mallinfo2 m = mallinfo2();
            inUse = m.uordblks + m.hblkhd;
            return TestHost::msgBox(prompt, buttons, title);
        }
        std::size_t inUse = 0;
    };
    constexpr std::size_t kLimit = 48u * 1024 * 1024;
    run("x = 1"); // the interpreter's own tables are made once
    vbs::memory::setLimit(kLimit);
    for (const std::string& script : kGrowing) {
        const struct mallinfo2 m = mallinfo2();
        const std::size_t before = m.uordblks + m.hblkhd;
        const std::size_t counted = vbs::memory::used();
        Measuring host;
        EXPECT_EQ(
            run("On Error Resume Next\n" + script + " Until Err.Number\nMsgBox Err.Number", &host),
            "7")
            << script;
        EXPECT_LT(host.inUse - before, kLimit + kLimit / 8) << script;
        EXPECT_EQ(vbs::memory::used(), counted) << script; // all given back
    }
    vbs::memory::setLimit(vbs::kMemoryBudget);
}

TEST(Limits, RunningOutOfAddressSpaceEndsTheScriptNotTheProgram)
{
    // In a child whose address space ends a little above what it uses,
    // the machine runs out before the budget does: every script ends with
    // Out of memory and the child goes on to the next.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [] {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const rlim_t room =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
            192u * 1024 * 1024;
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        std::vector<std::string> scripts = kGrowing;
        scripts.push_back("Dim a(100)\nFor i = 0 To 100\n a(i) = Space(20000000)\nNext");
        scripts.push_back("s = \"ab\"\nDo\n s = s & s & s\nLoop");
        int failures = 0;
        for (const std::string& script : scripts) {
            std::string result;
            try {
                result = run(script);
            } catch (const std::exception& e) {
                result = e.what();
            }
            if (result.rfind("error 7 ", 0) != 0) {
                std::fprintf(stderr, "%s -> %s\n", script.c_str(), result.c_str());
                ++failures;
            }
        }
        std::fprintf(stderr, "scripts ended: %zu, not with error 7: %d\n", scripts.size(),
                     failures);
        std::_Exit(failures);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "scripts ended: 6, not with error 7: 0");
}

TEST(Limits, LongChainsOfObjectsAndArraysAreReleased)
{
    // Each link released releases the next: done one after another, not
    // nested, or the stack would run out.
    EXPECT_EQ(run("Class Node\n Public NextNode\nEnd Class\nSet head = Nothing\nFor i = 1 To "
                  "200000\n Set n = New "
                  "Node\n Set n.NextNode = head\n Set head = n\nNext\nSet n = Nothing\nSet head = "
                  "Nothing\nFor i = 1 To 200000\n a = Array(a)\nNext\nMsgBox \"done\""),
              "done"); // the arrays go with the script
    EXPECT_EQ(run("Dim count\nClass Node\n Public NextNode\n Private Sub Class_Terminate: count = "
                  "count + 1: "
                  "End Sub\nEnd Class\nSet head = Nothing\nFor i = 1 To 50000\n Set n = New Node\n "
                  "Set n.NextNode = "
                  "head\n Set head = n\nNext\nSet n = Nothing\nSet head = Nothing\nMsgBox count"),
              "50000");
}

TEST(Limits, StepLimitAndStopEndAnEndlessLoop)
{
    TestHost host;
    const auto limited = vbs::runLimited("MsgBox 1\nDo\nLoop", host, 100000);
    ASSERT_TRUE(limited.has_value());
    EXPECT_TRUE(limited->stop);
    EXPECT_EQ(host.shown, "1");

    // A stop from another thread, and one asked by the host between steps.
    TestHost host2;
    vbs::Interpreter interpreter(host2);
    std::thread stopper([&interpreter] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        interpreter.requestStop();
    });
    try {
        interpreter.run(std::string("On Error Resume Next\nDo\n x = x + 1\nLoop"));
        ADD_FAILURE() << "not stopped";
    } catch (const vbs::ScriptError& e) {
        EXPECT_TRUE(e.stop); // On Error Resume Next does not catch a stop
    }
    stopper.join();

    struct Impatient : TestHost {
        bool keepRunning() override { return ++calls < 3; }
        int calls = 0;
    } impatient;
    EXPECT_TRUE(vbs::runLimited("Class T\n Sub Class_Terminate: MsgBox \"t\": End Sub\nEnd "
                                "Class\nSet o = New T\nWhile True: Wend",
                                impatient, 0)
                    ->stop);
    EXPECT_EQ(impatient.shown, ""); // a stopped script runs no more script code
}

// A nested repeat on a text it cannot match fails in 2^40 ways: hours of
// matching unless the match ends with the script.
const std::string kEndlessMatch = "Set re = New RegExp\n"
                                  "re.Pattern = \"^(a+)+$\"\n"
                                  "x = re.Test(String(40, \"a\") & \"b\")\n"
                                  "MsgBox \"not stopped\"";

TEST(Limits, AStopEndsARunningMatch)
{
    TestHost host;
    vbs::Interpreter interpreter(host);
    std::thread stopper([&interpreter] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        interpreter.requestStop();
    });
    try {
        interpreter.run(kEndlessMatch, 1);
        ADD_FAILURE() << "not stopped";
    } catch (const vbs::ScriptError& e) {
        EXPECT_TRUE(e.stop);
        EXPECT_EQ(e.line, 3); // the line of the match
    }
    stopper.join();
    EXPECT_EQ(host.shown, "");

    // The host is asked during the match, as between statements: the
    // editor's windows stay alive and its Stop is seen.
    struct Impatient : TestHost {
        bool keepRunning() override { return ++calls < 50; }
        int calls = 0;
    } impatient;
    const auto stopped = vbs::runLimited(kEndlessMatch, impatient, 0);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_TRUE(stopped->stop);
    EXPECT_EQ(impatient.calls, 50);
}

TEST(Limits, AStopIsNeverLostInAShortScript)
{
    // s.Arm asks for the stop while its statement runs, as the editor's
    // Stop may come while the script waits in a call. The script has far
    // fewer statements than lie between two questions to the host: the stop
    // is acted on at the next statement, or at the work a built-in reports
    // before the statement ends.
    struct Stopper : vbs::ScriptObject {
        vbs::Value get(std::string_view name, vbs::Args) override
        {
            if (name == "arm")
                interpreter->requestStop();
            return vbs::Value::string(u"");
        }
        vbs::Interpreter* interpreter = nullptr;
    };
    struct StopperHost : TestHost {
        vbs::Ref<vbs::ScriptObject> createObject(const std::string& progId) override
        {
            return progId == "Stopper" ? vbs::Ref<vbs::ScriptObject>(stopper.get())
                                       : TestHost::createObject(progId);
        }
        vbs::Ref<Stopper> stopper{new Stopper};
    };
    const std::vector<std::string> cases = {
        "s.Arm\nMsgBox \"finished\"",
        // Space reports its work: MsgBox is never called.
        "MsgBox s.Arm & Space(10)\nMsgBox \"finished\"",
    };
    for (const std::string& body : cases) {
        StopperHost host;
        vbs::Interpreter interpreter(host);
        host.stopper->interpreter = &interpreter;
        try {
            interpreter.run("Set s = CreateObject(\"Stopper\")\n" + body, 1);
            ADD_FAILURE() << "not stopped: " << body;
        } catch (const vbs::ScriptError& e) {
            EXPECT_TRUE(e.stop) << body;
            EXPECT_EQ(e.line, 2) << body;
        }
        EXPECT_EQ(host.shown, "") << body;
    }
}

TEST(Limits, AStopNamesTheStatementThatWasRunning)
{
    struct StopLater : TestHost {
        bool keepRunning() override { return ++calls < 20; }
        int calls = 0;
    };
    const std::vector<std::pair<std::string, int>> cases = {
        // The loop's body, not its first line.
        {"x = 0\nDo\n x = x + 1\nLoop", 3},
        {"For i = 1 To 100000000\n\n y = i\nNext", 3},
        {"Sub Work\n Do\n  z = z + 1\n Loop\nEnd Sub\nWork", 3},
        // Code made from text is named by the statement that ran it.
        {"x = 1\nExecute \"Do: y = y + 1: Loop\"", 2},
    };
    for (const auto& [script, line] : cases) {
        StopLater host;
        vbs::Interpreter interpreter(host);
        try {
            interpreter.run(script, 1);
            ADD_FAILURE() << script;
        } catch (const vbs::ScriptError& e) {
            EXPECT_TRUE(e.stop) << script;
            EXPECT_EQ(e.line, line) << script;
        }
    }
}

TEST(Limits, LinesCountFromTheFirstLine)
{
    TestHost host;
    vbs::Interpreter interpreter(host);
    try {
        interpreter.run(std::string("x = 1\n  y = )"), 0);
        FAIL();
    } catch (const vbs::ScriptError& e) {
        EXPECT_EQ(e.line, 1);
        EXPECT_EQ(e.column, 6);
        EXPECT_TRUE(e.syntax);
    }
    EXPECT_EQ(run("Sub S\n\n x = 1 / 0\nEnd Sub\n\nS"), "error 11 line 3: Division by zero");
}

} // namespace
