#include "vbscript/Builtins.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <unordered_map>

namespace vbs {

namespace {

// Text functions count characters, not bytes: UTF-8 <-> code points.
std::u32string decode(const std::string& s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        if (i + static_cast<std::size_t>(extra) >= s.size() + (extra ? 0 : 1))
            extra = 0, cp = c; // a cut sequence: take the byte as it is
        for (int k = 1; k <= extra; ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encode(const std::u32string& s)
{
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

using Args = std::vector<Value>;

struct Call {
    BuiltinState& state;
    const Args& args;
    const std::vector<bool>& missing;
    bool has(std::size_t i) const { return i < args.size() && !missing[i]; }
};

void arity(const Call& c, std::size_t min, std::size_t max)
{
    if (c.args.size() < min || c.args.size() > max)
        err::raise(err::WrongArguments);
    for (std::size_t i = 0; i < min; ++i)
        if (c.missing[i])
            err::raise(err::WrongArguments);
}

// A count or position argument: a non-negative Long.
std::int32_t count(const Value& v)
{
    const std::int32_t n = v.toLong();
    if (n < 0)
        err::raise(err::InvalidCall);
    return n;
}

// Numeric results keep the integral types of their argument.
Value keepType(const Value& arg, double d)
{
    if (arg.isIntegral() && std::fabs(d) <= 2147483647.0)
        return Value::integer(static_cast<std::int64_t>(d));
    return Value::number(d);
}

Value math(const Call& c, double (*f)(double))
{
    arity(c, 1, 1);
    if (c.args[0].isNull())
        return Value::null();
    const double r = f(c.args[0].toDouble());
    if (!std::isfinite(r))
        err::raise(err::InvalidCall);
    return Value::number(r);
}

Value text(const Call& c, const std::function<std::u32string(const std::u32string&)>& f)
{
    arity(c, 1, 1);
    if (c.args[0].isNull())
        return Value::null();
    return Value::string(encode(f(decode(c.args[0].toString()))));
}

double nextRnd(BuiltinState& s)
{
    s.rndSeed = (s.rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    s.lastRnd = static_cast<double>(s.rndSeed) / 16777216.0;
    return s.lastRnd;
}

ArrayData& arrayArg(const Value& v)
{
    if (!v.isArray())
        err::raise(err::TypeMismatch);
    return v.toArray();
}

int dimension(const Call& c, const ArrayData& a)
{
    const std::int32_t d = c.has(1) ? c.args[1].toLong() : 1;
    if (d < 1 || d > static_cast<std::int32_t>(a.upper.size()))
        err::raise(err::Subscript);
    return d - 1;
}

Value constant(const Value& v)
{
    return v;
}

using Fn = std::function<Value(const Call&)>;

const std::unordered_map<std::string, Fn>& table()
{
    static const std::unordered_map<std::string, Fn> t = {
        // Constants.
        {"vbcrlf", [](const Call&) { return constant(Value::string("\r\n")); }},
        {"vbnewline", [](const Call&) { return constant(Value::string("\r\n")); }},
        {"vbcr", [](const Call&) { return constant(Value::string("\r")); }},
        {"vblf", [](const Call&) { return constant(Value::string("\n")); }},
        {"vbtab", [](const Call&) { return constant(Value::string("\t")); }},
        {"vbnullstring", [](const Call&) { return constant(Value::string("")); }},
        {"vbokonly", [](const Call&) { return Value::integer(0); }},
        {"vbokcancel", [](const Call&) { return Value::integer(1); }},
        {"vbyesno", [](const Call&) { return Value::integer(4); }},
        {"vbcritical", [](const Call&) { return Value::integer(16); }},
        {"vbquestion", [](const Call&) { return Value::integer(32); }},
        {"vbexclamation", [](const Call&) { return Value::integer(48); }},
        {"vbinformation", [](const Call&) { return Value::integer(64); }},
        {"vbok", [](const Call&) { return Value::integer(1); }},
        {"vbcancel", [](const Call&) { return Value::integer(2); }},
        {"vbyes", [](const Call&) { return Value::integer(6); }},
        {"vbno", [](const Call&) { return Value::integer(7); }},
        // Objects and boxes.
        {"createobject",
         [](const Call& c) {
             arity(c, 1, 2);
             auto o = c.state.host.createObject(c.args[0].toString());
             if (!o)
                 err::raise(err::CannotCreate);
             return Value::object(std::move(o));
         }},
        {"msgbox",
         [](const Call& c) {
             arity(c, 1, 5);
             const int buttons = c.has(1) ? c.args[1].toLong() : 0;
             const std::string title = c.has(2) ? c.args[2].toString() : std::string();
             const std::string prompt = c.args[0].isNull() ? std::string() : c.args[0].toString();
             return Value::integer(c.state.host.msgBox(prompt, buttons, title));
         }},
        // Mathematics.
        {"sin", [](const Call& c) { return math(c, [](double x) { return std::sin(x); }); }},
        {"cos", [](const Call& c) { return math(c, [](double x) { return std::cos(x); }); }},
        {"tan", [](const Call& c) { return math(c, [](double x) { return std::tan(x); }); }},
        {"atn", [](const Call& c) { return math(c, [](double x) { return std::atan(x); }); }},
        {"exp", [](const Call& c) { return math(c, [](double x) { return std::exp(x); }); }},
        {"sqr",
         [](const Call& c) {
             return math(c, [](double x) { return x < 0 ? NAN : std::sqrt(x); });
         }},
        {"log",
         [](const Call& c) {
             return math(c, [](double x) { return x <= 0 ? NAN : std::log(x); });
         }},
        {"abs",
         [](const Call& c) {
             arity(c, 1, 1);
             return c.args[0].isNull() ? Value::null()
                                       : keepType(c.args[0], std::fabs(c.args[0].toDouble()));
         }},
        {"sgn",
         [](const Call& c) {
             arity(c, 1, 1);
             const double d = c.args[0].toDouble();
             return Value::integer(d > 0 ? 1 : d < 0 ? -1 : 0);
         }},
        {"int",
         [](const Call& c) {
             arity(c, 1, 1);
             return c.args[0].isNull() ? Value::null()
                                       : keepType(c.args[0], std::floor(c.args[0].toDouble()));
         }},
        {"fix",
         [](const Call& c) {
             arity(c, 1, 1);
             return c.args[0].isNull() ? Value::null()
                                       : keepType(c.args[0], std::trunc(c.args[0].toDouble()));
         }},
        {"round",
         [](const Call& c) {
             arity(c, 1, 2);
             const std::int32_t places = c.has(1) ? c.args[1].toLong() : 0;
             if (places < 0 || places > 15)
                 err::raise(err::InvalidCall);
             const double scale = std::pow(10.0, places);
             const double r = roundHalfEven(c.args[0].toDouble() * scale) / scale;
             return places == 0 ? keepType(c.args[0], r) : Value::number(r);
         }},
        {"rnd",
         [](const Call& c) {
             arity(c, 0, 1);
             if (c.has(0)) {
                 const double n = c.args[0].toDouble();
                 if (n == 0)
                     return Value::number(c.state.lastRnd);
                 if (n < 0) { // the same number gives the same sequence
                     const float f = static_cast<float>(n);
                     std::uint32_t bits;
                     static_assert(sizeof bits == sizeof f);
                     std::memcpy(&bits, &f, sizeof bits);
                     c.state.rndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
                 }
             }
             return Value::number(nextRnd(c.state));
         }},
        {"randomize",
         [](const Call& c) {
             arity(c, 0, 1);
             const double seed =
                 c.has(0) ? c.args[0].toDouble()
                          : static_cast<double>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
             const std::uint64_t bits =
                 static_cast<std::uint64_t>(std::fabs(std::fmod(seed, 1e15)) * 977.0);
             c.state.rndSeed = static_cast<std::uint32_t>((bits ^ (bits >> 24)) & 0xFFFFFFu);
             return Value();
         }},
        // Conversions.
        {"cint",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::integer(c.args[0].toInteger());
         }},
        {"clng",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::longValue(c.args[0].toLong());
         }},
        {"cdbl",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::number(c.args[0].toDouble());
         }},
        {"cstr",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::string(c.args[0].toString());
         }},
        {"cbool",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::boolean(c.args[0].toBool());
         }},
        {"hex",
         [](const Call& c) {
             arity(c, 1, 1);
             char buf[16];
             std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(c.args[0].toLong()));
             return Value::string(buf);
         }},
        // Text.
        {"len",
         [](const Call& c) {
             arity(c, 1, 1);
             return c.args[0].isNull() ? Value::null()
                                       : Value::integer(static_cast<std::int64_t>(
                                             decode(c.args[0].toString()).size()));
         }},
        {"left",
         [](const Call& c) {
             arity(c, 2, 2);
             const std::u32string s = decode(c.args[0].toString());
             return Value::string(encode(s.substr(0, static_cast<std::size_t>(count(c.args[1])))));
         }},
        {"right",
         [](const Call& c) {
             arity(c, 2, 2);
             const std::u32string s = decode(c.args[0].toString());
             const std::size_t n = std::min(s.size(), static_cast<std::size_t>(count(c.args[1])));
             return Value::string(encode(s.substr(s.size() - n)));
         }},
        {"mid",
         [](const Call& c) {
             arity(c, 2, 3);
             const std::u32string s = decode(c.args[0].toString());
             const std::int32_t start = c.args[1].toLong();
             if (start < 1)
                 err::raise(err::InvalidCall);
             if (static_cast<std::size_t>(start) > s.size())
                 return Value::string("");
             const std::size_t n =
                 c.has(2) ? static_cast<std::size_t>(count(c.args[2])) : std::u32string::npos;
             return Value::string(encode(s.substr(static_cast<std::size_t>(start - 1), n)));
         }},
        {"ucase",
         [](const Call& c) {
             return text(c, [](std::u32string s) {
                 for (char32_t& ch : s)
                     if (ch >= 'a' && ch <= 'z')
                         ch -= 32;
                 return s;
             });
         }},
        {"lcase",
         [](const Call& c) {
             return text(c, [](std::u32string s) {
                 for (char32_t& ch : s)
                     if (ch >= 'A' && ch <= 'Z')
                         ch += 32;
                 return s;
             });
         }},
        {"trim",
         [](const Call& c) {
             return text(c, [](const std::u32string& s) {
                 const std::size_t b = s.find_first_not_of(U' ');
                 return b == std::u32string::npos ? std::u32string()
                                                  : s.substr(b, s.find_last_not_of(U' ') - b + 1);
             });
         }},
        {"ltrim",
         [](const Call& c) {
             return text(c, [](const std::u32string& s) {
                 const std::size_t b = s.find_first_not_of(U' ');
                 return b == std::u32string::npos ? std::u32string() : s.substr(b);
             });
         }},
        {"rtrim",
         [](const Call& c) {
             return text(c, [](const std::u32string& s) {
                 const std::size_t e = s.find_last_not_of(U' ');
                 return e == std::u32string::npos ? std::u32string() : s.substr(0, e + 1);
             });
         }},
        {"space",
         [](const Call& c) {
             arity(c, 1, 1);
             const std::int32_t n = count(c.args[0]);
             if (n > (1 << 24))
                 err::raise(err::OutOfMemory);
             return Value::string(std::string(static_cast<std::size_t>(n), ' '));
         }},
        {"instr",
         [](const Call& c) {
             arity(c, 2, 4);
             // InStr([start,] text, sought)
             const bool withStart = c.args.size() >= 3;
             const std::int32_t start = withStart ? c.args[0].toLong() : 1;
             if (start < 1)
                 err::raise(err::InvalidCall);
             const Value& hay = c.args[withStart ? 1 : 0];
             const Value& needle = c.args[withStart ? 2 : 1];
             if (hay.isNull() || needle.isNull())
                 return Value::null();
             const std::u32string h = decode(hay.toString());
             const std::u32string n = decode(needle.toString());
             if (static_cast<std::size_t>(start) > h.size())
                 return Value::integer(0);
             const std::size_t at = h.find(n, static_cast<std::size_t>(start - 1));
             return Value::integer(at == std::u32string::npos ? 0
                                                              : static_cast<std::int64_t>(at) + 1);
         }},
        {"replace",
         [](const Call& c) {
             arity(c, 3, 3);
             const std::u32string s = decode(c.args[0].toString());
             const std::u32string find = decode(c.args[1].toString());
             const std::u32string with = decode(c.args[2].toString());
             if (find.empty())
                 return Value::string(encode(s));
             std::u32string out;
             std::size_t pos = 0, at;
             while ((at = s.find(find, pos)) != std::u32string::npos) {
                 out += s.substr(pos, at - pos) + with;
                 pos = at + find.size();
             }
             return Value::string(encode(out + s.substr(pos)));
         }},
        {"chr",
         [](const Call& c) {
             arity(c, 1, 1);
             const std::int32_t n = c.args[0].toLong();
             if (n < 0 || n > 255)
                 err::raise(err::InvalidCall);
             return Value::string(encode(std::u32string(1, static_cast<char32_t>(n))));
         }},
        {"asc",
         [](const Call& c) {
             arity(c, 1, 1);
             const std::u32string s = decode(c.args[0].toString());
             if (s.empty())
                 err::raise(err::InvalidCall);
             return Value::integer(s[0] <= 0xFF ? static_cast<std::int64_t>(s[0]) : '?');
         }},
        // Arrays.
        {"ubound",
         [](const Call& c) {
             arity(c, 1, 2);
             const ArrayData& a = arrayArg(c.args[0]);
             return Value::integer(a.upper[static_cast<std::size_t>(dimension(c, a))]);
         }},
        {"lbound",
         [](const Call& c) {
             arity(c, 1, 2);
             dimension(c, arrayArg(c.args[0]));
             return Value::integer(0);
         }},
        {"array",
         [](const Call& c) {
             auto a = ArrayData::make({static_cast<int>(c.args.size()) - 1}, false);
             for (std::size_t i = 0; i < c.args.size(); ++i)
                 a->items[i] = c.args[i].deepCopy();
             return Value::array(a);
         }},
        // Type tests.
        {"isempty",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::boolean(c.args[0].isEmpty());
         }},
        {"isnull",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::boolean(c.args[0].isNull());
         }},
        {"isarray",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::boolean(c.args[0].isArray());
         }},
        {"isobject",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::boolean(c.args[0].type() == Value::Type::Object);
         }},
        {"isnumeric",
         [](const Call& c) {
             arity(c, 1, 1);
             double d;
             const Value& v = c.args[0];
             return Value::boolean(v.isNumeric() || (v.type() == Value::Type::String &&
                                                     parseNumber(v.toString(), d)));
         }},
        {"typename",
         [](const Call& c) {
             arity(c, 1, 1);
             return Value::string(c.args[0].typeName());
         }},
        // Time.
        {"timer",
         [](const Call& c) {
             arity(c, 0, 0);
             const auto now = std::chrono::system_clock::now();
             const std::time_t t = std::chrono::system_clock::to_time_t(now);
             std::tm local{};
             localtime_r(&t, &local);
             const double fraction =
                 static_cast<double>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch())
                         .count() %
                     1000) /
                 1000.0;
             return Value::number(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                                  fraction);
         }},
        {"now",
         [](const Call& c) {
             arity(c, 0, 0);
             const std::time_t t = std::time(nullptr);
             std::tm local{};
             localtime_r(&t, &local);
             char buf[32];
             std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
             return Value::string(buf);
         }},
    };
    return t;
}

} // namespace

bool isBuiltin(const std::string& name)
{
    return table().count(name) != 0;
}

Value callBuiltin(BuiltinState& state, const std::string& name, const std::vector<Value>& args,
                  const std::vector<bool>& missing)
{
    const auto it = table().find(name);
    if (it == table().end())
        err::raise(err::TypeMismatch);
    return it->second(Call{state, args, missing});
}

} // namespace vbs
