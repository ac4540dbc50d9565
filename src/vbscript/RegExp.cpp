// The RegExp object (New RegExp, CreateObject("VBScript.RegExp")) with its
// Match, MatchCollection and SubMatches objects, on the standard library's
// ECMAScript regular expressions, whose syntax the language's patterns
// share.

#include "vbscript/Objects.h"
#include "vbscript/Text.h"

#include <exception>
#include <memory>
#include <optional>
#include <regex>

#include <pthread.h>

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

// The standard matcher backtracks by recursion, once or more per character
// of the text (and of the pattern when it compiles): it runs on a stack as
// large as the text needs, on a thread of its own when the caller's stack is
// too small. Texts longer than kMaxBacktrackText use the library's automaton
// matcher, which does not recurse per character but prefers the longest of
// several alternatives.
constexpr std::size_t kStackPerCharacter = 4096;
constexpr std::size_t kBaseStack = 1024 * 1024;
constexpr std::size_t kMaxBacktrackText = 50000;
constexpr std::size_t kMaxText = 1000000;
constexpr std::size_t kMaxPattern = 32768;

template <class R> struct StackJob {
    R (*run)(void*);
    void* context;
    std::optional<R> result;
    std::exception_ptr error;
};

template <class R> void* runJob(void* p)
{
    auto* job = static_cast<StackJob<R>*>(p);
    try {
        job->result = job->run(job->context);
    } catch (...) {
        job->error = std::current_exception();
    }
    return nullptr;
}

// Calls f with at least `bytes` of stack.
template <class F> auto withStack(std::size_t bytes, F f) -> decltype(f())
{
    using R = decltype(f());
    if (remainingStack() > bytes)
        return f();
    StackJob<R> job{[](void* c) -> R { return (*static_cast<F*>(c))(); }, &f, {}, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes + kBaseStack);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, &runJob<R>, &job);
    pthread_attr_destroy(&attr);
    if (failed)
        err::raise(err::OutOfMemory);
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
    return std::move(*job.result);
}

// Numbers in a pattern (back-references \12, repeats {2,5}) stay small: the
// library reads longer ones past its integers and expands repeats into as
// many states.
constexpr std::size_t kMaxRepeat = 10000;

void checkPattern(const String& p)
{
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] < '0' || p[i] > '9' || (i > 0 && p[i - 1] >= '0' && p[i - 1] <= '9'))
            continue;
        std::size_t j = i;
        std::size_t value = 0;
        while (j < p.size() && p[j] >= '0' && p[j] <= '9' && value <= kMaxRepeat)
            value = value * 10 + static_cast<std::size_t>(p[j++] - '0');
        const char16_t before = i > 0 ? p[i - 1] : u' ';
        if (value > kMaxRepeat && (before == '\\' || before == '{' || before == ','))
            err::raise(err::RegExpSyntax);
    }
}

// A match as plain data, made where the matcher ran.
struct Found {
    std::size_t position;
    std::wstring value;
    std::vector<std::optional<std::wstring>> groups;
};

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
    explicit Match(const Found& f) : m_index(f.position)
    {
        m_value = narrow(f.value);
        std::vector<Value> subs;
        for (const auto& g : f.groups)
            subs.push_back(g ? Value::string(narrow(*g)) : Value());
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
            const std::wregex& re = regex(s.size());
            return Value::boolean(guarded(s.size(), [&] { return std::regex_search(s, re); }));
        }
        if (name == "execute") {
            requireArgs(a, 1, 1);
            return execute(text(a[0]));
        }
        if (name == "replace") {
            requireArgs(a, 2, 2);
            const std::wstring s = text(a[0]);
            const std::wstring with = wide(a[1].toString());
            const std::wregex& re = regex(s.size());
            const auto flags = m_global ? std::regex_constants::format_default
                                        : std::regex_constants::format_first_only;
            const std::wstring out =
                guarded(s.size(), [&] { return std::regex_replace(s, re, with, flags); });
            if (out.size() > kMaxStringLength)
                err::raise(err::OutOfMemory);
            return Value::string(narrow(out));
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

    // Runs a matcher over a text of the length with the stack it needs.
    template <class F> static auto guarded(std::size_t length, F f) -> decltype(f())
    {
        try {
            return withStack(std::min(length, kMaxBacktrackText) * kStackPerCharacter, f);
        } catch (const std::regex_error&) {
            err::raise(err::RegExpSyntax);
        }
    }

    const std::wregex& regex(std::size_t textLength)
    {
        if (m_pattern.size() > kMaxPattern)
            err::raise(err::RegExpSyntax);
        checkPattern(m_pattern);
        auto flags = std::regex::ECMAScript;
        if (m_ignoreCase)
            flags |= std::regex::icase;
        if (m_multiline)
            flags |= std::regex::multiline;
        const bool automaton = textLength > kMaxBacktrackText;
        std::unique_ptr<std::wregex>& slot = automaton ? m_automaton : m_compiled;
        if (!slot) {
            if (automaton)
                flags |= std::regex_constants::__polynomial;
            const std::wstring pattern = wide(m_pattern);
            slot = guarded(pattern.size(),
                           [&] { return std::make_unique<std::wregex>(pattern, flags); });
        }
        return *slot;
    }

    Value execute(const std::wstring& s)
    {
        const std::wregex& re = regex(s.size());
        const bool global = m_global;
        const std::vector<Found> found = guarded(s.size(), [&] {
            std::vector<Found> out;
            for (auto it = std::wsregex_iterator(s.begin(), s.end(), re);
                 it != std::wsregex_iterator(); ++it) {
                Found f{static_cast<std::size_t>(it->position(0)), it->str(0), {}};
                for (std::size_t i = 1; i < it->size(); ++i)
                    f.groups.push_back((*it)[i].matched ? std::optional<std::wstring>(it->str(i))
                                                        : std::nullopt);
                out.push_back(std::move(f));
                if (!global || out.size() >= kMaxArrayItems)
                    break;
            }
            return out;
        });
        std::vector<Value> matches;
        for (const Found& f : found)
            matches.push_back(Value::object(new Match(f)));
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
