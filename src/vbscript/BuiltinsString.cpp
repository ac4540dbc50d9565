// Text functions. Positions count from 1; a compare argument of 1
// (vbTextCompare) ignores case.

#include "vbscript/Builtins.h"
#include "vbscript/Operators.h"
#include "vbscript/Text.h"
#include "vbscript/TextBuilder.h"
#include "vbscript/TextSearch.h"

#include <optional>

namespace vbs {

namespace {

constexpr std::size_t npos = String::npos;
using View = std::u16string_view;

// Characters a search looks at between two looks at the stop request.
constexpr std::size_t kScanChunk = Runtime::kWorkPerCheck;

// Turns a count argument into a size; a negative count raises InvalidCall before any text is read.
std::size_t count(const Value& v)
{
    const std::int32_t n = v.toLong();
    if (n < 0)
        err::raise(err::InvalidCall);
    return static_cast<std::size_t>(n);
}

// Where the spaces at the start of `s` end (its size when it is all
// spaces). A long run of spaces is scanned a piece at a time, each piece
// counted as work.
std::size_t leadingSpaces(Runtime& rt, View s)
{
    // Each piece reports as work only the characters it scanned. For example, ten spaces followed
    // by "x" report 10 and return 10.
    for (std::size_t from = 0; from < s.size(); from += kScanChunk) {
        const View part = s.substr(from, kScanChunk);
        const std::size_t at = part.find_first_not_of(u' ');
        rt.work(at == npos ? part.size() : at);
        if (at != npos)
            return from + at;
    }
    return s.size();
}

// Where the spaces at the end of `s` begin (0 when it is all spaces),
// scanned as leadingSpaces does.
std::size_t trailingSpaces(Runtime& rt, View s)
{
    // This walks backward one piece at a time. The work reported counts the characters scanned
    // from the end, including the first non-space found. For "ab  " it finds index 1 and returns
    // 2.
    for (std::size_t to = s.size(); to > 0;) {
        const std::size_t from = to > kScanChunk ? to - kScanChunk : 0;
        const std::size_t at = s.substr(from, to - from).find_last_not_of(u' ');
        rt.work(at == npos ? to - from : to - from - at);
        if (at != npos)
            return from + at + 1;
        to = from;
    }
    return 0;
}

// A text function of one text argument; Null gives Null.
template <class F> Value mapText(Runtime& rt, Args a, F f)
{
    // Work counts the result's length plus one, so even an empty result costs something.
    bool isNull;
    const TextArg s(a[0], &isNull);
    if (isNull)
        return Value::null();
    String out = f(s.view());
    rt.work(out.size() + 1);
    return Value::string(std::move(out));
}

// v is built by the caller even when the argument is Null, and is then dropped.
Value nullOr(bool isNull, Value v)
{
    return isNull ? Value::null() : v;
}

// A one-dimensional array argument.
const ArrayData& list(const Value& v)
{
    // An array of more than one dimension raises Subscript.
    if (!v.isArray())
        err::raise(err::TypeMismatch);
    const ArrayData& a = *v.arr();
    if (a.upper.size() != 1)
        err::raise(err::Subscript);
    return a;
}

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// The characters of a character's escape: itself, %XX or %uXXXX.
std::size_t escapedSize(char16_t c)
{
    // Letters, digits and @*_+-./ are kept as they are. Other characters below 256 take three
    // characters and the rest take six; for example, a space becomes "%20" and U+20AC becomes
    // "%u20AC".
    static const std::u16string_view keep = u"@*_+-./";
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        keep.find(c) != npos)
        return 1;
    return c < 256 ? 3 : 6;
}

// Escape and Unescape go through a long text a piece at a time, each piece
// counted as work. Escape measures its result first: one too long for a
// text fails before it is made, and the result never moves as it grows.
String escape(Runtime& rt, View s)
{
    // The first pass only measures, so that the size is known before anything is built.
    std::size_t size = 0;
    for (std::size_t from = 0; from < s.size(); from += kScanChunk) {
        const View part = s.substr(from, kScanChunk);
        for (char16_t c : part)
            size += escapedSize(c);
        rt.work(part.size());
    }
    // A result longer than kMaxStringLength raises OutOfMemory before any memory is reserved.
    if (size > kMaxStringLength)
        err::raise(err::OutOfMemory);
    String out;
    out.reserve(size);
    for (std::size_t from = 0; from < s.size(); from += kScanChunk) {
        const View part = s.substr(from, kScanChunk);
        for (char16_t c : part) {
            switch (escapedSize(c)) {
            case 1: out += c; break;
            case 3:
                out += u'%';
                // This case only holds characters below 256, so c >> 4 is at most 15.
                out += kHexDigits[c >> 4];
                out += kHexDigits[c & 0xF];
                break;
            default:
                out += u"%u";
                // Four hex digits are written, the highest first.
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += kHexDigits[(c >> shift) & 0xF];
            }
        }
        rt.work(part.size());
    }
    return out;
}

int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %uXXXX with four hex digits, in either case, becomes one character; otherwise %XX with two hex
// digits does. Anything else is copied as it is, so "%u12G4" comes back unchanged: the %u check
// fails, "u" is not a hex digit, and the characters are copied one by one.
String unescape(Runtime& rt, View s)
{
    String out;
    out.reserve(s.size()); // never longer than the text
    std::size_t reported = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Work is reported once for each kScanChunk characters passed.
        if (i - reported >= kScanChunk) {
            rt.work(i - reported);
            reported = i;
        }
        // i + 5 < size makes sure that all six characters of %uXXXX are present.
        if (s[i] == '%' && i + 5 < s.size() && s[i + 1] == 'u') {
            int v = 0;
            bool ok = true;
            // The loop stops at the first non-hex digit. The partial v is then ignored because ok
            // is false.
            for (std::size_t k = 2; ok && k < 6; ++k) {
                const int d = hexDigit(s[i + k]);
                ok = d >= 0;
                v = v * 16 + d;
            }
            if (ok) {
                out += static_cast<char16_t>(v);
                i += 5;
                continue;
            }
        }
        // For example, "%41" becomes "A".
        if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char16_t>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
            continue;
        }
        out += s[i];
    }
    // Reports the characters left over since the last report.
    rt.work(s.size() - reported);
    if (out.size() < out.capacity() / 2)
        out.shrink_to_fit(); // many escapes: the room taken is counted as the text's
    return out;
}

} // namespace

void addStringBuiltins(BuiltinTable& t)
{
    // Null gives Null. Otherwise the result is the count of UTF-16 code units.
    t["len"] = {"Len", 1, 1, [](Runtime&, Args a) {
                    bool isNull;
                    const TextArg s(a[0], &isNull);
                    return nullOr(isNull, Value::longValue(static_cast<std::int32_t>(s.size())));
                }};
    // LenB counts two bytes per code unit.
    t["lenb"] = {"LenB", 1, 1, [](Runtime&, Args a) {
                     bool isNull;
                     const TextArg s(a[0], &isNull);
                     return nullOr(isNull,
                                   Value::longValue(static_cast<std::int32_t>(s.size() * 2)));
                 }};
    // A negative count raises InvalidCall; a count longer than the text is clamped by substr.
    t["left"] = {"Left", 2, 2, [](Runtime& rt, Args a) {
                     const std::size_t n = count(a[1]);
                     return mapText(rt, a, [n](View s) { return String(s.substr(0, n)); });
                 }};
    t["right"] = {"Right", 2, 2, [](Runtime& rt, Args a) {
                      const std::size_t n = count(a[1]);
                      return mapText(rt, a, [n](View s) {
                          // std::min keeps the subtraction from going below zero when n exceeds
                          // the size.
                          return String(s.substr(s.size() - std::min(n, s.size())));
                      });
                  }};
    t["mid"] = {"Mid", 2, 3, [](Runtime& rt, Args a) {
                    // A start below 1 raises InvalidCall. A start past the end gives "", and a
                    // left-out length runs to the end. For example, Mid("hello", 2, 3) is "ell".
                    const std::int32_t start = a[1].toLong();
                    if (start < 1)
                        err::raise(err::InvalidCall);
                    const std::size_t n = given(a, 2) ? count(a[2]) : npos;
                    return mapText(rt, a, [start, n](View s) {
                        const std::size_t from = static_cast<std::size_t>(start - 1);
                        return from >= s.size() ? String() : String(s.substr(from, n));
                    });
                }};
    t["leftb"] = {"LeftB", 2, 2, [](Runtime& rt, Args a) {
                      // The byte count is halved and rounded down, so LeftB(s, 3) takes one
                      // character.
                      const std::size_t n = count(a[1]) / 2;
                      return mapText(rt, a, [n](View s) { return String(s.substr(0, n)); });
                  }};
    t["rightb"] = {"RightB", 2, 2, [](Runtime& rt, Args a) {
                       const std::size_t n = count(a[1]) / 2;
                       return mapText(rt, a, [n](View s) {
                           return String(s.substr(s.size() - std::min(n, s.size())));
                       });
                   }};
    t["midb"] = {"MidB", 2, 3, [](Runtime& rt, Args a) {
                     const std::int32_t start = a[1].toLong();
                     if (start < 1)
                         err::raise(err::InvalidCall);
                     const std::size_t n = given(a, 2) ? count(a[2]) / 2 : npos;
                     return mapText(rt, a, [start, n](View s) {
                         // The 1-based byte start becomes a character index: a start of 3 or 4
                         // gives index 1.
                         const std::size_t from = static_cast<std::size_t>(start - 1) / 2;
                         return from >= s.size() ? String() : String(s.substr(from, n));
                     });
                 }};
    t["lcase"] = {"LCase", 1, 1, [](Runtime& rt, Args a) {
                      return mapText(rt, a, [](View s) { return lower(String(s)); });
                  }};
    t["ucase"] = {"UCase", 1, 1, [](Runtime& rt, Args a) {
                      return mapText(rt, a, [](View s) { return upper(String(s)); });
                  }};
    t["ltrim"] = {"LTrim", 1, 1, [](Runtime& rt, Args a) {
                      // Only U+0020 spaces are removed; tabs and other white space stay.
                      return mapText(
                          rt, a, [&rt](View s) { return String(s.substr(leadingSpaces(rt, s))); });
                  }};
    t["rtrim"] = {"RTrim", 1, 1, [](Runtime& rt, Args a) {
                      return mapText(rt, a, [&rt](View s) {
                          return String(s.substr(0, trailingSpaces(rt, s)));
                      });
                  }};
    t["trim"] = {"Trim", 1, 1, [](Runtime& rt, Args a) {
                     return mapText(rt, a, [&rt](View s) {
                         const std::size_t b = leadingSpaces(rt, s);
                         // A text made only of spaces returns at once, without the backward scan.
                         // Otherwise the trailing end lies past b, so the length given to substr
                         // is positive.
                         if (b == s.size())
                             return String();
                         return String(s.substr(b, trailingSpaces(rt, s) - b));
                     });
                 }};
    t["space"] = {"Space", 1, 1, [](Runtime&, Args a) {
                      TextBuilder out;
                      // The count is validated before the text is filled.
                      out.fill(count(a[0]), u' ');
                      return Value::string(out.take());
                  }};
    t["string"] = {"String", 2, 2, [](Runtime&, Args a) {
                       const std::size_t n = count(a[0]);
                       const Value c = a[1].resolved();
                       if (c.isNull())
                           return Value::null();
                       char16_t ch;
                       // A string argument supplies its first character, and an empty one raises
                       // InvalidCall. A number is first brought into 0..255 even when it is
                       // negative, e.g. -1 gives 255, and is then mapped from Windows-1252.
                       if (c.isString()) {
                           if (c.str().empty())
                               err::raise(err::InvalidCall);
                           ch = c.str()[0];
                       } else {
                           const std::int32_t code = c.toLong();
                           ch = fromWindows1252(
                               static_cast<unsigned char>(((code % 256) + 256) % 256));
                       }
                       TextBuilder out;
                       out.fill(n, ch);
                       return Value::string(out.take());
                   }};
    t["strreverse"] = {"StrReverse", 1, 1, [](Runtime& rt, Args a) {
                           // The text is reversed code unit by code unit, and its size is counted
                           // as work.
                           const TextArg s(a[0]);
                           rt.work(s.size());
                           return Value::string(String(s.str().rbegin(), s.str().rend()));
                       }};
    t["instr"] = {"InStr", 2, 4, [](Runtime& rt, Args a) {
                      // InStr([start,] text, sought[, compare])
                      const bool withStart = a.size() >= 3;
                      std::int32_t start = 1;
                      if (withStart) {
                          // A Null start raises InvalidNull instead of giving Null.
                          if (a[0].resolved().isNull())
                              err::raise(err::InvalidNull);
                          start = a[0].toLong();
                          if (start < 1)
                              err::raise(err::InvalidCall);
                      }
                      const bool textMode = withStart && textCompare(a, 3);
                      bool hayNull, needleNull;
                      const TextArg hay(a[withStart ? 1 : 0], &hayNull);
                      const TextArg needle(a[withStart ? 2 : 1], &needleNull);
                      if (hayNull || needleNull)
                          return Value::null();
                      // An empty text, or a start past its end, has nothing to find,
                      // not even an empty sought text.
                      const std::size_t from = static_cast<std::size_t>(start - 1);
                      // For example, InStr(5, "abc", "") is 0 and InStr(2, "abc", "") is 2.
                      if (from >= hay.size())
                          return Value::longValue(0);
                      if (needle.size() == 0)
                          return Value::longValue(start);
                      const std::size_t at =
                          TextSearch(rt, needle.view(), textMode).first(hay.view(), from);
                      // The 0-based match position is turned into a 1-based result; no match gives
                      // 0.
                      return Value::longValue(at == npos ? 0 : static_cast<std::int32_t>(at) + 1);
                  }};
    t["instrb"] = {"InStrB", 2, 4, [](Runtime& rt, Args a) {
                       // InStr runs on the same arguments, and its character position p becomes
                       // the byte position 2(p - 1) + 1; for example, 3 becomes 5. Null and 0 pass
                       // through unchanged.
                       const Value r = findBuiltin("instr")->fn(rt, a);
                       if (r.isNull() || r.toLong() == 0)
                           return r;
                       return Value::longValue((r.toLong() - 1) * 2 + 1);
                   }};
    t["instrrev"] = {
        "InStrRev", 2, 4, [](Runtime& rt, Args a) {
            bool hayNull, needleNull;
            const TextArg hay(a[0], &hayNull);
            const TextArg needle(a[1], &needleNull);
            // The start defaults to -1, which means the end of the text. A start of 0, or one
            // below -1, raises InvalidCall; this check comes before the Null check, so a bad start
            // raises even when the text is Null.
            const std::int32_t start = argLong(a, 2, -1);
            if (start == 0 || start < -1)
                err::raise(err::InvalidCall);
            const bool textMode = textCompare(a, 3);
            if (hayNull || needleNull)
                return Value::null();
            // end is a count of characters. A start past the length gives 0, and an empty sought
            // text returns that start.
            const std::size_t end = start == -1 ? hay.size() : static_cast<std::size_t>(start);
            if (end > hay.size())
                return Value::longValue(0);
            if (needle.size() == 0)
                return Value::longValue(static_cast<std::int32_t>(end));
            const std::size_t at =
                TextSearch(rt, needle.view(), textMode, TextSearch::Way::Backward)
                    .last(hay.view(), end);
            return Value::longValue(at == npos ? 0 : static_cast<std::int32_t>(at) + 1);
        }};
    t["replace"] = {"Replace", 3, 6, [](Runtime& rt, Args a) {
                        const TextArg s(a[0]);
                        const TextArg what(a[1]);
                        const TextArg with(a[2]);
                        // The result begins at the start and drops the text before it. For
                        // example, Replace("abcabc", "a", "x", 3) works on "cabc" and gives
                        // "cxbc".
                        const std::int32_t start = argLong(a, 3, 1);
                        const std::int32_t limit = argLong(a, 4, -1);
                        if (start < 1 || limit < -1)
                            err::raise(err::InvalidCall);
                        const bool textMode = textCompare(a, 5);
                        // The result begins at start.
                        if (static_cast<std::size_t>(start) > s.size())
                            return Value::string(String());
                        const View from = s.view().substr(static_cast<std::size_t>(start - 1));
                        // An empty sought text, or a count of 0, returns the tail unchanged and
                        // counts it as work.
                        if (what.size() == 0 || limit == 0) {
                            rt.work(from.size());
                            return Value::string(String(from));
                        }
                        const TextSearch search(rt, what.view(), textMode);
                        TextBuilder out;
                        std::size_t pos = 0, at;
                        std::int32_t done = 0;
                        // Each search resumes after the previous match, so matches do not overlap
                        // and inserted text is never searched again. For example, Replace("aaa",
                        // "aa", "b") is "ba". Each replacement counts one unit of work.
                        while ((limit < 0 || done < limit) &&
                               (at = search.first(from, pos)) != npos) {
                            out.append(from.substr(pos, at - pos));
                            out.append(with.view());
                            rt.work(1);
                            pos = at + what.size();
                            ++done;
                        }
                        out.append(from.substr(pos));
                        return Value::string(out.take());
                    }};
    t["strcomp"] = {"StrComp", 2, 3, [](Runtime& rt, Args a) {
                        bool n1, n2;
                        const TextArg x(a[0], &n1);
                        const TextArg y(a[1], &n2);
                        // The compare argument is read before the Null check.
                        const bool textMode = textCompare(a, 2);
                        if (n1 || n2)
                            return Value::null();
                        return Value::integer(static_cast<std::int16_t>(
                            compareTexts(x.view(), y.view(), textMode, &rt)));
                    }};
    t["split"] = {"Split", 1, 4, [](Runtime& rt, Args a) {
                      const TextArg s(a[0]);
                      // The delimiter defaults to a space. A limit of -1 keeps every part; a
                      // positive limit gives at most that many parts, the last holding the rest of
                      // the text. For example, Split("a,b,c", ",", 2) is ("a", "b,c").
                      const String delim = argString(a, 1, u" ");
                      const std::int32_t limit = argLong(a, 2, -1);
                      if (limit < -1)
                          err::raise(err::InvalidCall);
                      const bool textMode = textCompare(a, 3);
                      std::vector<Value> parts;
                      // An empty text, or a limit of 0, gives an empty array. An empty delimiter
                      // gives the whole text as one item.
                      if (s.size() == 0 || limit == 0)
                          return ArrayData::fromItems({});
                      if (delim.empty())
                          return ArrayData::fromItems({Value::string(s.str())});
                      const TextSearch search(rt, delim, textMode);
                      std::size_t pos = 0, at;
                      while ((limit < 0 || static_cast<std::int32_t>(parts.size()) < limit - 1) &&
                             (at = search.first(s.view(), pos)) != npos) {
                          // Going past kMaxArrayItems parts raises OutOfMemory.
                          if (parts.size() == kMaxArrayItems)
                              err::raise(err::OutOfMemory);
                          parts.push_back(Value::string(String(s.view().substr(pos, at - pos))));
                          rt.work(at - pos + 1);
                          pos = at + delim.size();
                      }
                      parts.push_back(Value::string(String(s.view().substr(pos))));
                      return ArrayData::fromItems(std::move(parts));
                  }};
    t["join"] = {"Join", 1, 2, [](Runtime& rt, Args a) {
                     // The array must have one dimension. Null items add nothing, but the
                     // delimiter around them is still written. Strings are appended directly, and
                     // other items are appended as their text.
                     const Value v = a[0];
                     const ArrayData& items = list(v);
                     const String delim = argString(a, 1, u" ");
                     TextBuilder out;
                     for (std::size_t i = 0; i < items.items.size(); ++i) {
                         if (i)
                             out.append(delim);
                         const Value& item = items.items[i];
                         if (item.isString())
                             out.append(item.str());
                         else if (!item.isNull())
                             out.append(item.toString());
                         rt.work(1);
                     }
                     return Value::string(out.take());
                 }};
    t["filter"] = {"Filter", 2, 4, [](Runtime& rt, Args a) {
                       // A Null array raises InvalidNull before the dimension check.
                       const Value v = a[0];
                       if (v.isNull())
                           err::raise(err::InvalidNull);
                       const ArrayData& items = list(v);
                       const TextArg sought(a[1]);
                       const bool include = argBool(a, 2, true);
                       const bool textMode = textCompare(a, 3);
                       std::optional<TextSearch> search;
                       // With an empty sought text there is no search, so every item counts as
                       // found: include keeps them all and exclude keeps none.
                       if (sought.size() != 0)
                           search.emplace(rt, sought.view(), textMode);
                       std::vector<Value> out;
                       for (const Value& item : items.items) {
                           // A Null item is searched as empty text and, when kept, comes back as
                           // an empty string. Other non-strings come back as their text.
                           const TextArg s(item.isNull() ? Value::string(String()) : item);
                           const bool found = !search || search->first(s.view(), 0) != npos;
                           if (found == include)
                               out.push_back(item.isString() ? item : Value::string(s.str()));
                           rt.work(1);
                       }
                       return ArrayData::fromItems(std::move(out));
                   }};
    t["asc"] = {"Asc", 1, 1, [](Runtime&, Args a) {
                    const TextArg s(a[0]);
                    if (s.size() == 0)
                        err::raise(err::InvalidCall);
                    // The first code unit is mapped to Windows-1252. A character with no mapping
                    // gives '?', which is 63.
                    const int b = toWindows1252(s.str()[0]);
                    return Value::integer(static_cast<std::int16_t>(b < 0 ? '?' : b));
                }};
    t["ascb"] = {"AscB", 1, 1, [](Runtime&, Args a) {
                     const TextArg s(a[0]);
                     if (s.size() == 0)
                         err::raise(err::InvalidCall);
                     // AscB gives the low byte of the first code unit.
                     return Value::integer(static_cast<std::int16_t>(s.str()[0] & 0xFF));
                 }};
    t["ascw"] = {"AscW", 1, 1, [](Runtime&, Args a) {
                     const TextArg s(a[0]);
                     if (s.size() == 0)
                         err::raise(err::InvalidCall);
                     // The cast to a 16-bit Integer makes units above 32767 negative; for example,
                     // U+FFFF gives -1.
                     return Value::integer(static_cast<std::int16_t>(s.str()[0]));
                 }};
    t["chr"] = {"Chr", 1, 1, [](Runtime&, Args a) {
                    const std::int32_t n = a[0].toLong();
                    // Chr maps 0..255 through Windows-1252, while ChrB uses the code unit as it
                    // is.
                    if (n < 0 || n > 255)
                        err::raise(err::InvalidCall);
                    return Value::string(String(1, fromWindows1252(static_cast<unsigned char>(n))));
                }};
    t["chrb"] = {"ChrB", 1, 1, [](Runtime&, Args a) {
                     const std::int32_t n = a[0].toLong();
                     if (n < 0 || n > 255)
                         err::raise(err::InvalidCall);
                     return Value::string(String(1, static_cast<char16_t>(n)));
                 }};
    t["chrw"] = {"ChrW", 1, 1, [](Runtime&, Args a) {
                     const std::int32_t n = a[0].toLong();
                     // Negative values are masked into 16 bits, so ChrW(-1) is U+FFFF.
                     if (n < -32768 || n > 65535)
                         err::raise(err::InvalidCall);
                     return Value::string(String(1, static_cast<char16_t>(n & 0xFFFF)));
                 }};
    t["escape"] = {"Escape", 1, 1, [](Runtime& rt, Args a) {
                       return mapText(rt, a, [&rt](View s) { return escape(rt, s); });
                   }};
    t["unescape"] = {"Unescape", 1, 1, [](Runtime& rt, Args a) {
                         return mapText(rt, a, [&rt](View s) { return unescape(rt, s); });
                     }};
}

} // namespace vbs
