// Expressions: names through the places the compiler bound them to, calls,
// members of objects, operators with fast paths for plain numbers, and
// assignment.

#include "vbscript/Objects.h"
#include "vbscript/Operators.h"
#include "vbscript/Runtime.h"

namespace vbs {

ArgBuffer::ArgBuffer(std::size_t n) : m_size(n)
{
    if (n <= std::size(m_inline)) {
        m_data = m_inline;
    } else {
        m_heap.resize(n);
        m_data = m_heap.data();
    }
}

namespace {

[[noreturn]] void raiseNamed(int number, const std::string& name)
{
    err::raise(number, name);
}

// The name an error about an object reference shows.
const std::string& writtenName(const Expr* e)
{
    static const std::string none;
    return e && (e->kind == Expr::Name || e->kind == Expr::Member) ? e->written : none;
}

} // namespace

void Runtime::evalArgs(const std::vector<ExprPtr>& exprs, ArgBuffer& out)
{
    if (!exprs.empty())
        checkStack(); // calls nested in arguments
    for (std::size_t i = 0; i < exprs.size(); ++i)
        out[i] = exprs[i] ? eval(*exprs[i]) : Value::missing();
}

Value Runtime::eval(const Expr& e)
{
    switch (e.kind) {
    case Expr::Literal: return e.value;
    case Expr::Name: return evalName(e, false);
    case Expr::Binary: return evalBinary(e);
    case Expr::Member:
    case Expr::WithMember: return evalMember(e, false);
    case Expr::Unary: return unaryOp(e.op, eval(*e.left));
    case Expr::Index: return index(eval(*e.left), e);
    case Expr::New: return newObject(e);
    case Expr::Me:
        if (!m_frame->me)
            err::raise(err::InvalidMe);
        return Value::object(m_frame->me);
    }
    return {};
}

// The operator of e applied to its left operand's value l and its right
// operand.
[[gnu::always_inline]] inline Value Runtime::applyBinary(const Expr& e, Value l)
{
    if (e.op == Op::Concat) {
        // A text of a variable is copied, a text made just now grown in
        // place; concat counts what it copies.
        const Value r = eval(*e.right);
        return concat(std::move(l), r);
    }
    const Value r = eval(*e.right);
    if (isComparison(e.op))
        return compare(e.op, l, r, isFixedOperand(*e.left), isFixedOperand(*e.right), this);
    const VT lt = l.type(), rt = r.type();
    const bool lInt = lt == VT::Integer || lt == VT::Long;
    const bool rInt = rt == VT::Integer || rt == VT::Long;
    if (lInt && rInt) {
        const std::int64_t x = l.rawInt(), y = r.rawInt();
        const VT wide = (lt == VT::Long || rt == VT::Long) ? VT::Long : VT::Integer;
        switch (e.op) {
        case Op::Add: return Value::integral(x + y, wide);
        case Op::Sub: return Value::integral(x - y, wide);
        case Op::Mul: return Value::integral(x * y, wide);
        default: break;
        }
    } else if ((lt == VT::Double || lInt) && (rt == VT::Double || rInt)) {
        const double x = lt == VT::Double ? l.rawDouble() : static_cast<double>(l.rawInt());
        const double y = rt == VT::Double ? r.rawDouble() : static_cast<double>(r.rawInt());
        switch (e.op) {
        case Op::Add: return Value::number(x + y);
        case Op::Sub: return Value::number(x - y);
        case Op::Mul: return Value::number(x * y);
        case Op::Div:
            if (y != 0)
                return Value::number(x / y);
            break;
        default: break;
        }
    }
    return binaryOp(e.op, l, r);
}

Value Runtime::evalBinary(const Expr& e)
{
    // A short chain recurses; a long one (a + b + c ...) leans left and is
    // applied in a loop from the innermost operator up, however long it is.
    constexpr int kShortChain = 8;
    const Expr* x = e.left.get();
    for (int n = 0; x->kind == Expr::Binary; x = x->left.get())
        if (++n == kShortChain)
            return evalChain(e);
    return applyBinary(e, e.left->kind == Expr::Binary ? evalBinary(*e.left) : eval(*e.left));
}

Value Runtime::evalChain(const Expr& e)
{
    std::vector<const Expr*> spine;
    const Expr* x = &e;
    for (; x->kind == Expr::Binary; x = x->left.get())
        spine.push_back(x);
    Value v = eval(*x);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        v = applyBinary(**it, std::move(v));
    return v;
}

Value* Runtime::variable(const Expr& e)
{
    switch (e.ref) {
    case Expr::Local:
    case Expr::Result: return m_frame->slots[static_cast<std::size_t>(e.slot)];
    case Expr::Field: return &m_frame->me->fields[static_cast<std::size_t>(e.slot)];
    case Expr::Pointer: return e.pointer;
    case Expr::Global: {
        GlobalEntry* g = e.global;
        if (g->proc || g->cls)
            return nullptr;
        if (!g->declared) {
            if (m_optionExplicit)
                raiseNamed(err::Undefined, e.written);
            g->declared = true;
        }
        return &g->value;
    }
    case Expr::Implicit: {
        GlobalEntry* g = e.global;
        if (g->proc || g->cls)
            return nullptr;
        if (g->declared)
            return &g->value;
        if (m_optionExplicit)
            raiseNamed(err::Undefined, e.written);
        return e.pointer ? e.pointer : m_frame->slots[static_cast<std::size_t>(e.slot)];
    }
    default: return nullptr;
    }
}

Value Runtime::evalName(const Expr& e, bool statement)
{
    switch (e.ref) {
    case Expr::Constant:
        if (e.hasArgs)
            raiseNamed(err::TypeMismatch, e.written);
        return e.value;
    case Expr::Builtin: return callBuiltin(e);
    case Expr::Method:
        if (!m_frame->me)
            raiseNamed(err::TypeMismatch, e.written);
        return callMember(*m_frame->me, e, statement);
    case Expr::Result:
        if (e.hasArgs)
            return callProcedure(*m_frame->proc, m_frame->me, &e.args, {});
        break;
    case Expr::Global:
    case Expr::Implicit:
        if (e.global->proc)
            return callProcedure(*e.global->proc, nullptr, &e.args, {});
        if (e.global->cls)
            raiseNamed(err::TypeMismatch, e.written);
        break;
    default: break;
    }
    Value* v = variable(e);
    if (!v)
        raiseNamed(err::TypeMismatch, e.written);
    if (!e.hasArgs)
        return *v;
    return index(*v, e);
}

Value Runtime::index(const Value& container, const Expr& e)
{
    if (container.isArray()) {
        ArgBuffer indices(e.args.size());
        evalArgs(e.args, indices);
        return container.arr()->at(indices.span());
    }
    if (container.isObject() && container.obj()) {
        Value keep = container; // the arguments may replace the variable
        ArgBuffer args(e.args.size());
        evalArgs(e.args, args);
        return keep.obj()->get("", args.span());
    }
    raiseNamed(err::TypeMismatch, e.written);
}

Value* Runtime::withObjectSlot(const Expr& e)
{
    if (e.slot < 0 || static_cast<std::size_t>(e.slot) >= m_frame->with.size())
        err::raise(err::UnqualifiedReference);
    return &m_frame->with[static_cast<std::size_t>(e.slot)];
}

Value Runtime::evalMember(const Expr& e, bool statement)
{
    const Value target = e.kind == Expr::WithMember ? *withObjectSlot(e) : eval(*e.left);
    if (!target.isObject() || !target.obj())
        raiseNamed(err::ObjectRequired, writtenName(e.left.get()));
    ScriptObject* o = target.obj();
    if (auto* ci = dynamic_cast<ClassInstance*>(o))
        return callMember(*ci, e, statement);
    ArgBuffer args(e.args.size());
    evalArgs(e.args, args);
    try {
        if (statement) {
            o->call(e.name, args.span());
            return {};
        }
        try {
            return o->get(e.name, args.span());
        } catch (const ScriptError& x) {
            // A property without parameters: the arguments go to what it
            // gives (m.SubMatches(0) is m.SubMatches.Item(0)).
            if (x.number != err::WrongArguments || e.args.empty())
                throw;
            Value inner = o->get(e.name, {});
            if (inner.isArray())
                return inner.arr()->at(args.span());
            if (!inner.isObject() || !inner.obj())
                throw;
            return inner.obj()->get("", args.span());
        }
    } catch (ScriptError& x) {
        if (x.number == err::NoSuchMember && x.name.empty())
            x.name = e.written;
        throw;
    }
}

Value Runtime::callBuiltin(const Expr& e)
{
    const BuiltinDef& b = *e.builtin;
    const int n = static_cast<int>(e.args.size());
    if (n < b.minArgs || n > b.maxArgs)
        raiseNamed(err::WrongArguments, e.written);
    ArgBuffer args(e.args.size());
    evalArgs(e.args, args);
    return b.fn(*this, args.span());
}

Value Runtime::newObject(const Expr& e)
{
    ClassDef* cls = e.global ? e.global->cls : nullptr;
    if (!cls) {
        if (e.name == "regexp")
            return Value::object(makeRegExp(*this));
        raiseNamed(err::ClassNotDefined, e.written);
    }
    auto* obj = new ClassInstance(*this, *cls);
    Value v = Value::object(obj);
    if (cls->initialize)
        callProcedure(*cls->initialize, obj, nullptr, {});
    return v;
}

Value* Runtime::reference(const Expr& e, std::vector<ArrayPin>& pins)
{
    if (e.parenthesized || e.kind != Expr::Name)
        return nullptr;
    switch (e.ref) {
    case Expr::Local:
    case Expr::Field:
    case Expr::Pointer:
    case Expr::Global:
    case Expr::Implicit: break;
    case Expr::Result:
        if (e.hasArgs)
            return nullptr;
        break;
    default: return nullptr;
    }
    Value* v = variable(e);
    if (!v || !e.hasArgs)
        return v;
    // An array element is passed by reference too; the array stays pinned
    // for the call.
    if (!v->isArray())
        return nullptr;
    ArgBuffer indices(e.args.size());
    evalArgs(e.args, indices);
    ArrayData& a = ownArray(*v);
    Value& item = a.at(indices.span());
    pins.emplace_back(&a);
    return &item;
}

void Runtime::assign(const Expr& target, Value value, bool isSet)
{
    if (isSet) {
        if (!value.isObject())
            raiseNamed(err::ObjectRequired, writtenName(&target));
    } else if (value.isObject()) {
        value = value.resolved(); // Let takes an object's default value
    }
    switch (target.kind) {
    case Expr::Name: {
        switch (target.ref) {
        case Expr::Constant:
        case Expr::Builtin: raiseNamed(err::IllegalAssignment, target.written);
        case Expr::Method: putMember(*m_frame->me, target, std::move(value), isSet); return;
        default: break;
        }
        Value* v = variable(target);
        if (!v)
            raiseNamed(err::IllegalAssignment, target.written);
        if (!target.hasArgs) {
            // An array declared with bounds keeps them: it is never replaced.
            if (v->isArray() && v->arr()->fixed)
                raiseNamed(err::IllegalAssignment, target.written);
            *v = std::move(value);
            return;
        }
        ArgBuffer args(target.args.size());
        evalArgs(target.args, args);
        if (v->isArray()) {
            ownArray(*v).at(args.span()) = std::move(value);
            return;
        }
        if (v->isObject() && v->obj()) {
            const Value keep = *v;
            keep.obj()->put("", args.span(), value, isSet);
            return;
        }
        raiseNamed(err::TypeMismatch, target.written);
    }
    case Expr::Member:
    case Expr::WithMember: {
        const Value obj =
            target.kind == Expr::WithMember ? *withObjectSlot(target) : eval(*target.left);
        if (!obj.isObject() || !obj.obj())
            raiseNamed(err::ObjectRequired, writtenName(target.left.get()));
        if (auto* ci = dynamic_cast<ClassInstance*>(obj.obj())) {
            putMember(*ci, target, std::move(value), isSet);
            return;
        }
        ArgBuffer args(target.args.size());
        evalArgs(target.args, args);
        try {
            obj.obj()->put(target.name, args.span(), value, isSet);
        } catch (ScriptError& x) {
            if (x.number == err::NoSuchMember && x.name.empty())
                x.name = target.written;
            throw;
        }
        return;
    }
    case Expr::Index: {
        const Value base = eval(*target.left);
        if (!base.isObject() || !base.obj())
            err::raise(err::TypeMismatch);
        ArgBuffer args(target.args.size());
        evalArgs(target.args, args);
        base.obj()->put("", args.span(), value, isSet);
        return;
    }
    default: err::raise(err::IllegalAssignment);
    }
}

} // namespace vbs
