#include "vbscript/Value.h"

#include "vbscript/Bridge.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vbs {

namespace err {

const char* description(int number)
{
    switch (number) {
    case InvalidCall: return "Invalid procedure call or argument";
    case Overflow: return "Overflow";
    case OutOfMemory: return "Out of memory";
    case Subscript: return "Subscript out of range";
    case ArrayFixed: return "This array is fixed or temporarily locked";
    case DivisionByZero: return "Division by zero";
    case TypeMismatch: return "Type mismatch";
    case OutOfStack: return "Out of stack space";
    case ObjectRequired: return "Object required";
    case CannotCreate: return "ActiveX component can't create object";
    case NoSuchMember: return "Object doesn't support this property or method";
    case WrongArguments: return "Wrong number of arguments or invalid property assignment";
    case Undefined: return "Variable is undefined";
    case SyntaxError: return "Syntax error";
    default: return "Unknown runtime error";
    }
}

void raise(int number)
{
    throw ScriptError(number, description(number));
}

} // namespace err

Value Value::null()
{
    Value v;
    v.m_type = Type::Null;
    return v;
}

Value Value::integer(std::int64_t i)
{
    if (i >= std::numeric_limits<std::int16_t>::min() &&
        i <= std::numeric_limits<std::int16_t>::max()) {
        Value v;
        v.m_type = Type::Integer;
        v.m_int = i;
        return v;
    }
    if (i >= std::numeric_limits<std::int32_t>::min() &&
        i <= std::numeric_limits<std::int32_t>::max())
        return longValue(static_cast<std::int32_t>(i));
    return number(static_cast<double>(i));
}

Value Value::longValue(std::int32_t i)
{
    Value v;
    v.m_type = Type::Long;
    v.m_int = i;
    return v;
}

Value Value::number(double d)
{
    if (!std::isfinite(d))
        err::raise(err::Overflow);
    Value v;
    v.m_type = Type::Double;
    v.m_double = d;
    return v;
}

Value Value::string(std::string s)
{
    // Texts a script builds stay within what a picture script can need.
    constexpr std::size_t kMaxLength = 64u * 1024 * 1024;
    if (s.size() > kMaxLength)
        err::raise(err::OutOfMemory);
    Value v;
    v.m_type = Type::String;
    v.m_string = std::move(s);
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_type = Type::Boolean;
    v.m_int = b ? -1 : 0;
    return v;
}

Value Value::object(std::shared_ptr<ScriptObject> o)
{
    Value v;
    v.m_type = Type::Object;
    v.m_object = std::move(o);
    return v;
}

Value Value::array(std::shared_ptr<ArrayData> a)
{
    Value v;
    v.m_type = Type::Array;
    v.m_array = std::move(a);
    return v;
}

bool Value::isNumeric() const
{
    switch (m_type) {
    case Type::Empty:
    case Type::Integer:
    case Type::Long:
    case Type::Double:
    case Type::Boolean: return true;
    default: return false;
    }
}

bool Value::isIntegral() const
{
    return isNumeric() && m_type != Type::Double;
}

double Value::toDouble() const
{
    switch (m_type) {
    case Type::Empty: return 0;
    case Type::Integer:
    case Type::Long:
    case Type::Boolean: return static_cast<double>(m_int);
    case Type::Double: return m_double;
    case Type::String: {
        double d;
        if (!parseNumber(m_string, d))
            err::raise(err::TypeMismatch);
        return d;
    }
    case Type::Object: err::raise(err::NoSuchMember); // no default property
    default: err::raise(err::TypeMismatch);
    }
}

std::int16_t Value::toInteger() const
{
    const double d = roundHalfEven(toDouble());
    if (d < -32768.0 || d > 32767.0)
        err::raise(err::Overflow);
    return static_cast<std::int16_t>(d);
}

std::int32_t Value::toLong() const
{
    const double d = roundHalfEven(toDouble());
    if (d < -2147483648.0 || d > 2147483647.0)
        err::raise(err::Overflow);
    return static_cast<std::int32_t>(d);
}

bool Value::toBool() const
{
    if (m_type == Type::String) {
        std::string lower;
        for (char c : m_string)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "true")
            return true;
        if (lower == "false")
            return false;
    }
    return toDouble() != 0.0;
}

std::string Value::toString() const
{
    switch (m_type) {
    case Type::Empty: return {};
    case Type::Integer:
    case Type::Long: return std::to_string(m_int);
    case Type::Double: return formatDouble(m_double);
    case Type::String: return m_string;
    case Type::Boolean: return m_int ? "True" : "False";
    case Type::Object: err::raise(err::NoSuchMember);
    default: err::raise(err::TypeMismatch); // Null and arrays
    }
}

const std::shared_ptr<ScriptObject>& Value::toObject() const
{
    if (m_type != Type::Object || !m_object)
        err::raise(err::ObjectRequired);
    return m_object;
}

ArrayData& Value::toArray() const
{
    if (m_type != Type::Array || !m_array)
        err::raise(err::TypeMismatch);
    return *m_array;
}

Value Value::deepCopy() const
{
    if (m_type != Type::Array)
        return *this;
    auto copy = std::make_shared<ArrayData>(*m_array);
    for (Value& item : copy->items)
        item = item.deepCopy();
    return array(copy);
}

const char* Value::typeName() const
{
    switch (m_type) {
    case Type::Empty: return "Empty";
    case Type::Null: return "Null";
    case Type::Integer: return "Integer";
    case Type::Long: return "Long";
    case Type::Double: return "Double";
    case Type::String: return "String";
    case Type::Boolean: return "Boolean";
    case Type::Object: return m_object ? "Object" : "Nothing";
    case Type::Array: return "Variant()";
    }
    return "Empty";
}

Value& ArrayData::at(const std::vector<Value>& indices)
{
    if (indices.size() != upper.size())
        err::raise(err::Subscript);
    std::size_t offset = 0;
    for (std::size_t d = 0; d < upper.size(); ++d) {
        const std::int32_t i = indices[d].toLong();
        if (i < 0 || i > upper[d])
            err::raise(err::Subscript);
        offset = offset * static_cast<std::size_t>(upper[d] + 1) + static_cast<std::size_t>(i);
    }
    return items.at(offset);
}

std::shared_ptr<ArrayData> ArrayData::make(const std::vector<int>& upper, bool fixed)
{
    // Bounds come from scripts: keep an array within a size a picture
    // script can use.
    constexpr double kMaxItems = 16.0 * 1024 * 1024;
    double count = 1;
    for (int u : upper) {
        if (u < -1)
            err::raise(err::Subscript);
        count *= u + 1;
    }
    if (count > kMaxItems)
        err::raise(err::OutOfMemory);
    auto a = std::make_shared<ArrayData>();
    a->upper = upper;
    a->fixed = fixed;
    a->items.resize(static_cast<std::size_t>(count));
    return a;
}

bool parseNumber(const std::string& s, double& out)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    if (b == e)
        return false;
    const std::string t = s.substr(b, e - b);
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'h' || t[1] == 'H')) {
        char* end = nullptr;
        const long long v = std::strtoll(t.c_str() + 2, &end, 16);
        if (*end != '\0')
            return false;
        out = static_cast<double>(v);
        return true;
    }
    // Only decimal forms: no hex floats, no "inf" or "nan".
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return false;
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

std::string formatDouble(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return std::string(buf) == "-0" ? "0" : buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", d);
    std::string s = buf;
    const std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (e == std::string::npos)
        return mantissa;
    // Exponent as the language shows it: E+20, E-07.
    std::string exponent = s.substr(e + 1);
    return mantissa + "E" + exponent;
}

double roundHalfEven(double d)
{
    return std::nearbyint(d); // the default rounding mode is to nearest, ties to even
}

} // namespace vbs
