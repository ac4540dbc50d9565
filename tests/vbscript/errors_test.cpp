// Scripts that must fail: the language's error numbers and texts, the line
// they stop at, and the name an error is about.

#include "ScriptTestHost.h"

using namespace vbstest;

namespace {

TEST(Errors, RunTimeErrorsCarryNumberLineAndName)
{
    runTable({
        {"x = 1\ny = 1 / 0", "error 11 line 2: Division by zero"},
        {"x = 0 / 0", "error 6 line 1: Overflow"},
        {"Option Explicit\nDim a\na = 1\nb = 2", "error 500 line 4: Variable is undefined: 'b'"},
        {"Option Explicit\nSub S\n Dim a\n MsgBox c\nEnd Sub\nS",
         "error 500 line 4: Variable is undefined: 'c'"},
        // An unknown name used as a function or a statement is an error
        // naming it, never a silent Empty.
        {"a = Split2(\"a b\")", "error 13 line 1: Type mismatch: 'Split2'"},
        {"MsgBox \"x\"\nDoTheThing 1, 2", "x|error 13 line 2: Type mismatch: 'DoTheThing'"},
        {"Option Explicit\nx = Nothing2(1)", "error 500 line 2: Variable is undefined: 'Nothing2'"},
        {"Dim a(2)\na(3) = 1", "error 9 line 2: Subscript out of range"},
        {"MsgBox 1 + \"abc\"", "error 13 line 1: Type mismatch"},
        {"x = CInt(40000)", "error 6 line 1: Overflow"},
        {"x = CLng(Null)", "error 94 line 1: Invalid use of Null"},
        // Functions that need a text do not take Null for an empty one.
        {"x = Split(Null)", "error 94 line 1: Invalid use of Null"},
        {"x = Split(\"a b\", Null)", "error 94 line 1: Invalid use of Null"},
        {"x = Replace(Null, \"a\", \"b\")", "error 94 line 1: Invalid use of Null"},
        {"x = Replace(\"abc\", Null, \"b\")", "error 94 line 1: Invalid use of Null"},
        {"x = Replace(\"abc\", \"a\", Null)", "error 94 line 1: Invalid use of Null"},
        {"x = StrReverse(Null)", "error 94 line 1: Invalid use of Null"},
        {"x = Asc(Null)", "error 94 line 1: Invalid use of Null"},
        {"x = AscW(Null)", "error 94 line 1: Invalid use of Null"},
        {"x = Filter(Array(\"a\"), Null)", "error 94 line 1: Invalid use of Null"},
        {"Set r = New RegExp\nx = r.Replace(Null, \"b\")", "error 94 line 2: Invalid use of Null"},
        {"Set o = CreateObject(\"No.Such\")",
         "error 429 line 1: ActiveX component can't create object: 'No.Such'"},
        {"Set o = 5", "error 424 line 1: Object required: 'o'"},
        {"x = 5\nx.Foo", "error 424 line 2: Object required: 'x'"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Nope",
         "error 438 line 2: Object doesn't support this property or method: 'Nope'"},
        {"Class C\n Private p\nEnd Class\nSet o = New C\nx = o.p",
         "error 438 line 5: Object doesn't support this property or method: 'p'"},
        {"Set x = New Missing", "error 506 line 1: Class not defined: 'Missing'"},
        {"Sub S(a)\nEnd Sub\nS 1, 2",
         "error 450 line 3: Wrong number of arguments or invalid property assignment: 'S'"},
        {"x = Len(1, 2)",
         "error 450 line 1: Wrong number of arguments or invalid property assignment: 'Len'"},
        {"Const K = 1\nK = 2", "error 501 line 2: Illegal assignment: 'K'"},
        // An array declared with bounds keeps them, also inside a class.
        {"Dim fa(2)\nfa(0) = 1\nfa = Array(1)", "error 501 line 3: Illegal assignment: 'fa'"},
        {"Class C\n Private f(1)\n Sub S: f = 5: End Sub\nEnd Class\nSet o = New C\no.S",
         "error 501 line 3: Illegal assignment: 'f'"},
        {"x = Mid(\"abc\", 0)", "error 5 line 1: Invalid procedure call or argument"},
        {"Dim a(2)\nReDim a(3)", "error 10 line 2: This array is fixed or temporarily locked"},
        {"Sub S(v)\n ReDim a(5)\nEnd Sub\nReDim a(1)\nS a(0)",
         "error 10 line 2: This array is fixed or temporarily locked"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"k\", 1\nd.Add \"k\", 2",
         "error 457 line 3: This key is already associated with an element of this collection"},
        {"Err.Raise 1000, \"Src\", \"My own\"", "error 1000 line 1: My own"},
        {"x = 1\nErr.Raise vbObjectError + 7", "error -2147221497 line 2: Unknown runtime error"},
        {"For Each v In 5\nNext", "error 451 line 1: Object not a collection"},
    });
}

TEST(Errors, SyntaxErrorsRunNothing)
{
    runTable({
        {"MsgBox \"runs\"\nIf x Then\nMsgBox 1", "error 1014 line 3: Expected 'End'"},
        {"MsgBox \"no run\"\nx = (1 + ", "error 1023 line 2: Expected expression"},
        {"x = \"open", "error 1033 line 1: Unterminated string constant"},
        {"x = 1 $ 2", "error 1032 line 1: Invalid character"},
        {"If x Then y = 1 Else", "error 1024 line 1: Expected statement"},
        {"If x\n y = 1\nEnd If", "error 1017 line 1: Expected 'Then'"},
        {"Do\n x = 1\n", "error 1019 line 3: Expected 'Loop'"},
        {"x = 1\nLoop", "error 1038 line 2: 'loop' without 'do'"},
        {"Next", "error 1055 line 1: Unexpected 'Next'"},
        {"For i = 1 To 2\nNext j", "error 1040 line 2: Invalid 'for' loop control variable"},
        {"Dim 1", "error 1010 line 1: Expected identifier"},
        {"Sub S(a, b)\nEnd Sub\nS(1, 2)",
         "error 1044 line 3: Cannot use parentheses when calling a Sub"},
        {"Dim a\nDim a", "error 1041 line 2: Name redefined"},
        {"Sub S(p)\n Dim p\nEnd Sub", "error 1041 line 2: Name redefined"},
        {"Dim n: n = 3\nDim a(n)", "error 1026 line 2: Expected integer constant"},
        {"x = 5\nConst K = x", "error 1045 line 2: Expected literal constant"},
        {"MsgBox Me", "error 1037 line 1: Invalid use of 'Me' keyword"},
        {"x = " + std::string(100000, '('), "error 28 line 1: Out of stack space"},
        {"Option Explicit\nOption Explicit", "error 1024 line 2: Expected statement"},
        {"x = 1\nOption Explicit", "error 1024 line 2: Expected statement"},
        {"Class C\n Public Default Property Let P(v): End Property\nEnd Class",
         "error 1058 line 2: 'Default' can only be on Property Get"},
        {"Select Case 1\n x = 1\nCase 1\nEnd Select", "error 1021 line 2: Expected 'Case'"},
        {"Select Case 1\nCase 1 x = 2\nEnd Select",
         "error 1025 line 2: Expected end of statement"},
        {"Select Case 1\nCase 2, 3 MsgBox 1\nEnd Select",
         "error 1025 line 2: Expected end of statement"},
        {"Select Case 1\nCase 2\nCase Else x = 1\nEnd Select",
         "error 1025 line 3: Expected end of statement"},
        {".x = 1", "error 505 line 1: Invalid or unqualified reference"},
    });
}

TEST(Errors, ExitOutsideItsBlockIsASyntaxError)
{
    runTable({
        {"MsgBox 1\nExit For", "error 1039 line 2: Invalid 'exit' statement"},
        {"Do\n Exit For\nLoop", "error 1039 line 2: Invalid 'exit' statement"},
        {"For i = 1 To 2\n Exit Do\nNext", "error 1039 line 2: Invalid 'exit' statement"},
        {"Exit Sub", "error 1039 line 1: Invalid 'exit' statement"},
        {"Sub S\n Exit Function\nEnd Sub", "error 1039 line 2: Invalid 'exit' statement"},
        {"Function F\n Do\n  Exit Function\n Loop\nEnd Function\nF\nMsgBox \"ok\"", "ok"},
    });
}

} // namespace
