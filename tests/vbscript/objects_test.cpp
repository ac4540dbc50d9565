// Objects: the host's document object, Scripting.Dictionary and RegExp.

#include "ScriptTestHost.h"

#include <array>
#include <string>

using namespace vbstest;

namespace {

// Two CreateObject calls give two distinct host objects: Pic.X(3) is 3 / 2 = 1.5 and Pic.N is 3,
// while the fresh Other still reads N as 0, so (Pic Is Other) is False. The final "Pic = 0" puts a
// number in place of the object without Set, and the script still ends without error.
TEST(Objects, HostObjectsAreCalledAndReleased)
{
    TestHost host;
    const std::string script = "Set Pic = CreateObject(\"Vextor.Document\")\n"
                               "Pic.N = 3\n"
                               "For i = 1 To Pic.N\n"
                               "  Pic.X(i) = i / 2\n"
                               "Next\n"
                               "MsgBox Pic.X(3) & \" \" & Pic.N\n"
                               "Pic.SaveToFile \"/tmp/a.pic\"\n"
                               "Set Other = CreateObject(\"Vextor.Document\")\n"
                               "MsgBox Other.N & (Pic Is Other) & (Pic Is Pic) & TypeName(Pic)\n"
                               "Pic = 0";
    // The outputs of the two MsgBox calls are joined by "|" in the result, so "1.5 3" comes from
    // the first and "0FalseTrueObject" from the second.
    EXPECT_EQ(run(script, &host), "1.5 3|0FalseTrueObject");
    // The host keeps one entry per CreateObject call, so two calls leave exactly two.
    ASSERT_EQ(host.objects.size(), 2u);
    EXPECT_EQ(host.objects[0]->n, 3);
    EXPECT_EQ(host.objects[0]->saved, std::vector<std::string>{"/tmp/a.pic"});
    // The interpreter dropped its references: only ours are left.
    EXPECT_EQ(host.objects[0]->refCount(), 1);
    EXPECT_EQ(host.objects[1]->refCount(), 1);

    TestHost failing;
    EXPECT_EQ(run("Set P = CreateObject(\"Vextor.Document\")\n\nP.Fail", &failing),
              "error 440 line 3: The file cannot be written");
    // The object is released even though the script ended with error 440.
    EXPECT_EQ(failing.objects[0]->refCount(), 1); // released after an error too
    // An unknown member gives error 438, and the message names the member as written.
    EXPECT_EQ(run("Set P = CreateObject(\"Vextor.Document\")\nP.Nope = 1"),
              "error 438 line 2: Object doesn't support this property or method: 'Nope'");
}

// A named object is known to the script without Dim, so Option Explicit accepts Pic.N. A new
// FakePicture starts with N at 0, and the two passes of the loop bring it to 2.
TEST(Objects, NamedObjectIsDeclaredForOptionExplicit)
{
    TestHost host;
    host.objects.emplace_back(new FakePicture);
    vbs::Interpreter interpreter(host);
    interpreter.addNamedObject("Pic", vbs::Value::object(host.objects[0].get()));
    interpreter.run(std::string("Option Explicit\nDim i\nFor i = 1 To 2\n Pic.N = Pic.N + 1\n"
                                "Next\nMsgBox Pic.N"),
                    1);
    EXPECT_EQ(host.shown, "2");
    // The interpreter is still in scope here, yet after run only the host's own reference is left.
    EXPECT_EQ(host.objects[0]->refCount(), 1);
}

// In the third case, reading d("missing") adds that key with an Empty item, so Count is 2. In the
// fourth, 1 and "1" are separate keys, and 1.0 finds the numeric one. In the sixth, the squares of
// 91 to 100 remain: 338350 - 247065 = 91285. In the seventh, object keys match by identity, so a
// second New C is not found. In the eighth, removing an absent key gives 32811, and setting
// CompareMode once items exist gives 5.
TEST(Objects, Dictionary)
{
    // In the 5000-key case, 2500 even keys survive, those at 2, 6, 10 and so on are renamed to "r"
    // names, and 3000 "n" keys are added, making 5500. The sum is 6252500 + 4501500 = 10754000,
    // and Keys()(0) is r2 because a renamed key keeps its place.
    runTable({
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", \"Athens\"\nd.Add \"b\", "
         "\"Belgrade\"\nd.Add \"c\", \"Cairo\"\nMsgBox d.Count & d.Item(\"b\") & d(\"c\") & "
         "d.Exists(\"a\") & d.Exists(\"z\")",
         "3BelgradeCairoTrueFalse"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"x\", 1: d.Add \"y\", 2: d.Add "
         "\"z\", 3\nd.Remove \"y\"\nk = d.Keys: it = d.Items\nMsgBox Join(k, \",\") & \" \" & "
         "Join(it, \",\") & \" \" & UBound(k)",
         "x,z 1,3 1"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd(\"new\") = 5\nx = "
         "d(\"missing\")\nMsgBox "
         "d.Count & IsEmpty(x) & d.Exists(\"missing\")",
         "2TrueTrue"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, \"number\"\nd.Add \"1\", "
         "\"text\"\nMsgBox d(1) & d(\"1\") & d(1.0) & d.Count",
         "numbertextnumber2"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.CompareMode = vbTextCompare\nd.Add "
         "\"Key\", 1\nMsgBox d.Exists(\"KEY\") & d.CompareMode\nd.Key(\"key\") = \"Other\"\nMsgBox "
         "Join(d.Keys) & d(\"other\")",
         "True1|Other1"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nFor i = 1 To 100: d.Add i, i * i: "
         "Next\nFor i = 1 To 90: d.Remove i: Next\nFor Each k In d: s = s + d(k): Next\nMsgBox "
         "d.Count & \" \" & s\nd.RemoveAll\nMsgBox d.Count",
         "10 91285|0"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nSet o = New C\nd.Add o, \"obj\"\nClass "
         "C\nEnd Class\nMsgBox d(o) & d.Exists(New C)",
         "objFalse"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nOn Error Resume "
         "Next\nd.Remove \"b\"\nMsgBox Err.Number\nErr.Clear\nd.CompareMode = 1\nMsgBox Err.Number",
         "32811|5"},
        // Thousands of keys removed, renamed and added between lookups:
        // each keeps its place in the order and is found by its new name.
        {"Set d = CreateObject(\"Scripting.Dictionary\")\n"
         "For i = 1 To 5000: d.Add \"k\" & i, i: Next\n"
         "For i = 1 To 5000 Step 2: d.Remove \"k\" & i: Next\n"
         "For i = 2 To 5000 Step 4: d.Key(\"k\" & i) = \"r\" & i: Next\n"
         "For i = 1 To 3000: d(\"n\" & i) = i: Next\n"
         "For Each k In d: n = n + d(k): Next\n"
         "MsgBox d.Count & \" \" & d.Exists(\"k1\") & d.Exists(\"k4\") & d.Exists(\"r2\") & "
         "d.Exists(\"k2\") & \" \" & n & \" \" & d.Keys()(0) & \" \" & d(\"r4998\")",
         "5500 FalseTrueTrueFalse 10754000 r2 4998"},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.CompareMode = vbTextCompare\n"
         "d.Add \"\u00c4rger\", 1\nd.Add 2.5, 2\nd.Add Null, 3\nd.Add Empty, 4\n"
         "MsgBox d.Exists(\"\u00e4RGER\") & d(5 / 2) & d(Null) & d(Empty) & d.Count",
         "True2344"},
    });
}

// FirstIndex counts from 0, so the four matches are at 0, 4, 8 and 12. With Multiline, ^ matches
// after each vbLf, so "bb" becomes "Xb".
TEST(Objects, RegExp)
{
    // The "a*" pattern on "baaac" makes empty matches at the start, before c and at the end,
    // giving "-b--c-". $3 with only two groups stays literal, $$ gives $, and $` and $' give the
    // text before and after the match. Without Multiline, ^ and $ hold only at the ends of the
    // whole text. "." does not match vbLf. A group that took no part is Empty. Each bad pattern,
    // including the oversized counts, raises 5017.
    runTable({
        {"Function ReplaceTest(patrn, replStr)\n Dim regEx, str1\n str1 = \"The quick brown fox "
         "jumps over the lazy dog.\"\n Set regEx = New RegExp\n regEx.Pattern = patrn\n "
         "regEx.IgnoreCase = True\n ReplaceTest = regEx.Replace(str1, replStr)\nEnd "
         "Function\nMsgBox ReplaceTest(\"fox\", \"cat\")\nMsgBox "
         "ReplaceTest(\"(\\S+)(\\s+)(\\S+)\", \"$3$2$1\")",
         "The quick brown cat jumps over the lazy dog.|quick The brown fox jumps over the lazy "
         "dog."},
        {"Set re = New RegExp\nre.Pattern = \"is.\"\nre.IgnoreCase = True\nre.Global = True\nSet "
         "ms = re.Execute(\"IS1 is2 IS3 is4\")\nFor Each m In ms\n s = s & m.FirstIndex & \":\" & "
         "m.Value & \" \"\nNext\nMsgBox ms.Count & \" \" & s & ms(1).Length",
         "4 0:IS1 4:is2 8:IS3 12:is4 3"},
        {"Set re = CreateObject(\"VBScript.RegExp\")\nre.Pattern = \"(\\d+)-(\\d+)\"\nSet m = "
         "re.Execute(\"tel 12-345 and 6-7\")(0)\nMsgBox m.Value & \" \" & m.SubMatches(0) & \" \" "
         "& "
         "m.SubMatches(1) & \" \" & m.SubMatches.Count & \" \" & re.Test(\"none\") & "
         "re.Test(\"1-2\")",
         "12-345 12 345 2 FalseTrue"},
        {"Set re = New RegExp\nre.Pattern = \"^b\"\nre.Multiline = True\nre.Global = True\nMsgBox "
         "re.Replace(\"a\" & vbLf & \"b\" & vbLf & \"bb\", \"X\")",
         "a\nX\nXb"},
        // Replacement forms; empty matches; ^ and $ by line or by text;
        // escapes of the language; a group that took no part is Empty.
        {"Set re = New RegExp\nre.Global = True\nre.Pattern = \"a*\"\nMsgBox re.Replace(\"baaac\", "
         "\"-\")\nre.Pattern = \"(\\w+)@(\\w+)\"\nMsgBox re.Replace(\"joe@site\", \"$2 at $1 [$&] "
         "$$ "
         "$3\")\nre.Pattern = \"b\"\nMsgBox re.Replace(\"abc\", \"[$`|$']\")\nre.Pattern = "
         "\"^a\"\nMsgBox re.Replace(\"aaa\", \"X\")\nre.Pattern = \"x$\"\nMsgBox re.Test(\"ax\" & "
         "vbLf) & re.Test(\"ax\")\nre.Multiline = True\nMsgBox re.Replace(\"ax\" & vbCrLf & "
         "\"bx\", \"Y\") = \"aY\" & vbCrLf & \"bY\"\nre.Pattern = \"\\u0041\\x42.c\"\nMsgBox "
         "re.Test(\"AB\" & vbLf & \"c\") & re.Test(\"ABxc\")\nre.Pattern = \"(a)|(b)\"\nSet m = "
         "re.Execute(\"b\")(0)\nMsgBox IsEmpty(m.SubMatches(0)) & m.SubMatches(1)",
         "-b--c-|site at joe [joe@site] $ $3|a[a|c]c|Xaa|FalseTrue|True|FalseTrue|Trueb"},
        // Bad patterns, and numbers in them too large for the matcher.
        {"Set re = New RegExp\nOn Error Resume Next\nFor Each p In Array(\"(\", \"a{100000}\", "
         "\"(a)\\99999999999999999999\")\n re.Pattern = p\n x = re.Test(\"a\")\n s = s & "
         "Err.Number & \" \"\n Err.Clear\nNext\nMsgBox s",
         "5017 5017 5017 "},
    });
}

// Each row expects InStr to find the letter at position 2 and StrComp to return 0, and σ and ς
// both upper-case to Σ.
TEST(Objects, IgnoreCaseFoldsEveryLetterAsTextComparisonDoes)
{
    // For each small letter: the pattern finds its capital, and InStr,
    // StrComp and Replace with vbTextCompare agree.
    EXPECT_EQ(
        run("Set re = New RegExp\n"
            "re.IgnoreCase = True\n"
            "For Each c In Array(\"ä\", \"é\", \"ñ\", \"ω\", \"я\", \"ά\", \"ạ\", \"σ\", \"ς\")\n"
            " re.Pattern = c\n"
            " s = s & UCase(c) & re.Test(\"x\" & UCase(c)) & InStr(1, \"x\" & UCase(c), c, "
            "vbTextCompare) & StrComp(c, UCase(c), vbTextCompare) & "
            "Replace(UCase(c), c, \"-\", 1, -1, vbTextCompare) & \" \"\n"
            "Next\n"
            "MsgBox s"),
        "ÄTrue20- ÉTrue20- ÑTrue20- ΩTrue20- ЯTrue20- ΆTrue20- ẠTrue20- ΣTrue20- "
        "ΣTrue20- ");
    // \w+ on "äB1 x" skips ä as non-ASCII and finds "B1" at index 1 and then "x", so Count is 2.
    // After the lone surrogate at index 0, the match of b is found at index 2.
    runTable({
        {"Set re = New RegExp\nre.IgnoreCase = True\nre.Pattern = \"[a-zäöü]+\"\n"
         "MsgBox re.Execute(\"ÄPFEL\")(0).Value & LCase(\"ÄPFEL ΆΩ\")",
         "ÄPFELäpfel άω"},
        // \w, \d and \b stay with ASCII as in the language; a lone
        // surrogate in the text does not hinder the matches after it.
        {"Set re = New RegExp\nre.IgnoreCase = True\nre.Global = True\nre.Pattern = \"\\w+\"\n"
         "Set m = re.Execute(\"äB1 x\")\nMsgBox m.Count & m(0).Value & m(0).FirstIndex\n"
         "re.Pattern = \"b\"\nMsgBox re.Execute(ChrW(&HD800) & \"aB\")(0).FirstIndex & "
         "re.Replace(\"bBb\", \"-\")",
         "2B11|2---"},
    });
}

// d(c) + 1 works for a key seen for the first time, since reading a missing key yields Empty and
// Empty + 1 is 1. d.Count < Len(A) proves that text compare merged some characters into a shared
// key. bad collects each mismatch as hex code, matches found and expected count, and must stay
// empty.
TEST(Objects, IgnoreCaseMatchesWhatTextCompareTakesAsEqualOnEveryCharacter)
{
    // For every character of the Basic Multilingual Plane, a case-blind
    // pattern of it finds exactly the characters that text compare takes
    // as equal to it: as many as a text-mode Dictionary counts under its
    // key, and each one equal to it.
    std::u16string all;
    // The loop covers every code unit below 0x10000 except the 0x800 surrogates, which gives 63488
    // characters.
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all += static_cast<char16_t>(c);
    TestHost host;
    vbs::Interpreter interpreter(host);
    // A is handed in as a named value, so the text never has to be written as a literal in the
    // script.
    interpreter.addNamedObject("A", vbs::Value::string(all));
    interpreter.run(std::string("Set d = CreateObject(\"Scripting.Dictionary\")\n"
                                "d.CompareMode = vbTextCompare\n"
                                "For i = 1 To Len(A): c = Mid(A, i, 1): d(c) = d(c) + 1: Next\n"
                                "Set re = New RegExp\n"
                                "re.IgnoreCase = True\n"
                                "re.Global = True\n"
                                "For i = 1 To Len(A)\n"
                                " c = Mid(A, i, 1)\n"
                                " re.Pattern = \"\\u\" & Right(\"000\" & Hex(AscW(c)), 4)\n"
                                " Set found = re.Execute(A)\n"
                                " n = 0\n"
                                " For Each m In found\n"
                                "  If StrComp(m.Value, c, vbTextCompare) = 0 Then n = n + 1\n"
                                " Next\n"
                                " If n <> d(c) Or found.Count <> d(c) Then bad = bad & \" \" & "
                                "Hex(AscW(c)) & \":\" & found.Count & \"/\" & d(c)\n"
                                "Next\n"
                                "MsgBox (d.Count < Len(A)) & \"[\" & bad & \"]\""));
    EXPECT_EQ(host.shown, "True[]");
}

// "[^]" matches any character, "a{,2}" is taken literally, and a lazy a{2,}? still takes two
// characters each time.
TEST(Objects, RegExpPatternsKeepTheirMeaning)
{
    // Matches of patterns whose characters look like alternatives and
    // quantifiers inside classes, escapes and groups' heads.
    const std::vector<std::array<const char*, 3>> cases = {
        // pattern, text, each match in <>
        {"[|*]", "a|b*c", "a<|>b<*>c"},
        {"\\||\\*", "a|b*c", "a<|>b<*>c"},
        {"[^]]+", "ab]c", "a<b]>c"},
        {"[]a]", "a]", "a]"},
        {"[^]", "ab", "<a><b>"},
        {"a{2}", "aaaaa", "<aa><aa>a"},
        {"a{2,}?", "aaaaa", "<aa><aa>a"},
        {"a{,2}", "a{,2}", "<a{,2}>"},
        {"(ab)+?c|x*?y", "ababc xxy", "<ababc> <xxy>"},
        {"(?:a|b)+(?=c)", "abac abc", "<aba>c <ab>c"},
        {"(?!b)\\w", "bab", "b<a>b"},
        {"\\(a\\)*", "(a)(a)", "<(a)><(a)>"},
        {"\\d+|x", "12x3", "<12><x><3>"},
        {"^$|a", "", "<>"},
    };
    // Each match is wrapped as <$&> by a Global Replace, so the expected string shows every match
    // in place.
    for (const auto& [pattern, text, expected] : cases) {
        // A fresh host and interpreter for each case keep host.shown to this case's output alone.
        TestHost host;
        vbs::Interpreter interpreter(host);
        // Passing the pattern and the text as named values spares escaping their quotes and
        // backslashes inside the script source.
        interpreter.addNamedObject("P", vbs::Value::string(vbs::fromUtf8(pattern)));
        interpreter.addNamedObject("T", vbs::Value::string(vbs::fromUtf8(text)));
        interpreter.run(std::string("Set re = New RegExp\nre.Global = True\nre.Pattern = P\n"
                                    "MsgBox re.Replace(T, \"<$&>\")"));
        // The pattern is streamed into the failure message to name the case that failed.
        EXPECT_EQ(host.shown, expected) << pattern;
    }
}

} // namespace
