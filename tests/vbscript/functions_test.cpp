// Built-in functions and constants, by group. Most expected values are the
// language reference's own examples.

#include "ScriptTestHost.h"

#include <QChar>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace vbstest;

namespace {

// Each row pairs a script with the text its boxes show, and several boxes are joined by "|". For
// example, in "XXpXXpXXPXXP", InStr(4, s, "P", 1) compares as text from the fourth place and finds
// the "p" at 6. The binary InStr(1, s, "P", 0) passes both "p"s and stops at the first "P", at 9.
TEST(Functions, Text)
{
    // Len("héllo") is 5, so length counts characters, not UTF-8 bytes. Right(s, 20) on an
    // 11-letter text returns all of it. Mid("abc", 5) starts past the end and gives an empty text.
    // String(3, "ABC") repeats only the first character, and String(5, 42) takes 42 as a character
    // code.
    runTable({
        {"MsgBox Len(\"VBSCRIPT\") & Len(\"héllo\") & IsNull(Len(Null))", "85True"},
        {"s = \"Hello World\"\nMsgBox Left(\"VBSCript Functions\", 3) & \"|\" & Right(s, 1) & "
         "\"|\" & Right(s, 6) & \"|\" & Right(s, 20) & \"|\" & Mid(\"Mid Function Demo\", 1, 3) "
         "& \"|\" & Mid(\"abc\", 2) & \"|\" & Mid(\"abc\", 5)",
         "VBS|d| World|Hello World|Mid|bc|"},
        {"MsgBox UCase(\"Hello World\") & LCase(\"Hello World\") & \"[\" & LTrim(\"  vb  \") & "
         "\"][\" & RTrim(\"  vb  \") & \"][\" & Trim(\"  vb  \") & \"]\"",
         "HELLO WORLDhello world[vb  ][  vb][vb]"},
        {"MsgBox \"[\" & Space(3) & \"]\" & String(5, \"*\") & String(5, 42) & String(3, \"ABC\")",
         "[   ]**********AAA"},
        {"MsgBox StrReverse(\"VBScript\") & StrComp(\"ABCD\", \"abcd\", 1) & StrComp(\"ABCD\", "
         "\"abcd\", 0) & StrComp(\"abcd\", \"ABCD\")",
         "tpircSBV0-11"},
        {"s = \"XXpXXpXXPXXP\"\nMsgBox InStr(4, s, \"P\", 1) & \" \" & InStr(1, s, \"P\", 0) & \" "
         "\" & InStr(s, \"P\") & \" \" & InStr(1, s, \"W\") & \" \" & InStr(\"abcdefgh\", \"c\") & "
         "\" \" & InStr(12, s, \"P\")",
         "6 9 9 0 3 12"},
        {"MsgBox InStr(\"\", \"a\") & InStr(\"abc\", \"\") & InStr(3, \"abc\", \"\") & InStr(9, "
         "\"abc\", \"a\") & IsNull(InStr(Null, \"a\"))",
         "0130True"},
        // Nothing is found in an empty text or after a text's end, not even
        // an empty text.
        {"MsgBox InStr(\"\", \"\") & InStr(1, \"\", \"\", 1) & InStr(4, \"abc\", \"\") & "
         "InStr(2, \"abc\", \"\") & InStrRev(\"\", \"\") & InStrRev(\"abc\", \"\", 4) & "
         "IsNull(InStr(\"\", Null))",
         "000200True"},
        {"s = \"XXpXXpXXPXXP\"\nMsgBox InStrRev(s, \"P\", 10, 0) & \" \" & InStrRev(s, \"P\", -1, "
         "1) & \" \" & InStrRev(s, \"P\", 8) & \" \" & InStrRev(\"This is a beautiful day!\", "
         "\"i\", 7) & \" \" & InStrRev(s, \"P\", 12) & \" \" & InStrRev(s, \"P\", 13)",
         "9 12 0 6 12 0"},
        {"MsgBox Replace(\"XXpXXPXXp\", \"p\", \"Y\") & \" \" & Replace(\"XXpXXPXXp\", \"p\", "
         "\"Y\", 3, -1, 1) & \" \" & Replace(\"This is a beautiful day!\", \"i\", \"##\", 1, 2)",
         "XXYXXPXXY YXXYXXY Th##s ##s a beautiful day!"},
        {"MsgBox Replace(\"This is a beautiful day!\", \"i\", \"##\", 15) & \"|\" & "
         "Replace(\"abc\", \"\", \"x\") & \"|\" & Replace(\"abc\", \"b\", \"\") & \"|\" & "
         "Replace(\"abc\", \"b\", \"x\", 1, 0)",
         "t##ful day!|abc|ac|abc"},
        {"a = Split(\"VBScriptXisXfun!\", \"x\", -1, 1)\nMsgBox a(0) & \" \" & a(1) & \" \" & "
         "a(2) & UBound(a)",
         "VBScript is fun!2"},
        {"a = Split(\"a b  c\")\nb = Split(\"1,2,3,4\", \",\", 2)\nc = Split(\"\")\nMsgBox "
         "UBound(a) & \"[\" & a(2) & \"]\" & UBound(b) & b(1) & UBound(c) & Split(\"xyz\", "
         "\"\")(0)",
         "3[]12,3,4-1xyz"},
        {"MsgBox Join(Array(\"Mr.\", \"John\", \"Doe\", \"III\")) & \"|\" & Join(Array(1, 2, 3), "
         "\", \") & \"|\" & Join(Array(), \"-\")",
         "Mr. John Doe III|1, 2, 3|"},
        {"a = Array(\"Sunday\", \"Monday\", \"Tuesday\", \"Wednesday\", \"Thursday\", \"Friday\", "
         "\"Saturday\")\nMsgBox Join(Filter(a, \"S\"), \",\") & \"|\" & Join(Filter(a, \"S\", "
         "False), \",\") & \"|\" & Join(Filter(a, \"S\", True, 1), \",\")",
         "Sunday,Saturday|Monday,Tuesday,Wednesday,Thursday,Friday|Sunday,Tuesday,Wednesday,"
         "Thursday,Saturday"},
        {"Dim MyArray(3)\nMyArray(0) = \"Sunday\": MyArray(1) = \"Monday\": MyArray(2) = "
         "\"Tuesday\"\nMyIndex = Filter(MyArray, \"Mon\")\nMsgBox MyIndex(0) & UBound(MyIndex)",
         "Monday0"},
        {"MsgBox Asc(\"A\") & \" \" & Asc(\"a\") & \" \" & Asc(\"Apple\") & \" \" & Chr(65) & "
         "Chr(97) & Chr(62) & Chr(37)",
         "65 97 65 Aa>%"},
        // Characters 128 to 255 are those of Windows-1252.
        {"MsgBox AscW(Chr(128)) & \" \" & Asc(ChrW(8364)) & \" \" & AscW(Chr(150)) & \" \" & "
         "Asc(Chr(233)) & \" \" & AscW(ChrW(-1)) & \" \" & ChrW(233)",
         "8364 128 8211 233 -1 é"},
        {"MsgBox Escape(\"a b&ü\") & \" \" & Unescape(\"%41%u20AC%zz\")", "a%20b%26%FC A€%zz"},
    });
}

// In t = "abaabababab", "abab" starts at 4, 6 and 8, so InStr from 5 finds 6. InStrRev with start
// 9 needs a match ending by 9, which gives 6. Replace and Split take matches from the left without
// overlap, at 4 and then at 8, which gives "abaXX" and three pieces, so UBound is 2.
TEST(Functions, TextSearchesFindTheSamePlacesInEveryForm)
{
    // Sought texts that overlap themselves ("abab" in "abaabababab"), one
    // longer than the text, empty ones, starts and ends at the edges, and
    // letters beyond ASCII that fold ("σας" finds "ΣΑΣ"; "ß" stays apart
    // from "SS").
    runTable({
        {"t = \"abaabababab\"\nMsgBox InStr(t, \"abab\") & \" \" & InStr(5, t, \"abab\") & \" \" & "
         "InStrRev(t, \"abab\") & \" \" & InStrRev(t, \"abab\", 9) & \" \" & InStrRev(t, \"abab\", "
         "7) & \" \" & InStrRev(t, \"abab\", 3) & \" \" & Replace(t, \"abab\", \"X\") & \" \" & "
         "UBound(Split(t, \"abab\")) & \" \" & Replace(t, \"ABAB\", \"X\", 1, -1, 1)",
         "4 6 8 6 4 0 abaXX 2 abaXX"},
        {"MsgBox InStr(\"ab\", \"abc\") & InStrRev(\"ab\", \"abc\") & Replace(\"ab\", \"abc\", "
         "\"x\") & UBound(Split(\"ab\", \"abc\")) & UBound(Filter(Array(\"ab\"), \"abc\")) & "
         "InStr(4, \"abc\", \"c\") & InStrRev(\"abc\", \"c\", 4) & InStrRev(\"abc\", \"\") & "
         "InStrRev(\"abc\", \"\", 2) & UBound(Filter(Array(\"a\", \"b\"), \"\"))",
         "00ab0-100321"},
        {"MsgBox Replace(\"aaaa\", \"aa\", \"b\") & \" \" & Replace(\"aaa\", \"aa\", \"b\") & \" "
         "\" & Join(Split(\"aaaaa\", \"aa\"), \"|\") & \" \" & Replace(\"AaAaA\", \"aa\", \"-\", "
         "1, -1, 1) & \" \" & Join(Split(\"xAAAAx\", \"aa\", -1, 1), \"|\")",
         "bb ba ||a --A x||x"},
        {"MsgBox InStrRev(\"abcabc\", \"abc\", 5) & InStrRev(\"abcabc\", \"bc\", 6) & "
         "InStrRev(\"abcabc\", \"abc\", 3) & InStrRev(\"abcabc\", \"abc\", 2) & "
         "InStrRev(\"abcABC\", \"abc\", -1, 1) & InStrRev(\"abcABC\", \"abc\", -1, 0)",
         "151041"},
        {"MsgBox Replace(\"abcabcabc\", \"b\", \"X\", 2, 1) & \" \" & Replace(\"abcabcabc\", "
         "\"B\", \"X\", 3, 2, 1) & \" \" & Replace(\"abcabcabc\", \"bc\", \"\", 4) & \" \" & "
         "Join(Split(\"a,b,,c\", \",\", 3), \"|\") & \" \" & Join(Split(\"aXbxc\", \"x\", 2, 1), "
         "\"|\")",
         "Xcabcabc caXcaXc aa a|b|,c a|bxc"},
        {"g = \"straße ΣΑΣ ǅ Ǆ\"\nMsgBox InStr(1, g, \"σας\", 1) & \" \" & InStr(1, g, \"σας\", "
         "0) & \" \" & InStrRev(g, \"ǆ\", -1, 1) & \" \" & InStrRev(g, \"ǆ\", 13, 1) & \" \" & "
         "InStr(1, g, \"STRASSE\", 1) & \" \" & Replace(g, \"σ\", \"s\", 1, -1, 1) & \" \" & "
         "Join(Filter(Array(\"Σ\", \"x\", \"ς\"), \"σ\", True, 1), \"\")",
         "8 0 14 12 0 straße sΑs ǅ Ǆ Σς"},
        // Characters whose folding is marked simple ("S"): capital sharp s,
        // Greek capitals with prosgegrammeni.
        {"MsgBox InStr(1, \"STRAẞE\", \"straße\", 1) & StrComp(\"ᾈ\", \"ᾀ\", 1) & "
         "StrComp(\"ᾼ\", \"ᾳ\", 1) & InStrRev(\"ῌῃ\", \"ῃ\", -1, 1) & Replace(\"ῼ\", \"ῳ\", \"x\", "
         "1, -1, 1) & StrComp(\"ẞ\", \"ß\", 0)",
         "1002x1"},
        // After "aabbaaa" fails, the match goes on from "aa", two borders
        // down.
        {"MsgBox InStr(\"bbaaabbaaabbaaaaa\", \"aabbaaaaa\") & InStrRev(\"aaaaabbaaabbaaabb\", "
         "\"aaaaabbaa\") & InStr(1, \"BBAAABBAAABBAAAAA\", \"aabbaaaaa\", 1)",
         "919"},
        // A longer sought text, once in capitals and twice as written.
        {"n = String(20, \"a\") & \"b\"\ns = String(50, \"A\") & \"B\" & String(30, \"a\") & "
         "\"b\" & String(25, \"a\") & \"b\"\nMsgBox InStr(s, n) & \" \" & InStr(1, s, n, 1) & "
         "\" \" & InStrRev(s, n) & \" \" & InStrRev(s, n, -1, 1) & \" \" & InStrRev(s, n, 80, 1) "
         "& \" \" & Len(Replace(s, n, \"-\", 1, -1, 1)) & \" \" & UBound(Split(s, n, -1, 1)) & "
         "\" \" & InStr(60, s, n, 1)",
         "62 31 88 88 31 48 3 62"},
    });
}

// The searches against a plain one that tries every place, on texts of two
// or three letters: random sought texts, each in every text made of a start
// of it and an end of it (a partial match, then the rest of a match that
// begins inside it), with a letter or two around. Such texts hold a sought
// text after every kind of partial match, so a search that skips ahead
// wrongly after one misses places, forward as well as backward. In text
// mode the letters come in both cases, and "ẞ" with "ß".
TEST(Functions, TextSearchesAgreeWithAPlainSearch)
{
    // Two of the four alphabets hold four letters, so turns 2 and 3 of every four run in text mode
    // and turns 0 and 1 run binary. fold maps only the capitals that these alphabets use ("A",
    // "B", "ẞ") onto their lower forms. That is enough for the plain search to agree with text
    // compare on these letters.
    const std::vector<std::u16string> alphabets = {u"ab", u"abc", u"aAbB", u"aAẞß"};
    const auto fold = [](char16_t c) -> char16_t {
        return c == u'A' ? u'a' : c == u'B' ? u'b' : c == u'ẞ' ? u'ß' : c;
    };
    // A fixed seed gives the same sought texts on every run, so a failure can be repeated.
    std::mt19937 random(20240601);
    // uniform_int_distribution includes both ends, so pick(0, 2) can give 0, 1 or 2.
    const auto pick = [&random](std::size_t from, std::size_t to) {
        return std::uniform_int_distribution<std::size_t>(from, to)(random);
    };
    std::string script, expected;
    for (int turn = 0; turn < 400; ++turn) {
        const std::u16string& letters = alphabets[static_cast<std::size_t>(turn) % 4];
        const bool text = letters.size() == 4;
        const auto randomText = [&](std::size_t length) {
            std::u16string t;
            for (std::size_t i = 0; i < length; ++i)
                t += letters[pick(0, letters.size() - 1)];
            return t;
        };
        // Sought texts have 1 to 12 letters, so a sought text is never empty and Len(n) never
        // divides by zero in the script.
        const std::u16string sought = randomText(pick(1, 12));
        const std::u16string before = randomText(pick(0, 2)), after = randomText(pick(0, 2));
        const std::size_t m = sought.size();
        const std::string mode = text ? "1" : "0";
        // The VBScript loops repeat the C++ loops below them. Mid(n, b + 1) is one-based, so it
        // gives the same letters as sought.substr(b). For each text h the script records four
        // values: InStr's first place, InStrRev's last place, the number of matches Replace
        // removed, and Split's UBound. The count comes from the length Replace removes divided by
        // Len(n). That holds in text mode too, because every letter here is one UTF-16 unit.
        script += "n = \"" + vbs::toUtf8(sought) + "\": p = \"" + vbs::toUtf8(before) +
                  "\": q = \"" + vbs::toUtf8(after) +
                  "\"\nFor a = 0 To Len(n): For b = 0 To a\n"
                  " h = p & Left(n, a) & Mid(n, b + 1) & q\n"
                  " r = r & InStr(1, h, n, " +
                  mode + ") & \",\" & InStrRev(h, n, -1, " + mode +
                  ") & \",\" & (Len(h) - Len(Replace(h, n, \"\", 1, -1, " + mode +
                  "))) / Len(n) & \",\" & UBound(Split(h, n, -1, " + mode +
                  ")) & \" \"\nNext: Next\nr = r & \"[\" & n & \"]|\"\n";
        // With a = b, h holds the sought text once. With b < a, a partial match of a letters comes
        // first and then the sought text from letter b + 1. For example, "abc" with a = 2, b = 0
        // gives "ababc", and with a = 2, b = 1 it gives "abbc".
        for (std::size_t a = 0; a <= m; ++a) {
            for (std::size_t b = 0; b <= a; ++b) {
                const std::u16string hay = before + sought.substr(0, a) + sought.substr(b) + after;
                const std::size_t size = hay.size();
                // standsAt tries one place by brute force. A match that would run past the end of
                // hay fails at once, before any letter is read.
                const auto standsAt = [&](std::size_t i) {
                    if (i + m > size)
                        return false;
                    for (std::size_t k = 0; k < m; ++k)
                        if (text ? fold(hay[i + k]) != fold(sought[k]) : hay[i + k] != sought[k])
                            return false;
                    return true;
                };
                // Places are stored one-based, as InStr gives them, so 0 can stand for "not
                // found". first is set only at the first match, and last keeps moving to the last
                // one. These are the values InStr from 1 and InStrRev from -1 should give.
                std::size_t first = 0, last = 0, count = 0;
                for (std::size_t i = 0; i < size; ++i) {
                    if (standsAt(i)) {
                        first = first ? first : i + 1;
                        last = i + 1;
                    }
                }
                // Counting jumps m letters after each match, so overlapping matches count once
                // from the left, the way Replace and Split consume them. In "aaaa", "aa" counts 2,
                // while the loop above sees matches starting at 1, 2 and 3.
                for (std::size_t i = 0; i < size;)
                    i = standsAt(i) ? (++count, i + m) : i + 1;
                // The fourth value stands for Split's UBound, which is the number of separators
                // found, as the Split rows of the Text test show.
                expected += std::to_string(first) + "," + std::to_string(last) + "," +
                            std::to_string(count) + "," +
                            (size == 0 ? std::string("-1") : std::to_string(count)) + " ";
            }
        }
        // The sought text closes each turn's group, so the "|" turned into a line break names the
        // group above it.
        expected += "[" + vbs::toUtf8(sought) + "]|";
    }
    // One sought text a line, to show which one differs.
    const auto lines = [](std::string t) {
        std::replace(t.begin(), t.end(), '|', '\n');
        return t;
    };
    // All 400 turns run in one script, and r collects every result before a single box shows it.
    EXPECT_EQ(lines(run(script + "MsgBox r")), lines(expected));
}

// Text compare (StrComp, InStr, Filter, a Dictionary's keys) takes two
// characters as one exactly when Unicode's simple case folding (its C and S
// entries) folds them alike, over the whole Basic Multilingual Plane. The
// folding to compare with is Qt's (Unicode 14, as the interpreter's);
// characters a later Unicode added are left out.
TEST(Functions, TextCompareFoldsEveryCharacterAsUnicodeDoes)
{
    // all and folded are built in step, so the i-th character of Folded is the folding of the i-th
    // character of A.
    std::u16string all, folded;
    for (char32_t c = 0; c < 0x10000; ++c) {
        const char32_t f = QChar::toCaseFolded(c);
        // Surrogate code units are skipped because one alone is half a character, not a character.
        // A code point is also skipped if it, or its folding, was added after Unicode 14.
        if ((c >= 0xD800 && c <= 0xDFFF) || QChar::unicodeVersion(c) > QChar::Unicode_14_0 ||
            QChar::unicodeVersion(f) > QChar::Unicode_14_0)
            continue;
        // The cast keeps one UTF-16 unit for each code point, so Mid(A, i, 1) picks out exactly
        // character i.
        all += static_cast<char16_t>(c);
        folded += static_cast<char16_t>(f);
    }
    TestHost host;
    vbs::Interpreter interpreter(host);
    // The two texts reach the script as named objects and are read there as the globals A and
    // Folded.
    interpreter.addNamedObject("A", vbs::Value::string(all));
    interpreter.addNamedObject("Folded", vbs::Value::string(folded));
    // A character that does not compare equal to its folding ("~"), or
    // that falls among the keys of another folding ("=").
    interpreter.run(std::string(
        "Set d = CreateObject(\"Scripting.Dictionary\")\n"
        "d.CompareMode = vbTextCompare\n"
        "For i = 1 To Len(A)\n"
        " c = Mid(A, i, 1): f = Mid(Folded, i, 1)\n"
        " If StrComp(c, f, vbTextCompare) <> 0 Then bad = bad & \" \" & Hex(AscW(c)) & \"~\" & "
        "Hex(AscW(f))\n"
        " If Not d.Exists(c) Then\n"
        "  d.Add c, f\n"
        " ElseIf d(c) <> f Then\n"
        "  bad = bad & \" \" & Hex(AscW(c)) & \"=\" & Hex(AscW(d(c)))\n"
        " End If\n"
        "Next\n"
        "MsgBox StrComp(A, Folded, 1) & InStr(1, A, Folded, 1) & "
        "UBound(Filter(Array(A), Folded, True, 1)) & "
        "\"[\" & bad & \"]\""));
    // With no bad characters, the whole texts compare equal (0), Folded is found at place 1, and
    // Filter keeps the single element (UBound 0). The brackets stay empty.
    EXPECT_EQ(host.shown, "010[]");
}

// Int rounds down and Fix cuts toward zero, so -99.8 gives -100 and -99. Round takes a half to the
// even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Hex(-1) shows 16 bits because -1 is
// an Integer, while -70000 is a Long and shows 32 bits.
TEST(Functions, Mathematics)
{
    // RGB limits each part to 255, so RGB(300, 128, 1) is 255 + 128 * 256 + 1 * 65536 = 98559.
    // Rnd(0) repeats the last number. Rnd(-3) restarts the sequence, so the Rnd after the second
    // Rnd(-3) equals y. The second box of that row shows True.
    runTable({
        {"MsgBox Int(99.8) & \" \" & Fix(99.2) & \" \" & Int(-99.8) & \" \" & Fix(-99.8) & \" \" "
         "& Int(-99.2) & \" \" & Fix(-99.2)",
         "99 99 -100 -99 -100 -99"},
        {"MsgBox Abs(50.3) & \" \" & Abs(-50.3) & \" \" & Sgn(12) & Sgn(-2.4) & Sgn(0)",
         "50.3 50.3 1-10"},
        {"MsgBox Round(3.14159, 2) & \" \" & Round(2.5) & \" \" & Round(3.5) & \" \" & "
         "Round(-2.5) & \" \" & Round(1.2345, 2) & \" \" & TypeName(Round(2))",
         "3.14 2 4 -2 1.23 Integer"},
        {"MsgBox Hex(5) & \" \" & Hex(10) & \" \" & Hex(459) & \" \" & Hex(-1) & \" \" & "
         "Hex(-70000)",
         "5 A 1CB FFFF FFFEEE90"},
        {"MsgBox Oct(4) & \" \" & Oct(8) & \" \" & Oct(459) & \" \" & Oct(-1)", "4 10 713 177777"},
        {"MsgBox Round(Atn(1) * 4, 10) & \" \" & Sqr(4) & \" \" & Sqr(23) & \" \" & Exp(1) & \" "
         "\" & Log(Exp(2)) & \" \" & Sin(0) & Cos(0) & Tan(0)",
         "3.1415926536 2 4.79583152331272 2.71828182845905 2 010"},
        {"Randomize 1\nr = Rnd\nMsgBox (r >= 0 And r < 1) & (Rnd(0) = r) & TypeName(r)\nx = "
         "Rnd(-3): y = Rnd\nz = Rnd(-3): MsgBox (Rnd = y)",
         "TrueTrueSingle|True"},
        {"MsgBox RGB(255, 0, 0) & \" \" & RGB(0, 0, 255) & \" \" & RGB(300, 128, 1) & \" \" & "
         "(RGB(0, 255, 0) = vbGreen)",
         "255 16711680 98559 True"},
    });
}

TEST(Functions, Conversions)
{
    // An error row expects the error's number, its line and its message in place of a box.
    // Currency ranges from -922337203685477.5808 to 922337203685477.5807, the signed 64-bit range
    // counted in ten-thousandths. One ten-thousandth past either end, or "1E15", overflows.
    runTable({
        {"MsgBox CByte(125.5678) & \" \" & CCur(543.214588 * 2) & \" \" & CInt(2345.5678) & \" \" "
         "& CLng(25427.45) & \" \" & CLng(25427.55) & \" \" & CSng(75.3421115) & \" \" & "
         "CSng(75.3421555)",
         "126 1086.4292 2346 25427 25428 75.34211 75.34216"},
        {"MsgBox CDbl(CCur(234.456784) * 8.2 * 0.01) & \" \" & CStr(437.324) & \" \" & CInt(2.5) "
         "& CInt(3.5) & \" \" & CBool(5) & CBool(0) & CBool(\"true\")",
         "19.2254576 437.324 24 TrueFalseTrue"},
        {"MsgBox TypeName(CByte(1)) & TypeName(CCur(1)) & TypeName(CSng(1)) & "
         "TypeName(CDate(\"1/2/2003\")) & TypeName(CDbl(\"1.5\"))",
         "ByteCurrencySingleDateDouble"},
        // A text becomes Currency exactly, across the whole range.
        {"MsgBox CCur(\"12345678901234.5678\") & \" \" & CCur(\"922337203685477.5807\") & \" \" & "
         "CCur(\"-922337203685477.5808\") & \" \" & CCur(CCur(\"922337203685477.5807\"))",
         "12345678901234.5678 922337203685477.5807 -922337203685477.5808 922337203685477.5807"},
        {"MsgBox CCur(\"922337203685477.5808\")", "error 6 line 1: Overflow"},
        {"MsgBox CCur(\"-922337203685477.5809\")", "error 6 line 1: Overflow"},
        {"MsgBox CCur(\"1E15\")", "error 6 line 1: Overflow"},
        // Doubles at the ends of the range: 922337203685477.58 is the Double
        // 922337203685477.625, 2^63 ten-thousandths, one past the top.
        {"MsgBox (CCur(922337203685477.5) > 922337203685477) & (CCur(-922337203685477.5) < "
         "-922337203685477) & \" \" & CCur(\"922337203685477\") + 0.5 & \" \" & "
         "CCur(\"-922337203685477\") - 0.5",
         "TrueTrue 922337203685477.5 -922337203685477.5"},
        {"MsgBox CCur(922337203685477.58)", "error 6 line 1: Overflow"},
        {"MsgBox CCur(-922337203685477.58)", "error 6 line 1: Overflow"},
        {"MsgBox CCur(0) + 922337203685477.58", "error 6 line 1: Overflow"},
        {"MsgBox CCur(0) - 922337203685477.58", "error 6 line 1: Overflow"},
        {"MsgBox CCur(\"12 34\")", "error 13 line 1: Type mismatch"},
        // Spaces, sign, "$", grouping and exponent as in other conversions;
        // a fifth decimal rounds half to even.
        {"MsgBox CCur(\"1.00005\") & \" \" & CCur(\"1.00015\") & \" \" & CCur(\"1.000050001\") & "
         "\" \" & CCur(\" -$1,234.56789 \") & \" \" & CCur(\"9.223372036854775807E14\") & \" \" & "
         "CCur(\"&HFF\") & \" \" & CCur(\"0.00000001\") & \" \" & CCur(\"-0.00005\") & \" \" & "
         "CCur(\"123456789012345678E-4\") & \" \" & TypeName(CCur(\"1\"))",
         "1 1.0002 1.0001 -1234.5679 922337203685477.5807 255 0 0 12345678901234.5678 Currency"},
        {"MsgBox IsNumeric(\"459.95\") & IsNumeric(\"45 Help\") & IsNumeric(Empty) & "
         "IsNumeric(\" -1,000.5 \") & IsNumeric(Null) & IsNumeric(#1/1/2000#)",
         "TrueFalseTrueTrueFalseFalse"},
        {"MsgBox IsDate(\"April 22, 1947\") & IsDate(#4/22/1947#) & IsDate(\"Hello\") & "
         "IsDate(\"2/30/2001\")",
         "TrueTrueFalseFalse"},
        {"Dim arr(3)\nMsgBox TypeName(arr) & \" \" & TypeName(Null) & \" \" & TypeName(Empty) & \" "
         "\" & TypeName(\"VBScript\") & \" \" & TypeName(4) & \" \" & TypeName(37.5) & \" \" & "
         "TypeName(True) & \" \" & TypeName(CreateObject(\"Scripting.Dictionary\"))",
         "Variant() Null Empty String Integer Double Boolean Dictionary"},
        {"MsgBox VarType(\"VBScript\") & \" \" & VarType(4) & \" \" & VarType(#10/19/62#) & \" \" "
         "& "
         "VarType(Array()) & \" \" & VarType(70000) & \" \" & VarType(Null) & VarType(Empty)",
         "8 2 7 8204 3 10"},
        {"MsgBox IsArray(Array()) & IsEmpty(x) & IsNull(Null) & IsObject(Nothing) & IsObject(1)",
         "TrueTrueTrueTrueFalse"},
    });
}

// Currency with Currency or an integer type is worked out on its
// ten-thousandths: a double would lose the last digits of large amounts.
TEST(Functions, CurrencyArithmeticIsExact)
{
    const std::string values = "c = CCur(\"12345678901234.5678\")\n"
                               "top = CCur(\"922337203685477.5807\")\n"
                               "bottom = CCur(\"-922337203685477.5808\")\n"
                               "tiny = CCur(\"0.0001\")\n";
    // For example, True counts as -1, so tiny + True is 0.0001 - 1 = -0.9999. c * c needs about
    // 1.5E26, far beyond the range, and overflows. Abs(bottom) overflows because the range has no
    // positive twin of its bottom.
    const std::pair<const char*, const char*> cases[] = {
        {"c + 1", "12345678901235.5678"},
        {"CCur(\"900000000000000.0001\") - CCur(\"900000000000000\")", "0.0001"},
        {"Abs(-top) & \" \" & Abs(bottom + tiny)", "922337203685477.5807 922337203685477.5807"},
        {"c * 1 & \" \" & 1 * c & \" \" & -c", "12345678901234.5678 12345678901234.5678 "
                                               "-12345678901234.5678"},
        {"top - tiny - top & \" \" & bottom + top & \" \" & top - 0", "-0.0001 -0.0001 "
                                                                      "922337203685477.5807"},
        {"bottom & \" \" & top * -1 - tiny", "-922337203685477.5808 -922337203685477.5808"},
        // Integer, Long, Byte, Boolean and Empty keep the result Currency.
        {"c - 70000 & \" \" & TypeName(c - 70000) & \" \" & TypeName(tiny * 3) & \" \" & tiny * 3",
         "12345678831234.5678 Currency Currency 0.0003"},
        {"CCur(\"92233720368547.758\") * 10 & \" \" & tiny + True & \" \" & CByte(255) + tiny & "
         "\" \" & (tiny + Empty)",
         "922337203685477.58 -0.9999 255.0001 0.0001"},
        // A product rounds half to even at the fourth decimal.
        {"tiny * CCur(\"0.5\") & \" \" & CCur(\"0.0003\") * CCur(\"0.5\") & \" \" & "
         "CCur(\"1.2345\") * CCur(\"1.2345\") & \" \" & CCur(\"-1.2345\") * CCur(\"1.2345\")",
         "0 0.0002 1.524 -1.524"},
        {"c * c", "error 6 line 5: Overflow"},
        {"top + tiny", "error 6 line 5: Overflow"},
        {"bottom - tiny", "error 6 line 5: Overflow"},
        {"-bottom", "error 6 line 5: Overflow"},
        {"Abs(bottom)", "error 6 line 5: Overflow"},
        {"Int(bottom)", "error 6 line 5: Overflow"},
        {"CCur(\"461168601842738.7904\") * 2", "error 6 line 5: Overflow"},
        {"Fix(-c) & \" \" & Int(-c) & \" \" & Int(c) & \" \" & Fix(bottom + tiny)",
         "-12345678901234 -12345678901235 12345678901234 -922337203685477"},
        // A whole amount has nothing to cut off.
        {"Int(CCur(-2)) & \" \" & Fix(CCur(-2)) & \" \" & Int(-tiny) & \" \" & Fix(-tiny) & "
         "\" \" & Int(CCur(-20000))",
         "-2 -2 -1 0 -20000"},
        {"Int(bottom + CCur(\"0.5808\"))", "-922337203685477"},
        {"Round(c, 2) & \" \" & Round(c) & \" \" & Round(CCur(\"0.125\"), 2) & \" \" & "
         "Round(-c, 3) & \" \" & TypeName(Round(c, 2))",
         "12345678901234.57 12345678901235 0.12 -12345678901234.568 Currency"},
        {"(top > top - tiny) & (top = top - tiny) & (c + tiny > c) & (CCur(3) = 3) & "
         "(CCur(\"2.5\") < 3) & (bottom < -922337203685477)",
         "TrueFalseTrueTrueTrueTrue"},
        {"FormatNumber(c, 4) & \"|\" & FormatNumber(-c, 2) & \"|\" & FormatNumber(top, 6) & "
         "\"|\" & FormatCurrency(bottom) & \"|\" & FormatNumber(tiny, 4, 0) & \"|\" & "
         "FormatNumber(CCur(\"0.5\"), 0) & \"|\" & FormatPercent(CCur(\"92233720368547.7581\"))",
         "12,345,678,901,234.5678|-12,345,678,901,234.57|922,337,203,685,477.580700|"
         "($922,337,203,685,477.58)|.0001|1|9,223,372,036,854,775.81%"},
        // In a sum or a difference Currency outranks Single, Double and a
        // text, which is read as a Double and rounded to ten-thousandths.
        {"CCur(\"100000000000.0001\") + 0.5 & \" \" & CCur(\"100000000000.0001\") + \"0\" & "
         "\" \" & 0.5 - CCur(\"100000000000.0001\") & \" \" & \"2.5\" - c & \" \" & c - CSng(0.5)",
         "100000000000.5001 100000000000.0001 -99999999999.5001 -12345678901232.0678 "
         "12345678901234.0678"},
        {"TypeName(CCur(\"1.5\") + CSng(2.5)) & \" \" & (CCur(\"1.5\") + CSng(2.5)) & \" \" & "
         "TypeName(c + 1.5) & \" \" & TypeName(\"1\" - tiny) & \" \" & TypeName(0.5 - tiny)",
         "Currency 4 Currency Currency Currency"},
        // In a product Single ranks below Currency and Double above it.
        {"CCur(\"100000000000.0001\") * CSng(2) & \" \" & TypeName(c * CSng(1)) & \" \" & "
         "TypeName(c * 1.5) & \" \" & TypeName(c * \"2\") & \" \" & (tiny * 0.5 = 0.00005)",
         "200000000000.0002 Currency Double Double True"},
        // A Single multiplies as the value it holds (0.00001 is
        // 9.99999974737875E-06 as a Single, 0.1 is 0.100000001490116), and
        // the product is rounded once, half to even.
        {"CCur(1000000) * CSng(0.00001) & \" \" & CCur(123456) * CSng(0.00049) & \" \" & "
         "CCur(10000) * CSng(1.00001) & \" \" & TypeName(CCur(1000000) * CSng(0.00001))",
         "10 60.4934 10000.1001 Currency"},
        {"c * CSng(0.1) & \" \" & CSng(0.1) * -c & \" \" & tiny * CSng(0.5) & \" \" & "
         "CCur(\"0.0003\") * CSng(0.5) & \" \" & -tiny * CSng(1.5) & \" \" & tiny * CSng(1E-30) & "
         "\" \" & top * CSng(1) & \" \" & bottom * CSng(1) & \" \" & CCur(\"-0.5\") * CSng(2)",
         "1234567908519.9519 -1234567908519.9519 0 0.0002 -0.0002 0 922337203685477.5807 "
         "-922337203685477.5808 -1"},
        {"top * CSng(1.0000001)", "error 6 line 5: Overflow"},
        {"bottom * CSng(-1)", "error 6 line 5: Overflow"},
        {"tiny * CSng(3E38)", "error 6 line 5: Overflow"},
        // Division stays Double; a Date outranks Currency.
        {"TypeName(c / 1) & \" \" & TypeName(tiny / CSng(1)) & \" \" & "
         "TypeName(#1/1/2000# + CCur(1)) & \" \" & TypeName(CCur(1) - #1/1/2000#)",
         "Double Double Date Date"},
        {"top + 0.5", "error 6 line 5: Overflow"},
        {"bottom - CSng(1)", "error 6 line 5: Overflow"},
        {"tiny + 1E300", "error 6 line 5: Overflow"},
        {"tiny - \"1E16\"", "error 6 line 5: Overflow"},
        {"tiny + \"a\"", "error 13 line 5: Type mismatch"},
    };
    // Each expression runs in a script of its own, and a failure names the expression that failed.
    for (const auto& [expression, result] : cases)
        EXPECT_EQ(run(values + "MsgBox " + expression), result) << expression;
}

// In FormatNumber the third argument 0 drops the zero before the point (-.5), the fourth -1 puts
// negatives in parentheses, and the fifth 0 drops the grouping commas. FormatDateTime with no
// format, or 0, gives date and time. Format 1 gives the long date, 3 the long time, and
// vbShortTime the 24-hour time without seconds.
TEST(Functions, Formats)
{
    runTable({
        {"MsgBox FormatNumber(1234567.891) & \"|\" & FormatNumber(10 / 3, 4) & \"|\" & "
         "FormatNumber(-0.5, 1, 0) & \"|\" & FormatNumber(-5, 0, , -1) & \"|\" & "
         "FormatNumber(1234, "
         "0, , , 0)",
         "1,234,567.89|3.3333|-.5|(5)|1234"},
        {"MsgBox FormatCurrency(1000) & \"|\" & FormatCurrency(-5.5) & \"|\" & FormatPercent(2 / "
         "32) & \"|\" & FormatPercent(0.5, 0)",
         "$1,000.00|($5.50)|6.25%|50%"},
        {"d = #10/19/1962 4:35:47 PM#\nMsgBox FormatDateTime(d) & \"|\" & FormatDateTime(d, 1) & "
         "\"|\" & FormatDateTime(d, vbShortDate) & \"|\" & FormatDateTime(d, 3) & \"|\" & "
         "FormatDateTime(d, vbShortTime)",
         "10/19/1962 4:35:47 PM|Friday, October 19, 1962|10/19/1962|4:35:47 PM|16:35"},
    });
}

// Dim A(100, 3, 4) gives each dimension its own upper bound, and every lower bound is 0. An empty
// Array() has UBound -1. SetLocale returns the locale it replaces, so the row shows 1033 twice and
// then 1031.
TEST(Functions, ArraysAndEngine)
{
    runTable({
        {"Dim A(100, 3, 4)\nMsgBox UBound(A, 1) & \" \" & UBound(A, 2) & \" \" & UBound(A, 3) & \" "
         "\" & LBound(A, 3) & \" \" & UBound(Array())",
         "100 3 4 0 -1"},
        {"MsgBox ScriptEngine & \" \" & ScriptEngineMajorVersion & \".\" & "
         "ScriptEngineMinorVersion & \" \" & (ScriptEngineBuildVersion > 0)",
         "VBScript 5.8 True"},
        {"MsgBox GetLocale() & \" \" & SetLocale(1031) & \" \" & GetLocale()", "1033 1033 1031"},
    });
}

// The numbers run together. "012345" is vbOKOnly to vbRetryCancel, 0 to 5. "16324864" is 16, 32,
// 48 and 64. "-2-10" is vbUseDefault -2, vbTrue -1 and vbFalse 0. "221310900" is 2, 2, 13, 10, 9,
// 0 and 0, and "88192" is vbString 8 followed by vbArray 8192.
TEST(Functions, NamedConstants)
{
    runTable({
        {"MsgBox vbRed & \" \" & vbGreen & \" \" & vbBlue & \" \" & vbWhite & \" \" & vbBlack & "
         "\" \" & vbYellow & \" \" & vbCyan & \" \" & vbMagenta",
         "255 65280 16711680 16777215 0 65535 16776960 16711935"},
        {"MsgBox vbOKOnly & vbOKCancel & vbAbortRetryIgnore & vbYesNoCancel & vbYesNo & "
         "vbRetryCancel & \" \" & vbCritical & vbQuestion & vbExclamation & vbInformation & \" "
         "\" & vbDefaultButton2 & \" \" & vbOK & vbCancel & vbAbort & vbRetry & vbIgnore & vbYes & "
         "vbNo",
         "012345 16324864 256 1234567"},
        {"MsgBox vbBinaryCompare & vbTextCompare & \" \" & vbSunday & vbSaturday & \" \" & "
         "vbObjectError & \" \" & vbUseDefault & vbTrue & vbFalse & \" \" & vbLongDate & "
         "vbShortTime",
         "01 17 -2147221504 -2-10 14"},
        {"MsgBox Len(vbCrLf) & Len(vbNewLine) & Asc(vbCr) & Asc(vbLf) & Asc(vbTab) & "
         "Len(vbNullString) & Asc(vbNullChar) & \" \" & vbString & vbArray",
         "221310900 88192"},
    });
}

// The host answers every box. MsgBox returns host.answer, and each InputBox takes the next entry
// of host.answers in order. The std::nullopt answer comes back as an empty text, which the last
// box shows as "[]".
TEST(Functions, BoxesGoThroughTheHost)
{
    TestHost host;
    host.answer = 6; // vbYes
    host.answers = {std::string("Laser"), std::nullopt};
    // The host is passed in so that the script uses its answers and the test can read its records
    // afterwards. The first box's own text, "Go on?", is shown too, ahead of the comparison with
    // vbYes.
    EXPECT_EQ(run("r = MsgBox(\"Go on?\", vbYesNo + vbQuestion, \"Ask\")\n"
                  "MsgBox r = vbYes\n"
                  "name = InputBox(\"Your name\", \"Who\", \"nobody\")\n"
                  "MsgBox \"[\" & name & \"]\"\n"
                  "MsgBox \"[\" & InputBox(\"Again\") & \"]\"",
                  &host),
              "Go on?|True|[Laser]|[]");
    // Only the InputBox prompts are recorded here, in the order asked. The third argument,
    // "nobody", is never used because the host answers.
    EXPECT_EQ(host.prompts, (std::vector<std::string>{"Your name", "Again"}));
}

} // namespace
