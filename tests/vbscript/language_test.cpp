// The statements of the language: small scripts and what they show. The
// expected outputs follow the language reference's rules and examples.

#include "ScriptTestHost.h"

using namespace vbstest;

namespace {

TEST(Language, ExpressionsAndOperators)
{
    runTable({
        {"MsgBox 1 + 2 * 3", "7"},
        {"MsgBox (1 + 2) * 3", "9"},
        {"MsgBox -2 ^ 2 & \" \" & 2 ^ -1 & \" \" & 2 ^ 3 ^ 2", "-4 0.5 64"},
        {"MsgBox 7 \\ 2 & \" \" & 7 Mod 3 & \" \" & -7 Mod 3 & \" \" & 7 / 2", "3 1 -1 3.5"},
        {"MsgBox 10 - 2 - 3", "5"},
        {"MsgBox 1 / 3", "0.333333333333333"},
        {"MsgBox TypeName(32767 + 1) & TypeName(2147483647 + 1) & TypeName(2 * 3)",
         "LongDoubleInteger"},
        {"MsgBox \"a\" & 1 + 2 & \"1\" + 2 & \"ab\" + \"cd\"", "a33abcd"},
        {"MsgBox (1 < 2 And 3 > 2) & (Not 1 = 2) & (5 And 3) & (True Xor True)", "TrueTrue1False"},
        {"MsgBox (True Eqv False) & (False Imp True) & (6 Or 1) & (Not 0)", "FalseTrue7-1"},
        {"MsgBox (\"abc\" < \"abd\") & (\"B\" < \"a\") & (Empty = 0) & (Empty = \"\")",
         "TrueTrueTrueTrue"},
        {"MsgBox IsNull(Null + 1) & IsNull(Null = Null) & (Null & \"x\") & (False And Null)",
         "TrueTruexFalse"},
        {"MsgBox &HFF & \" \" & &HFFFF & \" \" & &O17 & \" \" & &O777 & \" \" & &H10000",
         "255 -1 15 511 65536"},
        // The Long suffix makes the digits a 32-bit value.
        {"MsgBox &HFF00& & \" \" & &HFFFF& & \" \" & &H8000& & \" \" & &HFFFFFFFF& & \" \" & "
         "&O177777& & \" \" & &O100000& & \" \" & &O177777 & \" \" & &HFF00",
         "65280 65535 32768 -1 65535 32768 -1 -256"},
        {"MsgBox TypeName(&HFF&) & TypeName(&H8000&) & TypeName(&O17&) & TypeName(&HFFFF) & "
         "TypeName(&H10000) & TypeName(&HFFFFFFFF&)",
         "LongLongLongIntegerLongLong"},
        {"MsgBox (RGB(18, 52, 86) And &HFF00&) \\ 256 & \" \" & (RGB(18, 52, 86) And &HFF&) & "
         "\" \" & &HFF&+1",
         "52 18 256"},
        {"MsgBox 1.5E3 & \" \" & .25 & \" \" & 1E20 & \" \" & 1.5E-7", "1500 0.25 1E+20 1.5E-07"},
        {"MsgBox \"say \"\"hi\"\"\"", "say \"hi\""},
        {"Set a = New C: Set b = a\nClass C\nEnd Class\nMsgBox (a Is b) & (a Is New C) & "
         "(Nothing Is Nothing)",
         "TrueFalseTrue"},
    });
}

// A comparison folded into a constant when the script is compiled gives what
// the same comparison gives when it runs, operand types and Null included.
TEST(Language, ConstantComparisonsAgreeWithTheRunningScript)
{
    // Each pair is an expression and the result it must give. Both the folded constant and the
    // variable computed at run time must show that result, so the expected output repeats it, e.g.
    // "True True" for "1" < 2.
    const std::pair<const char*, const char*> cases[] = {
        {"\"1\" < 2", "True"},    {"2 = \"2\"", "True"},      {"\"10\" > 9", "True"},
        {"9 >= \"10\"", "False"}, {"\"abc\" > 1", "True"},    {"1.5 <= 1", "False"},
        {"2 <> 2.0", "False"},    {"\"b\" < \"a\"", "False"}, {"Null = 1", "Null"},
        {"-3 < 2", "True"},
    };
    // Null would vanish in a concatenation: S names it.
    const std::string shown = "Function S(v)\n If IsNull(v) Then S = \"Null\" Else S = CStr(v)\n"
                              "End Function\nMsgBox S(c) & \" \" & S(x)";
    // For each case the script declares Const c and assigns x from the same text, then shows both
    // through S. A disagreement between compile-time folding and run-time evaluation shows as two
    // different words.
    for (const auto& [expression, result] : cases) {
        // The expression is copied into a std::string because the string literals below cannot be
        // joined to a const char* with +.
        const std::string e = expression;
        // The streamed expression names the failing case in the test output.
        EXPECT_EQ(run("Const c = " + e + "\nx = " + e + "\n" + shown),
                  std::string(result) + " " + result)
            << e;
    }
}

// All six comparisons of operands below, equal to and above each other, for
// each kind of operand: a comparison wrong on one side or on equality shows.
// Written out, a text beside a number compares as a number; held in
// variables, a number is less than any text. A constant is folded when the
// script is compiled and must agree with the comparison written out.
TEST(Language, EveryComparisonOnBothSidesAndOnEquality)
{
    // A comparison case: two operand texts and the expected order of a against b in the two
    // settings.
    struct Case {
        const char *a, *b;
        // written is the order when the operands appear literally in the expression; held is the
        // order once they sit in the variables x and y. For "2" against 10, written is -1 because
        // the text compares as the number 2. Held is 1 because the number 10 is below any text.
        int written, held; // the order of a against b: -1, 0 or 1
    } cases[] = {
        {"3", "3", 0, 0},
        {"2", "3", -1, -1},
        {"3", "2", 1, 1},
        {"40000", "40000", 0, 0}, // Long
        {"-1", "40000", -1, -1},
        {"2.5", "2.5", 0, 0},
        {"2.5", "2.75", -1, -1},
        {"-0.5", "-1", 1, 1},
        {"3", "3.0", 0, 0},
        {"3", "2.5", 1, 1},
        {"True", "False", -1, -1},
        {"\"abc\"", "\"abc\"", 0, 0},
        {"\"abc\"", "\"abd\"", -1, -1},
        {"\"ab\"", "\"abc\"", -1, -1},
        {"\"b\"", "\"a\"", 1, 1},
        {"\"B\"", "\"a\"", -1, -1}, // binary comparison: capitals first
        {"#1/2/2020#", "#1/2/2020#", 0, 0},
        {"#1/2/2020#", "#1/3/2020#", -1, -1},
        {"#1/2/2020 13:00#", "#1/2/2020 12:00#", 1, 1},
        {"#1/1/1900#", "2", 0, 0}, // the same day number
        {"#1/1/1900#", "3", -1, -1},
        {"\"3\"", "3", 0, 1},
        {"3", "\"3\"", 0, -1},
        {"\"2\"", "10", -1, 1},
        {"10", "\"9\"", 1, -1},
        {"Empty", "0", 0, 0},
        {"Empty", "1", -1, -1},
        {"Empty", "-1", 1, 1},
        {"Empty", "\"\"", 0, 0},
        {"Empty", "\"a\"", -1, -1},
    };
    // Turns an order into six letters, one per operator, in the sequence < <= = <> >= >. For
    // example, -1 gives "TTFTFF", 0 gives "FTTFTF" and 1 gives "FFFTTT".
    auto shown = [](int order) {
        const bool answers[] = {(order < 0),  (order <= 0), (order == 0),
                                (order != 0), (order >= 0), (order > 0)};
        std::string s;
        for (bool b : answers)
            s += b ? "T" : "F";
        return s;
    };
    // Builds one MsgBox line that joins the first letter of each comparison's result. Left(..., 1)
    // turns True into T and False into F, so the output lines up with shown.
    auto all = [](const std::string& a, const std::string& b) {
        std::string s = "MsgBox";
        const char* sep = " ";
        for (const char* op : {"<", "<=", "=", "<>", ">=", ">"}) {
            // For a = "2" and b = "3", the first piece is " Left(2 < 3, 1)", and later pieces are
            // joined with " & ".
            s += sep + std::string("Left(") + a + " " + op + " " + b + ", 1)";
            sep = " & ";
        }
        return s + "\n";
    };
    // Declares k0 to k5 in a single Const statement, one per operator, with each comparison in
    // parentheses. The line after it prints their first letters. Because constants are folded at
    // compile time, the printed letters must match the written order.
    auto folded = [](const std::string& a, const std::string& b) {
        std::string s = "Const";
        const char* sep = " ";
        int k = 0;
        for (const char* op : {"<", "<=", "=", "<>", ">=", ">"}) {
            s += sep + std::string("k") + std::to_string(k++) + " = (" + a + " " + op + " " + b +
                 ")";
            sep = ", ";
        }
        return s + "\nMsgBox Left(k0, 1) & Left(k1, 1) & Left(k2, 1) & Left(k3, 1) & " +
               "Left(k4, 1) & Left(k5, 1)\n";
    };
    // Each script has four outputs, which the expected string joins with "|". They are the literal
    // comparisons, the same comparisons through x and y, the folded constants, and an If header
    // that uses <= alone.
    for (const Case& c : cases) {
        const std::string script = all(c.a, c.b) + "x = " + c.a + ": y = " + c.b + "\n" +
                                   all("x", "y") + folded(c.a, c.b) + "If " + c.a + " <= " + c.b +
                                   " Then MsgBox \"T\" Else MsgBox \"F\"";
        // substr(1, 1) picks the second letter, the <= answer, which is what the If prints. For
        // "3" against "2", shown(1) is "FFFTTT", so the If must print "F".
        EXPECT_EQ(run(script), shown(c.written) + "|" + shown(c.held) + "|" + shown(c.written) +
                                   "|" + shown(c.written).substr(1, 1))
            << c.a << " against " << c.b;
    }
    // The other spellings of the two-character operators.
    EXPECT_EQ(run("MsgBox (3 =< 3) & (3 => 3) & (4 =< 3) & (3 => 4)"), "TrueTrueFalseFalse");
}

// A For loop leaves its counter one step past the limit: 1, 3, 5 ends with i at 7, and 3 down to 1
// ends at 0. A loop whose range is empty never runs its body, yet still sets i to the start value
// 1.
TEST(Language, IfAndLoops)
{
    // A Do ... Loop While runs its body before the first test, so x goes from 10 to 11 once. An If
    // on Null takes the Else branch. Exit Do inside a While ... Wend leaves the enclosing Do, with
    // x at 2.
    runTable({
        {"Dim i, s\nFor i = 1 To 5 Step 2: s = s & i: Next\nMsgBox s & \" \" & i", "135 7"},
        {"For i = 3 To 1 Step -1\n s = s & i\nNext i\nMsgBox s & \" \" & i", "321 0"},
        {"For i = 1 To 0: MsgBox \"never\": Next\nMsgBox i", "1"},
        {"For i = 0 To 1 Step 0.25: s = s & i & \" \": Next\nMsgBox s", "0 0.25 0.5 0.75 1 "},
        // A fractional step down reaches its limit too.
        {"For i = 1 To 0 Step -0.5: s = s & i & \" \": Next\nMsgBox s & i", "1 0.5 0 -0.5"},
        {"For i = 1 To 10\n If i = 4 Then Exit For\nNext\nMsgBox i", "4"},
        {"x = 0\nDo While x < 3\n x = x + 1\nLoop\nMsgBox x", "3"},
        {"x = 0\nDo Until x = 5\n x = x + 1\nLoop\nMsgBox x", "5"},
        {"x = 10\nDo\n x = x + 1\nLoop While x < 3\nMsgBox x", "11"},
        {"x = 0\nDo\n x = x + 1\n If x = 7 Then Exit Do\nLoop\nMsgBox x", "7"},
        {"x = 0\nWhile x < 4\n x = x + 1\nWend\nMsgBox x", "4"},
        {"Do\n x = 0\n While x < 9\n  x = x + 1\n  If x = 2 Then Exit Do\n Wend\nLoop\nMsgBox x",
         "2"},
        {"x = 2\nIf x = 1 Then\n MsgBox \"one\"\nElseIf x = 2 Then\n MsgBox \"two\"\nElse\n "
         "MsgBox \"other\"\nEnd If",
         "two"},
        // Statements may follow ElseIf ... Then and Else on their own line.
        {"x = 3\nIf x = 1 Then\n MsgBox 1\nElseIf x = 3 Then MsgBox \"three\": MsgBox \"3\"\n "
         "MsgBox \"more\"\nElse MsgBox \"else\"\nEnd If",
         "three|3|more"},
        {"x = 9\nIf x = 1 Then\nElseIf x = 3 Then MsgBox 3\nElse MsgBox \"else\"\n MsgBox "
         "\"too\"\nEnd If",
         "else|too"},
        {"If 0 Then MsgBox \"a\" Else MsgBox \"b\": MsgBox \"c\"", "b|c"},
        {"If 1 Then MsgBox \"a\": MsgBox \"b\"\nMsgBox \"c\"", "a|b|c"},
        {"If 1 Then If 0 Then MsgBox 1 Else MsgBox 2", "2"},
        {"If Null Then\n MsgBox 1\nElse\n MsgBox 2\nEnd If", "2"},
        {"' a comment\nRem another\nx = 1 + _\n    2 ' trailing\nMsgBox x", "3"},
        {"For Each v In Array(1, 2, 3)\n t = t + v\nNext\nMsgBox t", "6"},
    });
}

// Null matches none of the listed values and falls to Case Else. Select Case True runs only the
// first Case whose test is true, here x < 6 for x = 4. "B" does not match Case "b", because text
// compares exactly. Exit For inside a Select leaves the For loop with i at 2.
TEST(Language, SelectCase)
{
    runTable({
        {"Function Kind(v)\n Select Case v\n  Case 1, 2, 3: Kind = \"small\"\n  Case \"red\", "
         "\"green\"\n   Kind = \"colour\"\n  Case Else\n   Kind = \"other\"\n End Select\nEnd "
         "Function\nMsgBox Kind(2) & Kind(\"green\") & Kind(7) & Kind(Null)",
         "smallcolourotherother"},
        {"x = 5\nSelect Case x\nCase 1\n MsgBox 1\nEnd Select\nMsgBox \"none\"", "none"},
        {"x = 4\nSelect Case True\nCase x < 3: MsgBox \"low\"\nCase x < 6: MsgBox \"mid\"\nCase "
         "x < 9: MsgBox \"high\"\nEnd Select",
         "mid"},
        {"Select Case \"B\"\nCase \"b\": MsgBox \"case\"\nCase Else: MsgBox \"exact\"\nEnd Select",
         "exact"},
        {"For i = 1 To 3\n Select Case i\n Case 2\n  Exit For\n End Select\nNext\nMsgBox i", "2"},
    });
}

// Names ignore case, and a Const is usable above its declaration. A Dim inside a loop does not
// reset t or a(0), which keep growing to "123". Under Option Explicit, a Dim that comes after the
// first use is still accepted.
TEST(Language, DeclarationsAndArrays)
{
    // Dim a(2) holds three elements, 0 to 2. ReDim without Preserve empties a(1) again. Assigning
    // an array copies it, so b(0) = 2 leaves a(0) at 1. Erase on a fixed array empties its
    // elements but keeps the bound 2, while on a dynamic array it leaves UBound raising error 9.
    runTable({
        {"DIM Abc: aBC = 4: MsgBox abc", "4"},
        {"Const A = 1, B = \"two\", C = -3.5\nMsgBox A & B & C", "1two-3.5"},
        {"MsgBox K * 2\nConst K = 3", "6"},
        {"For i = 1 To 3\n Dim t, a(1)\n t = t & i\n a(0) = a(0) & i\nNext\nMsgBox t & a(0)",
         "123123"},
        {"Option Explicit\nDim x\nx = 1\nMsgBox x", "1"},
        {"Option Explicit\nx = 1\nDim x\nMsgBox x", "1"},
        {"Dim [my value], [a-b]\n[my value] = 2: [a-b] = 3\nMsgBox [my value] * [a-b]", "6"},
        {"Dim a(2)\na(0) = 1: a(2) = 3\nMsgBox UBound(a) & LBound(a) & a(0) & IsEmpty(a(1)) & a(2)",
         "201True3"},
        {"Dim m(1, 2)\nm(1, 2) = 5\nMsgBox m(1, 2) & UBound(m, 2) & UBound(m, 1)", "521"},
        {"Dim a()\nReDim a(3)\na(3) = 9\nReDim Preserve a(5)\nMsgBox a(3) & UBound(a)", "95"},
        {"ReDim g(1, 2, 3)\ng(1, 2, 3) = \"x\"\nMsgBox UBound(g, 1) & UBound(g, 2) & UBound(g, 3) "
         "& g(1, 2, 3)",
         "123x"},
        {"ReDim m(1, 1)\nm(0, 1) = \"a\": m(1, 1) = \"b\"\nReDim Preserve m(1, 3)\nm(1, 3) = "
         "\"c\"\nMsgBox m(0, 1) & m(1, 1) & m(1, 3) & IsEmpty(m(0, 2))",
         "abcTrue"},
        {"ReDim a(2)\na(1) = 5\nReDim a(2)\nMsgBox IsEmpty(a(1))", "True"},
        {"Dim a(1), b\na(0) = 1\nb = a\nb(0) = 2\nMsgBox a(0) & b(0)", "12"},
        {"Dim f(2)\nf(1) = 7\nErase f\nMsgBox UBound(f) & IsEmpty(f(1))", "2True"},
        {"Dim d()\nReDim d(4)\nErase d\nOn Error Resume Next\nx = UBound(d)\nMsgBox Err.Number",
         "9"},
        {"Dim a(2), v, s\na(0) = \"x\": a(1) = \"y\": a(2) = \"z\"\nFor Each v In a: s = s & v: "
         "Next\nMsgBox s",
         "xyz"},
        {"a = Array(Array(1, 2), Array(3, 4))\nMsgBox a(1)(0) & UBound(a(0))", "31"},
    });
}

// Arguments pass by reference unless declared ByVal. In the Inc row, Inc x gives 2 and Call Inc(x)
// gives 3. Inc (x) passes the parenthesised value, so x stays at 3. In Both, a doubles to 2
// through the reference, and b doubles only locally, which gives 4 and the output "421".
TEST(Language, Procedures)
{
    // A name first assigned inside a Sub is local to it, so z is Empty afterwards. A global that
    // already exists, like g, is updated instead. A Function can be called above its definition.
    runTable({
        {"Function Sq(x)\n Sq = x * x\nEnd Function\nMsgBox Sq(7)", "49"},
        {"Function F(n)\n If n <= 1 Then\n  F = 1\n  Exit Function\n End If\n F = n * F(n - "
         "1)\nEnd Function\nMsgBox F(10)",
         "3628800"},
        {"Sub Inc(ByRef v)\n v = v + 1\nEnd Sub\nx = 1\nInc x\nCall Inc(x)\nInc (x)\nMsgBox x",
         "3"},
        {"Sub Inc(ByVal v)\n v = v + 1\nEnd Sub\nx = 1\nInc x\nMsgBox x", "1"},
        {"Sub Inc(v)\n v = v + 1\nEnd Sub\nDim a(1)\na(1) = 5\nInc a(1)\nMsgBox a(1)", "6"},
        {"Sub Show(a, b)\n MsgBox a & b\nEnd Sub\nShow 1, 2\nShow (3), 4", "12|34"},
        {"Sub S()\n Dim y\n y = 5\nEnd Sub\nS\nMsgBox IsEmpty(y)", "True"},
        {"Sub S()\n z = 5\nEnd Sub\nS\nMsgBox IsEmpty(z)", "True"},
        {"g = 1\nSub S()\n g = g + 1\nEnd Sub\nS\nMsgBox g", "2"},
        {"Sub S\n MsgBox \"in\"\n Exit Sub\n MsgBox \"never\"\nEnd Sub\nS", "in"},
        {"Function Both(ByRef a, ByVal b)\n a = a * 2: b = b * 2\n Both = a + b\nEnd "
         "Function\nx = 1: y = 1\nMsgBox Both(x, y) & x & y",
         "421"},
        {"MsgBox Later(2)\nFunction Later(n)\n Later = n + 1\nEnd Function", "3"},
    });
}

// Property Let clamps -4 to 0 before storing it. Class_Terminate runs when the last reference
// goes, either at Set x = Nothing or at the end of the script after the last MsgBox. A private
// member is readable through another instance of the same class. A default property answers both
// concatenation and addition.
TEST(Language, ClassesAndObjects)
{
    runTable({
        {"Class Counter\n Private m_n\n Public Name\n Private Sub Class_Initialize\n  m_n = 10\n "
         "End Sub\n Public Property Get Count\n  Count = m_n\n End Property\n Public Property Let "
         "Count(v)\n  If v < 0 Then v = 0\n  m_n = v\n End Property\n Public Sub Add(k)\n  m_n = "
         "m_n + k\n End Sub\nEnd Class\nSet c = New Counter\nc.Add 5\nMsgBox c.Count\nc.Count = "
         "-4\nMsgBox c.Count\nc.Name = \"n\"\nMsgBox c.Name & TypeName(c)",
         "15|0|nCounter"},
        {"Class Box\n Private m_item\n Property Set Item(o)\n  Set m_item = o\n End Property\n "
         "Property Get Item\n  Set Item = m_item\n End Property\nEnd Class\nSet b = New Box\nSet "
         "b.Item = New Box\nMsgBox TypeName(b.Item) & (b.Item Is b)",
         "BoxFalse"},
        {"Class T\n Private Sub Class_Initialize: MsgBox \"init\": End Sub\n Private Sub "
         "Class_Terminate: MsgBox \"term\": End Sub\nEnd Class\nSet x = New T\nMsgBox "
         "\"made\"\nSet x = Nothing\nMsgBox \"after\"",
         "init|made|term|after"},
        {"Class T\n Private Sub Class_Terminate: MsgBox \"end of script\": End Sub\nEnd Class\nSet "
         "x = New T\nMsgBox \"last\"",
         "last|end of script"},
        {"Class P\n Public V\n Public Function Twice()\n  Twice = Me.V * 2\n End Function\n "
         "Public Function Self()\n  Set Self = Me\n End Function\nEnd Class\nSet o = New P\no.V "
         "= 4\nMsgBox o.Twice() & o.Self().V",
         "84"},
        {"Class N\n Public Default Property Get Value\n  Value = 42\n End Property\nEnd "
         "Class\nSet v = New N\nMsgBox v & \" \" & (v + 1)",
         "42 43"},
        {"Class Pt\n Public X\nEnd Class\nDim o\nMsgBox IsObject(o) & TypeName(o)\nSet o = "
         "Nothing\nMsgBox IsObject(o) & TypeName(o) & (o Is Nothing)\nSet o = New Pt\nMsgBox (o "
         "Is Nothing)",
         "FalseEmpty|TrueNothingTrue|False"},
        {"Class A\n Private secret\n Public Sub SetIt(v): secret = v: End Sub\n Public Function "
         "Same(other)\n  Same = (other.secret = secret)\n End Function\nEnd Class\nSet x = New "
         "A: x.SetIt 1\nSet y = New A: y.SetIt 1\nMsgBox x.Same(y)",
         "True"},
        {"Class Node\n Public NextNode\nEnd Class\nSet a = New Node: Set b = New Node\nSet "
         "a.NextNode = b: Set b.NextNode = a\nMsgBox TypeName(a.NextNode.NextNode)",
         "Node"},
    });
}

// In the expected "3 32 20 a2;b2;c2;d3; True", Y starts at 1 through Init and Move 2 raises it to
// 3. Item k2 is 1 + 2 and z is 2, giving "32", and Arr(1) is 20. The d entry shows 3 because
// Me.O.Y is read after Y changed.
TEST(Language, StatementsOnMeWorkAsOnAnObjectVariable)
{
    // Every statement form on an object variable, started with Me. inside
    // the class: assignment, Set, calls with and without Call, chained
    // members and indexed default properties.
    const std::string shape = "Class Shape\n"
                              " Private m_y\n"
                              " Public Items, O, Arr(2), Log\n"
                              " Private Sub Class_Initialize\n"
                              "  Me.Init\n"
                              " End Sub\n"
                              " Public Sub Init\n"
                              "  Set Me.Items = CreateObject(\"Scripting.Dictionary\")\n"
                              "  Me.Y = 1\n"
                              " End Sub\n"
                              " Public Property Get Y: Y = m_y: End Property\n"
                              " Public Property Let Y(v): m_y = v: End Property\n"
                              " Public Sub Note(a, b): Log = Log & a & b & \";\": End Sub\n"
                              " Public Sub Move(dy)\n"
                              "  Me.Y = m_y + dy\n"
                              "  Me.Items.Add \"k\" & dy, 1\n"
                              "  Me.Items(\"k\" & dy) = Me.Items(\"k\" & dy) + dy\n"
                              "  Me.Items.Item(\"z\") = dy\n"
                              "  Me.Arr(1) = dy * 10\n"
                              "  Me.Note \"a\", dy\n"
                              "  Me.Note(\"b\"), (dy)\n"
                              "  Call Me.Note(\"c\", dy)\n"
                              "  Set Me.O = Me\n"
                              "  Me.O.Note \"d\", Me.O.Y\n"
                              " End Sub\n"
                              "End Class\n"
                              "Set s = New Shape\n";
    // Outside a class, Me.X is rejected with error 1037. Me = 1 does not parse as a statement at
    // all and gives error 1024.
    runTable({
        {shape + "s.Move 2\nMsgBox s.Y & \" \" & s.Items(\"k2\") & s.Items(\"z\") & \" \" & "
                 "s.Arr(1) & \" \" & s.Log & \" \" & (s.O Is s)",
         "3 32 20 a2;b2;c2;d3; True"},
        // Me still only means something inside a class.
        {"Me.X = 1", "error 1037 line 1: Invalid use of 'Me' keyword"},
        {"Me = 1", "error 1024 line 1: Expected statement"},
    });
}

// Inside a nested With .Inner, the dot refers to p.Inner. After End With, the dot refers to p
// again, so .Y becomes p.Inner.X + 1 = 6 and the output is "1656".
TEST(Language, With)
{
    // The second row shows that With works the same on an object from CreateObject: Add, an Item
    // assignment and reads through the dot.
    runTable({
        {"Class Pt\n Public X, Y, Inner\nEnd Class\nSet p = New Pt\nSet p.Inner = New Pt\nWith "
         "p\n .X = 1\n With .Inner\n  .X = 5\n  .Y = 6\n End With\n .Y = .Inner.X + 1\nEnd "
         "With\nMsgBox p.X & p.Y & p.Inner.X & p.Inner.Y",
         "1656"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nWith d\n .Add \"a\", 1\n .Item(\"b\") "
         "= 2\n MsgBox .Count & .Item(\"a\")\nEnd With",
         "21"},
    });
}

TEST(Language, ErrorHandling)
{
    // In the last row, only i = 2 divides by zero, and Err.Clear in each turn keeps the other
    // turns at 0.
    runTable({
        {"On Error Resume Next\nx = 1 / 0\nMsgBox Err.Number & \": \" & "
         "Err.Description\nErr.Clear\n"
         "MsgBox Err.Number & \"[\" & Err.Description & \"]\"",
         "11: Division by zero|0[]"},
        {"On Error Resume Next\nErr.Raise vbObjectError + 513, \"MyApp\", \"Custom failure\"\n"
         "MsgBox (Err.Number - vbObjectError) & \" \" & Err.Source & \" \" & Err.Description",
         "513 MyApp Custom failure"},
        {"On Error Resume Next\nErr.Raise 6\nMsgBox Err & Err.Description", "6Overflow"},
        // An error inside a procedure without a handler goes to the caller's
        // handler; the rest of the procedure is skipped.
        {"Sub Inner\n MsgBox \"before\"\n x = 1 / 0\n MsgBox \"never\"\nEnd Sub\nOn Error "
         "Resume Next\nInner\nMsgBox \"caller goes on \" & Err.Number",
         "before|caller goes on 11"},
        {"Function Safe()\n On Error Resume Next\n x = 1 / 0\n Safe = Err.Number\nEnd "
         "Function\nMsgBox Safe()\nx = 1 / 0\nMsgBox \"never\"",
         "11|error 11 line 7: Division by zero"},
        {"On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nMsgBox Err.Number\ny = 1 / 0",
         "0|error 11 line 5: Division by zero"},
        // Leaving a procedure with Exit clears the error it caught.
        {"Sub S\n On Error Resume Next\n x = 1 / 0\n Exit Sub\nEnd Sub\nS\nMsgBox Err.Number", "0"},
        {"Function F()\n On Error Resume Next\n x = 1 / 0\n F = Err.Number\n Exit Function\nEnd "
         "Function\nMsgBox F() & \" \" & Err.Number",
         "11 0"},
        {"On Error Resume Next\nFor i = 1 To 3\n x = 10 / (i - 2)\n s = s & Err.Number & \" \"\n "
         "Err.Clear\nNext\nMsgBox s",
         "0 11 0 "},
    });
}

// The Do While row traces the rule. n is Empty at first, and the test 1 / (3 - n) holds until n =
// 3 divides by zero. The error moves into the body, making n 4; then -1 and -0.5 test true, until
// n = 6 and Exit Do. In the While row, n = 2 divides by zero and enters the body. The next test,
// -6 > 1, fails with n at 3.
TEST(Language, AnErrorInAHeaderGoesOnWithTheStatementInsideIt)
{
    // A header is a statement: under On Error Resume Next, an error in its
    // test goes on with the next statement, the first one inside. A loop
    // tested at the top tries its test again each turn; one tested at the
    // bottom ends; For, For Each and With run their body once.
    const std::string resume = "On Error Resume Next\n";
    // An error in a Case test enters that Case's body, so "second" shows even though 2 matches a
    // later Case. In the For row, the body runs once and i stays Empty. In the With row, the error
    // from .Add replaces the first error number, and the Dictionary stays empty.
    runTable({
        {resume + "If 1 / 0 Then\n MsgBox \"then \" & Err.Number\nElse\n MsgBox "
                  "\"else\"\nEnd If\nMsgBox \"after\"",
         "then 11|after"},
        {resume + "If 1 / 0 Then MsgBox \"then\" Else MsgBox \"else\"\nMsgBox \"after\"",
         "then|after"},
        {resume + "If False Then\n MsgBox 1\nElseIf \"x\" Then\n MsgBox \"elseif \" & "
                  "Err.Number\nElse\n MsgBox \"else\"\nEnd If",
         "elseif 13"},
        {resume + "Do While 1 / (3 - n)\n n = n + 1\n If n > 5 Then Exit Do\nLoop\nMsgBox n", "6"},
        {resume + "Do Until CLng(\"x\")\n n = n + 1\n If n = 2 Then Exit Do\nLoop\nMsgBox n", "2"},
        {resume + "While 6 / (2 - n) > 1\n n = n + 1\nWend\nMsgBox n & \" \" & Err.Number", "3 11"},
        {resume + "Do\n n = n + 1\nLoop While 1 / 0\nMsgBox n & \" \" & Err.Number", "1 11"},
        {resume + "Select Case 1 / 0\nCase 1\n MsgBox \"first \" & Err.Number\nCase "
                  "Else\n MsgBox \"else\"\nEnd Select",
         "first 11"},
        {resume + "Select Case 2\nCase 1\n MsgBox 1\nCase 1 / 0\n MsgBox \"second\"\nCase "
                  "2\n MsgBox 2\nEnd Select",
         "second"},
        {resume + "For i = 1 To 1 / 0\n n = n + 1\nNext\nMsgBox n & \" \" & IsEmpty(i)", "1 True"},
        {resume + "For Each v In 5\n MsgBox \"body \" & Err.Number\nNext\nMsgBox \"after\"",
         "body 451|after"},
        {resume + "Set d = CreateObject(\"Scripting.Dictionary\")\nWith d.Nope\n MsgBox \"inside "
                  "\" & Err.Number\n .Add 1, 2\nEnd With\nMsgBox d.Count & \" \" & Err.Number",
         "inside 438|0 424"},
        // Without a handler the error still ends the script at the header.
        {"If 1 / 0 Then\n MsgBox \"then\"\nEnd If", "error 11 line 1: Division by zero"},
        {"Sub S\n If 1 / 0 Then MsgBox \"inner\"\n MsgBox \"never\"\nEnd Sub\n" + resume +
             "S\nMsgBox \"caller \" & Err.Number",
         "caller 11"},
    });
}

// Execute runs in the current scope: it sees and changes the local loc, and a new name it makes
// inside S stays local there. ExecuteGlobal defines Made and g at global scope even when called
// from a Sub. In Eval, "x = 3" is a comparison, not an assignment. GetRef finds "greet" whatever
// the case.
TEST(Language, ExecuteEvalAndGetRef)
{
    runTable({
        {"x = 2\nExecute \"x = x * 10: y = x + 1\"\nMsgBox x & \" \" & y", "20 21"},
        {"Sub S\n Dim loc\n loc = 1\n Execute \"loc = loc + 1: fresh = 5\"\n MsgBox loc & fresh\n "
         "End Sub\nS\nMsgBox IsEmpty(fresh)",
         "25|True"},
        {"Sub S\n ExecuteGlobal \"Function Made(n): Made = n * 3: End Function: g = 7\"\nEnd "
         "Sub\nS\nMsgBox Made(2) & g",
         "67"},
        {"x = 3\nMsgBox Eval(\"x * 2 + 1\") & \" \" & Eval(\"x = 3\")", "7 True"},
        {"Function Twice(n): Twice = n * 2: End Function\nSet f = GetRef(\"Twice\")\nMsgBox f(21)",
         "42"},
        {"Sub Greet(who): MsgBox \"hi \" & who: End Sub\nSet g = GetRef(\"greet\")\ng \"you\"",
         "hi you"},
    });
}

// When shown as text, a date without a time shows only the date, and a time without a date shows
// only the time. Subtracting two dates gives the number of days between them, 1 here.
TEST(Language, DateLiterals)
{
    runTable({
        {"MsgBox #1/15/2024# & \"|\" & #2024-01-15 10:30:00# & \"|\" & #10:30 PM#",
         "1/15/2024|1/15/2024 10:30:00 AM|10:30:00 PM"},
        {"MsgBox TypeName(#October 19, 1962#) & Year(#19 Oct 1962#)", "Date1962"},
        {"MsgBox #1/2/2024# - #1/1/2024# & \" \" & (#1/1/2024# < #1/2/2024#)", "1 True"},
    });
}

} // namespace
