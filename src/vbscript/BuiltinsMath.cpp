// Mathematical functions, Rnd and Randomize.

#include "vbscript/Builtins.h"
#include "vbscript/DateTime.h"
#include "vbscript/Text.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace vbs {

namespace {

// Converts the argument to Double. If a validator is given and rejects the value, InvalidCall is
// raised, e.g. Log(0) or Sqr(-1). The result is always a Double.
Value math(Args a, double (*f)(double), bool (*valid)(double) = nullptr)
{
    const double x = a[0].toDouble();
    if (valid && !valid(x))
        err::raise(err::InvalidCall);
    return Value::number(f(x));
}

// A result of the same numeric type as the argument (Int, Fix, Abs, Round).
Value keepType(const Value& v, double d)
{
    // Empty and Boolean come back as Integer. A Byte result stays a Byte only while it lies in
    // 0..255; otherwise Value::integral is called without an explicit type. Currency is scaled
    // back to ten-thousandths with rounding to nearest, Date stays Date, and every other type
    // becomes Double.
    switch (v.type()) {
    case VT::Empty:
    case VT::Boolean:
    case VT::Integer: return Value::integral(static_cast<std::int64_t>(d), VT::Integer);
    case VT::Byte:
        return d >= 0 && d <= 255 ? Value::byte(static_cast<std::uint8_t>(d))
                                  : Value::integral(static_cast<std::int64_t>(d));
    case VT::Long: return Value::integral(static_cast<std::int64_t>(d), VT::Long);
    case VT::Single: return Value::single(d);
    case VT::Currency: return Value::currency(static_cast<std::int64_t>(std::llround(d * 10000)));
    case VT::Date: return Value::date(d);
    default: return Value::number(d);
    }
}

enum class Whole { Abs, Floor, Trunc };

// Abs, Int and Fix of Currency on its ten-thousandths, exactly.
Value currencyWhole(std::int64_t c, Whole how)
{
    // The value is widened to 128 bits so that negating even the smallest int64 cannot overflow.
    __int128 r = c;
    // C++ division truncates toward zero. So for raw -12345 (-1.2345), Trunc gives -10000 (-1),
    // while Floor subtracts one more unit and gives -20000 (-2). Whole amounts skip this step and
    // stay unchanged.
    if (how == Whole::Abs)
        r = r < 0 ? -r : r;
    else if (r % 10000 != 0)
        r = r / 10000 * 10000 - (how == Whole::Floor && r < 0 ? 10000 : 0);
    return Value::currencyValue(r);
}

// This is the common path for Abs, Int and Fix. Null gives Null, Currency is handled exactly on
// its raw integer, and other types apply f to the Double and keep the argument's type.
Value rounding(Args a, double (*f)(double), Whole how)
{
    const Value v = a[0].resolved();
    if (v.isNull())
        return Value::null();
    if (v.type() == VT::Currency)
        return currencyWhole(v.rawInt(), how);
    return keepType(v, f(v.toDouble()));
}

// Round of Currency to `places` decimals, half to even, exactly.
Value roundCurrency(std::int64_t c, std::int32_t places)
{
    // Currency already holds four decimals, so rounding to four or more places changes nothing.
    if (places >= 4)
        return Value::currency(c);
    // unit is 10^(4 - places), the raw step being rounded to; for places 2 it is 100.
    std::int64_t unit = 1;
    for (int i = places; i < 4; ++i)
        unit *= 10;
    const __int128 x = c;
    __int128 q = x / unit;
    const __int128 rest = x % unit;
    // Doubling the remainder compares it with half a unit without dividing. For c=12350 at 2
    // places: q=123, rest 50, twice 100 equals the unit and q is odd, so q becomes 124, giving
    // 1.24. For c=12250, q=122 is even and stays, giving 1.22.
    const __int128 twice = rest < 0 ? -2 * rest : 2 * rest;
    if (twice > unit || (twice == unit && q % 2 != 0))
        q += x < 0 ? -1 : 1;
    return Value::currencyValue(q * unit);
}

// The language's generator: a 24-bit linear congruence.
double nextRnd(Runtime& rt)
{
    // The mask keeps the seed to 24 bits. Dividing by 16777216 (2^24) maps it into [0, 1). lastRnd
    // is kept so that Rnd(0) can repeat it.
    rt.rndSeed = (rt.rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    rt.lastRnd = static_cast<double>(rt.rndSeed) / 16777216.0;
    return rt.lastRnd;
}

Value hexOrOct(Args a, int radix)
{
    const Value v = a[0].resolved();
    if (v.isNull())
        return Value::null();
    std::uint32_t n;
    // Empty (read as 0) and Integer, Byte and Boolean values are cut to 16 bits, so an Integer -1
    // shows as FFFF. Every other type goes through a 32-bit Long, so a Long -1 shows as FFFFFFFF.
    if (v.isEmpty() || v.type() == VT::Integer || v.type() == VT::Byte || v.type() == VT::Boolean)
        n = static_cast<std::uint16_t>(v.isEmpty() ? 0 : v.toInteger());
    else
        n = static_cast<std::uint32_t>(v.toLong());
    char buf[16];
    // Sixteen characters hold the 8 hex or 11 octal digits of a 32-bit value plus the terminator.
    std::snprintf(buf, sizeof buf, radix == 16 ? "%X" : "%o", n);
    return Value::string(buf);
}

} // namespace

void addMathBuiltins(BuiltinTable& t)
{
    // Abs goes through rounding, so Currency stays exact and the argument's numeric type is kept.
    t["abs"] = {"Abs", 1, 1, [](Runtime&, Args a) { return rounding(a, std::fabs, Whole::Abs); }};
    t["atn"] = {"Atn", 1, 1, [](Runtime&, Args a) { return math(a, std::atan); }};
    t["cos"] = {"Cos", 1, 1, [](Runtime&, Args a) { return math(a, std::cos); }};
    t["sin"] = {"Sin", 1, 1, [](Runtime&, Args a) { return math(a, std::sin); }};
    t["tan"] = {"Tan", 1, 1, [](Runtime&, Args a) { return math(a, std::tan); }};
    t["exp"] = {"Exp", 1, 1, [](Runtime&, Args a) { return math(a, std::exp); }};
    t["log"] = {"Log", 1, 1,
                [](Runtime&, Args a) { return math(a, std::log, [](double x) { return x > 0; }); }};
    t["sqr"] = {"Sqr", 1, 1, [](Runtime&, Args a) {
                    return math(a, std::sqrt, [](double x) { return x >= 0; });
                }};
    // Int rounds down and Fix rounds toward zero: Int(-1.5) is -2, while Fix(-1.5) is -1.
    t["int"] = {"Int", 1, 1,
                [](Runtime&, Args a) { return rounding(a, std::floor, Whole::Floor); }};
    t["fix"] = {"Fix", 1, 1,
                [](Runtime&, Args a) { return rounding(a, std::trunc, Whole::Trunc); }};
    t["sgn"] = {"Sgn", 1, 1, [](Runtime&, Args a) {
                    // The result is an Integer -1, 0 or 1. A NaN fails both comparisons and gives
                    // 0.
                    const double d = a[0].toDouble();
                    return Value::integer(d > 0 ? 1 : d < 0 ? -1 : 0);
                }};
    t["round"] = {"Round", 1, 2, [](Runtime&, Args a) {
                      const Value v = a[0].resolved();
                      if (v.isNull())
                          return Value::null();
                      // Places defaults to 0; a negative count raises InvalidCall.
                      const std::int32_t places = argLong(a, 1, 0);
                      if (places < 0)
                          err::raise(err::InvalidCall);
                      if (v.type() == VT::Currency)
                          return roundCurrency(v.rawInt(), places);
                      const double x = v.toDouble();
                      // Past 15 places, x is returned in its own type without being scaled.
                      if (places > 15)
                          return keepType(v, x);
                      const double scale = std::pow(10.0, places);
                      double r = roundHalfEven(x * scale) / scale;
                      // If x * scale overflows to infinity, the unrounded x is kept.
                      if (!std::isfinite(r))
                          r = x;
                      // With places 0, or a floating input, the type is kept. Otherwise, e.g. an
                      // Integer rounded to 2 places, the result is a Double.
                      if (places == 0 || v.type() == VT::Single || v.type() == VT::Currency ||
                          v.type() == VT::Double)
                          return keepType(v, r);
                      return Value::number(r);
                  }};
    t["hex"] = {"Hex", 1, 1, [](Runtime&, Args a) { return hexOrOct(a, 16); }};
    t["oct"] = {"Oct", 1, 1, [](Runtime&, Args a) { return hexOrOct(a, 8); }};
    t["rnd"] = {"Rnd", 0, 1, [](Runtime& rt, Args a) {
                    if (given(a, 0)) {
                        const double n = a[0].toDouble();
                        // Rnd(0) returns the last number again without advancing the generator.
                        if (n == 0)
                            return Value::single(rt.lastRnd);
                        if (n < 0) { // the same negative number gives the same sequence
                            // The seed is built from the bits of the Single form of the number, so
                            // equal negative arguments reseed identically. The generator is then
                            // advanced once. A positive argument, or none at all, only advances
                            // it.
                            const float f = static_cast<float>(n);
                            std::uint32_t bits;
                            std::memcpy(&bits, &f, sizeof bits);
                            rt.rndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
                        }
                    }
                    return Value::single(nextRnd(rt));
                }};
    t["randomize"] = {"Randomize", 0, 1, [](Runtime& rt, Args a) {
                          // The default seed is the number of seconds since midnight.
                          const double seed =
                              given(a, 0) ? a[0].toDouble() : secondsSinceMidnight();
                          std::uint64_t bits;
                          std::memcpy(&bits, &seed, sizeof bits);
                          // The 64 bits of the Double are folded into 32 by xor. The low 16 of
                          // those bits fill bits 8..23 of the seed, the seed's own low 8 bits are
                          // kept, and the high 16 bits are then xored in. Randomize returns Empty.
                          const std::uint32_t mixed = static_cast<std::uint32_t>(bits >> 32) ^
                                                      static_cast<std::uint32_t>(bits);
                          rt.rndSeed = ((mixed & 0xFFFF) << 8 | (rt.rndSeed & 0xFF)) & 0xFFFFFFu;
                          rt.rndSeed ^= (mixed >> 16) & 0xFFFFFFu;
                          return Value();
                      }};
}

} // namespace vbs
