// The RegExp object (New RegExp, CreateObject("VBScript.RegExp")) with its
// Match, MatchCollection and SubMatches objects, on the standard library's
// ECMAScript regular expressions, whose syntax the language's patterns
// share.

#include "vbscript/Objects.h"
#include "vbscript/Text.h"

#include <memory>
#include <regex>

namespace vbs {

namespace {

std::wstring wide(const String& s)
{
    return std::wstring(s.begin(), s.end()); // one to one, so positions stay
}

String narrow(const std::wstring& s)
{
    String out;
    out.reserve(s.size());
    for (wchar_t c : s)
        out += static_cast<char16_t>(c);
    return out;
}

// The backtracking matcher recurses once per character; texts the stack
// cannot hold are matched by the automaton that does not (which prefers
// the longest of several alternatives).
constexpr std::size_t kStackPerCharacter = 640;
constexpr std::size_t kMaxText = 1000000;

class Collection : public ScriptObject {
public:
    Collection(std::vector<Value> items, String type) : m_items(std::move(items)), m_type(type) {}
    Value get(std::string_view name, Args a) override
    {
        if (name.empty() || name == "item") {
            requireArgs(a, 1, 1);
            const std::int32_t i = a[0].toLong();
            if (i < 0 || static_cast<std::size_t>(i) >= m_items.size())
                err::raise(err::InvalidCall);
            return m_items[static_cast<std::size_t>(i)];
        }
        if (name == "count") {
            requireArgs(a, 0, 0);
            return Value::longValue(static_cast<std::int32_t>(m_items.size()));
        }
        err::raise(err::NoSuchMember);
    }
    bool items(std::vector<Value>& out) override
    {
        out = m_items;
        return true;
    }
    String typeName() const override { return m_type; }

private:
    std::vector<Value> m_items;
    String m_type;
};

class Match : public ScriptObject {
public:
    Match(const std::wsmatch& m, std::size_t offset)
        : m_index(offset + static_cast<std::size_t>(m.position(0)))
    {
        m_value = narrow(m.str(0));
        std::vector<Value> subs;
        for (std::size_t i = 1; i < m.size(); ++i)
            subs.push_back(m[i].matched ? Value::string(narrow(m.str(i))) : Value());
        m_submatches = Ref<ScriptObject>(new Collection(std::move(subs), u"ISubMatches"));
    }
    Value get(std::string_view name, Args a) override
    {
        requireArgs(a, 0, 0);
        if (name.empty() || name == "value")
            return Value::string(m_value);
        if (name == "firstindex")
            return Value::longValue(static_cast<std::int32_t>(m_index));
        if (name == "length")
            return Value::longValue(static_cast<std::int32_t>(m_value.size()));
        if (name == "submatches")
            return Value::object(m_submatches.get());
        err::raise(err::NoSuchMember);
    }
    String typeName() const override { return u"IMatch2"; }

private:
    String m_value;
    std::size_t m_index;
    Ref<ScriptObject> m_submatches;
};

class RegExp : public ScriptObject {
public:
    Value get(std::string_view name, Args a) override
    {
        if (name == "pattern" || name == "ignorecase" || name == "global" || name == "multiline")
            requireArgs(a, 0, 0);
        if (name == "pattern")
            return Value::string(m_pattern);
        if (name == "ignorecase")
            return Value::boolean(m_ignoreCase);
        if (name == "global")
            return Value::boolean(m_global);
        if (name == "multiline")
            return Value::boolean(m_multiline);
        if (name == "test") {
            requireArgs(a, 1, 1);
            const std::wstring s = text(a[0]);
            try {
                return Value::boolean(std::regex_search(s, regex(s.size())));
            } catch (const std::regex_error&) {
                err::raise(err::RegExpSyntax);
            }
        }
        if (name == "execute") {
            requireArgs(a, 1, 1);
            return execute(text(a[0]));
        }
        if (name == "replace") {
            requireArgs(a, 2, 2);
            const std::wstring s = text(a[0]);
            const std::wstring with = wide(a[1].toString());
            try {
                const std::wstring out =
                    std::regex_replace(s, regex(s.size()), with,
                                       m_global ? std::regex_constants::format_default
                                                : std::regex_constants::format_first_only);
                if (out.size() > kMaxStringLength)
                    err::raise(err::OutOfMemory);
                return Value::string(narrow(out));
            } catch (const std::regex_error&) {
                err::raise(err::RegExpSyntax);
            }
        }
        err::raise(err::NoSuchMember);
    }

    void put(std::string_view name, Args a, const Value& value, bool) override
    {
        requireArgs(a, 0, 0);
        if (name == "pattern")
            m_pattern = value.toString();
        else if (name == "ignorecase")
            m_ignoreCase = value.toBool();
        else if (name == "global")
            m_global = value.toBool();
        else if (name == "multiline")
            m_multiline = value.toBool();
        else
            err::raise(err::NoSuchMember);
        m_compiled.reset();
        m_automaton.reset();
    }

    String typeName() const override { return u"IRegExp2"; }

private:
    static std::wstring text(const Value& v)
    {
        const String s = v.toString();
        if (s.size() > kMaxText)
            err::raise(err::OutOfMemory);
        return wide(s);
    }

    const std::wregex& regex(std::size_t textLength)
    {
        auto flags = std::regex::ECMAScript;
        if (m_ignoreCase)
            flags |= std::regex::icase;
        if (m_multiline)
            flags |= std::regex::multiline;
        try {
            if (remainingStack() > textLength * kStackPerCharacter) {
                if (!m_compiled)
                    m_compiled = std::make_unique<std::wregex>(wide(m_pattern), flags);
                return *m_compiled;
            }
            if (!m_automaton)
                m_automaton = std::make_unique<std::wregex>(
                    wide(m_pattern), flags | std::regex_constants::__polynomial);
            return *m_automaton;
        } catch (const std::regex_error&) {
            err::raise(err::RegExpSyntax);
        }
    }

    Value execute(const std::wstring& s)
    {
        std::vector<Value> matches;
        try {
            const std::wregex& re = regex(s.size());
            for (auto it = std::wsregex_iterator(s.begin(), s.end(), re);
                 it != std::wsregex_iterator(); ++it) {
                matches.push_back(Value::object(new Match(*it, 0)));
                if (!m_global || matches.size() >= kMaxArrayItems)
                    break;
            }
        } catch (const std::regex_error&) {
            err::raise(err::RegExpSyntax);
        }
        return Value::object(new Collection(std::move(matches), u"IMatchCollection2"));
    }

    String m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
    std::unique_ptr<std::wregex> m_compiled;
    std::unique_ptr<std::wregex> m_automaton;
};

} // namespace

ScriptObject* makeRegExp()
{
    return new RegExp;
}

} // namespace vbs
