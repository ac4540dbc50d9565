/*
 * Evaluates the language's binary and unary operators on Values. binaryOp sorts an operator by
 * kind: Is compares object identity, & goes to concat, comparisons go to compare, logical
 * operators to bit-wise code with its own Null rules, and arithmetic to arithmetic, which picks
 * the result type from the higher rank of the two operands. Currency sums, differences and
 * products are done in 128-bit ten-thousandths so that they stay exact. Object operands are
 * replaced by their resolved value first, and arrays or missing arguments give Type mismatch.
 */
#include "vbscript/Operators.h"

#include "vbscript/Runtime.h"
#include "vbscript/Text.h"
#include "vbscript/TextBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace vbs {

namespace {

// Ranks order the result types of arithmetic; the higher rank of the two operands picks the
// result. Empty and Boolean count as Integer, a text as Double.
enum Rank { RByte = 1, RInteger, RLong, RSingle, RDouble, RCurrency, RDate };

Rank rankOf(const Value& v)
{
    switch (v.type()) {
    case VT::Byte: return RByte;
    case VT::Empty:
    case VT::Boolean:
    case VT::Integer: return RInteger;
    case VT::Long: return RLong;
    case VT::Single: return RSingle;
    case VT::Currency: return RCurrency;
    case VT::Date: return RDate;
    case VT::Double:
    case VT::String: return RDouble;
    case VT::Array:
    case VT::Error:
    default: err::raise(err::TypeMismatch);
    }
}

Value fromRank(Rank r, std::int64_t n)
{
    // A Byte result stays Byte only while it fits 0..255: Byte 200 + Byte 100 gives 300, passed on
    // with Integer rank.
    if (r == RByte && n >= 0 && n <= 255)
        return Value::byte(static_cast<std::uint8_t>(n));
    return Value::integral(n, r <= RInteger ? VT::Integer : VT::Long);
}

// An operand in ten-thousandths of Currency: exactly for Currency and the
// types held as integers (Byte, Integer, Long, Boolean, Empty), rounded
// for Single, Double and a text (read as a Double), Overflow out of range.
std::int64_t tenThousandths(const Value& v)
{
    if (v.type() == VT::Currency)
        return v.rawInt();
    if (v.isIntegerType() || v.isEmpty())
        return (v.isEmpty() ? 0 : v.rawInt()) * 10000;
    return Value::currencyFromDouble(v.toDouble()).rawInt();
}

bool exactWithCurrency(const Value& v)
{
    return v.type() == VT::Currency || v.isIntegerType() || v.isEmpty();
}

// `p` divided by `divisor` (positive), rounded half to even.
__int128 roundedQuotient(__int128 p, __int128 divisor)
{
    __int128 q = p / divisor;
    const __int128 rest = p % divisor;
    // Comparing twice the remainder with the divisor avoids halving: 7 / 2 gives q = 3, rest 1,
    // twice 2 equal to the divisor and q odd, so q becomes 4; 5 / 2 keeps q = 2; -7 / 2 gives q =
    // -3, rest -1, so q becomes -4.
    const __int128 twice = rest < 0 ? -2 * rest : 2 * rest;
    if (twice > divisor || (twice == divisor && q % 2 != 0))
        q += p < 0 ? -1 : 1;
    return q;
}

// Currency times a Single, exactly: the Single is m * 2^e with a whole m of
// at most 24 bits, so the product in ten-thousandths is x * m * 2^e, rounded
// once, half to even. Rounding the Single to ten-thousandths first would
// turn a small factor (0.00001) into nothing.
Value currencyTimesSingle(std::int64_t x, double single)
{
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1) with single = fraction * 2^exponent; scaling the fraction
    // by 2^24 makes the whole mantissa m, exact for any Single.
    const double fraction = std::frexp(single, &exponent);
    const __int128 p =
        static_cast<__int128>(x) * static_cast<std::int64_t>(std::ldexp(fraction, 24));
    // Example: 0.5 gives fraction 0.5 and exponent 0, so m = 2^23 and shift = -24; the product x *
    // 2^23 is then divided by 2^24, which is x / 2 rounded half to even.
    const int shift = exponent - 24;
    if (p == 0)
        return Value::currencyValue(0);
    if (shift >= 0) {
        // |p| >= 1: a shift of 64 or more leaves the range in any case.
        if (shift >= 64)
            err::raise(err::Overflow);
        // |p| * 2^shift may not exceed 2^63; the limit is shifted down instead of p up, so the
        // test itself cannot overflow 128 bits.
        const __int128 limit = static_cast<__int128>(INT64_MAX) + 1;
        if ((p < 0 ? -p : p) > (limit >> shift))
            err::raise(err::Overflow);
        return Value::currencyValue(p * (static_cast<__int128>(1) << shift));
    }
    // |p| < 2^88: beyond 100 places the product is below half a unit.
    if (-shift > 100)
        return Value::currencyValue(0);
    return Value::currencyValue(roundedQuotient(p, static_cast<__int128>(1) << -shift));
}

Value currencyArithmetic(Op op, const Value& a, const Value& b)
{
    // A Single factor takes the exact path on either side; the other operand goes to
    // ten-thousandths first.
    if (op == Op::Mul && (a.type() == VT::Single || b.type() == VT::Single)) {
        const Value& single = a.type() == VT::Single ? a : b;
        const Value& other = a.type() == VT::Single ? b : a;
        return currencyTimesSingle(tenThousandths(other), single.toDouble());
    }
    // Widened to 128 bits, so x + y, x - y and x * y cannot overflow here; the range of the result
    // is left to Value::currencyValue.
    const __int128 x = tenThousandths(a), y = tenThousandths(b);
    if (op == Op::Add)
        return Value::currencyValue(x + y);
    if (op == Op::Sub)
        return Value::currencyValue(x - y);
    // The product counts hundred-millionths: back to ten-thousandths,
    // rounded half to even.
    return Value::currencyValue(roundedQuotient(x * y, 10000));
}

Value arithmetic(Op op, const Value& a, const Value& b)
{
    // ra and rb stay apart from r because the Currency, Date and Single cases below depend on
    // which side had which rank.
    Rank ra = rankOf(a), rb = rankOf(b);
    Rank r = ra > rb ? ra : rb;
    if (r <= RLong) {
        // Up to Long every operand holds a whole number, so the sum, difference or product is
        // computed exactly in 64 bits before fromRank picks the type: Integer 30000 + Integer
        // 30000 gives 60000 with Integer rank.
        const std::int64_t x = a.isEmpty() ? 0 : a.rawInt();
        const std::int64_t y = b.isEmpty() ? 0 : b.rawInt();
        const std::int64_t n = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        return fromRank(r, n);
    }
    // Currency outranks Single, Double and a text in a sum or a difference;
    // in a product only a Double (or a text) outranks it.
    if (r == RCurrency && (op != Op::Mul || (ra != RDouble && rb != RDouble)))
        return currencyArithmetic(op, a, b);
    const double x = a.toDouble(), y = b.toDouble();
    const double d = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
    // Date outranks Currency, so a Date with a Currency is also computed in doubles.
    if (r == RDate) {
        // Date +- number is a date; the difference of two dates is a number.
        if (op == Op::Sub && ra == RDate && rb == RDate)
            return Value::number(d);
        // A product involving a date is a plain number, not a date.
        if (op == Op::Mul)
            return Value::number(d);
        return Value::date(d);
    }
    if (r == RCurrency)
        return Value::number(d); // Currency times a Double or a text
    if (r == RSingle) {
        // Single with Long widens to Double.
        if ((ra == RLong || rb == RLong) || std::fabs(d) > FLT_MAX)
            return Value::number(d);
        // Otherwise the double result is narrowed to Single; a magnitude above FLT_MAX stays
        // Double.
        return Value::single(d);
    }
    return Value::number(d);
}

std::int32_t bits(const Value& v)
{
    // True becomes all bits set (-1), so the bit-wise operators act as the logical ones on
    // Booleans.
    if (v.type() == VT::Boolean)
        return v.rawInt() ? -1 : 0;
    return v.toLong();
}

bool narrow(const Value& v)
{
    // Types whose values fit 16 bits; a logical or integer-division result between two of them is
    // an Integer, otherwise a Long.
    return v.type() == VT::Integer || v.type() == VT::Byte || v.type() == VT::Boolean ||
           v.isEmpty();
}

Value logical(Op op, const Value& a, const Value& b)
{
    // Examples: Null And 0 is 0 and Null And 5 is Null; Null Or True is True; Null Imp x is True
    // only when x is -1, and x Imp Null only when x is 0; Xor and Eqv with Null always give Null.
    if (a.isNull() || b.isNull()) {
        // Null propagates except where the other side decides the result.
        if (a.isNull() && b.isNull())
            return Value::null();
        const Value& o = a.isNull() ? b : a;
        const std::int32_t x = bits(o);
        switch (op) {
        case Op::And:
            if (x == 0)
                return o.type() == VT::Boolean ? Value::boolean(false) : fromRank(rankOf(o), 0);
            return Value::null();
        case Op::Or:
            if (x == -1)
                return o.type() == VT::Boolean ? Value::boolean(true) : fromRank(rankOf(o), -1);
            return Value::null();
        case Op::Imp:
            if ((a.isNull() && x == -1) || (b.isNull() && x == 0))
                return Value::boolean(true);
            return Value::null();
        default: return Value::null();
        }
    }
    // Example: 6 And 3 is 2; 5 Imp 0 is ~5 | 0, which is -6.
    const std::int32_t x = bits(a), y = bits(b);
    std::int32_t r = 0;
    switch (op) {
    case Op::And: r = x & y; break;
    case Op::Or: r = x | y; break;
    case Op::Xor: r = x ^ y; break;
    case Op::Eqv: r = ~(x ^ y); break;
    default: r = ~x | y; break; // Imp
    }
    // The result type follows the operands: two Booleans give a Boolean, two Bytes a Byte, two
    // narrow types an Integer and anything else a Long.
    if (a.type() == VT::Boolean && b.type() == VT::Boolean)
        return Value::boolean(r != 0);
    if (a.type() == VT::Byte && b.type() == VT::Byte)
        return Value::byte(static_cast<std::uint8_t>(r));
    if (narrow(a) && narrow(b))
        return Value::integer(static_cast<std::int16_t>(r));
    return Value::longValue(r);
}

Value integerDivision(Op op, const Value& a, const Value& b)
{
    const std::int64_t x = a.toLong();
    const std::int64_t y = b.toLong();
    if (y == 0)
        err::raise(err::DivisionByZero);
    const std::int64_t n = op == Op::Mod ? x % y : x / y;
    if (narrow(a) && narrow(b))
        return Value::integral(n, VT::Integer);
    return Value::integral(n, VT::Long);
}

bool isNumeric(const Value& v)
{
    return v.isNumber();
}

} // namespace

int compareTexts(std::u16string_view a, std::u16string_view b, bool textMode, Runtime* rt)
{
    // Only the common prefix is scanned, in chunks of kWorkPerCheck characters; each chunk that
    // compares equal is charged through rt->work, so a stop can land between chunks of a long
    // equal prefix.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t at = 0; at < n; at += Runtime::kWorkPerCheck) {
        const std::size_t len = std::min(n - at, Runtime::kWorkPerCheck);
        const auto x = a.substr(at, len), y = b.substr(at, len);
        if (const int c = textMode ? compareText(x, y) : compareBinary(x, y))
            return c;
        if (rt)
            rt->work(len);
    }
    // With equal prefixes the shorter text is less: "ab" < "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareValues(const Value& a0, const Value& b0, bool aFixed, bool bFixed, Runtime* rt)
{
    const Value a = a0.resolved(), b = b0.resolved();
    if (a.isArray() || b.isArray() || a.isMissing() || b.isMissing())
        err::raise(err::TypeMismatch);
    auto sign = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (a.isEmpty() && b.isEmpty())
        return 0;
    if (a.isString() && b.isString())
        return compareTexts(a.str(), b.str(), false, rt);
    if (a.isString() || b.isString()) {
        const Value& s = a.isString() ? a : b;
        const Value& n = a.isString() ? b : a;
        // flip restores the order when the text is on the right side.
        const int flip = a.isString() ? 1 : -1;
        // A text against Empty compares that text with the empty text.
        if (n.isEmpty())
            return flip * compareBinary(s.str(), u"");
        double d;
        // A numeric text compares by value only when one side is a literal or a constant: with s =
        // "10", s = 10 is True; otherwise the number is less than the text.
        if ((aFixed || bFixed) && parseNumber(s.str(), d))
            return flip * sign(d, n.toDouble());
        // A number is less than any text.
        return flip;
    }
    if (!isNumeric(a) && !a.isEmpty())
        err::raise(err::TypeMismatch);
    if (!isNumeric(b) && !b.isEmpty())
        err::raise(err::TypeMismatch);
    // Two whole-number types compare exactly in 64 bits.
    if (a.isIntegerType() && b.isIntegerType()) {
        const std::int64_t x = a.rawInt(), y = b.rawInt();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // With Currency on one side and only exactly convertible types on both, the two compare in
    // ten-thousandths rather than as doubles.
    if ((a.type() == VT::Currency || b.type() == VT::Currency) && exactWithCurrency(a) &&
        exactWithCurrency(b)) {
        const std::int64_t x = tenThousandths(a), y = tenThousandths(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Anything else, such as Single or Date, compares as doubles.
    return sign(a.toDouble(), b.toDouble());
}

bool isComparison(Op op)
{
    switch (op) {
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: return true;
    default: return false;
    }
}

Value compare(Op op, const Value& a0, const Value& b0, bool aFixed, bool bFixed, Runtime* rt)
{
    int c;
    const VT at = a0.type(), bt = b0.type();
    const bool aInt = at == VT::Integer || at == VT::Long;
    const bool bInt = bt == VT::Integer || bt == VT::Long;
    // Plain numbers, the common case of loops and conditions, need no copies.
    if (aInt && bInt) {
        const std::int64_t x = a0.rawInt(), y = b0.rawInt();
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else if ((at == VT::Double || aInt) && (bt == VT::Double || bInt)) {
        const double x = at == VT::Double ? a0.rawDouble() : static_cast<double>(a0.rawInt());
        const double y = bt == VT::Double ? b0.rawDouble() : static_cast<double>(b0.rawInt());
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        // Only objects are resolved; Null is handled here, before compareValues, which must not
        // get it.
        const Value a = a0.isObject() ? a0.resolved() : a0;
        const Value b = b0.isObject() ? b0.resolved() : b0;
        if (a.isArray() || b.isArray() || a.isMissing() || b.isMissing())
            err::raise(err::TypeMismatch);
        if (a.isNull() || b.isNull())
            return Value::null();
        c = compareValues(a, b, aFixed, bFixed, rt);
    }
    switch (op) {
    case Op::Eq: return Value::boolean(c == 0);
    case Op::Ne: return Value::boolean(c != 0);
    case Op::Lt: return Value::boolean(c < 0);
    case Op::Gt: return Value::boolean(c > 0);
    case Op::Le: return Value::boolean(c <= 0);
    case Op::Ge: return Value::boolean(c >= 0);
    default: err::raise(err::SyntaxError);
    }
}

bool isFixedOperand(const Expr& e)
{
    // A Name counts only when it refers to a declared constant; a variable that happens to hold a
    // literal value does not.
    return e.kind == Expr::Literal || (e.kind == Expr::Name && e.ref == Expr::Constant);
}

bool conditionTrue(const Value& v)
{
    // Null, and an object that resolves to Null, count as false, so If Null Then skips its branch.
    if (v.isNull())
        return false;
    if (v.isObject()) {
        const Value r = v.resolved();
        return r.isNull() ? false : r.toBool();
    }
    return v.toBool();
}

Value concat(Value a, const Value& b)
{
    if (a.isNull() && b.isNull())
        return Value::null();
    if (a.isObject())
        a = a.resolved();
    // rb keeps the resolved right side alive while right refers to it.
    const Value rb = b.isObject() ? b.resolved() : Value();
    const Value& right = b.isObject() ? rb : b;
    if (a.isString() && right.isString()) {
        // The length limit is checked before the total is used to reserve space.
        if (a.str().size() + right.str().size() > kMaxStringLength)
            err::raise(err::OutOfMemory);
        const std::size_t total = a.str().size() + right.str().size();
        // a is this call's own copy, so its text is made unique before appending; reserveBudget
        // makes room for the total before appendCounted copies and counts the right side.
        String& s = a.uniqueString();
        a.textData().reserveBudget(total);
        appendCounted(s, right.str());
        return a;
    }
    // A number, a date or Null on one side: the two as texts go into a new
    // one.
    const String l = a.isNull() || a.isString() ? String() : a.toString();
    const String r = right.isNull() || right.isString() ? String() : right.toString();
    const std::u16string_view lv = a.isString() ? std::u16string_view(a.str()) : l;
    const std::u16string_view rv = right.isString() ? std::u16string_view(right.str()) : r;
    if (lv.size() + rv.size() > kMaxStringLength)
        err::raise(err::OutOfMemory);
    TextBuilder out;
    out.reserve(lv.size() + rv.size());
    out.append(lv);
    out.append(rv);
    return Value::string(out.take());
}

Value binaryOp(Op op, const Value& a0, const Value& b0)
{
    if (op == Op::Is) {
        // Is compares object identity, not values, and both sides must be objects.
        if (!a0.isObject() || !b0.isObject())
            err::raise(err::ObjectRequired);
        return Value::boolean(a0.obj() == b0.obj());
    }
    if (op == Op::Concat)
        return concat(a0, b0);
    if (isComparison(op))
        return compare(op, a0, b0, false, false);
    const Value a = a0.isObject() ? a0.resolved() : a0;
    const Value b = b0.isObject() ? b0.resolved() : b0;
    if (a.isArray() || b.isArray() || a.isMissing() || b.isMissing())
        err::raise(err::TypeMismatch);
    switch (op) {
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp: return logical(op, a, b);
    default: break;
    }
    if (a.isNull() || b.isNull())
        return Value::null();
    switch (op) {
    case Op::Add:
        // + joins texts only when both sides are texts, or one is a text and the other Empty: "1"
        // + "2" is "12", but "1" + 2 is arithmetic with the text read as a Double.
        if ((a.isString() && (b.isString() || b.isEmpty())) || (a.isEmpty() && b.isString()))
            return concat(a, b);
        return arithmetic(op, a, b);
    case Op::Sub:
    case Op::Mul: return arithmetic(op, a, b);
    case Op::Div: {
        const double y = b.toDouble();
        const double x = a.toDouble();
        // 0 / 0 raises Overflow, any other x / 0 Division by zero.
        if (y == 0)
            err::raise(x == 0 ? err::Overflow : err::DivisionByZero);
        return Value::number(x / y);
    }
    case Op::IntDiv:
    case Op::Mod: return integerDivision(op, a, b);
    case Op::Pow: {
        const double r = std::pow(a.toDouble(), b.toDouble());
        // A NaN result, such as a negative base with a fractional exponent, is an invalid call.
        if (std::isnan(r))
            err::raise(err::InvalidCall);
        return Value::number(r);
    }
    default: err::raise(err::SyntaxError);
    }
}

Value unaryOp(Op op, const Value& a0)
{
    const Value a = a0.isObject() ? a0.resolved() : a0;
    if (a.isArray() || a.isMissing())
        err::raise(err::TypeMismatch);
    if (a.isNull())
        return Value::null();
    if (op == Op::Not) {
        switch (a.type()) {
        case VT::Boolean: return Value::boolean(!a.rawInt());
        // Not Empty is Integer -1, as Empty counts as 0.
        case VT::Empty: return Value::integer(-1);
        case VT::Byte: return Value::byte(static_cast<std::uint8_t>(~a.rawInt()));
        case VT::Integer: return Value::integer(static_cast<std::int16_t>(~a.rawInt()));
        case VT::String: {
            // A text that reads as a number is inverted as a Long, so Not "5" is -6; any other
            // text goes through toBool and gives a Boolean.
            double d;
            if (!parseNumber(a.str(), d))
                return Value::boolean(!a.toBool());
            return Value::longValue(~a.toLong());
        }
        default: return Value::longValue(~a.toLong());
        }
    }
    switch (a.type()) {
    // Negation keeps the type, except that Empty, Boolean and Byte give an Integer: -Byte 200 is
    // Integer -200.
    case VT::Empty: return Value::integer(0);
    case VT::Boolean:
    case VT::Byte:
    case VT::Integer: return Value::integral(-a.rawInt(), VT::Integer);
    case VT::Long: return Value::integral(-a.rawInt(), VT::Long);
    case VT::Single: return Value::single(-a.rawDouble());
    // Negated in 128 bits, so even the lowest 64-bit value negates without overflow before
    // currencyValue gets it.
    case VT::Currency: return Value::currencyValue(-static_cast<__int128>(a.rawInt()));
    case VT::Date: return Value::date(-a.rawDouble());
    default: return Value::number(-a.toDouble());
    }
}

} // namespace vbs
