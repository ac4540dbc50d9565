#pragma once
// Script values: the variant of the language in 16 bytes. Numbers are held
// inline; strings (UTF-16, as the language counts characters), objects and
// arrays are reference counted. Strings and arrays behave as values: a
// shared one is copied before it is changed.

#include "vbscript/Errors.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vbs {

using String = std::u16string;
class ScriptObject;
struct ArrayData;

// The language's variant types, numbered as VarType reports them.
enum class VT : std::uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10, // only as a left-out optional argument
    Boolean = 11,
    Byte = 17,
    Array = 8204, // an array of variants
};

// Texts and arrays a script builds stay within what a picture script can
// need, so that a runaway script ends with "Out of memory" instead of
// exhausting the machine: each text and array has a cap, and all the memory
// of a script's values together (per thread) a budget. The budget counts
// the blocks the allocator really hands out: each value's own record and
// its storage, with the allocator's overhead.
constexpr std::size_t kMaxStringLength = 32u * 1024 * 1024;
constexpr std::size_t kMaxArrayItems = 4u * 1024 * 1024;
constexpr std::size_t kMemoryBudget = 1024u * 1024 * 1024;

namespace memory {
// Takes bytes from the budget; Out of memory when it has not that many.
void take(std::size_t bytes);
// As take, for code that cannot throw: false when the budget has not that
// many.
bool tryTake(std::size_t bytes) noexcept;
void give(std::size_t bytes) noexcept;
std::size_t used();
// The budget of this thread's scripts (kMemoryBudget unless set).
void setLimit(std::size_t bytes);
std::size_t limit();
// What the allocator takes for a request of `bytes`: its header, rounded
// up to its alignment, and never less than its smallest block.
constexpr std::size_t block(std::size_t bytes)
{
    return bytes == 0
               ? 0
               : std::max<std::size_t>(32, (bytes + sizeof(std::size_t) + 15) & ~std::size_t(15));
}
} // namespace memory

struct StringData {
    int refs = 0;
    std::size_t counted = 0; // bytes taken from the budget
    String text;
    ~StringData() { memory::give(counted); }
    // Makes room for `units` in the text, taking what it grows by from the
    // budget before it grows.
    void reserveBudget(std::size_t units);
    // Counts the record and the text's storage as they are now.
    void account();
};

class Value {
public:
    Value() noexcept : m_type(VT::Empty), m_counted(false), m_bits(0) {}
    Value(const Value& o) noexcept : m_type(o.m_type), m_counted(o.m_counted), m_bits(o.m_bits)
    {
        if (m_counted)
            retain();
    }
    Value(Value&& o) noexcept : m_type(o.m_type), m_counted(o.m_counted), m_bits(o.m_bits)
    {
        o.m_type = VT::Empty;
        o.m_counted = false;
    }
    ~Value()
    {
        if (m_counted)
            drop();
    }
    // The old value is released after the new one is in place, so that code
    // run by a release sees a consistent variable.
    Value& operator=(const Value& o) noexcept
    {
        Value t(o);
        swap(t);
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        Value t(std::move(o));
        swap(t);
        return *this;
    }
    void swap(Value& o) noexcept
    {
        std::swap(m_type, o.m_type);
        std::swap(m_counted, o.m_counted);
        std::swap(m_bits, o.m_bits);
    }

    static Value null() { return Value(VT::Null, 0); }
    static Value integer(std::int16_t v) { return Value(VT::Integer, v); }
    static Value longValue(std::int32_t v) { return Value(VT::Long, v); }
    static Value byte(std::uint8_t v) { return Value(VT::Byte, v); }
    static Value boolean(bool b) { return Value(VT::Boolean, b ? -1 : 0); }
    static Value number(double d); // Double; Overflow when not finite
    static Value single(double d); // Single; Overflow out of its range
    static Value currency(std::int64_t tenThousandths)
    {
        return Value(VT::Currency, tenThousandths);
    }
    // Overflow outside the Currency range.
    static Value currencyValue(__int128 tenThousandths);
    // A number rounded to ten-thousandths; Overflow outside the range.
    static Value currencyFromDouble(double d);
    static Value date(double d); // days since 30 Dec 1899; Overflow outside years 100..9999
    static Value string(String s);
    static Value string(const char* ascii);
    static Value object(ScriptObject* o); // adds a reference; null is Nothing
    static Value array(ArrayData* a);     // adds a reference
    static Value missing() { return Value(VT::Error, 0x80020004); }
    // The narrowest of Integer, Long and Double not below `atLeast` that
    // holds v.
    static Value integral(std::int64_t v, VT atLeast = VT::Integer);

    VT type() const { return m_type; }
    bool isEmpty() const { return m_type == VT::Empty; }
    bool isNull() const { return m_type == VT::Null; }
    bool isString() const { return m_type == VT::String; }
    bool isObject() const { return m_type == VT::Object; }
    bool isNothing() const { return m_type == VT::Object && !m_obj; }
    bool isArray() const { return m_type == VT::Array; }
    bool isMissing() const { return m_type == VT::Error; }
    // Integer, Long, Byte and Boolean: held as an integer.
    bool isIntegerType() const
    {
        return m_type == VT::Integer || m_type == VT::Long || m_type == VT::Byte ||
               m_type == VT::Boolean;
    }
    // Every numeric type, Date and Boolean included.
    bool isNumber() const;

    // The stored bits, for the type they belong to.
    std::int64_t rawInt() const { return m_int; }
    double rawDouble() const { return m_double; }
    const String& str() const { return m_str->text; }
    ScriptObject* obj() const { return m_obj; }
    ArrayData* arr() const { return m_arr; }

    // Conversions of the language; throw ScriptError (Type mismatch,
    // Overflow, Invalid use of Null). Objects give their default value.
    double toDouble() const;
    std::int32_t toLong() const;    // rounded half to even
    std::int16_t toInteger() const; // rounded half to even
    bool toBool() const;
    String toString() const;
    std::string toUtf8() const;
    // A non-null object, else Object required.
    ScriptObject* toObject() const;
    // An object's default value (Object doesn't support this property or
    // method without one, Object variable not set for Nothing); other
    // values unchanged.
    Value resolved() const;

    // The string for appending in place: copied first when shared. Call
    // StringData::reserveBudget through textData() before it grows.
    String& uniqueString();
    StringData& textData() { return *m_str; }
    // The array for changing in place: copied first when shared.
    ArrayData& uniqueArray();

private:
    Value(VT t, std::int64_t i) noexcept : m_type(t), m_counted(false), m_int(i) {}
    void retain() const noexcept;
    void drop() noexcept;

    VT m_type;
    bool m_counted; // holds a reference to release
    union {
        std::int64_t m_int;
        double m_double;
        StringData* m_str;
        ScriptObject* m_obj;
        ArrayData* m_arr;
        std::uint64_t m_bits;
    };
};

// An array of one or more dimensions with lower bounds 0, stored with the
// first index varying fastest, so that a kept ReDim (which may change only
// the last dimension) keeps the items in place.
struct ArrayData {
    ArrayData() = default;
    ArrayData(const ArrayData&) = delete;
    ArrayData& operator=(const ArrayData&) = delete;
    // A long array's items go a piece at a time, each piece reported as
    // work (see Work.h).
    ~ArrayData();
    // Makes room for `count` items, taking what the array grows by from the
    // budget before it grows.
    void reserveBudget(std::size_t count);
    // As reserveBudget, with room to spare for an array grown a step at a
    // time: it is copied once per doubling, not at every step. The spare
    // room is left out where the budget has not that much.
    void reserveGrowing(std::size_t count);
    // Counts the record and its storage as they are now.
    void account();
    // Resizes the items to `count` (room reserved) a piece at a time, each
    // piece reported as work. May throw the stop while it makes items,
    // never while it lets them go.
    void resizeItems(std::size_t count);
    // A record waiting to be deleted (see destroy).
    ArrayData* nextDead = nullptr;

    std::size_t counted = 0; // bytes taken from the budget
    int refs = 0;
    // A pinned array stays alive while an element is passed by reference,
    // and cannot be redimensioned or erased.
    int pins = 0;
    bool fixed = false; // declared with bounds
    std::vector<std::int32_t> upper;
    std::vector<Value> items;

    // Throws Subscript out of range for bad bounds, Out of memory past
    // kMaxArrayItems.
    static ArrayData* make(const std::vector<std::int32_t>& upper, bool fixed = false);
    // The number of items of such bounds, with the same errors as make.
    static std::size_t itemCount(const std::vector<std::int32_t>& upper);
    // A dynamic array not yet given bounds (Dim a()): no dimensions.
    static ArrayData* unallocated();
    // A new array of the items (a one-dimensional array, as Array() gives).
    static Value fromItems(std::vector<Value> items);
    std::size_t offset(std::span<const Value> indices) const; // throws Subscript
    Value& at(std::span<const Value> indices) { return items[offset(indices)]; }
};

// Pins an array element passed by reference for the length of a call.
class ArrayPin {
public:
    explicit ArrayPin(ArrayData* a = nullptr);
    ~ArrayPin();
    ArrayPin(const ArrayPin&) = delete;
    ArrayPin& operator=(const ArrayPin&) = delete;
    ArrayPin(ArrayPin&& o) noexcept : m_array(o.m_array) { o.m_array = nullptr; }

private:
    ArrayData* m_array;
};

const char* typeName(VT t);

// Deletes an array or object whose last reference went. What it holds may
// go with it, and what that holds, ...: the deletions run one after another
// instead of nested, so that a long chain (a linked list of objects, arrays
// in arrays) cannot exhaust the stack.
void destroy(ArrayData* a) noexcept;
void destroy(ScriptObject* o) noexcept;

} // namespace vbs
