/*
 * Keeps a per-thread memory budget, the reference-counted records behind strings and arrays, and
 * the Value constructors and conversions. Each record holds the allocator blocks it uses in
 * `counted`. It takes growth from the budget before growing and gives bytes back through account
 * or its destructor. Shared strings and arrays are copied piece by piece, each piece reported as
 * work, before being changed in place. Arrays and objects that lose their last reference go
 * through destroy, which queues nested deletions in thread-local lists instead of recursing.
 */
#include "vbscript/Value.h"

#include "vbscript/Bridge.h"
#include "vbscript/DateTime.h"
#include "vbscript/Text.h"
#include "vbscript/TextBuilder.h"
#include "vbscript/Work.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace vbs {

namespace memory {

namespace {
thread_local std::size_t t_used = 0;
thread_local std::size_t t_limit = kMemoryBudget;
} // namespace

void take(std::size_t bytes)
{
    if (!tryTake(bytes))
        err::raise(err::OutOfMemory);
}

bool tryTake(std::size_t bytes) noexcept
{
    // The first test rules out a wrap in t_limit - bytes. For example, with a limit of 100 and 90
    // used, a take of 10 passes and a take of 11 fails.
    if (bytes > t_limit || t_used > t_limit - bytes)
        return false;
    t_used += bytes;
    return true;
}

void give(std::size_t bytes) noexcept
{
    // The value is clamped, so giving more than was taken leaves t_used at zero instead of
    // wrapping.
    t_used -= std::min(bytes, t_used);
}

std::size_t used()
{
    return t_used;
}

void setLimit(std::size_t bytes)
{
    // If the limit is set below what is already used, that memory stays counted and every later
    // take fails until enough is given back.
    t_limit = bytes;
}

std::size_t limit()
{
    return t_limit;
}

} // namespace memory

namespace {

// A text up to this many units lives inside its record.
const std::size_t kInlineUnits = String().capacity();

// A record whose text fits inline costs only its own block. A longer text adds a block for its
// capacity plus the terminator; for example, capacity 100 needs 202 bytes, which with the 8-byte
// header rounds to 224.
std::size_t stringBytes(std::size_t capacity)
{
    return memory::block(sizeof(StringData)) +
           (capacity > kInlineUnits ? memory::block((capacity + 1) * sizeof(char16_t)) : 0);
}

// Brings a record's count up to `bytes`, taking the difference (or giving
// it back).
void recount(std::size_t& counted, std::size_t bytes)
{
    // The take comes first, so a failed take throws before counted changes and the count still
    // matches what the record holds.
    if (bytes > counted)
        memory::take(bytes - counted);
    else
        memory::give(counted - bytes);
    counted = bytes;
}

} // namespace

void StringData::reserveBudget(std::size_t units)
{
    if (units > text.capacity()) {
        // The library at least doubles a text it grows.
        const std::size_t capacity = std::max(units, 2 * text.capacity());
        // Growth is taken before the move and nothing is given back here, so the old and new
        // storage are both counted while they coexist. account then settles the count to the real
        // capacity.
        recount(counted, std::max(counted, stringBytes(capacity)));
        try {
            reserveCounted(text, capacity);
        } catch (...) {
            account(); // stopped on the way: the text keeps its room
            throw;
        }
    }
    account();
}

void StringData::account()
{
    recount(counted, stringBytes(text.capacity()));
}

namespace {

std::size_t arrayBytes(std::size_t itemCapacity, std::size_t dimensionCapacity)
{
    // The record, the items' storage and the bounds' storage are each counted as a separate block.
    // A zero capacity adds nothing because block(0) is 0.
    return memory::block(sizeof(ArrayData)) + memory::block(itemCapacity * sizeof(Value)) +
           memory::block(dimensionCapacity * sizeof(std::int32_t));
}

// Moves the items into storage with room for `capacity` a piece at a time,
// each piece reported as work: a long array moves while the host's windows
// stay alive. When the script is stopped on the way, the items go back and
// the array stays as it was.
void moveToLarger(std::vector<Value>& items, std::size_t capacity)
{
    std::vector<Value> grown;
    grown.reserve(capacity);
    try {
        for (std::size_t from = 0; from < items.size(); from += work::kChunk) {
            const auto first = items.begin() + static_cast<std::ptrdiff_t>(from);
            const auto last =
                first + static_cast<std::ptrdiff_t>(std::min(work::kChunk, items.size() - from));
            grown.insert(grown.end(), std::make_move_iterator(first),
                         std::make_move_iterator(last));
            work::report(static_cast<std::size_t>(last - first));
        }
    } catch (...) {
        // The moved-from slots are still in place in items, so moving the finished prefix back
        // restores them in order.
        std::move(grown.begin(), grown.end(), items.begin());
        throw;
    }
    // The swap comes only after every piece has moved, so items keeps its storage until the move
    // is complete.
    items.swap(grown);
}

} // namespace

void ArrayData::reserveBudget(std::size_t count)
{
    if (count > items.capacity()) {
        // As with strings, the larger size is taken before the move, and account trims it
        // afterwards.
        recount(counted, std::max(counted, arrayBytes(count, upper.capacity())));
        moveToLarger(items, count);
    }
    account();
}

void ArrayData::reserveGrowing(std::size_t count)
{
    if (count <= items.capacity())
        return;
    // For example, with capacity 10 and count 11, the new capacity is min(max(11, 20),
    // kMaxArrayItems) = 20.
    std::size_t capacity = std::min(std::max(count, 2 * items.capacity()), kMaxArrayItems);
    if (capacity > count) {
        const std::size_t bytes = arrayBytes(capacity, upper.capacity());
        // Spare room is taken with tryTake, so a tight budget falls back to exactly count instead
        // of failing. When the take succeeds, counted is raised, so the recount in reserveBudget
        // finds nothing more to take.
        if (bytes > counted && !memory::tryTake(bytes - counted))
            capacity = count;
        else
            counted = std::max(counted, bytes);
    }
    reserveBudget(capacity);
}

void ArrayData::account()
{
    recount(counted, arrayBytes(items.capacity(), upper.capacity()));
}

void ArrayData::resizeItems(std::size_t count)
{
    // Items are made in pieces of work::kChunk, each one reported. A stop thrown between pieces
    // keeps the items already made.
    while (items.size() < count) {
        const std::size_t n = std::min(work::kChunk, count - items.size());
        items.resize(items.size() + n);
        work::report(n);
    }
    // Items let go cannot be kept: a stop waits for the end.
    while (items.size() > count) {
        const std::size_t n = std::min(work::kChunk, items.size() - count);
        items.resize(items.size() - n);
        work::reportQuietly(n);
    }
}

ArrayData::~ArrayData()
{
    // The items are trimmed in reported pieces, leaving at most one piece for the vector's own
    // destruction. All of counted then goes back to the budget.
    while (items.size() > work::kChunk) {
        items.resize(items.size() - work::kChunk);
        work::reportQuietly(work::kChunk);
    }
    memory::give(counted);
}

Value Value::currencyValue(__int128 tenThousandths)
{
    // The check is done in 128 bits, so a result just outside the 64-bit range raises Overflow
    // instead of wrapping.
    if (tenThousandths < INT64_MIN || tenThousandths > INT64_MAX)
        err::raise(err::Overflow);
    return currency(static_cast<std::int64_t>(tenThousandths));
}

Value Value::currencyFromDouble(double d)
{
    const double scaled = std::round(d * 10000.0);
    // The test is written as a negated less-than, so a NaN also fails it and raises Overflow.
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        err::raise(err::Overflow);
    return currency(static_cast<std::int64_t>(scaled));
}

Value Value::number(double d)
{
    if (!std::isfinite(d))
        err::raise(err::Overflow);
    Value v;
    v.m_type = VT::Double;
    v.m_double = d;
    return v;
}

Value Value::single(double d)
{
    // A finite double beyond FLT_MAX is refused before the narrowing cast. The stored value is the
    // float-rounded number, kept as a double.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        err::raise(err::Overflow);
    Value v;
    v.m_type = VT::Single;
    v.m_double = static_cast<double>(static_cast<float>(d));
    return v;
}

Value Value::date(double d)
{
    if (!std::isfinite(d) || !validYear(d))
        err::raise(err::Overflow);
    Value v;
    v.m_type = VT::Date;
    v.m_double = d;
    return v;
}

Value Value::string(String s)
{
    if (s.size() > kMaxStringLength)
        err::raise(err::OutOfMemory);
    auto* data = new StringData;
    data->text = std::move(s);
    try {
        // The record is counted before it gets its reference. If counting fails, counted is still
        // zero, so deleting the record gives nothing back.
        data->account();
    } catch (...) {
        delete data;
        throw;
    }
    data->refs = 1;
    Value v;
    v.m_type = VT::String;
    v.m_counted = true;
    v.m_str = data;
    return v;
}

Value Value::string(const char* ascii)
{
    return string(fromAscii(ascii));
}

Value Value::object(ScriptObject* o)
{
    Value v;
    v.m_type = VT::Object;
    v.m_obj = o;
    // A null pointer stays uncounted, so Nothing is never retained or released.
    if (o) {
        o->addRef();
        v.m_counted = true;
    }
    return v;
}

Value Value::array(ArrayData* a)
{
    Value v;
    v.m_type = VT::Array;
    v.m_arr = a;
    // Unlike object, `a` must not be null, because its count is raised unconditionally.
    ++a->refs;
    v.m_counted = true;
    return v;
}

Value Value::integral(std::int64_t v, VT atLeast)
{
    // For example, 40000 is too wide for Integer and becomes Long, while 3000000000 becomes
    // Double. Passing atLeast Long skips the Integer step.
    if (atLeast == VT::Integer && v >= -32768 && v <= 32767)
        return integer(static_cast<std::int16_t>(v));
    if (atLeast != VT::Double && v >= INT32_MIN && v <= INT32_MAX)
        return longValue(static_cast<std::int32_t>(v));
    return number(static_cast<double>(v));
}

bool Value::isNumber() const
{
    switch (m_type) {
    case VT::Integer:
    case VT::Long:
    case VT::Single:
    case VT::Double:
    case VT::Currency:
    case VT::Date:
    case VT::Boolean:
    case VT::Byte: return true;
    default: return false;
    }
}

void Value::retain() const noexcept
{
    // This runs only for counted values, so m_obj is never null on the Object branch.
    switch (m_type) {
    case VT::String: ++m_str->refs; break;
    case VT::Object: m_obj->addRef(); break;
    case VT::Array: ++m_arr->refs; break;
    default: break;
    }
}

void Value::drop() noexcept
{
    switch (m_type) {
    case VT::String:
        if (--m_str->refs == 0)
            delete m_str;
        break;
    case VT::Object: m_obj->release(); break;
    case VT::Array:
        // An array still held by an ArrayPin survives its last reference, and the pin's destructor
        // destroys it later.
        if (--m_arr->refs == 0 && m_arr->pins == 0)
            destroy(m_arr);
        break;
    default: break;
    }
    m_counted = false;
}

namespace {

// Records whose last reference went while another was being deleted, in
// lists linked through the records themselves: burying one allocates
// nothing, so it cannot fail.
struct Graveyard {
    bool active = false;
    ArrayData* arrays = nullptr;
    ScriptObject* objects = nullptr;
};

thread_local Graveyard t_graveyard;

} // namespace

void destroy(ArrayData* a) noexcept
{
    Graveyard& g = t_graveyard;
    if (g.active) {
        a->nextDead = g.arrays;
        g.arrays = a;
        return;
    }
    // An outer deletion is the one that sets active. Its final call with a null object drains
    // everything that deleting `a` queued.
    g.active = true;
    delete a;
    g.active = false;
    destroy(static_cast<ScriptObject*>(nullptr)); // what went with it
}

void destroy(ScriptObject* o) noexcept
{
    Graveyard& g = t_graveyard;
    if (g.active) {
        o->m_nextDead = g.objects;
        g.objects = o;
        return;
    }
    g.active = true;
    delete o;
    // Queued records are deleted one at a time while active stays true, so anything they release
    // joins the lists instead of nesting. The loop ends only when both lists are empty.
    while (g.arrays || g.objects) {
        if (g.arrays) {
            ArrayData* a = g.arrays;
            g.arrays = a->nextDead;
            delete a;
        } else {
            ScriptObject* dead = g.objects;
            g.objects = dead->m_nextDead;
            delete dead;
        }
    }
    g.active = false;
}

double Value::toDouble() const
{
    switch (m_type) {
    case VT::Empty: return 0;
    case VT::Integer:
    case VT::Long:
    case VT::Boolean:
    case VT::Byte: return static_cast<double>(m_int);
    case VT::Single:
    case VT::Double:
    case VT::Date: return m_double;
    // For example, 12345 ten-thousandths gives 1.2345.
    case VT::Currency: return static_cast<double>(m_int) / 10000.0;
    case VT::String: {
        double d;
        if (parseNumber(m_str->text, d))
            return d;
        err::raise(err::TypeMismatch);
    }
    case VT::Null: err::raise(err::InvalidNull);
    case VT::Object: return resolved().toDouble();
    default: err::raise(err::TypeMismatch);
    }
}

std::int32_t Value::toLong() const
{
    if (m_type == VT::Integer || m_type == VT::Long || m_type == VT::Byte || m_type == VT::Boolean)
        return static_cast<std::int32_t>(m_int);
    // Integer-held types return directly. Others round half to even first, so 2.5 gives 2 and 3.5
    // gives 4. The negated range test also sends NaN to Overflow.
    const double d = roundHalfEven(toDouble());
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        err::raise(err::Overflow);
    return static_cast<std::int32_t>(d);
}

std::int16_t Value::toInteger() const
{
    const double d = m_type == VT::Integer ? static_cast<double>(m_int) : roundHalfEven(toDouble());
    if (!(d >= -32768.0 && d <= 32767.0))
        err::raise(err::Overflow);
    return static_cast<std::int16_t>(d);
}

bool Value::toBool() const
{
    switch (m_type) {
    case VT::Empty: return false;
    case VT::Integer:
    case VT::Long:
    case VT::Boolean:
    case VT::Byte:
    case VT::Currency: return m_int != 0;
    case VT::Single:
    case VT::Double:
    case VT::Date: return m_double != 0;
    case VT::String: {
        // The words true and false are tried before any number. A numeric text such as "0" then
        // converts through its value.
        if (compareText(m_str->text, u"true") == 0)
            return true;
        if (compareText(m_str->text, u"false") == 0)
            return false;
        double d;
        if (parseNumber(m_str->text, d))
            return d != 0;
        err::raise(err::TypeMismatch);
    }
    case VT::Null: err::raise(err::InvalidNull);
    case VT::Object: return resolved().toBool();
    default: err::raise(err::TypeMismatch);
    }
}

String Value::toString() const
{
    switch (m_type) {
    case VT::Empty: return {};
    case VT::Integer:
    case VT::Long:
    case VT::Byte: return fromAscii(std::to_string(m_int));
    case VT::Boolean: return m_int ? u"True" : u"False";
    case VT::Single: return formatNumber(m_double, 7);
    case VT::Double: return formatNumber(m_double, 15);
    case VT::Currency: {
        // Exact: whole units and up to four decimals.
        const std::uint64_t a =
            m_int < 0 ? 0 - static_cast<std::uint64_t>(m_int) : static_cast<std::uint64_t>(m_int);
        std::string s = (m_int < 0 ? "-" : "") + std::to_string(a / 10000);
        if (a % 10000) {
            // Adding 10000 pads the fraction to four digits. For example, 5 gives "0005", and 5000
            // gives "5000", which is trimmed to "5", so 15000 prints as "1.5".
            std::string fraction = std::to_string(10000 + a % 10000).substr(1);
            while (fraction.back() == '0')
                fraction.pop_back();
            s += "." + fraction;
        }
        return fromAscii(s);
    }
    case VT::Date: return formatDate(m_double);
    case VT::String: return m_str->text;
    case VT::Null: err::raise(err::InvalidNull);
    case VT::Object: return resolved().toString();
    default: err::raise(err::TypeMismatch);
    }
}

std::string Value::toUtf8() const
{
    return vbs::toUtf8(toString());
}

ScriptObject* Value::toObject() const
{
    // Nothing raises Object variable not set, and any non-object raises Object required.
    if (m_type != VT::Object || !m_obj)
        err::raise(m_type == VT::Object ? err::ObjectNotSet : err::ObjectRequired);
    return m_obj;
}

Value Value::resolved() const
{
    if (m_type != VT::Object)
        return *this;
    if (!m_obj)
        err::raise(err::ObjectNotSet);
    Ref<ScriptObject> keep(m_obj);
    Value v = m_obj->get("", {});
    // A default value that is itself an object is refused with Type mismatch instead of being
    // resolved again.
    if (v.isObject())
        err::raise(err::TypeMismatch);
    return v;
}

String& Value::uniqueString()
{
    // The copy's room is counted first, and then it is filled piece by piece. Any failure deletes
    // the copy and leaves the shared record untouched. The shared record loses its reference only
    // once the copy is complete.
    if (m_str->refs > 1) {
        auto* copy = new StringData;
        try {
            copy->reserveBudget(m_str->text.size());
        } catch (...) {
            delete copy;
            throw;
        }
        try {
            appendCounted(copy->text, m_str->text);
        } catch (...) {
            delete copy;
            throw;
        }
        copy->refs = 1;
        --m_str->refs;
        m_str = copy;
    }
    return m_str->text;
}

ArrayData& Value::uniqueArray()
{
    if (m_arr->refs > 1) {
        auto* copy = new ArrayData;
        copy->fixed = m_arr->fixed;
        try {
            // upper is copied before reserveBudget, so the bytes counted for the copy include its
            // bounds' storage.
            copy->upper = m_arr->upper;
            copy->reserveBudget(m_arr->items.size());
            // A long array is copied a piece at a time, each piece
            // reported as work.
            const auto& from = m_arr->items;
            while (copy->items.size() < from.size()) {
                const std::size_t at = copy->items.size();
                const std::size_t n = std::min(work::kChunk, from.size() - at);
                // The items are copied, not moved, because the shared record keeps its own. Each
                // copy adds a reference to any string, object or array it holds.
                copy->items.insert(copy->items.end(),
                                   from.begin() + static_cast<std::ptrdiff_t>(at),
                                   from.begin() + static_cast<std::ptrdiff_t>(at + n));
                work::report(n);
            }
        } catch (...) {
            delete copy;
            throw;
        }
        copy->refs = 1;
        --m_arr->refs;
        m_arr = copy;
    }
    return *m_arr;
}

std::size_t ArrayData::itemCount(const std::vector<std::int32_t>& upper)
{
    // A bound of -1 gives a dimension with no items. The product is taken in double so that many
    // large bounds cannot wrap. For example, bounds {2, 3} give 3 * 4 = 12 items.
    if (upper.empty() || upper.size() > 60)
        err::raise(err::Subscript);
    double count = 1;
    for (std::int32_t u : upper) {
        if (u < -1)
            err::raise(err::Subscript);
        count *= static_cast<double>(u) + 1;
    }
    if (count > static_cast<double>(kMaxArrayItems))
        err::raise(err::OutOfMemory);
    return static_cast<std::size_t>(count);
}

ArrayData* ArrayData::make(const std::vector<std::int32_t>& upper, bool fixed)
{
    const std::size_t count = itemCount(upper);
    auto* a = new ArrayData;
    try {
        a->upper = upper;
        // Room is counted and reserved before the items are made, so resizeItems does not
        // reallocate. fixed is set only once the array is complete.
        a->reserveBudget(count);
        a->resizeItems(count);
    } catch (...) {
        delete a;
        throw;
    }
    a->fixed = fixed;
    return a;
}

ArrayData* ArrayData::unallocated()
{
    auto* a = new ArrayData;
    try {
        // With no items and no bounds, only the record's own block is counted.
        a->account();
    } catch (...) {
        delete a;
        throw;
    }
    return a;
}

Value ArrayData::fromItems(std::vector<Value> items)
{
    if (items.size() > kMaxArrayItems)
        err::raise(err::OutOfMemory);
    auto* a = new ArrayData;
    try {
        // The cast comes before the subtraction, so an empty list gives an upper bound of -1,
        // which is an array of zero length.
        a->upper = {static_cast<std::int32_t>(items.size()) - 1};
        a->items = std::move(items);
        a->account();
    } catch (...) {
        delete a;
        throw;
    }
    return Value::array(a);
}

std::size_t ArrayData::offset(std::span<const Value> indices) const
{
    if (indices.size() != upper.size())
        err::raise(err::Subscript);
    std::size_t off = 0;
    // The walk runs from the last dimension down, so the first index varies fastest. For example,
    // with bounds {2, 3} and indices (1, 2), off is 2 and then 2 * 3 + 1 = 7.
    for (std::size_t d = upper.size(); d-- > 0;) {
        // Indices go through toLong, so a fractional index rounds half to even before the bounds
        // check.
        const std::int32_t i = indices[d].toLong();
        if (i < 0 || i > upper[d])
            err::raise(err::Subscript);
        off = off * (static_cast<std::size_t>(upper[d]) + 1) + static_cast<std::size_t>(i);
    }
    return off;
}

ArrayPin::ArrayPin(ArrayData* a) : m_array(a)
{
    if (m_array)
        ++m_array->pins;
}

ArrayPin::~ArrayPin()
{
    // The array is destroyed by whichever goes last, its pins or its references.
    if (m_array && --m_array->pins == 0 && m_array->refs == 0)
        destroy(m_array);
}

const char* typeName(VT t)
{
    switch (t) {
    case VT::Empty: return "Empty";
    case VT::Null: return "Null";
    case VT::Integer: return "Integer";
    case VT::Long: return "Long";
    case VT::Single: return "Single";
    case VT::Double: return "Double";
    case VT::Currency: return "Currency";
    case VT::Date: return "Date";
    case VT::String: return "String";
    case VT::Object: return "Object";
    case VT::Error: return "Error";
    case VT::Boolean: return "Boolean";
    case VT::Byte: return "Byte";
    case VT::Array: return "Variant()";
    }
    return "Empty";
}

// ---- ScriptObject and ScriptHost defaults ----

void* ScriptObject::operator new(std::size_t size)
{
    // The budget is taken before allocating and given back if the allocation throws, so a failed
    // new leaves the count unchanged.
    memory::take(memory::block(size));
    try {
        return ::operator new(size);
    } catch (...) {
        memory::give(memory::block(size));
        throw;
    }
}

void ScriptObject::operator delete(void* p, std::size_t size) noexcept
{
    memory::give(memory::block(size));
    ::operator delete(p);
}

void ScriptObject::lastReleased() noexcept
{
    // The final release goes through destroy, so chains of objects are deleted one after another
    // instead of nested.
    destroy(this);
}

void ScriptObject::put(std::string_view, Args, const Value&, bool)
{
    err::raise(err::NoSuchMember);
}

bool ScriptObject::items(std::vector<Value>&)
{
    return false;
}

std::optional<String> ScriptHost::inputBox(const String&, const String&, const String&)
{
    return std::nullopt;
}

} // namespace vbs
