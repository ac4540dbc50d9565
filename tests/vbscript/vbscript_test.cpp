// The script language: small scripts and what they show or raise, with a
// host whose MsgBox records its prompts and whose objects keep properties.

#include "vbscript/Interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace vbs;

namespace {

// A picture-like object: N, indexed X and methods that count their calls.
class FakePicture : public ScriptObject {
public:
    // Dispatches on the member name and the argument count: no arguments reads N, one argument
    // reads X at that index. The test expects the script's Pic.N and Pic.SaveToFile to land here,
    // so names are compared in lower case. Reading an X index that was never set inserts it into
    // the map and yields 0.
    Value invoke(const std::string& name, const std::vector<Value>& args) override
    {
        if (name == "n" && args.empty())
            return Value::integer(n);
        if (name == "x" && args.size() == 1)
            return Value::number(x[args[0].toLong()]);
        // Records each path so the test can check after the run that the call reached the object
        // with its argument.
        if (name == "savetofile" && args.size() == 1) {
            saved.push_back(args[0].toString());
            return {};
        }
        // Raises error 1 whatever the arguments are, so ObjectBridge can see a host error come
        // back with its own number and text and the script's line.
        if (name == "fail")
            throw ScriptError(1, "The file cannot be written");
        // Any other name or argument count raises the no-such-member error, which ObjectBridge
        // expects to appear as error 438.
        throw ScriptError(err::NoSuchMember, err::description(err::NoSuchMember));
    }
    // Takes assignments such as Pic.N = 3 or Pic.X(i) = i / 2: the index arrives in args and the
    // right-hand side arrives separately in value.
    void put(const std::string& name, const std::vector<Value>& args, const Value& value) override
    {
        if (name == "n" && args.empty())
            n = value.toInteger();
        else if (name == "x" && args.size() == 1)
            x[args[0].toLong()] = value.toDouble();
        else
            throw ScriptError(err::NoSuchMember, err::description(err::NoSuchMember));
    }
    // These fields are public so the test can read back what the script stored after the run ends.
    int n = 0;
    std::map<int, double> x;
    std::vector<std::string> saved;
};

class FakeHost : public ScriptHost {
public:
    // Only the one progId makes an object; any other yields nullptr, which the error table expects
    // to surface as error 429.
    std::shared_ptr<ScriptObject> createObject(const std::string& progId) override
    {
        if (progId != "Vextor.Document")
            return nullptr;
        // The host keeps its own shared_ptr to each object, so the test can count the references
        // left after the interpreter finishes.
        objects.push_back(std::make_shared<FakePicture>());
        return objects.back();
    }
    int msgBox(const std::string& prompt, int, const std::string&) override
    {
        // Joins the prompts with '|', so "MsgBox 1: MsgBox 2" yields "1|2". The 1 returned is the
        // button value the script would receive.
        shown += (shown.empty() ? "" : "|") + prompt;
        return 1;
    }
    std::string shown;
    std::vector<std::shared_ptr<FakePicture>> objects;
};

// Runs a script; returns the MsgBox prompts joined by '|', or
// "error <number> line <line>: <description>".
std::string run(const std::string& script, FakeHost* hostOut = nullptr)
{
    FakeHost local;
    // When the caller passes no host, a local one is used and is discarded after its prompts are
    // returned.
    FakeHost& host = hostOut ? *hostOut : local;
    Interpreter interpreter(host);
    try {
        // The second argument is the number given to the script's first line, so with 1 the
        // reported lines count from 1.
        interpreter.run(script, 1);
    } catch (const ScriptError& e) {
        return "error " + std::to_string(e.number) + " line " + std::to_string(e.line) + ": " +
               e.description;
    }
    // On success only the prompts are returned. A script that shows a prompt and then fails
    // returns only the error text.
    return host.shown;
}

// Builds deeply nested expressions for the error table, for example fifty copies of "1 + (".
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Case {
    std::string script;
    const char* expected;
};

void runTable(const std::vector<Case>& cases)
{
    // Each case runs on a fresh host. Streaming the script names the failing case in the test
    // output.
    for (const Case& c : cases)
        EXPECT_EQ(run(c.script), c.expected) << c.script;
}

// "-2 ^ 2" giving -4 shows that ^ binds tighter than unary minus. "&HFFFF" giving -1 shows a
// four-digit hex literal read as a signed 16-bit value. "32767 + 1" shows that the sum widens
// rather than overflowing.
TEST(VBScript, ExpressionsAndOperators)
{
    runTable({
        {"MsgBox 1 + 2 * 3", "7"},
        {"MsgBox (1 + 2) * 3", "9"},
        {"MsgBox -2 ^ 2", "-4"},
        {"MsgBox 2 ^ -1", "0.5"},
        {"MsgBox 7 \\ 2 & \" \" & 7 Mod 3 & \" \" & 7 / 2", "3 1 3.5"},
        {"MsgBox 10 - 2 - 3", "5"},
        {"MsgBox 1 / 3", "0.333333333333333"},
        {"MsgBox 32767 + 1", "32768"},
        {"MsgBox 2147483647 + 1", "2147483648"},
        {"MsgBox \"a\" & 1 + 2", "a3"},
        {"MsgBox \"1\" + 2", "3"},
        {"MsgBox \"ab\" + \"cd\"", "abcd"},
        {"MsgBox 1 < 2 And 3 > 2", "True"},
        {"MsgBox Not 1 = 2", "True"},
        {"MsgBox 1 = 1 Or 1 / 1 = 0", "True"},
        {"MsgBox 5 And 3", "1"},
        {"MsgBox True Xor True", "False"},
        {"MsgBox \"abc\" < \"abd\"", "True"},
        {"MsgBox 2 = \"2\"", "True"},
        {"MsgBox IsNull(Null + 1) & (Null & \"x\")", "Truex"},
        {"MsgBox &HFF & \" \" & &HFFFF", "255 -1"},
        {"MsgBox 1.5E3 & \" \" & .25", "1500 0.25"},
        {"MsgBox 1E20", "1E+20"},
        {"MsgBox \"say \"\"hi\"\"\"", "say \"hi\""},
    });
}

// The Step -1 loop ends with i at 0, one step past its bound. A For loop whose start is past its
// end skips its body but still sets i to 1. "Loop While" runs its body once before testing. In a
// one-line If, the statements after Else joined by colons all belong to Else. Dim inside a loop
// does not clear t. With Option Explicit, x = 1 before Dim x still succeeds.
TEST(VBScript, StatementsAndControlFlow)
{
    runTable({
        {"Dim i, s\nFor i = 1 To 5 Step 2: s = s & i: Next\nMsgBox s", "135"},
        {"For i = 3 To 1 Step -1\n s = s & i\nNext i\nMsgBox s & \" \" & i", "321 0"},
        {"For i = 1 To 0: MsgBox \"never\": Next\nMsgBox i", "1"},
        {"For i = 1 To 10\n If i = 4 Then Exit For\nNext\nMsgBox i", "4"},
        {"x = 0\nDo While x < 3\n x = x + 1\nLoop\nMsgBox x", "3"},
        {"x = 0\nDo\n x = x + 1\nLoop Until x >= 5\nMsgBox x", "5"},
        {"x = 10\nDo\n x = x + 1\nLoop While x < 3\nMsgBox x", "11"},
        {"x = 0\nDo\n x = x + 1\n If x = 7 Then Exit Do\nLoop\nMsgBox x", "7"},
        {"x = 0\nWhile x < 4\n x = x + 1\nWend\nMsgBox x", "4"},
        {"x = 2\nIf x = 1 Then\n MsgBox \"one\"\nElseIf x = 2 Then\n MsgBox \"two\"\nElse\n MsgBox "
         "\"other\"\nEnd If",
         "two"},
        {"If 0 Then MsgBox \"a\" Else MsgBox \"b\": MsgBox \"c\"", "b|c"},
        {"If 1 Then MsgBox \"a\": MsgBox \"b\"\nMsgBox \"c\"", "a|b|c"},
        {"If Null Then\n MsgBox 1\nElse\n MsgBox 2\nEnd If", "2"},
        {"' a comment\nRem another\nx = 1 + _\n    2 ' trailing\nMsgBox x", "3"},
        {"DIM Abc: aBC = 4: MsgBox abc", "4"},
        {"Const K = 3\nMsgBox K * 2", "6"},
        {"For i = 1 To 3\n Dim t, a(1)\n t = t & i\n a(0) = a(0) & i\nNext\nMsgBox t & a(0)",
         "123123"},
        {"Option Explicit\nx = 1\nDim x\nMsgBox x", "1"},
    });
}

// "b = a" copies the array, so changing b(0) leaves a(0) at 1. Show (3), 4 passes the
// parenthesized 3 as a plain argument. A variable that is Dimmed in a Sub stays local to it, while
// an undeclared assignment such as g inside a Sub changes the global.
TEST(VBScript, ArraysAndProcedures)
{
    runTable({
        {"Dim a(2)\na(0) = 1: a(2) = 3\nMsgBox UBound(a) & LBound(a) & a(0) & IsEmpty(a(1)) & a(2)",
         "201True3"},
        {"Dim m(1, 2)\nm(1, 2) = 5\nMsgBox m(1, 2) & UBound(m, 2)", "52"},
        {"Dim a()\nReDim a(3)\na(3) = 9\nReDim Preserve a(5)\nMsgBox a(3) & UBound(a)", "95"},
        {"Dim a(1), b\na(0) = 1\nb = a\nb(0) = 2\nMsgBox a(0) & b(0)", "12"},
        {"Dim a(2), v, s\na(0) = \"x\": a(1) = \"y\": a(2) = \"z\"\nFor Each v In a: s = s & v: "
         "Next\nMsgBox s",
         "xyz"},
        {"For Each v In Array(1, 2, 3)\n t = t + v\nNext\nMsgBox t", "6"},
        {"Function Sq(x)\n Sq = x * x\nEnd Function\nMsgBox Sq(7)", "49"},
        {"Function F(n)\n If n <= 1 Then\n F = 1\n Exit Function\n End If\n F = n * F(n - 1)\nEnd "
         "Function\nMsgBox F(10)",
         "3628800"},
        {"Sub Inc(ByRef v)\n v = v + 1\nEnd Sub\nx = 1\nInc x\nCall Inc(x)\nMsgBox x", "3"},
        {"Sub Inc(ByVal v)\n v = v + 1\nEnd Sub\nx = 1\nInc x\nMsgBox x", "1"},
        {"Sub Show(a, b)\n MsgBox a & b\nEnd Sub\nShow 1, 2\nShow (3), 4", "12|34"},
        {"Sub S()\n Dim y\n y = 5\nEnd Sub\nS\nMsgBox IsEmpty(y)", "True"},
        {"g = 1\nSub S()\n g = g + 1\nEnd Sub\nS\nMsgBox g", "2"},
    });
}

// Len("héllo") giving 5 counts characters rather than bytes. Round(2.5) gives 2 and Round(3.5)
// gives 4, rounding halves to even, and CInt(2.5) gives 2 the same way. Round(Atn(1) * 4, 4) gives
// 3.1416, which fills "34013.14160" between Sin's 0 and Tan's 0. Rnd(0) repeats the last number
// drawn.
TEST(VBScript, BuiltIns)
{
    runTable({
        {"MsgBox Len(\"héllo\") & Left(\"abcdef\", 2) & Right(\"abcdef\", 2) & Mid(\"abcdef\", 2, "
         "3) & Mid(\"abc\", 2)",
         "5abefbcdbc"},
        {"MsgBox UCase(\"aB\") & LCase(\"aB\") & \"[\" & Trim(\"  x  \") & \"]\"", "ABab[x]"},
        {"MsgBox InStr(\"hello\", \"l\") & InStr(3, \"hello\", \"l\") & InStr(\"hello\", \"z\")",
         "330"},
        {"MsgBox Replace(\"a-b-c\", \"-\", \"+\") & Chr(65) & Asc(\"a\")", "a+b+cA97"},
        {"MsgBox Int(-2.5) & \" \" & Fix(-2.5) & \" \" & Round(2.5) & \" \" & Round(3.5) & \" \" & "
         "Round(1.2345, 2)",
         "-3 -2 2 4 1.23"},
        {"MsgBox CInt(2.5) & CInt(\"7\") & CLng(1.5) & CStr(True) & CBool(0) & CDbl(\"1.5\")",
         "272TrueFalse1.5"},
        {"MsgBox Abs(-3) & Sqr(16) & Sin(0) & Cos(0) & Round(Atn(1) * 4, 4) & Tan(0)",
         "34013.14160"},
        {"MsgBox IsNumeric(\"12.5\") & IsNumeric(\"abc\") & IsEmpty(x) & IsNumeric(3)",
         "TrueFalseTrueTrue"},
        {"Randomize 1\nr = Rnd\nMsgBox (r >= 0 And r < 1) & (Rnd(0) = r)", "TrueTrue"},
        {"MsgBox (Timer >= 0) & (Len(Now) > 0)", "TrueTrue"},
        {"MsgBox \"a\" & vbCrLf & \"b\"", "a\r\nb"},
    });
}

// Syntax errors and the redefinition cases use numbers of 1000 and above, and their scripts'
// earlier MsgBox never shows. This means they are raised before any statement runs. Three hundred
// parentheses hit the nesting limit, while deep recursion, even through fifty nested parentheses
// per call, ends as error 28 on the line that recurses.
TEST(VBScript, ErrorsCarryNumberAndLine)
{
    runTable({
        {"x = 1\ny = 1 / 0", "error 11 line 2: Division by zero"},
        {"Option Explicit\nDim a\na = 1\nb = 2", "error 500 line 4: Variable is undefined"},
        {"Dim a(2)\na(3) = 1", "error 9 line 2: Subscript out of range"},
        {"MsgBox 1 + \"abc\"", "error 13 line 1: Type mismatch"},
        {"x = CInt(40000)", "error 6 line 1: Overflow"},
        {"Set o = CreateObject(\"No.Such\")",
         "error 429 line 1: ActiveX component can't create object"},
        {"Set o = 5", "error 424 line 1: Object required"},
        {"x = 5\nx.Foo", "error 424 line 2: Object required"},
        {"Sub S(a)\nEnd Sub\nS 1, 2",
         "error 450 line 3: Wrong number of arguments or invalid property assignment"},
        {"Function F(n)\n F = F(n + 1)\nEnd Function\nx = F(1)",
         "error 28 line 2: Out of stack space"},
        {"Function F(n)\n F = " + repeat("1 + (", 50) + "F(n + 1)" + std::string(50, ')') +
             "\nEnd Function\nx = F(1)",
         "error 28 line 2: Out of stack space"},
        {"s = \"ab\"\nDo\n s = s & s\nLoop", "error 7 line 3: Out of memory"},
        {"Dim a(100000, 100000)", "error 7 line 1: Out of memory"},
        {"x = Mid(\"abc\", 0)", "error 5 line 1: Invalid procedure call or argument"},
        {"Dim a(2)\nReDim a(3)", "error 10 line 2: This array is fixed or temporarily locked"},
        {"MsgBox 1\nDim a\nIf a Then\nDim a\nEnd If", "error 1041 line 4: Name redefined"},
        {"Sub S(p)\n Dim p\nEnd Sub\nS 1", "error 1041 line 2: Name redefined"},
        {"MsgBox \"runs\"\nIf x Then\nMsgBox 1", "error 1002 line 3: Expected 'End If'"},
        {"MsgBox \"no run\"\nx = (1 + ", "error 1002 line 2: Expected expression"},
        {"x = \"open", "error 1002 line 1: Unterminated string constant"},
        {"x = 1 $ 2", "error 1002 line 1: Invalid character"},
        {"For i = 1 To 2\nNext j", "error 1002 line 2: Invalid 'Next' variable"},
        {"x = " + std::string(300, '('), "error 1002 line 1: Nesting too deep"},
    });
}

TEST(VBScript, ObjectBridge)
{
    // The host is shared with the run so that its objects can be inspected after the script ends.
    FakeHost host;
    const std::string script = "Set Pic = CreateObject(\"Vextor.Document\")\n"
                               "Pic.N = 3\n"
                               "For i = 1 To Pic.N\n"
                               "  Pic.X(i) = i / 2\n"
                               "Next\n"
                               "MsgBox Pic.X(3) & \" \" & Pic.N\n"
                               "Pic.SaveToFile \"/tmp/a.pic\"\n"
                               "Set Other = CreateObject(\"Vextor.Document\")\n"
                               "MsgBox Other.N & (Pic Is Other) & (Pic Is Pic)\n"
                               "Pic = 0";
    // X(3) was set to 3 / 2 = 1.5. The second object is new, so its N is 0. "Pic = 0" without Set
    // replaces the variable, releasing the interpreter's reference to the first object.
    EXPECT_EQ(run(script, &host), "1.5 3|0FalseTrue");
    // ASSERT stops the test before objects[0] is read if fewer than two objects were made.
    ASSERT_EQ(host.objects.size(), 2u);
    EXPECT_EQ(host.objects[0]->n, 3);
    EXPECT_EQ(host.objects[0]->saved, std::vector<std::string>{"/tmp/a.pic"});
    // The interpreter dropped its references: only ours are left.
    EXPECT_EQ(host.objects[0].use_count(), 1);

    EXPECT_EQ(run("Set P = CreateObject(\"Vextor.Document\")\n\nP.Fail"),
              "error 1 line 3: The file cannot be written");
    EXPECT_EQ(run("Set P = CreateObject(\"Vextor.Document\")\nP.Nope = 1"),
              "error 438 line 2: Object doesn't support this property or method");
}

TEST(VBScript, LineNumbersFollowTheFirstLine)
{
    FakeHost host;
    Interpreter interpreter(host);
    try {
        interpreter.run("x = 1\n  y = )", 0);
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line, 1);
        EXPECT_EQ(e.column, 6);
    }
}

// A step limit ends endless loops, empty ones and recursion-free ones alike,
// and lets a script that stays below it run to its end.
TEST(VBScript, StepLimitEndsARun)
{
    FakeHost host;
    Interpreter interpreter(host);
    // A limit of 1000 steps is far below what an endless loop would take, yet above the cost of
    // the 300-pass loop at the end.
    interpreter.setStepLimit(1000);
    // The third script resets its counter to 1 inside the body, so the loop never reaches 2.
    for (const char* endless :
         {"Do\nLoop", "While True\nx = x + 1\nWend", "For i = 1 To 2\n  i = 1\nNext"}) {
        try {
            interpreter.run(endless, 3);
            ADD_FAILURE() << endless;
        } catch (const ScriptError& e) {
            // Each endless script must end with the interpreter's own step-limit error, not with
            // some other script error.
            EXPECT_EQ(e.number, Interpreter::kStepLimitError) << endless;
        }
    }
    // The same interpreter runs again after three failed runs. The expected sum, 1 + 2 + … + 300 =
    // 300 × 301 / 2 = 45150, shows that the limit starts afresh and that x begins empty even
    // though an earlier script incremented an x of its own.
    interpreter.run("For i = 1 To 300\n  x = x + i\nNext\nMsgBox x", 0);
    EXPECT_EQ(host.shown, "45150");
}

} // namespace
