// Statements. Every statement is a place where an error is placed (its
// line and column) and where On Error Resume Next takes over; every few
// thousand statements and loop turns the host may keep its windows alive
// and stop the script.

#include "vbscript/Objects.h"
#include "vbscript/Operators.h"
#include "vbscript/Runtime.h"
#include "vbscript/TextBuilder.h"
#include "vbscript/Work.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace vbs {

namespace {

Value numericBound(const Value& v)
{
    const Value r = v.resolved();
    if (r.isEmpty())
        return Value::integer(0);
    if (r.isNumber())
        return r;
    return Value::number(r.toDouble());
}

} // namespace

Flow Runtime::execBlock(const Block& block)
{
    for (const StmtPtr& s : block) {
        const Flow f = exec(*s);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

Flow Runtime::exec(const Stmt& s)
{
    tick();
    m_line = s.line;
    m_column = s.column;
    Flow f = Flow::Normal;
    try {
        f = execStatement(s);
    } catch (...) {
        resumeOrRethrow(s);
    }
    keepReserve();
    if (!m_pendingTerminates.empty())
        runTerminates();
    return f;
}

void Runtime::resumeOrRethrow(const Stmt& s)
{
    try {
        throw;
    } catch (ScriptError& e) {
        if (e.line < 0) {
            e.line = s.line;
            e.column = s.column;
        }
        if (e.stop || !m_frame->resumeNext)
            throw;
        m_err->set(e);
    } catch (const std::bad_alloc&) {
        ScriptError e = outOfMemory(s.line, s.column);
        if (!m_frame->resumeNext)
            throw e;
        m_err->set(e);
    } catch (const std::length_error&) {
        ScriptError e = outOfMemory(s.line, s.column);
        if (!m_frame->resumeNext)
            throw e;
        m_err->set(e);
    }
}

// A header is a statement of its own: after an error in it that On Error
// Resume Next takes, the script goes on with the next statement, the first
// one inside the branch or loop the header opens. Its callers enter that
// branch or loop.
std::optional<bool> Runtime::headerTest(const Stmt& s, const Expr& test)
{
    try {
        return conditionTrue(eval(test));
    } catch (...) {
        resumeOrRethrow(s);
    }
    return std::nullopt;
}

Flow Runtime::execStatement(const Stmt& s)
{
    switch (s.kind) {
    case Stmt::Assign:
        if (s.append)
            execAppend(s);
        else
            assign(*s.target, eval(*s.value), s.isSet);
        return Flow::Normal;
    case Stmt::Call: execCall(*s.target); return Flow::Normal;
    case Stmt::Dim:
    case Stmt::Const: return Flow::Normal; // made when the scope began
    case Stmt::ReDim: execReDim(s); return Flow::Normal;
    case Stmt::Erase: execErase(s); return Flow::Normal;
    // Blocks nested in blocks: a check as each opens, not at each turn
    // of a loop.
    case Stmt::If:
        checkStack();
        for (std::size_t i = 0; i < s.conditions.size(); ++i)
            if (headerTest(s, *s.conditions[i]).value_or(true))
                return execBlock(s.blocks[i]);
        return execBlock(s.elseBlock);
    case Stmt::Select: checkStack(); return execSelect(s);
    case Stmt::For: checkStack(); return execFor(s);
    case Stmt::ForEach: checkStack(); return execForEach(s);
    case Stmt::Do: checkStack(); return execDo(s);
    case Stmt::With: checkStack(); return execWith(s);
    case Stmt::Exit:
        switch (s.exitKind) {
        case Stmt::ExitFor: return Flow::ExitFor;
        case Stmt::ExitDo: return Flow::ExitDo;
        case Stmt::ExitProc: m_err->clear(); return Flow::ExitProc;
        }
        return Flow::Normal;
    case Stmt::OnErrorResumeNext:
        m_frame->resumeNext = true;
        m_err->clear();
        return Flow::Normal;
    case Stmt::OnErrorGoto0:
        m_frame->resumeNext = false;
        m_err->clear();
        return Flow::Normal;
    }
    return Flow::Normal;
}

void Runtime::execAppend(const Stmt& s)
{
    // x = x & a & b: the operands after x, in order.
    std::vector<const Expr*> rights;
    for (const Expr* e = s.value.get();
         e->kind == Expr::Binary && e->op == Op::Concat && !e->parenthesized; e = e->left.get())
        rights.push_back(e->right.get());
    Value* var = variable(*s.target);
    if (!var) {
        assign(*s.target, eval(*s.value), false);
        return;
    }
    Value current = *var;
    ArgBuffer parts(rights.size());
    for (std::size_t i = 0; i < rights.size(); ++i)
        parts[i] = eval(*rights[rights.size() - 1 - i]);
    var = variable(*s.target);
    if (!current.isString()) {
        for (std::size_t i = 0; i < rights.size(); ++i)
            current = concat(std::move(current), parts[i]);
        *var = std::move(current);
        return;
    }
    // Every part as text before anything changes, so that an error leaves
    // the variable as it was.
    std::size_t total = current.str().size();
    for (std::size_t i = 0; i < rights.size(); ++i) {
        Value& p = parts[i];
        if (p.isObject())
            p = p.resolved();
        if (!p.isString() && !p.isNull())
            p = Value::string(p.toString());
        total += p.isString() ? p.str().size() : 0;
    }
    if (total > kMaxStringLength)
        err::raise(err::OutOfMemory);
    // The variable gives up its reference, so that its text is appended to
    // in place instead of copied.
    if (var->isString() && &var->str() == &current.str())
        *var = Value();
    String& text = current.uniqueString();
    if (total > text.capacity()) {
        try {
            const std::size_t capacity =
                std::min(std::max(total, text.capacity() * 2), kMaxStringLength);
            current.textData().reserveBudget(capacity);
            text.reserve(capacity);
        } catch (...) {
            *var = std::move(current);
            throw;
        }
    }
    const std::size_t before = text.size();
    try {
        for (std::size_t i = 0; i < rights.size(); ++i)
            if (parts[i].isString())
                appendCounted(text, parts[i].str());
    } catch (...) {
        // Stopped on the way.
        text.resize(before);
        *var = std::move(current);
        throw;
    }
    *var = std::move(current);
}

void Runtime::execCall(const Expr& t)
{
    switch (t.kind) {
    case Expr::Name:
        switch (t.ref) {
        case Expr::Builtin: callBuiltin(t); return;
        case Expr::Method:
            if (m_frame->me) {
                callMember(*m_frame->me, t, true);
                return;
            }
            break;
        case Expr::Result: callProcedure(*m_frame->proc, m_frame->me, &t.args, {}); return;
        case Expr::Global:
        case Expr::Implicit:
            if (t.global->proc) {
                callProcedure(*t.global->proc, nullptr, &t.args, {});
                return;
            }
            break;
        default: break;
        }
        if (Value* v = variable(t); v && v->isObject() && v->obj()) {
            // An object called as a statement: its default member (GetRef).
            const Value keep = *v;
            ArgBuffer args(t.args.size());
            evalArgs(t.args, args);
            keep.obj()->call("", args.span());
            return;
        }
        err::raise(err::TypeMismatch, t.written);
    case Expr::Member:
    case Expr::WithMember: evalMember(t, true); return;
    default: eval(t); return;
    }
}

Flow Runtime::execSelect(const Stmt& s)
{
    // An error in the tested value or in a Case's value that On Error
    // Resume Next takes goes on with the next statement: the first one of
    // the first Case, or of the Case whose value failed.
    Value subject;
    try {
        subject = eval(*s.value);
    } catch (...) {
        resumeOrRethrow(s);
        return execBlock(s.cases.empty() ? s.elseBlock : s.cases.front().body);
    }
    for (const CaseClause& c : s.cases) {
        for (const ExprPtr& v : c.values) {
            bool match = true;
            try {
                const Value x = eval(*v);
                match = !subject.isNull() && !x.isNull() &&
                        compareValues(subject, x, isFixedOperand(*s.value), isFixedOperand(*v),
                                      this) == 0;
            } catch (...) {
                resumeOrRethrow(s);
            }
            if (match)
                return execBlock(c.body);
        }
    }
    return execBlock(s.elseBlock);
}

// The body of a For, For Each or With whose header failed with an error
// that On Error Resume Next took: the script goes on with the first
// statement inside, and the body runs once, as there are no bounds to
// count by.
Flow Runtime::execAfterFailedHeader(const Stmt& s)
{
    const Flow f = execBlock(s.body);
    return f == Flow::ExitFor ? Flow::Normal : f;
}

Flow Runtime::execFor(const Stmt& s)
{
    Value from, limit, step;
    Value* var = nullptr;
    try {
        from = numericBound(eval(*s.from));
        limit = numericBound(eval(*s.to));
        step = s.step ? numericBound(eval(*s.step)) : Value::integer(1);
        var = variable(*s.target);
        if (!var)
            err::raise(err::InvalidForVariable, s.target->written);
    } catch (...) {
        resumeOrRethrow(s);
        return execAfterFailedHeader(s);
    }
    *var = from;
    const bool whole = (limit.type() == VT::Integer || limit.type() == VT::Long) &&
                       (step.type() == VT::Integer || step.type() == VT::Long);
    const std::int64_t lim = whole ? limit.rawInt() : 0;
    const std::int64_t st = whole ? step.rawInt() : 0;
    const double limD = limit.toDouble();
    const double stD = step.toDouble();
    for (;;) {
        tick();
        var = variable(*s.target);
        const VT t = var->type();
        if (whole && (t == VT::Integer || t == VT::Long)) {
            const std::int64_t c = var->rawInt();
            if (st >= 0 ? c > lim : c < lim)
                break;
        } else {
            const double c = var->toDouble();
            if (stD >= 0 ? c > limD : c < limD)
                break;
        }
        const Flow f = execBlock(s.body);
        if (f == Flow::ExitFor)
            break;
        if (f != Flow::Normal)
            return f;
        var = variable(*s.target);
        const VT after = var->type();
        if (whole && (after == VT::Integer || after == VT::Long))
            *var = Value::integral(var->rawInt() + st, after);
        else
            *var = binaryOp(Op::Add, *var, step);
    }
    return Flow::Normal;
}

Flow Runtime::execForEach(const Stmt& s)
{
    Value group;
    std::vector<Value> items;
    const ArrayData* array = nullptr;
    try {
        group = eval(*s.value);
        if (group.isArray()) {
            array = group.arr(); // group keeps it; changes made in the loop copy it first
        } else if (group.isObject() && group.obj()) {
            if (!group.obj()->items(items))
                err::raise(err::NotCollection);
        } else {
            err::raise(err::NotCollection);
        }
    } catch (...) {
        resumeOrRethrow(s);
        return execAfterFailedHeader(s);
    }
    const std::size_t n = array ? array->items.size() : items.size();
    for (std::size_t i = 0; i < n; ++i) {
        tick();
        Value* var = variable(*s.target);
        if (!var)
            err::raise(err::InvalidForVariable, s.target->written);
        *var = array ? array->items[i] : items[i];
        const Flow f = execBlock(s.body);
        if (f == Flow::ExitFor)
            break;
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

Flow Runtime::execDo(const Stmt& s)
{
    // A test at the top that fails into On Error Resume Next goes on into
    // the body, and is tried again at the top of every turn; one at the
    // bottom goes on after the loop.
    for (;;) {
        tick();
        if (s.testFirst && s.condition) {
            const std::optional<bool> held = headerTest(s, *s.condition);
            if (held && *held == s.untilLoop)
                break;
        }
        const Flow f = execBlock(s.body);
        if (f == Flow::ExitDo && !s.wend)
            break;
        if (f != Flow::Normal)
            return f;
        if (!s.testFirst) {
            const std::optional<bool> held = headerTest(s, *s.condition);
            if (!held || *held == s.untilLoop)
                break;
        }
    }
    return Flow::Normal;
}

Flow Runtime::execWith(const Stmt& s)
{
    Value object;
    try {
        object = eval(*s.value);
    } catch (...) {
        resumeOrRethrow(s); // the body runs without an object
    }
    const std::size_t slot = static_cast<std::size_t>(s.slot);
    if (slot >= m_frame->with.size())
        m_frame->with.resize(slot + 1);
    m_frame->with[slot] = std::move(object);
    Frame* frame = m_frame;
    Flow f;
    try {
        f = execBlock(s.body);
    } catch (...) {
        frame->with[slot] = Value();
        throw;
    }
    frame->with[slot] = Value();
    return f;
}

void Runtime::execReDim(const Stmt& s)
{
    for (const DimItem& d : s.dims) {
        std::vector<std::int32_t> upper;
        for (const ExprPtr& b : d.bounds)
            upper.push_back(eval(*b).toLong());
        Value* var = variable(*d.var);
        if (!var)
            err::raise(err::IllegalAssignment, d.var->written);
        if (var->isArray()) {
            const ArrayData* old = var->arr();
            if (old->fixed || old->pins > 0)
                err::raise(err::ArrayLocked);
            if (s.preserve && !old->upper.empty()) {
                // Only the last dimension may change; the items stay where
                // they are.
                if (old->upper.size() != upper.size() ||
                    !std::equal(old->upper.begin(), old->upper.end() - 1, upper.begin()))
                    err::raise(err::Subscript);
                const std::size_t count = ArrayData::itemCount(upper); // checks the bounds
                ArrayData& a = var->uniqueArray();
                // The reserve outgrown, the items move (counted as they go).
                a.reserveGrowing(count);
                const std::size_t had = a.items.size();
                try {
                    a.resizeItems(count); // reports the items made
                } catch (...) {
                    a.items.resize(had); // stopped: the array stays as it was
                    throw;
                }
                a.upper = upper;
                continue;
            }
        }
        *var = Value::array(ArrayData::make(upper, false));
    }
}

void Runtime::execErase(const Stmt& s)
{
    for (const DimItem& d : s.dims) {
        Value* var = variable(*d.var);
        if (!var || !var->isArray())
            err::raise(err::TypeMismatch, d.var->written);
        if (var->arr()->pins > 0)
            err::raise(err::ArrayLocked);
        if (var->arr()->fixed) {
            std::size_t cleared = 0;
            for (Value& item : var->uniqueArray().items) {
                item = Value();
                if (++cleared == work::kChunk) {
                    work(cleared);
                    cleared = 0;
                }
            }
            work(cleared);
        } else {
            // The old items go a piece at a time as the array is freed.
            *var = Value::array(ArrayData::unallocated());
        }
    }
}

ScriptError Runtime::outOfMemory(int line, int column)
{
    m_reserve.reset(); // room to make the error and wind the script up
    return ScriptError(err::OutOfMemory, err::description(err::OutOfMemory), line, column);
}

void Runtime::checkpoint()
{
    // The statements since the last count; fewer than an interval when a
    // stop or the host's turn came first.
    const int done = kCheckInterval - std::max(m_countdown, 0);
    m_countdown = kCheckInterval;
    if (m_pollByCount)
        m_attention.fetch_or(kHostsTurn, std::memory_order_relaxed);
    if (!keepGoing(static_cast<std::uint64_t>(done)))
        stopNow();
}

void Runtime::workCheckpoint()
{
    const std::uint64_t steps = m_work / kWorkPerStep;
    m_work %= kWorkPerStep;
    if (m_pollByCount && steps >= kCheckInterval)
        m_attention.fetch_or(kHostsTurn, std::memory_order_relaxed);
    if (!keepGoing(steps))
        stopNow();
}

bool Runtime::keepGoing(std::uint64_t steps)
{
    m_steps += steps;
    if (m_stepLimit && m_steps > m_stepLimit)
        return false;
    if (m_attention.load(std::memory_order_relaxed) & kHostsTurn) {
        m_attention.fetch_and(~kHostsTurn, std::memory_order_relaxed);
        if (!m_host.keepRunning())
            m_attention.fetch_or(kHostStopped, std::memory_order_relaxed);
    }
    return !(m_attention.load(std::memory_order_relaxed) & (kStopAsked | kHostStopped));
}

void Runtime::workQuietly(std::size_t units) noexcept
{
    m_work += units;
    if (m_work < kWorkPerCheck && !(m_attention.load(std::memory_order_relaxed) & kHostsTurn))
        return;
    m_steps += m_work / kWorkPerStep;
    m_work %= kWorkPerStep;
    if (m_pollByCount)
        m_attention.fetch_or(kHostsTurn, std::memory_order_relaxed);
    if (!(m_attention.load(std::memory_order_relaxed) & kHostsTurn))
        return;
    m_attention.fetch_and(~kHostsTurn, std::memory_order_relaxed);
    bool goOn = false;
    try {
        goOn = m_host.keepRunning();
    } catch (...) {
        // A host that fails cannot be asked again: the script ends.
    }
    if (!goOn)
        m_attention.fetch_or(kHostStopped, std::memory_order_relaxed);
}

void Runtime::stopNow()
{
    m_stopping = true;
    const bool overLimit = m_stepLimit && m_steps > m_stepLimit;
    ScriptError e(0, overLimit ? "The script ran too long" : "The script was stopped", m_line,
                  m_column);
    e.stop = true;
    throw e;
}

void Runtime::runTerminates()
{
    while (!m_pendingTerminates.empty()) {
        ClassInstance* obj = m_pendingTerminates.back();
        m_pendingTerminates.pop_back();
        // The reference taken when the object was scheduled goes at the end.
        Ref<ScriptObject> hold(obj);
        obj->release();
        if (m_stopping)
            continue;
        try {
            callProcedure(*obj->cls->terminate, obj, nullptr, {});
        } catch (const ScriptError& e) {
            if (e.stop)
                throw;
            // An error in Class_Terminate is not the statement's error.
        }
    }
}

} // namespace vbs
