#include "vbscript/Operators.h"

#include <cmath>
#include <cstdint>

namespace vbs {

namespace {

bool isString(const Value& v)
{
    return v.type() == Value::Type::String;
}

// Numbers for arithmetic: objects and arrays are type mismatches.
void checkOperand(const Value& v)
{
    if (v.type() == Value::Type::Object)
        err::raise(v.objectRef() ? err::NoSuchMember : err::ObjectRequired);
    if (v.type() == Value::Type::Array)
        err::raise(err::TypeMismatch);
}

Value arithmetic(char op, const Value& a, const Value& b)
{
    if (a.isIntegral() && b.isIntegral()) {
        const std::int64_t x = static_cast<std::int64_t>(a.toDouble());
        const std::int64_t y = static_cast<std::int64_t>(b.toDouble());
        switch (op) {
        case '+': return Value::integer(x + y);
        case '-': return Value::integer(x - y);
        case '*': return Value::integer(x * y); // both within 32 bits: no 64-bit overflow
        }
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    switch (op) {
    case '+': return Value::number(x + y);
    case '-': return Value::number(x - y);
    default: return Value::number(x * y);
    }
}

// -1, 0, 1 for a against b.
int compare(const Value& a, const Value& b)
{
    auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    const bool sa = isString(a), sb = isString(b);
    if (sa && sb)
        return sign(a.toString(), b.toString());
    if (sa || sb) {
        const Value& s = sa ? a : b;
        const Value& n = sa ? b : a;
        if (n.isEmpty()) // Empty compares as the empty string
            return sa ? sign(a.toString(), std::string()) : sign(std::string(), b.toString());
        double d;
        if (parseNumber(s.toString(), d))
            return sa ? sign(d, n.toDouble()) : sign(n.toDouble(), d);
        // A number is less than any text.
        return sa ? 1 : -1;
    }
    return sign(a.toDouble(), b.toDouble());
}

Value logical(const std::string& op, const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull()) {
        // Null propagates except where the other side decides the result.
        const Value& other = a.isNull() ? b : a;
        if (!other.isNull()) {
            if (op == "and" && other.toLong() == 0)
                return other.type() == Value::Type::Boolean ? Value::boolean(false)
                                                            : Value::integer(0);
            if (op == "or" && other.type() == Value::Type::Boolean && other.toBool())
                return Value::boolean(true);
        }
        return Value::null();
    }
    const bool booleans = a.type() == Value::Type::Boolean && b.type() == Value::Type::Boolean;
    const std::int32_t x = a.type() == Value::Type::Boolean ? (a.toBool() ? -1 : 0) : a.toLong();
    const std::int32_t y = b.type() == Value::Type::Boolean ? (b.toBool() ? -1 : 0) : b.toLong();
    std::int32_t r;
    if (op == "and")
        r = x & y;
    else if (op == "or")
        r = x | y;
    else if (op == "xor")
        r = x ^ y;
    else if (op == "eqv")
        r = ~(x ^ y);
    else
        r = ~x | y; // imp
    return booleans ? Value::boolean(r != 0) : Value::integer(r);
}

} // namespace

bool conditionTrue(const Value& v)
{
    if (v.isNull())
        return false;
    if (v.type() == Value::Type::Object || v.type() == Value::Type::Array)
        err::raise(err::TypeMismatch);
    return v.toBool();
}

Value binaryOperator(const std::string& op, const Value& a, const Value& b)
{
    if (op == "is") {
        if (a.type() != Value::Type::Object || b.type() != Value::Type::Object)
            err::raise(err::ObjectRequired);
        return Value::boolean(a.objectRef() == b.objectRef());
    }
    checkOperand(a);
    checkOperand(b);
    if (op == "&") {
        if (a.isNull() && b.isNull())
            return Value::null();
        return Value::string((a.isNull() ? std::string() : a.toString()) +
                             (b.isNull() ? std::string() : b.toString()));
    }
    if (op == "and" || op == "or" || op == "xor" || op == "eqv" || op == "imp")
        return logical(op, a, b);
    if (a.isNull() || b.isNull())
        return Value::null();
    if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
        const int c = compare(a, b);
        bool r;
        if (op == "=")
            r = c == 0;
        else if (op == "<>")
            r = c != 0;
        else if (op == "<")
            r = c < 0;
        else if (op == ">")
            r = c > 0;
        else if (op == "<=")
            r = c <= 0;
        else
            r = c >= 0;
        return Value::boolean(r);
    }
    if (op == "+") {
        if (isString(a) && isString(b))
            return Value::string(a.toString() + b.toString());
        if ((isString(a) && b.isEmpty()) || (a.isEmpty() && isString(b)))
            return Value::string(a.toString() + b.toString());
        return arithmetic('+', a, b);
    }
    if (op == "-" || op == "*")
        return arithmetic(op[0], a, b);
    if (op == "/") {
        const double y = b.toDouble();
        if (y == 0.0)
            err::raise(err::DivisionByZero);
        return Value::number(a.toDouble() / y);
    }
    if (op == "\\" || op == "mod") {
        const std::int64_t x = a.toLong();
        const std::int64_t y = b.toLong();
        if (y == 0)
            err::raise(err::DivisionByZero);
        return Value::integer(op == "mod" ? x % y : x / y);
    }
    if (op == "^") {
        const double r = std::pow(a.toDouble(), b.toDouble());
        if (std::isnan(r))
            err::raise(err::InvalidCall);
        return Value::number(r);
    }
    err::raise(err::SyntaxError);
}

Value unaryOperator(const std::string& op, const Value& a)
{
    checkOperand(a);
    if (a.isNull())
        return Value::null();
    if (op == "not") {
        if (a.type() == Value::Type::Boolean)
            return Value::boolean(!a.toBool());
        return Value::integer(~a.toLong());
    }
    if (a.isIntegral())
        return Value::integer(-static_cast<std::int64_t>(a.toDouble()));
    return Value::number(-a.toDouble());
}

} // namespace vbs
