// Text functions. Positions count from 1; a compare argument of 1
// (vbTextCompare) ignores case.

#include "vbscript/Builtins.h"
#include "vbscript/Text.h"

namespace vbs {

namespace {

constexpr std::size_t npos = String::npos;

// Text of an argument; isNull tells a Null apart.
String text(const Value& v, bool* isNull = nullptr)
{
    const Value r = v.resolved();
    if (r.isNull()) {
        if (!isNull)
            err::raise(err::InvalidNull);
        *isNull = true;
        return {};
    }
    if (isNull)
        *isNull = false;
    return r.toString();
}

std::size_t count(const Value& v)
{
    const std::int32_t n = v.toLong();
    if (n < 0)
        err::raise(err::InvalidCall);
    return static_cast<std::size_t>(n);
}

std::size_t find(const String& hay, const String& needle, std::size_t from, bool text)
{
    if (!text)
        return hay.find(needle, from);
    if (needle.size() > hay.size())
        return npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (compareText(std::u16string_view(hay).substr(i, needle.size()), needle) == 0)
            return i;
    return npos;
}

std::size_t findLast(const String& hay, const String& needle, std::size_t endExclusive, bool text)
{
    if (needle.size() > endExclusive)
        return npos;
    for (std::size_t i = endExclusive - needle.size() + 1; i-- > 0;) {
        const std::u16string_view part = std::u16string_view(hay).substr(i, needle.size());
        if (text ? compareText(part, needle) == 0 : part == needle)
            return i;
    }
    return npos;
}

template <class F> Value mapText(Args a, F f)
{
    bool isNull;
    String s = text(a[0], &isNull);
    if (isNull)
        return Value::null();
    return Value::string(f(std::move(s)));
}

Value nullOr(bool isNull, Value v)
{
    return isNull ? Value::null() : v;
}

// A one-dimensional array argument.
const ArrayData& list(const Value& v)
{
    if (!v.isArray())
        err::raise(err::TypeMismatch);
    const ArrayData& a = *v.arr();
    if (a.upper.size() != 1)
        err::raise(err::Subscript);
    return a;
}

String escape(const String& s)
{
    static const std::u16string_view keep = u"@*_+-./";
    String out;
    char buf[8];
    for (char16_t c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            keep.find(c) != npos) {
            out += c;
        } else if (c < 256) {
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned>(c));
            out += fromAscii(buf);
        } else {
            std::snprintf(buf, sizeof buf, "%%u%04X", static_cast<unsigned>(c));
            out += fromAscii(buf);
        }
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

String unescape(const String& s)
{
    String out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 5 < s.size() && s[i + 1] == 'u') {
            int v = 0;
            bool ok = true;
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
        if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char16_t>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
            continue;
        }
        out += s[i];
    }
    return out;
}

} // namespace

void addStringBuiltins(BuiltinTable& t)
{
    t["len"] = {"Len", 1, 1, [](Runtime&, Args a) {
                    bool isNull;
                    const String s = text(a[0], &isNull);
                    return nullOr(isNull, Value::longValue(static_cast<std::int32_t>(s.size())));
                }};
    t["lenb"] = {"LenB", 1, 1, [](Runtime&, Args a) {
                     bool isNull;
                     const String s = text(a[0], &isNull);
                     return nullOr(isNull,
                                   Value::longValue(static_cast<std::int32_t>(s.size() * 2)));
                 }};
    t["left"] = {"Left", 2, 2, [](Runtime&, Args a) {
                     const std::size_t n = count(a[1]);
                     return mapText(a, [n](String s) { return s.substr(0, n); });
                 }};
    t["right"] = {"Right", 2, 2, [](Runtime&, Args a) {
                      const std::size_t n = count(a[1]);
                      return mapText(
                          a, [n](String s) { return s.substr(s.size() - std::min(n, s.size())); });
                  }};
    t["mid"] = {"Mid", 2, 3, [](Runtime&, Args a) {
                    const std::int32_t start = a[1].toLong();
                    if (start < 1)
                        err::raise(err::InvalidCall);
                    const std::size_t n = given(a, 2) ? count(a[2]) : npos;
                    return mapText(a, [start, n](String s) {
                        const std::size_t from = static_cast<std::size_t>(start - 1);
                        return from >= s.size() ? String() : s.substr(from, n);
                    });
                }};
    t["leftb"] = {"LeftB", 2, 2, [](Runtime&, Args a) {
                      const std::size_t n = count(a[1]) / 2;
                      return mapText(a, [n](String s) { return s.substr(0, n); });
                  }};
    t["rightb"] = {"RightB", 2, 2, [](Runtime&, Args a) {
                       const std::size_t n = count(a[1]) / 2;
                       return mapText(
                           a, [n](String s) { return s.substr(s.size() - std::min(n, s.size())); });
                   }};
    t["midb"] = {"MidB", 2, 3, [](Runtime&, Args a) {
                     const std::int32_t start = a[1].toLong();
                     if (start < 1)
                         err::raise(err::InvalidCall);
                     const std::size_t n = given(a, 2) ? count(a[2]) / 2 : npos;
                     return mapText(a, [start, n](String s) {
                         const std::size_t from = static_cast<std::size_t>(start - 1) / 2;
                         return from >= s.size() ? String() : s.substr(from, n);
                     });
                 }};
    t["lcase"] = {"LCase", 1, 1,
                  [](Runtime&, Args a) { return mapText(a, [](String s) { return lower(s); }); }};
    t["ucase"] = {"UCase", 1, 1,
                  [](Runtime&, Args a) { return mapText(a, [](String s) { return upper(s); }); }};
    t["ltrim"] = {"LTrim", 1, 1, [](Runtime&, Args a) {
                      return mapText(a, [](String s) {
                          const std::size_t b = s.find_first_not_of(u' ');
                          return b == npos ? String() : s.substr(b);
                      });
                  }};
    t["rtrim"] = {"RTrim", 1, 1, [](Runtime&, Args a) {
                      return mapText(a, [](String s) {
                          const std::size_t e = s.find_last_not_of(u' ');
                          return e == npos ? String() : s.substr(0, e + 1);
                      });
                  }};
    t["trim"] = {"Trim", 1, 1, [](Runtime&, Args a) {
                     return mapText(a, [](String s) {
                         const std::size_t b = s.find_first_not_of(u' ');
                         if (b == npos)
                             return String();
                         return s.substr(b, s.find_last_not_of(u' ') - b + 1);
                     });
                 }};
    t["space"] = {"Space", 1, 1, [](Runtime&, Args a) {
                      const std::size_t n = count(a[0]);
                      if (n > kMaxStringLength)
                          err::raise(err::OutOfMemory);
                      return Value::string(String(n, u' '));
                  }};
    t["string"] = {"String", 2, 2, [](Runtime&, Args a) {
                       const std::size_t n = count(a[0]);
                       const Value c = a[1].resolved();
                       if (c.isNull())
                           return Value::null();
                       char16_t ch;
                       if (c.isString()) {
                           if (c.str().empty())
                               err::raise(err::InvalidCall);
                           ch = c.str()[0];
                       } else {
                           const std::int32_t code = c.toLong();
                           ch = fromWindows1252(
                               static_cast<unsigned char>(((code % 256) + 256) % 256));
                       }
                       if (n > kMaxStringLength)
                           err::raise(err::OutOfMemory);
                       return Value::string(String(n, ch));
                   }};
    t["strreverse"] = {"StrReverse", 1, 1, [](Runtime&, Args a) {
                           String s = text(a[0]);
                           return Value::string(String(s.rbegin(), s.rend()));
                       }};
    t["instr"] = {"InStr", 2, 4, [](Runtime&, Args a) {
                      // InStr([start,] text, sought[, compare])
                      const bool withStart = a.size() >= 3;
                      std::int32_t start = 1;
                      if (withStart) {
                          if (a[0].resolved().isNull())
                              err::raise(err::InvalidNull);
                          start = a[0].toLong();
                          if (start < 1)
                              err::raise(err::InvalidCall);
                      }
                      const bool textMode = withStart && textCompare(a, 3);
                      bool hayNull, needleNull;
                      const String hay = text(a[withStart ? 1 : 0], &hayNull);
                      const String needle = text(a[withStart ? 2 : 1], &needleNull);
                      if (hayNull || needleNull)
                          return Value::null();
                      const std::size_t from = static_cast<std::size_t>(start - 1);
                      if (from > hay.size() || (from == hay.size() && !needle.empty()))
                          return Value::longValue(0);
                      if (needle.empty())
                          return Value::longValue(start);
                      const std::size_t at = find(hay, needle, from, textMode);
                      return Value::longValue(at == npos ? 0 : static_cast<std::int32_t>(at) + 1);
                  }};
    t["instrb"] = {"InStrB", 2, 4, [](Runtime& rt, Args a) {
                       const Value r = findBuiltin("instr")->fn(rt, a);
                       if (r.isNull() || r.toLong() == 0)
                           return r;
                       return Value::longValue((r.toLong() - 1) * 2 + 1);
                   }};
    t["instrrev"] = {
        "InStrRev", 2, 4, [](Runtime&, Args a) {
            bool hayNull, needleNull;
            const String hay = text(a[0], &hayNull);
            const String needle = text(a[1], &needleNull);
            const std::int32_t start = argLong(a, 2, -1);
            if (start == 0 || start < -1)
                err::raise(err::InvalidCall);
            const bool textMode = textCompare(a, 3);
            if (hayNull || needleNull)
                return Value::null();
            const std::size_t end = start == -1 ? hay.size() : static_cast<std::size_t>(start);
            if (end > hay.size())
                return Value::longValue(0);
            if (needle.empty())
                return Value::longValue(static_cast<std::int32_t>(end));
            const std::size_t at = findLast(hay, needle, end, textMode);
            return Value::longValue(at == npos ? 0 : static_cast<std::int32_t>(at) + 1);
        }};
    t["replace"] = {"Replace", 3, 6, [](Runtime&, Args a) {
                        const String s = text(a[0]);
                        const String what = text(a[1]);
                        const String with = text(a[2]);
                        const std::int32_t start = argLong(a, 3, 1);
                        const std::int32_t limit = argLong(a, 4, -1);
                        if (start < 1 || limit < -1)
                            err::raise(err::InvalidCall);
                        const bool textMode = textCompare(a, 5);
                        // The result begins at start.
                        if (static_cast<std::size_t>(start) > s.size())
                            return Value::string(String());
                        const String from = s.substr(static_cast<std::size_t>(start - 1));
                        if (what.empty() || limit == 0)
                            return Value::string(from);
                        String out;
                        std::size_t pos = 0, at;
                        std::int32_t done = 0;
                        while ((limit < 0 || done < limit) &&
                               (at = find(from, what, pos, textMode)) != npos) {
                            out.append(from, pos, at - pos);
                            out.append(with);
                            if (out.size() > kMaxStringLength)
                                err::raise(err::OutOfMemory);
                            pos = at + what.size();
                            ++done;
                        }
                        out.append(from, pos, npos);
                        return Value::string(std::move(out));
                    }};
    t["strcomp"] = {"StrComp", 2, 3, [](Runtime&, Args a) {
                        bool n1, n2;
                        const String x = text(a[0], &n1);
                        const String y = text(a[1], &n2);
                        const bool textMode = textCompare(a, 2);
                        if (n1 || n2)
                            return Value::null();
                        return Value::integer(static_cast<std::int16_t>(
                            textMode ? compareText(x, y) : compareBinary(x, y)));
                    }};
    t["split"] = {"Split", 1, 4, [](Runtime&, Args a) {
                      const String s = text(a[0]);
                      const String delim = argString(a, 1, u" ");
                      const std::int32_t limit = argLong(a, 2, -1);
                      if (limit < -1)
                          err::raise(err::InvalidCall);
                      const bool textMode = textCompare(a, 3);
                      std::vector<Value> parts;
                      if (s.empty() || limit == 0)
                          return ArrayData::fromItems({});
                      if (delim.empty())
                          return ArrayData::fromItems({Value::string(s)});
                      std::size_t pos = 0, at;
                      while ((limit < 0 || static_cast<std::int32_t>(parts.size()) < limit - 1) &&
                             (at = find(s, delim, pos, textMode)) != npos) {
                          parts.push_back(Value::string(s.substr(pos, at - pos)));
                          pos = at + delim.size();
                      }
                      parts.push_back(Value::string(s.substr(pos)));
                      return ArrayData::fromItems(std::move(parts));
                  }};
    t["join"] = {"Join", 1, 2, [](Runtime&, Args a) {
                     const Value v = a[0];
                     const ArrayData& items = list(v);
                     const String delim = argString(a, 1, u" ");
                     String out;
                     for (std::size_t i = 0; i < items.items.size(); ++i) {
                         if (i)
                             out += delim;
                         const Value& item = items.items[i];
                         if (!item.isNull())
                             out += item.toString();
                         if (out.size() > kMaxStringLength)
                             err::raise(err::OutOfMemory);
                     }
                     return Value::string(std::move(out));
                 }};
    t["filter"] = {"Filter", 2, 4, [](Runtime&, Args a) {
                       const Value v = a[0];
                       if (v.isNull())
                           err::raise(err::InvalidNull);
                       const ArrayData& items = list(v);
                       const String sought = text(a[1]);
                       const bool include = argBool(a, 2, true);
                       const bool textMode = textCompare(a, 3);
                       std::vector<Value> out;
                       for (const Value& item : items.items) {
                           const String s = item.isNull() ? String() : item.toString();
                           if ((find(s, sought, 0, textMode) != npos) == include)
                               out.push_back(Value::string(s));
                       }
                       return ArrayData::fromItems(std::move(out));
                   }};
    t["asc"] = {"Asc", 1, 1, [](Runtime&, Args a) {
                    const String s = text(a[0]);
                    if (s.empty())
                        err::raise(err::InvalidCall);
                    const int b = toWindows1252(s[0]);
                    return Value::integer(static_cast<std::int16_t>(b < 0 ? '?' : b));
                }};
    t["ascb"] = {"AscB", 1, 1, [](Runtime&, Args a) {
                     const String s = text(a[0]);
                     if (s.empty())
                         err::raise(err::InvalidCall);
                     return Value::integer(static_cast<std::int16_t>(s[0] & 0xFF));
                 }};
    t["ascw"] = {"AscW", 1, 1, [](Runtime&, Args a) {
                     const String s = text(a[0]);
                     if (s.empty())
                         err::raise(err::InvalidCall);
                     return Value::integer(static_cast<std::int16_t>(s[0]));
                 }};
    t["chr"] = {"Chr", 1, 1, [](Runtime&, Args a) {
                    const std::int32_t n = a[0].toLong();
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
                     if (n < -32768 || n > 65535)
                         err::raise(err::InvalidCall);
                     return Value::string(String(1, static_cast<char16_t>(n & 0xFFFF)));
                 }};
    t["escape"] = {"Escape", 1, 1,
                   [](Runtime&, Args a) { return mapText(a, [](String s) { return escape(s); }); }};
    t["unescape"] = {"Unescape", 1, 1, [](Runtime&, Args a) {
                         return mapText(a, [](String s) { return unescape(s); });
                     }};
}

} // namespace vbs
