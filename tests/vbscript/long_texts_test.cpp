// Built-ins on long texts: they read a text without copying it, a cap they
// reach is an error, and a stop reaches them while they run. Arrays grown a
// step at a time are not copied at every step either.

#include "ScriptTestHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

using namespace vbstest;

namespace {

// The bytes asked of the allocator while counting is on.
std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocated{0};

} // namespace

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocated += size;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(LongTexts, ReadingATextDoesNotCopyIt)
{
    // MsgBox "start" and "end" bracket what is counted.
    struct CountingHost : TestHost {
        int msgBox(const vbs::String& prompt, int, const vbs::String&) override
        {
            g_counting = prompt == u"start";
            return 1;
        }
    } host;
    vbs::Interpreter interpreter(host);
    g_allocated = 0;
    interpreter.run(std::string("Set re = New RegExp\n"
                                "re.Pattern = \"^ab\"\n"
                                "s = String(1000000, \"a\") & \"b\"\n"
                                "MsgBox \"start\"\n"
                                "For i = 1 To 100\n"
                                " c = Mid(s, i, 1) & Left(s, 1) & Right(s, 1)\n"
                                " n = Len(s) + InStr(i, s, \"a\") + InStrRev(s, \"a\", i + 1)\n"
                                " n = n + AscW(s) + StrComp(s, \"a\", vbTextCompare)\n"
                                " t = re.Test(s)\n"
                                "Next\n"
                                "MsgBox \"end\""));
    g_counting = false;
    // Less than one copy of the text for all the hundred turns.
    EXPECT_LT(g_allocated.load(), 1000000u) << g_allocated.load();
}

TEST(LongTexts, GrowingAnArrayAStepAtATimeCopiesItOncePerDoubling)
{
    struct CountingHost : TestHost {
        int msgBox(const vbs::String& prompt, int b, const vbs::String& t) override
        {
            g_counting = prompt == u"start";
            return TestHost::msgBox(prompt, b, t);
        }
    } host;
    vbs::Interpreter interpreter(host);
    g_allocated = 0;
    // Shrinking and growing again keeps the items below the new bound and
    // gives Empty above it.
    interpreter.run(
        std::string("Dim a()\nReDim a(0)\nMsgBox \"start\"\n"
                    "For i = 1 To 20000\n"
                    " ReDim Preserve a(UBound(a) + 1)\n"
                    " a(UBound(a)) = i\n"
                    "Next\n"
                    "MsgBox \"end\"\n"
                    "ReDim Preserve a(10)\nReDim Preserve a(12)\n"
                    "MsgBox UBound(a) & \" \" & a(1) & \" \" & a(10) & \" \" & IsEmpty(a(11))\n"
                    "b = a\nReDim Preserve a(13)\na(1) = 7\n"
                    "MsgBox UBound(b) & \" \" & b(1) & \" \" & a(1)"));
    g_counting = false;
    // A copy at every step would ask for some gigabytes.
    EXPECT_LT(g_allocated.load(), 20000u * 64) << g_allocated.load();
    EXPECT_EQ(host.shown, "start|end|12 1 10 True|12 1 7");
    // Past the item cap it is still Out of memory; room to spare that the
    // budget has not is left out, not an error.
    EXPECT_EQ(run("Dim a()\nReDim a(10)\nReDim Preserve a(5000000)"),
              "error 7 line 3: Out of memory");
    vbs::memory::setLimit(sizeof(vbs::Value) * 2500000);
    EXPECT_EQ(run("ReDim a(1500000)\nReDim Preserve a(2000000)\nMsgBox UBound(a)\n"
                  "ReDim Preserve a(2600000)"),
              "2000000|error 7 line 4: Out of memory");
    vbs::memory::setLimit(vbs::kMemoryBudget);
}

TEST(LongTexts, TrimOfRunsOfSpacesLongerThanAPieceOfTheScan)
{
    // Spaces are scanned a piece at a time: what stands after (or before)
    // more spaces than one piece holds is still found where it is.
    runTable({
        {"s = Space(100000) & \"ab c\" & Space(140000)\n"
         "l = LTrim(s): r = RTrim(s): t = Trim(s)\n"
         "MsgBox Len(l) & \" \" & Left(l, 4) & \"|\" & Len(r) & \" \" & Right(r, 4) & \"|[\" & t & "
         "\"]\"",
         "140004 ab c|100004 ab c|[ab c]"},
        {"s = Space(65536) & \"x\" & Space(65536)\n"
         "MsgBox \"[\" & Trim(s) & \"]\" & Len(LTrim(s)) & \" \" & Len(RTrim(s))",
         "[x]65537 65537"},
        {"MsgBox \"[\" & Trim(Space(200000)) & \"]\" & Len(LTrim(Space(70000) & \"é\"))", "[]1"},
    });
}

TEST(LongTexts, AStopReachesLongWorkInsideAStatement)
{
    // The host says stop at its first question after MsgBox "arm": the
    // built-in (or the joining of a long text) on the line after it is
    // running then, as it has the only statement left.
    struct ArmedHost : TestHost {
        int msgBox(const vbs::String& prompt, int b, const vbs::String& t) override
        {
            armed = prompt == u"arm";
            return TestHost::msgBox(prompt, b, t);
        }
        bool keepRunning() override { return !armed; }
        bool armed = false;
    };
    const std::string regExp = "Set re = New RegExp\nre.Global = True\nre.Pattern = \"a\"\n";
    const std::string twoTexts = "s = String(3000000, \"a\")\nt = String(3000000, \"a\")";
    const std::string blank = "s = Space(3000000)";
    // A sought text that all but stands at every place of the text.
    const std::string longNeedle = "s = String(3000000, \"a\")\nn = String(1000, \"a\") & \"b\"";
    const std::string dictionary = "Set d = CreateObject(\"Scripting.Dictionary\")\n"
                                   "For i = 1 To 200000: d.Add i, i: Next";
    // A long text whose statements never run: only reading it is work.
    const std::string neverCalled =
        "c = \"Sub Never\" & vbLf & Replace(Space(100000), \" \", \"x = 1\" & vbLf) & \"End Sub\"";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {twoTexts, "x = StrComp(s, t, vbTextCompare)"},
        {twoTexts, "x = StrComp(s, t)"},
        {twoTexts, "x = (s = t)"},
        {twoTexts, "If s <> t Then x = 1"},
        {twoTexts, "x = s >= t"},
        {twoTexts, "Select Case s: Case t: x = 1: End Select"},
        {blank, "r = Trim(s)"},
        {blank, "r = LTrim(s)"},
        {blank, "r = RTrim(s)"},
        {dictionary, "k = d.Keys"},
        {dictionary, "k = d.Items"},
        {dictionary, "d.RemoveAll"},
        {"ReDim a(300000)", "ReDim Preserve a(300001)"},
        {dictionary, "For Each k In d: Exit For: Next"},
        // The copy an assignment makes, when one of the two is changed.
        {"ReDim a(300000)\nb = a", "b(0) = 1"},
        {"ReDim a(300000)\nb = a\nSub S(v): End Sub", "S b(0)"},
        {"ReDim a(300000)\nClass C: Public f: End Class\nSet o = New C\no.f = a", "o.f(0) = 1"},
        {"ReDim a(300000)", "Erase a"},
        {"Dim f(300000)", "Erase f"},
        {neverCalled, "Execute c"},
        {"c = \"'\" & String(300000, \"x\") & vbLf & \"x = 1\"", "Execute c"},
        // Fewer characters than the host is asked after, but as many
        // statements to parse; the Space before empties the count of work.
        {"c = \"Sub Never\" & Replace(Space(25000), \" \", \":x\") & \":End Sub\"\n"
         "z = Space(70000)",
         "Execute c"},
        {neverCalled, "ExecuteGlobal c"},
        {"c = \"\"\"\" & String(300000, \"a\") & \"\"\"\"", "x = Eval(c)"},
        {"s = String(3000000, \"a\")", "r = Replace(s, \"a\", \"bc\")"},
        {"s = String(3000000, \"a\")", "r = Replace(s, \"A\", \"b\", 1, -1, vbTextCompare)"},
        {"s = String(3000000, \"a\")", "x = InStr(1, s, \"b\", vbTextCompare)"},
        {"s = String(3000000, \"a\")", "x = InStrRev(s, \"b\", -1, vbTextCompare)"},
        {"s = String(3000000, \",\")", "p = Split(s, \",\")"},
        {"p = Split(String(300000, \",\"), \",\")", "s = Join(p, \"--\")"},
        {longNeedle, "x = InStr(1, s, n, vbTextCompare)"},
        {longNeedle, "x = InStrRev(s, n)"},
        {longNeedle, "x = Replace(s, n, \"z\")"},
        {longNeedle, "x = Split(s, n, -1, vbTextCompare)"},
        {longNeedle, "x = Filter(Array(s), n)"},
        {"s = String(3000000, \"<\")", "x = Escape(s)"},
        {"s = String(3000000, \"%\")", "x = Unescape(s)"},
        {regExp + "s = String(3000000, \"a\")", "r = re.Replace(s, \"b\")"},
        {regExp + "s = String(3000000, \"a\")", "Set m = re.Execute(s)"},
        {"s = String(3000000, \"a\")", "t = s & \"x\""},
    };
    for (const auto& [setup, call] : cases) {
        ArmedHost host;
        const std::string script = setup + "\nMsgBox \"arm\"\n" + call + "\nMsgBox \"not stopped\"";
        const int line = static_cast<int>(std::count(setup.begin(), setup.end(), '\n')) + 3;
        vbs::Interpreter interpreter(host);
        // Asked at every count of work, the host's first question after
        // "arm" comes from inside the call, however fast the machine is.
        interpreter.setHostInterval(std::chrono::milliseconds(0));
        try {
            interpreter.run(script, 1);
            ADD_FAILURE() << "not stopped: " << call;
        } catch (const vbs::ScriptError& e) {
            EXPECT_TRUE(e.stop) << call << ": " << e.message();
            EXPECT_EQ(e.line, line) << call;
        }
        EXPECT_EQ(host.shown, "arm") << call;
    }
}

TEST(LongTexts, RegExpLimitsAreErrorsTheScriptSees)
{
    // A 1,500-word alternation of 12,392 characters, is well within the
    // pattern limit and compiles; a longer pattern than the limit does not.
    runTable({
        {"For i = 1 To 1500: p = p & \"|w\" & i & \"abc\": Next\n"
         "Set re = New RegExp\n"
         "re.Pattern = Mid(p, 2)\n"
         "re.Global = True\n"
         "MsgBox Len(re.Pattern) & \" \" & re.Execute(\"x w1500abc w77abc\").Count\n"
         "re.Pattern = String(32769, \"a\")\n"
         "x = re.Test(\"a\")",
         "12392 2|error 5017 line 7: Syntax error in regular expression"},
    });
    EXPECT_EQ(run("For i = 1 To 1500: p = p & \"|word\" & i & \"xyz\": Next\n"
                  "Set re = New RegExp\n"
                  "re.Pattern = Mid(p, 2)\n"
                  "MsgBox Len(re.Pattern) & \" \" & re.Test(\"...word1234xyz...\")"),
              "16892 True");

    // Stop ends a runaway match of such a pattern.
    struct Impatient : TestHost {
        bool keepRunning() override { return ++calls < 50; }
        int calls = 0;
    } impatient;
    const auto stopped = vbs::runLimited("For i = 1 To 1500: p = p & \"w\" & i & \"abc|\": Next\n"
                                         "Set re = New RegExp\n"
                                         "re.Pattern = p & \"^(a+)+$\"\n"
                                         "x = re.Test(String(40, \"a\") & \"b\")",
                                         impatient, 0);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_TRUE(stopped->stop) << stopped->message();
    EXPECT_EQ(impatient.calls, 50);

    // Stop points that would make a pattern within the limit too large
    // for the matcher are left out; a pattern whose repeats make it too
    // large whatever is done is a limit reached.
    EXPECT_EQ(run("Set re = New RegExp\n"
                  "re.Pattern = Replace(String(16000, \"x\"), \"x\", \"a?\")\n"
                  "MsgBox re.Test(\"aaa\")\n"
                  "re.Pattern = \"(abcdefgh){9999}\"\n"
                  "x = re.Test(\"abc\")"),
              "True|error 7 line 5: Out of memory");

    // A collection of matches holds as many items as an array: the match
    // after the last that fits is an error, not a short collection.
    EXPECT_EQ(run("Set re = New RegExp\n"
                  "re.Global = True\n"
                  "re.Pattern = \"a\"\n"
                  "On Error Resume Next\n"
                  "Set m = re.Execute(String(4194305, \"a\"))\n"
                  "MsgBox Err.Number & \" \" & IsEmpty(m)"),
              "7 True");
}

} // namespace
