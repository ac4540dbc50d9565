// The stop as the script editor gives it: the host answers keepRunning()
// with false. Whatever the script is doing, it ends within a second of its
// thread's CPU time and runs none of its later statements.

#include "ScriptTestHost.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include <time.h>

using namespace vbstest;

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// MsgBox "arm" marks the start of the long work; the user's Escape comes
// `escapeAfter` seconds of the script's CPU later, and from then on the
// host answers stop. Runs on the script's thread, as the editor's host does.
class EscapeHost : public TestHost {
public:
    explicit EscapeHost(double escapeAfter) : m_escapeAfter(escapeAfter) {}

    int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
    {
        if (prompt == u"arm")
            m_escapeAt = threadCpuSeconds() + m_escapeAfter;
        return TestHost::msgBox(prompt, buttons, title);
    }
    bool keepRunning() override
    {
        const double now = threadCpuSeconds();
        if (m_escapeAt < 0 || now < m_escapeAt)
            return true;
        if (m_askedAt < 0)
            m_askedAt = now;
        return false;
    }
    double escapeAt() const { return m_escapeAt; }
    double askedAt() const { return m_askedAt; }

private:
    const double m_escapeAfter;
    double m_escapeAt = -1;
    double m_askedAt = -1; // the first question after the Escape
};

struct Outcome {
    bool stopped = false;
    int line = 0;
    double cpuAfterEscape = -1; // from the Escape to the end of run()
    double cpuToQuestion = -1;  // from the Escape to the host's next question
    std::string shown;
};

Outcome runUntilEscape(const std::string& script, double escapeAfter = 0.2)
{
    EscapeHost host(escapeAfter);
    Outcome out;
    {
        vbs::Interpreter interpreter(host);
        try {
            interpreter.run(script, 1);
        } catch (const vbs::ScriptError& e) {
            out.stopped = e.stop;
            out.line = e.line;
        }
        if (host.escapeAt() >= 0)
            out.cpuAfterEscape = threadCpuSeconds() - host.escapeAt();
        if (host.askedAt() >= 0)
            out.cpuToQuestion = host.askedAt() - host.escapeAt();
    }
    out.shown = host.shown;
    return out;
}

} // namespace

TEST(Stop, EscapeEndsLongStatementsWithinASecondOfCpu)
{
    const std::string blank = "s = Space(16000000)\n";
    const std::string text = "s = String(16000000, \"a\")\n";
    // Each body does long work in one statement; in a loop or only twenty
    // times, the stop must come before the script's end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Do\n ReDim c(4000000)\nLoop"},
        {"", "For i = 1 To 20: ReDim c(4000000): Next"},
        {"", "Do\n ReDim c(1000, 1000)\nLoop"},
        {"", "Do\n x = Array(1, 2)\n ReDim Preserve x(4000000)\nLoop"},
        {"ReDim a(4000000)\n", "Do\n b = a\n ReDim Preserve a(4000001)\nLoop"},
        {"ReDim a(4000000)\n", "For i = 1 To 200: b = a: b(0) = i: Next"},
        {blank, "Do\n x = IsNumeric(s)\nLoop"},
        {blank, "On Error Resume Next\nFor i = 1 To 200: x = CDbl(s): x = CLng(s): Next"},
        {blank, "On Error Resume Next\nFor i = 1 To 200: x = CCur(s): x = CDate(s): Next"},
        {text, "Do\n x = CStr(s) & CStr(1.5)\nLoop"},
        {text, "For i = 1 To 200: x = Mid(s, 2) & Left(s, 9) & Right(s, 9): Next"},
        {text, "For i = 1 To 200: x = InStr(s, \"b\") + InStrRev(s, \"b\"): Next"},
        {"", "For i = 1 To 200: x = Space(16000000) & String(16000000, \"b\"): Next"},
        {text, "For i = 1 To 200: x = Split(s, \",\"): Next"},
        // One long alternation over a long text, with stop points and one
        // too long for them, and a long Global Replace: seconds of matching
        // in one call.
        {"For i = 1 To 3000: p = p & \"|w\" & i & \"x\": Next\n"
         "Set re = New RegExp\nre.Pattern = \"(\" & Mid(p, 2) & \")\"\n"
         "t = String(1000000, \"w\") & \"x\"\n",
         "x = re.Test(t)"},
        {"For i = 1 To 4200: p = p & \"|w\" & i & \"x\": Next\n"
         "Set re = New RegExp\nre.Pattern = \"(\" & Mid(p, 2) & \")\"\n"
         "t = String(1000000, \"w\") & \"x\"\n",
         "x = re.Test(t)"},
        {"Set re = New RegExp\nre.Global = True\nre.Pattern = \"(a|b|c|d|e|f|g|h)\"\n" + text,
         "x = re.Replace(s, \"$1$1\")"},
    };
    for (const auto& [setup, body] : cases) {
        const Outcome o =
            runUntilEscape(setup + "MsgBox \"arm\"\n" + body + "\nMsgBox \"finished\"");
        EXPECT_TRUE(o.stopped) << body;
        EXPECT_EQ(o.shown, "arm") << body;
        EXPECT_GE(o.cpuAfterEscape, 0.0) << body;
        EXPECT_LT(o.cpuAfterEscape, 1.0) << body;
    }
}

TEST(Stop, EscapeEndsLongSearchesWithinASecondOfCpu)
{
    // A sought text of 200,001 characters that all but ends in a text of
    // four million, searched again and again: compared afresh at each
    // place, one search takes a minute.
    const std::string texts = "s = String(4000000, \"a\")\n"
                              "n = String(200000, \"a\") & \"b\"\n";
    // 32 groups of two alternatives that both match: 2^32 ways to try
    // before the "b" fails, in one call.
    const std::string alternatives = "For i = 1 To 32: p = p & \"(a|a)\": Next\n"
                                     "Set re = New RegExp\nre.Pattern = p & \"b\"\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {texts, "x = InStr(1, s, n, 1)"},
        {texts, "x = InStr(s, n)"},
        {texts, "x = InStrRev(s, n)"},
        {texts, "x = InStrRev(s, n, -1, 1)"},
        {texts, "x = Replace(s, n, \"z\")"},
        {texts, "x = Replace(s, n, \"z\", 1, -1, 1)"},
        {texts, "x = Split(s, n)"},
        {texts, "x = Split(s, n, -1, 1)"},
        {texts, "x = Filter(Array(s), n)"},
        {texts, "x = Filter(Array(s), n, True, 1)"},
        {"s = String(10000000, \"<\")\n", "x = Escape(s)"},
        {"s = String(30000000, \"%\")\n", "x = Unescape(s)"},
        {"ReDim a(4000000)\n", "ReDim Preserve a(UBound(a) + 1)"},
        {alternatives, "x = re.Test(String(32, \"a\") & \"cb\")"},
        // Long texts made in one call, and a long text joined to another.
        {"a = Split(Space(3999999))\n", "x = Join(a, \"ab\")"},
        {"", "x = Replace(String(16000000, \"a\"), \"a\", \"bb\")"},
        {"", "x = Space(30000000)"},
        {"", "x = String(30000000, 65)"},
        {"s = String(30000000, \"a\")\n", "x = s & \"b\""},
    };
    for (const auto& [setup, body] : cases) {
        const Outcome o =
            runUntilEscape(setup + "MsgBox \"arm\"\nDo\n" + body + "\nLoop\nMsgBox \"finished\"");
        EXPECT_TRUE(o.stopped) << body;
        EXPECT_EQ(o.shown, "arm") << body;
        EXPECT_GE(o.cpuAfterEscape, 0.0) << body;
        EXPECT_LT(o.cpuAfterEscape, 1.0) << body;
    }
}

TEST(Stop, TheHostIsAskedSoonInsideOneLongCall)
{
    // The Escape comes as the first call starts. The host must be asked
    // (and so the window kept alive and the stop seen) long before that call
    // would end: within a quarter of what one whole call costs, or 0.05 s
    // when that is less, not only when the call is done.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"s = String(30000000, \"%\")\n", "x = Unescape(s)"},
        {"s = String(10000000, \"<\")\n", "x = Escape(s)"},
        {"a = Split(Space(3999999))\n", "x = Join(a, \"ab\")"},
        {"s = String(16000000, \"a\")\n", "x = Replace(s, \"a\", \"bb\")"},
        {"", "x = Space(30000000)"},
        {"", "x = String(30000000, 65)"},
        {"s = String(30000000, \"a\")\n", "x = s & \"b\""},
    };
    for (const auto& [setup, call] : cases) {
        struct TimingHost : TestHost {
            int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
            {
                (prompt == u"arm" ? armed : done) = threadCpuSeconds();
                return TestHost::msgBox(prompt, buttons, title);
            }
            double armed = 0, done = 0;
        } timing;
        {
            vbs::Interpreter interpreter(timing);
            interpreter.run(setup + "MsgBox \"arm\"\n" + call + "\nMsgBox \"done\"", 1);
        }
        const double cost = timing.done - timing.armed;
        const Outcome o = runUntilEscape(
            setup + "MsgBox \"arm\"\nDo\n" + call + "\nLoop\nMsgBox \"finished\"", 0);
        EXPECT_TRUE(o.stopped) << call;
        EXPECT_EQ(o.shown, "arm") << call;
        EXPECT_GE(o.cpuToQuestion, 0.0) << call;
        EXPECT_LT(o.cpuToQuestion, std::max(cost / 4, 0.05))
            << call << ": one call costs " << cost << " s";
    }
}

TEST(Stop, TheHostIsAskedAsALongTextIsMade)
{
    // Asked at every count of work, the host hears from a call that makes
    // or reads a long text all along the way: at least once per 256K
    // characters, not once before or after the whole text.
    struct CountingHost : TestHost {
        int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
        {
            counting = prompt == u"arm";
            return TestHost::msgBox(prompt, buttons, title);
        }
        bool keepRunning() override
        {
            questions += counting ? 1 : 0;
            return true;
        }
        bool counting = false;
        int questions = 0;
    };
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {"s = String(30000000, \"%\")\n", "x = Unescape(s)", 30000000},
        {"s = String(10000000, \"<\")\n", "x = Escape(s)", 10000000},
        {"", "x = Space(30000000)", 30000000},
        {"", "x = String(30000000, 65)", 30000000},
        {"s = String(16000000, \"a\")\n", "x = Replace(s, \"a\", \"bb\")", 32000000},
        {"a = Split(Space(3999999))\n", "x = Join(a, \"ab\")", 8000000},
        {"s = String(30000000, \"a\")\n", "x = s & \"b\"", 30000000},
    };
    for (const auto& [setup, call, characters] : cases) {
        CountingHost host;
        vbs::Interpreter interpreter(host);
        interpreter.setHostInterval(std::chrono::milliseconds(0));
        interpreter.run(setup + "MsgBox \"arm\"\n" + call + "\nMsgBox \"done\"", 1);
        EXPECT_GE(host.questions, characters / (256 * 1024)) << call;
    }
}

TEST(Stop, StoppingWithALargeDictionaryTakesUnderASecond)
{
    // The Escape comes while two million keys are let go; the stop, with
    // the freeing of what the script made, stays under a second.
    const Outcome o = runUntilEscape("Set d = CreateObject(\"Scripting.Dictionary\")\n"
                                     "For i = 1 To 2000000: d.Add \"key\" & i, i: Next\n"
                                     "MsgBox \"arm\"\n"
                                     "Set d = Nothing\n"
                                     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
                                     "For i = 1 To 2000000: d.Add i, \"item\" & i: Next\n"
                                     "d.RemoveAll\n"
                                     "MsgBox \"finished\"");
    EXPECT_TRUE(o.stopped);
    EXPECT_EQ(o.shown, "arm");
    EXPECT_GE(o.cpuAfterEscape, 0.0);
    EXPECT_LT(o.cpuAfterEscape, 1.0);
}

TEST(Stop, AStopAskedWhileFreeingEndsTheScriptAtTheNextStatement)
{
    // The host says stop once, at its first question after "arm", which
    // comes while the dictionary's keys are let go: they all go, the stop
    // is kept, and no later statement runs.
    struct StopWhileFreeing : TestHost {
        int msgBox(const vbs::String& prompt, int buttons, const vbs::String& title) override
        {
            armed = prompt == u"arm";
            return TestHost::msgBox(prompt, buttons, title);
        }
        bool keepRunning() override
        {
            const bool stop = armed && !answered;
            answered = answered || armed;
            return !stop;
        }
        bool armed = false;
        bool answered = false;
    } host;
    vbs::Interpreter interpreter(host);
    interpreter.setHostInterval(std::chrono::milliseconds(0)); // asked at every count
    try {
        interpreter.run(std::string("Set d = CreateObject(\"Scripting.Dictionary\")\n"
                                    "For i = 1 To 300000: d.Add \"k\" & i, i: Next\n"
                                    "MsgBox \"arm\"\n"
                                    "d.RemoveAll\n"
                                    "MsgBox d.Count"),
                        1);
        ADD_FAILURE() << "not stopped";
    } catch (const vbs::ScriptError& e) {
        EXPECT_TRUE(e.stop);
        EXPECT_EQ(e.line, 4);
    }
    EXPECT_EQ(host.shown, "arm");
}

TEST(Stop, ReadingALongTextCountsEachCharacterOnce)
{
    // A 600 KB text given to Execute: reading it is counted against the
    // step limit by its length, so it runs well within a limit of ten
    // million steps.
    TestHost host;
    const auto e = vbs::runLimited(
        "c = \"If False Then\" & vbLf & Replace(Space(60000), \" \", \"x = y + 1\" & vbLf) & "
        "\"End If\"\n"
        "Execute c\n"
        "ExecuteGlobal c\n"
        "MsgBox \"read\"",
        host, 10000000);
    EXPECT_FALSE(e.has_value()) << e->message();
    EXPECT_EQ(host.shown, "read");
}
