// Scripting.Dictionary: items by key, in the order they were added. Keys
// are numbers (1 and 1.0 are one key), texts (compared by CompareMode) or
// objects (by identity).

#include "vbscript/Objects.h"
#include "vbscript/Text.h"

#include <unordered_map>

namespace vbs {

namespace {

struct Key {
    enum Kind { Empty, Null, Number, Text, Object } kind = Empty;
    double number = 0;
    String text;
    const void* object = nullptr;

    bool operator==(const Key& o) const
    {
        return kind == o.kind && number == o.number && text == o.text && object == o.object;
    }
};

struct KeyHash {
    std::size_t operator()(const Key& k) const
    {
        switch (k.kind) {
        case Key::Number: return std::hash<double>()(k.number);
        case Key::Text: return std::hash<String>()(k.text);
        case Key::Object: return std::hash<const void*>()(k.object);
        default: return static_cast<std::size_t>(k.kind);
        }
    }
};

class Dictionary : public Container {
public:
    explicit Dictionary(Runtime& rt) : Container(&rt) {}
    ~Dictionary() override { memory::give(m_counted); }

    Value get(std::string_view name, Args a) override
    {
        if (name.empty() || name == "item") {
            requireArgs(a, 1, 1);
            const Key k = key(a[0]);
            if (const auto it = m_index.find(k); it != m_index.end())
                return m_entries[it->second].item;
            add(k, a[0], Value()); // reading a missing key adds it
            return {};
        }
        if (name == "add") {
            requireArgs(a, 2, 2);
            const Key k = key(a[0]);
            if (m_index.count(k))
                err::raise(err::KeyExists);
            add(k, a[0], a[1]);
            return {};
        }
        if (name == "exists") {
            requireArgs(a, 1, 1);
            return Value::boolean(m_index.count(key(a[0])) != 0);
        }
        if (name == "count") {
            requireArgs(a, 0, 0);
            return Value::longValue(static_cast<std::int32_t>(m_index.size()));
        }
        if (name == "keys" || name == "items") {
            requireArgs(a, 0, 0);
            std::vector<Value> out;
            out.reserve(m_index.size());
            for (const Entry& e : m_entries) {
                if (e.live)
                    out.push_back(name == "keys" ? e.key : e.item);
                work(1);
            }
            return ArrayData::fromItems(std::move(out));
        }
        if (name == "remove") {
            requireArgs(a, 1, 1);
            const auto it = m_index.find(key(a[0]));
            if (it == m_index.end())
                err::raise(err::ElementNotFound);
            Entry gone = std::move(m_entries[it->second]);
            m_entries[it->second] = Entry();
            m_textBytes -= std::min(m_textBytes, textBytes(it->first));
            m_index.erase(it);
            compact();
            return {};
        }
        if (name == "removeall") {
            requireArgs(a, 0, 0);
            const std::size_t entries = m_entries.size();
            clearContents();
            work(entries);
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
            if (const auto it = m_index.find(k); it != m_index.end())
                m_entries[it->second].item = value;
            else
                add(k, a[0], value);
            return;
        }
        if (name == "key") {
            requireArgs(a, 1, 1);
            const auto it = m_index.find(key(a[0]));
            if (it == m_index.end())
                err::raise(err::ElementNotFound);
            const Key renamed = key(value);
            if (m_index.count(renamed))
                err::raise(err::KeyExists);
            const std::size_t at = it->second;
            m_textBytes -= std::min(m_textBytes, textBytes(it->first));
            m_index.erase(it);
            m_entries[at].key = value;
            m_index[renamed] = at;
            m_textBytes += textBytes(renamed);
            return;
        }
        if (name == "comparemode") {
            requireArgs(a, 0, 0);
            const std::int32_t mode = value.toLong();
            if (!m_index.empty() || mode < 0)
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

    void clearContents() override
    {
        std::vector<Entry> gone;
        gone.swap(m_entries);
        m_index.clear();
        m_textBytes = 0;
    }

private:
    // Work on the entries, counted as the running script's work: a long
    // list lets the host keep its windows alive and a stop reach it.
    void work(std::size_t units)
    {
        if (runtime)
            runtime->work(units);
    }

    struct Entry {
        Value key;
        Value item;
        bool live = false;
    };

    Key key(const Value& v) const
    {
        Key k;
        switch (v.type()) {
        case VT::Empty: k.kind = Key::Empty; break;
        case VT::Null: k.kind = Key::Null; break;
        case VT::String:
            k.kind = Key::Text;
            k.text = m_compareMode >= 1 ? folded(v.str()) : v.str();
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
            break;
        }
        return k;
    }

    void add(const Key& k, const Value& keyValue, const Value& item)
    {
        if (m_entries.size() >= kMaxArrayItems)
            err::raise(err::OutOfMemory);
        const std::size_t text = textBytes(k);
        if ((m_entries.size() + 1) * kEntryBytes + m_textBytes + text > m_counted) {
            const std::size_t more = kEntryBytes * 8 + text;
            memory::take(more);
            m_counted += more;
        }
        // Entry first, then index: memory may run out at either, and the
        // two must stay in step.
        m_entries.push_back(Entry{keyValue, item, true});
        try {
            m_index[k] = m_entries.size() - 1;
        } catch (...) {
            m_entries.pop_back();
            throw;
        }
        m_textBytes += text;
    }

    // The index's own copy of a text key.
    static std::size_t textBytes(const Key& k)
    {
        return k.text.size() > String().capacity()
                   ? memory::block((k.text.size() + 1) * sizeof(char16_t))
                   : 0;
    }

    // Drops removed entries once they are many, keeping the order.
    void compact()
    {
        if (m_entries.size() < 64 || m_index.size() * 2 > m_entries.size())
            return;
        std::vector<Entry> kept;
        kept.reserve(m_index.size());
        for (Entry& e : m_entries)
            if (e.live)
                kept.push_back(std::move(e));
        m_entries.swap(kept);
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index[key(m_entries[i].key)] = i;
    }

    // An entry's share of memory: the entry in a list that grows by
    // doubling, its node in the index and its share of the index's buckets.
    static constexpr std::size_t kEntryBytes =
        2 * sizeof(Entry) +
        memory::block(sizeof(std::pair<const Key, std::size_t>) + 2 * sizeof(void*)) +
        2 * sizeof(void*);
    std::size_t m_counted = 0;   // bytes taken from the budget
    std::size_t m_textBytes = 0; // the index's text keys
    std::vector<Entry> m_entries;
    std::unordered_map<Key, std::size_t, KeyHash> m_index;
    std::int32_t m_compareMode = 0;
};

} // namespace

ScriptObject* makeDictionary(Runtime& rt)
{
    return new Dictionary(rt);
}

} // namespace vbs
