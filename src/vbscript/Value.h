#pragma once
// Script values: the variant of the language. Arrays are values (copied on
// assignment); objects are shared references to host objects.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vbs {

class ScriptObject;
struct ArrayData;

// A run-time or syntax error. line and column are -1 until the interpreter
// places the error at the statement that raised it.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int number, const std::string& description, int line = -1, int column = -1)
        : std::runtime_error(description), number(number), description(description), line(line),
          column(column)
    {
    }
    int number;
    std::string description;
    int line;
    int column;
};

// The language's error numbers used here.
namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int Subscript = 9;
constexpr int ArrayFixed = 10;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int OutOfStack = 28;
constexpr int ObjectRequired = 424;
constexpr int CannotCreate = 429;
constexpr int NoSuchMember = 438;
constexpr int WrongArguments = 450;
constexpr int Undefined = 500;
constexpr int SyntaxError = 1002;
[[noreturn]] void raise(int number);
const char* description(int number);
} // namespace err

class Value {
public:
    enum class Type { Empty, Null, Integer, Long, Double, String, Boolean, Object, Array };

    Value() = default;
    static Value null();
    static Value integer(std::int64_t v); // Integer when it fits 16 bits, else Long
    static Value longValue(std::int32_t v);
    static Value number(double v);
    static Value string(std::string s);
    static Value boolean(bool b);
    static Value object(std::shared_ptr<ScriptObject> o); // null pointer: Nothing
    static Value array(std::shared_ptr<ArrayData> a);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumeric() const;  // Integer, Long, Double, Boolean, Empty
    bool isIntegral() const; // Integer, Long, Boolean, Empty

    // Conversions of the language; throw ScriptError (Type mismatch, Overflow).
    double toDouble() const;
    std::int16_t toInteger() const; // rounded half to even
    std::int32_t toLong() const;
    bool toBool() const;
    std::string toString() const;
    const std::shared_ptr<ScriptObject>& toObject() const; // throws Object required
    const std::shared_ptr<ScriptObject>& objectRef() const { return m_object; }
    ArrayData& toArray() const; // throws Type mismatch
    bool isArray() const { return m_type == Type::Array; }

    // A copy that does not share array storage (assignment of an array).
    Value deepCopy() const;
    const char* typeName() const;

private:
    Type m_type = Type::Empty;
    std::int64_t m_int = 0;
    double m_double = 0;
    std::string m_string;
    std::shared_ptr<ScriptObject> m_object;
    std::shared_ptr<ArrayData> m_array;
};

// A zero-based array of one or more dimensions.
struct ArrayData {
    std::vector<int> upper; // upper bound per dimension, -1 for an empty one
    std::vector<Value> items;
    bool fixed = false; // declared with bounds: cannot be redimensioned

    // Element by indices; throws Subscript out of range.
    Value& at(const std::vector<Value>& indices);
    static std::shared_ptr<ArrayData> make(const std::vector<int>& upper, bool fixed);
};

// Parses a number the way the language reads numeric strings; false when s
// is not numeric.
bool parseNumber(const std::string& s, double& out);
// Formats a double as the language prints it (up to 15 significant digits).
std::string formatDouble(double d);
// Rounds half to even.
double roundHalfEven(double d);

} // namespace vbs
