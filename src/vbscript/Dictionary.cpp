// Scripting.Dictionary: items by key, in the order they were added. Keys
// are numbers (1 and 1.0 are one key), texts (compared by CompareMode) or
// objects (by identity).
//
// The entries lie in a list in the order they were added; the index is an
// open-addressed table of positions in that list, and the keys are the
// entries' own values. A key costs no memory of its own beyond its entry,
// so that a dictionary of millions of keys is made and freed quickly.

#include "vbscript/Objects.h"
#include "vbscript/Text.h"
#include "vbscript/Work.h"

#include <cmath>
#include <cstring>

namespace vbs {

namespace {

// A key as the index sees it: what two equal keys share.
struct Key {
    enum Kind { Empty, Null, Number, Text, Object } kind = Empty;
    double number = 0;
    std::u16string_view text;
    const void* object = nullptr;
};

class Dictionary : public Container {
public:
    explicit Dictionary(Runtime& rt) : Container(&rt) {}
    ~Dictionary() override
    {
        freeEntries();
        memory::give(m_counted);
    }

    Value get(std::string_view name, Args a) override
    {
        if (name.empty() || name == "item") {
            requireArgs(a, 1, 1);
            const Key k = key(a[0]);
            const std::size_t h = hash(k);
            if (const std::size_t at = find(k, h); at != npos)
                return m_entries[at].item;
            add(h, a[0], Value()); // reading a missing key adds it
            return {};
        }
        if (name == "add") {
            requireArgs(a, 2, 2);
            const Key k = key(a[0]);
            const std::size_t h = hash(k);
            if (find(k, h) != npos)
                err::raise(err::KeyExists);
            add(h, a[0], a[1]);
            return {};
        }
        if (name == "exists") {
            requireArgs(a, 1, 1);
            const Key k = key(a[0]);
            return Value::boolean(find(k, hash(k)) != npos);
        }
        if (name == "count") {
            requireArgs(a, 0, 0);
            return Value::longValue(static_cast<std::int32_t>(m_live));
        }
        if (name == "keys" || name == "items") {
            requireArgs(a, 0, 0);
            std::vector<Value> out;
            out.reserve(m_live);
            for (const Entry& e : m_entries) {
                if (e.live)
                    out.push_back(name == "keys" ? e.key : e.item);
                work(1);
            }
            return ArrayData::fromItems(std::move(out));
        }
        if (name == "remove") {
            requireArgs(a, 1, 1);
            const Key k = key(a[0]);
            const std::size_t slot = findSlot(k, hash(k));
            if (slot == npos)
                err::raise(err::ElementNotFound);
            const std::size_t at = m_slots[slot] - kFirst;
            m_slots[slot] = kGone;
            --m_live;
            Entry gone = std::move(m_entries[at]);
            m_entries[at] = Entry();
            compact();
            return {};
        }
        if (name == "removeall") {
            requireArgs(a, 0, 0);
            clearContents();
            work(0); // a stop given while the entries went ends the script now
            return {};
        }
        if (name == "comparemode") {
            requireArgs(a, 0, 0);
            return Value::longValue(m_compareMode);
        }
        err::raise(err::NoSuchMember);
    }

    void put(std::string_view name, Args a, const Value& value, bool) override
    {
        if (name.empty() || name == "item") {
            requireArgs(a, 1, 1);
            const Key k = key(a[0]);
            const std::size_t h = hash(k);
            if (const std::size_t at = find(k, h); at != npos)
                m_entries[at].item = value;
            else
                add(h, a[0], value);
            return;
        }
        if (name == "key") {
            requireArgs(a, 1, 1);
            const Key k = key(a[0]);
            const std::size_t slot = findSlot(k, hash(k));
            if (slot == npos)
                err::raise(err::ElementNotFound);
            const Key renamed = key(value);
            const std::size_t h = hash(renamed);
            if (find(renamed, h) != npos)
                err::raise(err::KeyExists);
            const std::size_t at = m_slots[slot] - kFirst;
            m_slots[slot] = kGone;
            m_entries[at].key = value;
            m_entries[at].hash = h;
            place(at);
            return;
        }
        if (name == "comparemode") {
            requireArgs(a, 0, 0);
            const std::int32_t mode = value.toLong();
            if (m_live != 0 || mode < 0)
                err::raise(err::InvalidCall);
            m_compareMode = mode;
            return;
        }
        err::raise(err::NoSuchMember);
    }

    String typeName() const override { return u"Dictionary"; }

    bool items(std::vector<Value>& out) override
    {
        for (const Entry& e : m_entries) {
            if (e.live)
                out.push_back(e.key);
            work(1);
        }
        return true;
    }

    void clearContents() override { freeEntries(); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Slot values: empty, an entry removed, or kFirst + the entry's place.
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kGone = 1;
    static constexpr std::uint32_t kFirst = 2;

    struct Entry {
        Value key;
        Value item;
        std::size_t hash = 0;
        bool live = false;
    };

    // Work on the entries, counted as the running script's work: a long
    // list lets the host keep its windows alive and a stop reach it.
    void work(std::size_t units)
    {
        if (runtime)
            runtime->work(units);
    }

    // The entries go a piece at a time, each piece reported: freeing
    // millions of keys keeps the host's windows alive, and a stop given
    // meanwhile is acted on when they are gone. The list is taken out
    // first: nothing freed can reach a half-freed dictionary.
    void freeEntries() noexcept
    {
        std::vector<Entry> gone;
        gone.swap(m_entries);
        std::vector<std::uint32_t>().swap(m_slots);
        m_live = 0;
        m_used = 0;
        while (!gone.empty()) {
            const std::size_t n = std::min(work::kChunk, gone.size());
            gone.resize(gone.size() - n);
            work::reportQuietly(n);
        }
    }

    Key key(const Value& v) const
    {
        Key k;
        switch (v.type()) {
        case VT::Empty: k.kind = Key::Empty; break;
        case VT::Null: k.kind = Key::Null; break;
        case VT::String:
            k.kind = Key::Text;
            k.text = v.str();
            break;
        case VT::Object:
            k.kind = Key::Object;
            k.object = v.obj();
            break;
        case VT::Array:
        case VT::Error: err::raise(err::TypeMismatch);
        default:
            k.kind = Key::Number;
            k.number = v.toDouble();
            if (k.number == 0)
                k.number = 0; // -0 and 0 are one key
            break;
        }
        return k;
    }

    std::size_t hash(const Key& k) const
    {
        switch (k.kind) {
        case Key::Number: {
            std::uint64_t bits;
            std::memcpy(&bits, &k.number, sizeof bits);
            return mix(bits);
        }
        case Key::Text: {
            // FNV-1a over the characters, folded when case is ignored.
            std::uint64_t h = 0xcbf29ce484222325u;
            for (char16_t c : k.text)
                h = (h ^ (m_compareMode >= 1 ? foldChar(c) : c)) * 0x100000001b3u;
            return mix(h);
        }
        case Key::Object: return mix(reinterpret_cast<std::uintptr_t>(k.object));
        default: return mix(static_cast<std::uint64_t>(k.kind));
        }
    }

    static std::size_t mix(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdu;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }

    bool same(const Key& k, const Value& v) const
    {
        const Key e = key(v);
        if (k.kind != e.kind)
            return false;
        switch (k.kind) {
        case Key::Number: return k.number == e.number;
        case Key::Text:
            return m_compareMode >= 1 ? compareText(k.text, e.text) == 0 : k.text == e.text;
        case Key::Object: return k.object == e.object;
        default: return true;
        }
    }

    // The slot that holds the key, or npos.
    std::size_t findSlot(const Key& k, std::size_t h) const
    {
        if (m_slots.empty())
            return npos;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint32_t s = m_slots[i];
            if (s == kEmpty)
                return npos;
            if (s != kGone) {
                const Entry& e = m_entries[s - kFirst];
                if (e.hash == h && same(k, e.key))
                    return i;
            }
        }
    }

    // The entry's place in the list, or npos.
    std::size_t find(const Key& k, std::size_t h) const
    {
        const std::size_t slot = findSlot(k, h);
        return slot == npos ? npos : m_slots[slot] - kFirst;
    }

    // Puts the entry at `at` (whose key is not in the index) into the index.
    void place(std::size_t at)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = m_entries[at].hash & mask;; i = (i + 1) & mask) {
            if (m_slots[i] == kEmpty)
                ++m_used;
            if (m_slots[i] == kEmpty || m_slots[i] == kGone) {
                m_slots[i] = static_cast<std::uint32_t>(at + kFirst);
                return;
            }
        }
    }

    // Slots for an index of `entries` keys with room for as many more.
    static std::size_t slotsFor(std::size_t entries)
    {
        std::size_t size = 16;
        while (size < 4 * entries)
            size *= 2;
        return size;
    }

    // Builds the index anew from the entries into `slots` (all empty).
    void reindex(std::vector<std::uint32_t> slots)
    {
        m_slots.swap(slots);
        m_used = 0;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].live)
                place(i);
        work(m_entries.size());
    }

    void add(std::size_t h, const Value& keyValue, const Value& item)
    {
        if (m_entries.size() >= kMaxArrayItems)
            err::raise(err::OutOfMemory);
        if ((m_entries.size() + 1) * kEntryBytes > m_counted) {
            const std::size_t more = kEntryBytes * 8;
            memory::take(more);
            m_counted += more;
        }
        // The index has room first, then the entry goes in: memory may run
        // out at either, and the two must stay in step.
        if ((m_used + 1) * 2 > m_slots.size())
            reindex(std::vector<std::uint32_t>(slotsFor(m_live + 1), kEmpty));
        m_entries.push_back(Entry{keyValue, item, h, true});
        place(m_entries.size() - 1);
        ++m_live;
    }

    // Drops removed entries once they are many, keeping the order.
    void compact()
    {
        if (m_entries.size() < 64 || m_live * 2 > m_entries.size())
            return;
        // Memory first: when there is none, nothing has changed.
        std::vector<Entry> kept;
        kept.reserve(m_live);
        std::vector<std::uint32_t> slots(slotsFor(m_live), kEmpty);
        for (Entry& e : m_entries)
            if (e.live)
                kept.push_back(std::move(e));
        m_entries.swap(kept);
        reindex(std::move(slots));
    }

    // An entry's share of memory: the entry in a list that grows by
    // doubling, and its share of an index kept at most half full that also
    // grows by doubling.
    static constexpr std::size_t kEntryBytes = 2 * sizeof(Entry) + 8 * sizeof(std::uint32_t);
    std::size_t m_counted = 0; // bytes taken from the budget
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots; // a power of two of them, or none
    std::size_t m_live = 0;             // entries not removed
    std::size_t m_used = 0;             // slots not empty (removed ones too)
    std::int32_t m_compareMode = 0;
};

} // namespace

ScriptObject* makeDictionary(Runtime& rt)
{
    return new Dictionary(rt);
}

} // namespace vbs
