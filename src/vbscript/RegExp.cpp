// The RegExp object (New RegExp, CreateObject("VBScript.RegExp")) with its
// Match, MatchCollection and SubMatches objects, on PCRE2 with the
// JavaScript forms the language's patterns share. PCRE2 backtracks on the
// heap, not on the machine stack, and its memory comes out of the script's
// budget. Every pattern is compiled with callouts at the points a long
// match keeps passing: a match that runs long lets the host keep its
// windows alive and ends when the script is stopped.

#include "vbscript/Objects.h"
#include "vbscript/RegExpPattern.h"
#include "vbscript/Runtime.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdlib>
#include <exception>
#include <optional>

namespace vbs {

namespace {

constexpr std::size_t kMaxPattern = 32768;
// Callouts between two counts of steps (some tens of microseconds of
// matching), and the statements they count as for the step limit.
constexpr unsigned kCalloutsPerPoll = 4096;
constexpr std::uint64_t kStepsPerPoll = Runtime::kCheckInterval;

// PCRE2's memory (compiled patterns, match data, backtracking frames) is
// taken from the script's budget; a size header before each block says
// how much to give back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* budgetMalloc(PCRE2_SIZE size, void*)
{
    const std::size_t total = size + kHeader;
    if (total < size || !memory::tryTake(total))
        return nullptr;
    auto* base = static_cast<char*>(std::malloc(total));
    if (!base) {
        memory::give(total);
        return nullptr;
    }
    *reinterpret_cast<std::size_t*>(base) = total;
    return base + kHeader;
}

void budgetFree(void* p, void*)
{
    if (!p)
        return;
    char* base = static_cast<char*>(p) - kHeader;
    memory::give(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}

PCRE2_SPTR units(std::u16string_view s)
{
    return reinterpret_cast<PCRE2_SPTR>(s.data());
}

// Numbers in a pattern (back-references \12, repeats {2,5}) stay small:
// larger ones are taken as errors of the pattern.
constexpr std::size_t kMaxNumber = 10000;

void checkNumbers(const String& p)
{
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] < '0' || p[i] > '9' || (i > 0 && p[i - 1] >= '0' && p[i - 1] <= '9'))
            continue;
        std::size_t j = i;
        std::size_t value = 0;
        while (j < p.size() && p[j] >= '0' && p[j] <= '9' && value <= kMaxNumber)
            value = value * 10 + static_cast<std::size_t>(p[j++] - '0');
        const char16_t before = i > 0 ? p[i - 1] : u' ';
        if (value > kMaxNumber && (before == '\\' || before == '{' || before == ','))
            err::raise(err::RegExpSyntax);
    }
}

// What a callout sees: the runtime to ask whether the script goes on, and
// what it found out for the caller of pcre2_match. The count goes on from
// match to match, so that the many short matches of one Global Replace
// look at the stop request as one long match does.
struct Poll {
    Runtime* runtime = nullptr;
    unsigned count = 0;
    bool stopped = false;
    std::exception_ptr error;
};

int onCallout(pcre2_callout_block*, void* data)
{
    auto* poll = static_cast<Poll*>(data);
    if (!poll->runtime)
        return 0;
    // Steps are counted now and then; the stop and the host's turn are
    // looked at every time.
    const bool count = ++poll->count % kCalloutsPerPoll == 0;
    if (!count && !poll->runtime->wantsAttention())
        return 0;
    // Nothing may be thrown through the matcher: the outcome is kept for
    // the caller, and a negative answer abandons the match.
    try {
        if (poll->runtime->keepGoing(count ? kStepsPerPoll : 0))
            return 0;
        poll->stopped = true;
    } catch (...) {
        poll->error = std::current_exception();
    }
    return PCRE2_ERROR_CALLOUT;
}

// A match as plain data: its position, its text and its groups (nothing
// for a group that took no part).
struct Found {
    std::size_t position;
    String value;
    std::vector<std::optional<String>> groups;
};

class Collection : public ScriptObject {
public:
    Collection(std::vector<Value> items, const char16_t* type)
        : m_items(std::move(items)), m_type(type),
          m_counted(memory::block(m_items.capacity() * sizeof(Value)))
    {
        memory::take(m_counted);
    }
    ~Collection() override { memory::give(m_counted); }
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
    const char16_t* m_type;
    std::size_t m_counted; // the list's storage, taken from the budget
};

class Match : public ScriptObject {
public:
    explicit Match(const Found& f) : m_value(f.value), m_index(f.position)
    {
        if (m_value.capacity() > String().capacity())
            m_counted = memory::block((m_value.capacity() + 1) * sizeof(char16_t));
        memory::take(m_counted);
        std::vector<Value> subs;
        subs.reserve(f.groups.size());
        for (const auto& g : f.groups)
            subs.push_back(g ? Value::string(*g) : Value());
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
    ~Match() override { memory::give(m_counted); }
    String typeName() const override { return u"IMatch2"; }

private:
    String m_value;
    std::size_t m_index;
    std::size_t m_counted = 0; // the text's storage, taken from the budget
    Ref<ScriptObject> m_submatches;
};

// A compiled pattern with what matching it needs. Released by the runtime's
// end like any container, so that no callout reaches a runtime gone.
class RegExp : public Container {
public:
    explicit RegExp(Runtime& rt) : Container(&rt)
    {
        m_general = pcre2_general_context_create(&budgetMalloc, &budgetFree, nullptr);
        if (m_general) {
            m_compileContext = pcre2_compile_context_create(m_general);
            m_matchContext = pcre2_match_context_create(m_general);
        }
        if (!m_compileContext || !m_matchContext) {
            freeAll();
            err::raise(err::OutOfMemory);
        }
        // Lines end at CR, LF or CR LF for ^, $ and ".", as in the
        // language.
        pcre2_set_newline(m_compileContext, PCRE2_NEWLINE_ANYCRLF);
        // A match may run as long as the user lets it: no step or depth
        // limit of its own, the budget limits its memory.
        pcre2_set_match_limit(m_matchContext, UINT32_MAX);
        pcre2_set_depth_limit(m_matchContext, UINT32_MAX);
        pcre2_set_heap_limit(m_matchContext, static_cast<std::uint32_t>(kMemoryBudget / 1024));
    }
    ~RegExp() override { freeAll(); }
    void clearContents() override {}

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
            const TextArg s(a[0]);
            compile();
            return Value::boolean(find(s.view(), 0, 0));
        }
        if (name == "execute") {
            requireArgs(a, 1, 1);
            const TextArg s(a[0]);
            return execute(s.view());
        }
        if (name == "replace") {
            requireArgs(a, 2, 2);
            const TextArg s(a[0]);
            const TextArg with(a[1]);
            return replace(s.view(), with.view());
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
        freeCode();
    }

    String typeName() const override { return u"IRegExp2"; }

private:
    void freeCode()
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
        m_data = nullptr;
        m_code = nullptr;
    }

    void freeAll()
    {
        freeCode();
        pcre2_jit_stack_free(m_jitStack);
        pcre2_match_context_free(m_matchContext);
        pcre2_compile_context_free(m_compileContext);
        pcre2_general_context_free(m_general);
        m_jitStack = nullptr;
        m_matchContext = nullptr;
        m_compileContext = nullptr;
        m_general = nullptr;
    }

    void compile()
    {
        if (m_code)
            return;
        if (m_pattern.size() > kMaxPattern)
            err::raise(err::RegExpSyntax);
        checkNumbers(m_pattern);
        // JavaScript's forms: \uhhhh and \xhh, [] and [^], a back-reference
        // to a group not yet matched matches nothing, $ only at the end.
        std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS |
                                PCRE2_MATCH_UNSET_BACKREF | PCRE2_DOLLAR_ENDONLY;
        // Ignoring case folds every letter, as text comparison does: PCRE2
        // knows the case of letters beyond ASCII in UTF mode only. Texts
        // with a lone surrogate still match in their valid parts; \w, \d,
        // \s and \b keep to ASCII as in the language.
        if (m_ignoreCase)
            options |= PCRE2_CASELESS | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
        if (m_multiline)
            options |= PCRE2_MULTILINE;
        int error = 0;
        PCRE2_SIZE offset = 0;
        const String prepared = withStopPoints(m_pattern);
        m_code = pcre2_compile(units(prepared), prepared.size(), options, &error, &offset,
                               m_compileContext);
        if (!m_code && error == PCRE2_ERROR_PATTERN_TOO_LARGE) {
            // Too many stop points for the matcher's size limit: one at
            // each attempt only.
            const String plain = u"(?C)" + m_pattern;
            m_code = pcre2_compile(units(plain), plain.size(), options, &error, &offset,
                                   m_compileContext);
        }
        if (!m_code) {
            // A pattern too large for the matcher is a limit reached, not a
            // mistake in it.
            err::raise(error == PCRE2_ERROR_HEAP_FAILED || error == PCRE2_ERROR_PATTERN_TOO_LARGE
                           ? err::OutOfMemory
                           : err::RegExpSyntax);
        }
        m_data = pcre2_match_data_create_from_pattern(m_code, m_general);
        if (!m_data) {
            freeCode();
            err::raise(err::OutOfMemory);
        }
        // Without the compiler (no executable memory) the interpreter runs.
        pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
        if (!m_jitStack) {
            m_jitStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, m_general);
            if (m_jitStack)
                pcre2_jit_stack_assign(m_matchContext, nullptr, m_jitStack);
        }
    }

    // Looks for the next match from `start`; its bounds are then in
    // ovector(). Ends the script when it was stopped during the match.
    bool find(std::u16string_view s, std::size_t start, std::uint32_t options)
    {
        m_poll.runtime = runtime;
        m_poll.stopped = false;
        m_poll.error = nullptr;
        pcre2_set_callout(m_matchContext, &onCallout, &m_poll);
        int rc = pcre2_match(m_code, units(s), s.size(), start, options, m_data, m_matchContext);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) // too deep for the compiled code's stack
            rc = pcre2_match(m_code, units(s), s.size(), start, options | PCRE2_NO_JIT, m_data,
                             m_matchContext);
        if (rc >= 0)
            return true;
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        if (m_poll.error)
            std::rethrow_exception(m_poll.error);
        if (m_poll.stopped && runtime)
            runtime->stopNow();
        err::raise(err::OutOfMemory); // no memory, or a limit of the matcher
    }

    const PCRE2_SIZE* ovector() const { return pcre2_get_ovector_pointer(m_data); }
    std::size_t groupCount() const { return pcre2_get_ovector_count(m_data) - 1; }

    // Calls f for each match (the first only unless Global). After an
    // empty match the next one is first looked for at the same place, not
    // empty, and then from the next character on. Between matches the
    // script may be stopped: one Global Replace of millions of matches
    // ends with it.
    template <class F> void forEachMatch(std::u16string_view s, F f)
    {
        compile();
        const bool utf = m_ignoreCase;
        std::size_t start = 0;
        std::uint32_t options = 0;
        while (start <= s.size()) {
            if (!find(s, start, options)) {
                if (!options)
                    break;
                options = 0;
                // In UTF mode a surrogate pair is one character.
                start += utf && start + 1 < s.size() && isHighSurrogate(s[start]) &&
                                 isLowSurrogate(s[start + 1])
                             ? 2
                             : 1;
                continue;
            }
            const PCRE2_SIZE* ov = ovector();
            const std::size_t advanced = ov[1] > start ? ov[1] - start : 0;
            f(ov);
            if (!m_global)
                break;
            options = ov[0] == ov[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
            start = ov[1];
            if (runtime)
                runtime->work(advanced + 1);
        }
    }

    static bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
    static bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

    Value execute(std::u16string_view s)
    {
        std::vector<Value> matches;
        forEachMatch(s, [&](const PCRE2_SIZE* ov) {
            // A collection cannot hold more: the script learns it, rather
            // than getting the first matches only.
            if (matches.size() == kMaxArrayItems)
                err::raise(err::OutOfMemory);
            Found f{ov[0], String(s.substr(ov[0], ov[1] - ov[0])), {}};
            for (std::size_t g = 1; g <= groupCount(); ++g) {
                if (ov[2 * g] == PCRE2_UNSET)
                    f.groups.emplace_back();
                else
                    f.groups.emplace_back(String(s.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g])));
            }
            matches.push_back(Value::object(new Match(f)));
        });
        return Value::object(new Collection(std::move(matches), u"IMatchCollection2"));
    }

    // The text with each match replaced by `with`, in which $1 to $99 stand
    // for a group, $& for the match, $` and $' for the text before and
    // after it and $$ for "$".
    Value replace(std::u16string_view s, std::u16string_view with)
    {
        String out;
        std::size_t copied = 0;
        forEachMatch(s, [&](const PCRE2_SIZE* ov) {
            out.append(s.substr(copied, ov[0] - copied));
            expand(with, s, ov, out);
            copied = ov[1];
            if (out.size() > kMaxStringLength)
                err::raise(err::OutOfMemory);
        });
        out.append(s.substr(copied));
        return Value::string(std::move(out));
    }

    void expand(std::u16string_view with, std::u16string_view s, const PCRE2_SIZE* ov,
                String& out) const
    {
        const std::size_t groups = groupCount();
        auto digit = [&with](std::size_t i) {
            return i < with.size() && with[i] >= u'0' && with[i] <= u'9' ? with[i] - u'0' : -1;
        };
        auto group = [&](std::size_t g) {
            if (ov[2 * g] != PCRE2_UNSET)
                out.append(s, ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
        };
        for (std::size_t i = 0; i < with.size(); ++i) {
            if (with[i] != u'$' || i + 1 == with.size()) {
                out += with[i];
                continue;
            }
            const char16_t c = with[i + 1];
            const int d1 = digit(i + 1);
            const int d2 = digit(i + 2);
            if (c == u'$') {
                out += u'$';
            } else if (c == u'&') {
                group(0);
            } else if (c == u'`') {
                out.append(s, 0, ov[0]);
            } else if (c == u'\'') {
                out.append(s, ov[1]);
            } else if (d1 >= 0 && d2 >= 0 && d1 * 10 + d2 >= 1 &&
                       static_cast<std::size_t>(d1 * 10 + d2) <= groups) {
                group(static_cast<std::size_t>(d1 * 10 + d2));
                i += 2;
                continue;
            } else if (d1 >= 1 && static_cast<std::size_t>(d1) <= groups) {
                group(static_cast<std::size_t>(d1));
            } else {
                out += u'$';
                continue;
            }
            ++i;
        }
    }

    String m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
    pcre2_general_context* m_general = nullptr;
    pcre2_compile_context* m_compileContext = nullptr;
    pcre2_match_context* m_matchContext = nullptr;
    pcre2_jit_stack* m_jitStack = nullptr;
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
    Poll m_poll;
};

} // namespace

ScriptObject* makeRegExp(Runtime& rt)
{
    return new RegExp(rt);
}

} // namespace vbs
