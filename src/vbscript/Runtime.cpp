// Running a script: compiling it, running its global code, Execute and
// Eval, and releasing everything the script made when it ends.

#include "vbscript/Runtime.h"

#include "vbscript/Compile.h"
#include "vbscript/Objects.h"
#include "vbscript/Parser.h"
#include "vbscript/PollTimer.h"
#include "vbscript/Text.h"
#include "vbscript/Work.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

#include <pthread.h>
#include <sys/resource.h>

namespace vbs {

Runtime::Runtime(ScriptHost& host) : m_host(host), m_err(new ErrObject) {}

Runtime::~Runtime()
{
    releaseAll();
}

GlobalEntry* Runtime::findGlobal(const std::string& name)
{
    const auto it = m_globals.find(name);
    return it == m_globals.end() ? nullptr : it->second;
}

GlobalEntry* Runtime::global(const std::string& name, const std::string& written)
{
    if (GlobalEntry* g = findGlobal(name))
        return g;
    GlobalEntry& g = m_globalStore.emplace_back();
    g.name = name;
    g.written = written.empty() ? name : written;
    m_globals[name] = &g;
    return &g;
}

Value Runtime::errValue() const
{
    return Value::object(m_err.get());
}

Procedure* Runtime::globalProcedure(const std::string& lowerName)
{
    GlobalEntry* g = findGlobal(lowerName);
    return g ? g->proc : nullptr;
}

void Runtime::addNamedObject(const std::string& name, const Value& value)
{
    GlobalEntry* g = global(lowerName(name), name);
    g->declared = true;
    g->value = value;
}

std::unique_ptr<Unit> Runtime::compile(const String& text, Frame* within)
{
    // Reading a long text (an Execute of a generated one) is work a stop
    // reaches.
    auto u =
        std::make_unique<Unit>(parseUnit(text, m_stackLimit, [this](std::size_t n) { work(n); }));
    try {
        Compiler(*this, within).unit(*u);
    } catch (...) {
        // Names of this text must not point at its definitions any more.
        for (GlobalEntry& g : m_globalStore) {
            for (auto& p : u->procedures)
                if (g.proc == p.get())
                    g.proc = nullptr;
            for (auto& c : u->classes)
                if (g.cls == c.get())
                    g.cls = nullptr;
        }
        throw;
    }
    // Procedures and classes live as long as the script: names refer to
    // them after the text that defined them is gone.
    for (auto& p : u->procedures)
        m_procedures.push_back(std::move(p));
    for (auto& c : u->classes)
        m_classes.push_back(std::move(c));
    u->procedures.clear();
    u->classes.clear();
    return u;
}

void Runtime::runUnit(Unit& unit, Frame& frame)
{
    for (auto& [place, bounds] : unit.arrays)
        *place =
            Value::array(bounds.empty() ? ArrayData::unallocated() : ArrayData::make(bounds, true));
    if (frame.with.size() < static_cast<std::size_t>(unit.withDepth))
        frame.with.resize(static_cast<std::size_t>(unit.withDepth));
    execBlock(unit.body);
}

namespace {

constexpr std::size_t kSmallStack = 1024u * 1024;

// The lowest address of the calling thread's stack that a script may use.
// The stack's real size counts (the main thread's is the process's stack
// limit, ulimit -s): `reserve` stays free above its end for the host, or a
// quarter of the stack left when that is less, so that a small stack still
// ends a deep recursion with Out of stack space instead of a crash.
const char* stackLimit(const char* here, std::size_t reserve)
{
    const char* low = nullptr;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* addr = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr &&
            static_cast<const char*>(addr) < here)
            low = static_cast<const char*>(addr);
        pthread_attr_destroy(&attr);
    }
    if (!low) {
        // An unknown stack: half the process's limit from here, as this
        // frame may already be deep in it, and no more than a small stack.
        std::size_t size = kSmallStack;
        rlimit limit{};
        if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            size = std::min<std::size_t>(size, limit.rlim_cur / 2);
        low = here - size;
    }
    const auto room = static_cast<std::size_t>(here - low);
    return low + std::min(reserve, room / 4);
}

} // namespace

void Runtime::outOfStack()
{
    err::raise(err::OutOfStack);
}

void Runtime::run(const String& text, int firstLine)
{
    const char base = 0;
    m_stackLimit = stackLimit(&base, kStackReserve);
    m_stopping = false;
    m_countdown = kCheckInterval;
    m_work = 0;
    // A stop asked before the run still holds; the host's answers of an
    // earlier run do not.
    m_attention.fetch_and(kStopAsked, std::memory_order_relaxed);
    const work::Running running(this);
    std::optional<PollTimer> clock;
    if (m_hostInterval.count() > 0)
        clock.emplace(m_attention, kHostsTurn, m_hostInterval);
    m_pollByCount = !clock || !clock->running();
    m_line = -1;
    m_column = -1;
    keepReserve();
    auto shift = [firstLine](ScriptError& e) {
        e.line = (e.line < 0 ? 0 : e.line) + firstLine;
        if (e.column < 0)
            e.column = 0;
    };
    std::unique_ptr<Unit> unit;
    Frame global;
    try {
        try {
            unit = compile(text, nullptr);
            m_optionExplicit = unit->optionExplicit;
            m_frame = &global;
            runUnit(*unit, global);
            // The script's end releases its objects; their Class_Terminate runs.
            for (GlobalEntry& g : m_globalStore) {
                Value gone = std::move(g.value);
            }
            runTerminates();
        } catch (const std::bad_alloc&) {
            // The machine ran out before the budget did (the text of a huge
            // script, an address-space limit): the script ends as out of
            // memory and everything it made is released.
            throw outOfMemory(m_line, m_column);
        } catch (const std::length_error&) {
            throw outOfMemory(m_line, m_column);
        }
    } catch (ScriptError& e) {
        shift(e);
        m_frame = &global;
        releaseAll();
        m_frame = nullptr;
        throw;
    }
    releaseAll();
    m_frame = nullptr;
    m_reserve.reset();
}

namespace {

// An error or a stop in code made from text is reported at the statement
// that ran the text, which the script's author can find.
struct ReplaceErrorPlace {
    template <class F> static auto run(F f) -> decltype(f())
    {
        try {
            return f();
        } catch (ScriptError& e) {
            e.line = -1;
            e.column = -1;
            throw;
        }
    }
};

} // namespace

void Runtime::execute(const String& text, bool global)
{
    checkStack();
    // Lines of the text count from its own start: a later stop names the
    // statement that ran it.
    const int line = m_line;
    const int column = m_column;
    ReplaceErrorPlace::run([&] { executeText(text, global); });
    m_line = line;
    m_column = column;
}

void Runtime::executeText(const String& text, bool global)
{
    Frame* within = !global && m_frame && m_frame->proc ? m_frame : nullptr;
    std::unique_ptr<Unit> unit = compile(text, within);
    if (within) {
        // The text runs in the caller's frame, with With levels of its own.
        std::vector<Value> with = std::move(within->with);
        within->with.clear();
        try {
            runUnit(*unit, *within);
        } catch (...) {
            within->with = std::move(with);
            throw;
        }
        within->with = std::move(with);
        return;
    }
    Frame f;
    Frame* caller = m_frame;
    m_frame = &f;
    try {
        runUnit(*unit, f);
    } catch (...) {
        m_frame = caller;
        throw;
    }
    m_frame = caller;
}

Value Runtime::evaluate(const String& text)
{
    checkStack();
    return ReplaceErrorPlace::run([&] {
        ExprPtr e = parseExpression(text, m_stackLimit, [this](std::size_t n) { work(n); });
        Frame* within = m_frame && m_frame->proc ? m_frame : nullptr;
        Compiler(*this, within).expression(*e);
        return eval(*e);
    });
}

void Runtime::releaseAll()
{
    const bool wasDying = m_dying;
    m_dying = true;
    for (GlobalEntry& g : m_globalStore) {
        Value gone = std::move(g.value);
    }
    for (ClassInstance* obj : m_pendingTerminates)
        obj->release();
    m_pendingTerminates.clear();
    // Objects still alive refer to each other: empty them so that all go.
    // One at a time, each out of the list first, so that this needs no
    // memory (it also runs when memory ran out). Those the host still holds
    // outlive the script without it.
    while (!m_live.empty()) {
        Container* c = *m_live.begin();
        m_live.erase(m_live.begin());
        c->runtime = nullptr;
        const Ref<ScriptObject> keep(c);
        c->clearContents();
    }
    m_err->clear();
    m_dying = wasDying;
}

namespace work {

namespace {
thread_local Runtime* t_running = nullptr;
} // namespace

void report(std::size_t units)
{
    if (t_running)
        t_running->work(units);
}

void reportQuietly(std::size_t units) noexcept
{
    if (t_running)
        t_running->workQuietly(units);
}

Running::Running(Runtime* rt) : m_previous(t_running)
{
    t_running = rt;
}

Running::~Running()
{
    t_running = m_previous;
}

} // namespace work

} // namespace vbs
