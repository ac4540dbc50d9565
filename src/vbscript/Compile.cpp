// The compiler: declarations hold for their whole scope wherever they
// stand, so they are made first; then every name is bound to the place of
// its value. Names that are not declared anywhere are bound to the global
// of that name, which a procedure uses when it exists when the procedure
// runs and otherwise replaces by a variable of its own.

#include "vbscript/Compile.h"

#include "vbscript/Operators.h"

#include <functional>

namespace vbs {

namespace {

[[noreturn]] void failAt(int number, int line, int column)
{
    // syntax marks the error as raised by compilation rather than at run time.
    ScriptError e(number, err::description(number), line, column);
    e.syntax = true;
    throw e;
}

// Calls f for every declaring statement of a block, nested blocks included.
void forDeclarations(Block& block, const std::function<void(Stmt&)>& f)
{
    for (StmtPtr& s : block) {
        if (s->kind == Stmt::Dim || s->kind == Stmt::ReDim || s->kind == Stmt::Const)
            f(*s);
        // Every child block of every statement is visited. A Dim inside an If or a loop is thus
        // declared for the whole scope.
        for (Block& b : s->blocks)
            forDeclarations(b, f);
        for (CaseClause& c : s->cases)
            forDeclarations(c.body, f);
        forDeclarations(s->elseBlock, f);
        forDeclarations(s->body, f);
    }
}

const Expr* leftmostConcatOperand(const Expr* e)
{
    // Walks down the left side of an unparenthesized & chain. For s & a & b, parsed as ((s & a) &
    // b), it returns s. A parenthesized part ends the walk.
    while (e->kind == Expr::Binary && e->op == Op::Concat && !e->parenthesized)
        e = e->left.get();
    return e;
}

bool sameVariable(const Expr& a, const Expr& b)
{
    // True only for two plain names without arguments, bound the same way to the same place. An
    // Implicit name must match on global, slot and pointer together.
    if (a.kind != Expr::Name || b.kind != Expr::Name || a.hasArgs || b.hasArgs || b.parenthesized ||
        a.ref != b.ref)
        return false;
    switch (a.ref) {
    case Expr::Local:
    case Expr::Field: return a.slot == b.slot;
    case Expr::Global: return a.global == b.global;
    case Expr::Pointer: return a.pointer == b.pointer;
    case Expr::Implicit: return a.global == b.global && a.slot == b.slot && a.pointer == b.pointer;
    default: return false;
    }
}

} // namespace

Compiler::Compiler(Runtime& rt, Frame* within) : m_rt(rt), m_within(within)
{
    // A frame with a procedure makes this a compile inside that procedure's running frame, and its
    // class becomes the class for Me and member names.
    if (m_within && !m_within->proc)
        m_within = nullptr; // the global frame: Execute there is ExecuteGlobal
    if (m_within && m_within->proc)
        m_cls = m_within->proc->owner;
}

// ---- declarations ----

std::vector<std::int32_t> Compiler::fixedBounds(DimItem& item)
{
    std::vector<std::int32_t> bounds;
    for (ExprPtr& b : item.bounds) {
        Value v;
        try {
            // Any error while evaluating a bound is reported as ExpectedIntegerConstant at that
            // bound.
            v = constant(*b);
        } catch (const ScriptError&) {
            failAt(err::ExpectedIntegerConstant, b->line, b->column);
        }
        bounds.push_back(v.toLong());
    }
    return bounds;
}

void Compiler::declareGlobals(Unit& u)
{
    for (auto& cls : u.classes) {
        // Classes are declared first. A class name repeated in this compilation is NameRedefined.
        if (m_unitNames.count(cls->name))
            failAt(err::NameRedefined, 0, 0);
        m_unitNames.insert(cls->name);
        m_rt.global(cls->name, cls->written)->cls = cls.get();
    }
    for (auto& p : u.procedures) {
        GlobalEntry* g = m_rt.global(p->name, p->written);
        // A procedure conflicts only with a class of this compilation. A procedure of an earlier
        // compilation with the same name is simply rebound to the new one.
        if (g->cls && m_unitNames.count(p->name))
            failAt(err::NameRedefined, p->line, 0);
        g->proc = p.get();
        m_procNames.insert(p->name);
    }
    forDeclarations(u.body, [&](Stmt& s) {
        for (DimItem& d : s.dims) {
            const Expr& v = *d.var;
            // ReDim declares nothing new to check. At top level it marks the global as declared.
            // Inside a procedure's frame it adds a dynamic local, unless the procedure has a slot
            // of that name.
            if (s.kind == Stmt::ReDim) {
                if (!m_within)
                    m_rt.global(v.name, v.written)->declared = true;
                else if (!m_within->proc->slots.count(v.name))
                    m_within->dynamicLocal(v.name);
                continue;
            }
            // A Dim or Const name that is already a class, Dim or Const of this compilation, or
            // one of its procedures, is NameRedefined.
            if (m_unitNames.count(v.name) || m_procNames.count(v.name))
                failAt(err::NameRedefined, v.line, v.column);
            m_unitNames.insert(v.name);
            if (s.kind == Stmt::Const) {
                const Value value = constant(*d.init);
                // A Const compiled inside a procedure's frame goes to m_execConstants, seen only
                // by this compilation. At top level it becomes a constant global.
                if (m_within) {
                    m_execConstants[v.name] = value;
                } else {
                    GlobalEntry* g = m_rt.global(v.name, v.written);
                    g->isConst = true;
                    g->declared = true;
                    g->value = value;
                }
                continue;
            }
            Value* place;
            if (!m_within) {
                GlobalEntry* g = m_rt.global(v.name, v.written);
                g->declared = true;
                place = &g->value;
            } else if (auto it = m_within->proc->slots.find(v.name);
                       it != m_within->proc->slots.end()) {
                place = m_within->slots[static_cast<std::size_t>(it->second)];
            } else {
                place = &m_within->dynamicLocal(v.name);
            }
            // The place and bounds of each array are recorded in u.arrays.
            if (d.isArray)
                u.arrays.emplace_back(place, fixedBounds(d));
        }
    });
}

void Compiler::declareLocals(Procedure& p)
{
    // Slots are numbered in declaration order, with parameters first. Argument i therefore lands
    // in slot i, matching callProcedure. For example, Function F(a, b) gives a=0, b=1, F=2.
    auto addSlot = [&p](const std::string& name) {
        const int slot = p.slotCount++;
        p.slots[name] = slot;
        return slot;
    };
    for (const Param& param : p.params)
        addSlot(param.name);
    if (p.kind == Procedure::Function || p.kind == Procedure::PropertyGet) {
        // If a parameter already has the function's name, no separate result slot is added.
        if (!p.slots.count(p.name))
            p.resultSlot = addSlot(p.name);
    }
    forDeclarations(p.body, [&](Stmt& s) {
        for (DimItem& d : s.dims) {
            const Expr& v = *d.var;
            if (s.kind == Stmt::ReDim) {
                // ReDim of a name that is not a local, a class member or an existing global
                // creates a local. Otherwise it binds to the outer variable.
                if (!p.slots.count(v.name) && !(m_cls && m_cls->members.count(v.name)) &&
                    !m_rt.findGlobal(v.name))
                    addSlot(v.name);
                continue;
            }
            if (p.slots.count(v.name) || p.constants.count(v.name))
                failAt(err::NameRedefined, v.line, v.column);
            if (s.kind == Stmt::Const) {
                p.constants[v.name] = constant(*d.init);
                continue;
            }
            const int slot = addSlot(v.name);
            if (d.isArray)
                p.fixedArrays.emplace_back(slot, fixedBounds(d));
        }
    });
}

// ---- units and procedures ----

void Compiler::unit(Unit& u)
{
    // Globals are declared before any body is compiled, so a body can bind to a class, procedure
    // or Dim written later in the text.
    declareGlobals(u);
    for (auto& cls : u.classes) {
        m_cls = cls.get();
        for (auto& p : cls->procedures)
            procedure(*p);
        m_cls = nullptr;
    }
    for (auto& p : u.procedures)
        procedure(*p);
    m_proc = nullptr;
    // The class of the running procedure's frame is restored for the top-level body, since
    // procedure() leaves m_cls set.
    m_cls = m_within && m_within->proc ? m_within->proc->owner : nullptr;
    block(u.body);
}

void Compiler::procedure(Procedure& p)
{
    Frame* within = m_within;
    // m_within is restored afterwards, so the unit body still binds into the running frame.
    m_within = nullptr; // a procedure's body binds to its own frame
    m_proc = &p;
    m_cls = p.owner;
    declareLocals(p);
    block(p.body);
    p.compiled = true;
    m_proc = nullptr;
    m_within = within;
}

void Compiler::expression(Expr& e)
{
    compileExpr(e);
}

// ---- statements ----

void Compiler::block(Block& b)
{
    for (StmtPtr& s : b)
        stmt(*s);
}

void Compiler::stmt(Stmt& s)
{
    auto opt = [this](ExprPtr& e) {
        if (e)
            compileExpr(*e);
    };
    switch (s.kind) {
    case Stmt::Assign:
        compileExpr(*s.target);
        compileExpr(*s.value);
        // A statement of the form s = s & x, with the target the same variable as the leftmost
        // operand of an unparenthesized & chain, is marked append. So are longer chains like s = s
        // & "a" & "b".
        if (!s.isSet && s.value->kind == Expr::Binary && s.value->op == Op::Concat &&
            sameVariable(*s.target, *leftmostConcatOperand(s.value.get())))
            s.append = true;
        break;
    case Stmt::Call: compileExpr(*s.target); break;
    case Stmt::Dim:
    case Stmt::Const: break;
    case Stmt::ReDim:
        for (DimItem& d : s.dims) {
            compileExpr(*d.var);
            for (ExprPtr& b : d.bounds)
                compileExpr(*b);
        }
        break;
    case Stmt::Erase:
        for (DimItem& d : s.dims)
            compileExpr(*d.var);
        break;
    case Stmt::If:
        for (ExprPtr& c : s.conditions)
            compileExpr(*c);
        for (Block& b : s.blocks)
            block(b);
        block(s.elseBlock);
        break;
    case Stmt::Select:
        compileExpr(*s.value);
        for (CaseClause& c : s.cases) {
            for (ExprPtr& v : c.values)
                compileExpr(*v);
            block(c.body);
        }
        block(s.elseBlock);
        break;
    case Stmt::For:
    case Stmt::ForEach: {
        compileExpr(*s.target);
        const Expr::Ref r = s.target->ref;
        // A For or For Each variable must bind to a variable place. A constant, method, builtin or
        // Me raises InvalidForVariable.
        if (r != Expr::Local && r != Expr::Global && r != Expr::Field && r != Expr::Implicit &&
            r != Expr::Pointer && r != Expr::Result)
            failAt(err::InvalidForVariable, s.target->line, s.target->column);
        opt(s.value);
        opt(s.from);
        opt(s.to);
        opt(s.step);
        block(s.body);
        break;
    }
    case Stmt::Do:
        opt(s.condition);
        block(s.body);
        break;
    case Stmt::With:
        compileExpr(*s.value);
        block(s.body);
        break;
    case Stmt::Exit:
    case Stmt::OnErrorResumeNext:
    case Stmt::OnErrorGoto0: break;
    }
}

// ---- expressions ----

void Compiler::compileExpr(Expr& e)
{
    switch (e.kind) {
    case Expr::Literal: return;
    case Expr::Name: bind(e); break;
    case Expr::Member:
    // Member and Index compile their object, then fall through to compile their arguments, as Name
    // does. Literal, Unary, Binary, New and Me return early.
    case Expr::Index: compileExpr(*e.left); break;
    case Expr::WithMember: break;
    case Expr::Unary: compileExpr(*e.left); return;
    case Expr::Binary: {
        // A chain leans left: its operands in order, without a call per
        // operator.
        std::vector<Expr*> spine;
        Expr* x = &e;
        // For ((a+b)+c)+d the spine holds the three operators and x ends at a. The right operands
        // b, c and d are then compiled in order. Only a right operand that is itself an operation
        // recurses.
        for (; x->kind == Expr::Binary; x = x->left.get())
            spine.push_back(x);
        compileExpr(*x);
        for (auto it = spine.rbegin(); it != spine.rend(); ++it)
            compileExpr(*(*it)->right);
        return;
    }
    // New binds the global entry of the class name, creating it if absent.
    case Expr::New: e.global = m_rt.global(e.name, e.written); return;
    case Expr::Me:
        if (!m_cls)
            failAt(err::InvalidMe, e.line, e.column);
        return;
    }
    for (ExprPtr& a : e.args)
        if (a)
            compileExpr(*a);
}

void Compiler::bindConstant(Expr& e, const Value& v)
{
    e.ref = Expr::Constant;
    e.value = v;
}

void Compiler::bind(Expr& e)
{
    const std::string& n = e.name;
    // Lookup order: procedure constants and locals; then the running frame's constants, slots,
    // implicit slots and dynamic names; then class constants and members; then global constants
    // and globals; then built-in constants and functions.
    if (m_proc) {
        if (auto it = m_proc->constants.find(n); it != m_proc->constants.end())
            return bindConstant(e, it->second);
        if (auto it = m_proc->slots.find(n); it != m_proc->slots.end()) {
            // Inside a Function or Property Get, its own name is the result variable.
            e.ref = it->second == m_proc->resultSlot ? Expr::Result : Expr::Local;
            e.slot = it->second;
            return;
        }
    }
    if (m_within) {
        Procedure* p = m_within->proc;
        if (auto it = m_execConstants.find(n); it != m_execConstants.end())
            return bindConstant(e, it->second);
        if (p) {
            if (auto it = p->constants.find(n); it != p->constants.end())
                return bindConstant(e, it->second);
            auto it = p->slots.find(n);
            bool found = it != p->slots.end();
            if (!found) {
                it = p->implicitSlots.find(n);
                found = it != p->implicitSlots.end();
            }
            if (found) {
                e.ref = Expr::Pointer;
                // Names of a running frame bind to the address of that frame's slot.
                e.pointer = m_within->slots[static_cast<std::size_t>(it->second)];
                return;
            }
        }
        if (m_within->dynamic) {
            if (auto it = m_within->dynamic->find(n); it != m_within->dynamic->end()) {
                e.ref = Expr::Pointer;
                e.pointer = &it->second;
                return;
            }
        }
    }
    if (m_cls) {
        if (auto it = m_cls->constants.find(n); it != m_cls->constants.end())
            return bindConstant(e, it->second);
        if (auto it = m_cls->members.find(n); it != m_cls->members.end()) {
            if (it->second.field >= 0) {
                e.ref = Expr::Field;
                e.slot = it->second.field;
            } else {
                e.ref = Expr::Method;
            }
            return;
        }
    }
    GlobalEntry* g = m_rt.findGlobal(n);
    if (g && g->isConst)
        return bindConstant(e, g->value);
    // An entry only created by an undeclared use doesn't count here, so a built-in of that name
    // still wins.
    if (g && (g->declared || g->proc || g->cls)) {
        e.ref = Expr::Global;
        e.global = g;
        return;
    }
    Value constant;
    if (findConstant(n, constant))
        return bindConstant(e, constant);
    if (const BuiltinDef* b = findBuiltin(n)) {
        e.ref = Expr::Builtin;
        e.builtin = b;
        return;
    }
    g = m_rt.global(n, e.written);
    e.global = g;
    // An undeclared name inside a procedure also gets a slot past all declared ones, shared by
    // each use of that name in the procedure.
    if (m_proc) {
        auto it = m_proc->implicitSlots.find(n);
        if (it == m_proc->implicitSlots.end())
            it = m_proc->implicitSlots.emplace(n, m_proc->slotCount++).first;
        e.ref = Expr::Implicit;
        e.slot = it->second;
    } else if (m_within) {
        e.ref = Expr::Implicit;
        e.pointer = &m_within->dynamicLocal(n);
    } else {
        e.ref = Expr::Global;
    }
}

Value Compiler::constant(const Expr& e)
{
    switch (e.kind) {
    case Expr::Literal: return e.value;
    case Expr::Unary: return unaryOp(e.op, constant(*e.left));
    case Expr::Binary: {
        std::vector<const Expr*> spine;
        const Expr* x = &e;
        for (; x->kind == Expr::Binary; x = x->left.get())
            spine.push_back(x);
        Value l = constant(*x);
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            const Expr& b = **it;
            const Value r = constant(*b.right);
            // Arithmetic folds directly. A comparison is also told, for each side, whether it is a
            // literal or a name.
            if (!isComparison(b.op)) {
                l = binaryOp(b.op, l, r);
                continue;
            }
            // Every name of a constant expression is a constant: its
            // operands are fixed where they are names or literals, as when
            // it runs.
            auto fixed = [](const Expr& y) {
                return y.kind == Expr::Literal || y.kind == Expr::Name;
            };
            l = compare(b.op, l, r, fixed(*b.left), fixed(*b.right));
        }
        return l;
    }
    case Expr::Name:
        // A name is constant only without arguments. It is looked up as a procedure constant, then
        // an Execute constant, a class constant, a global constant and a built-in one.
        if (!e.hasArgs) {
            if (m_proc) {
                if (auto it = m_proc->constants.find(e.name); it != m_proc->constants.end())
                    return it->second;
            }
            if (auto it = m_execConstants.find(e.name); it != m_execConstants.end())
                return it->second;
            if (m_cls) {
                if (auto it = m_cls->constants.find(e.name); it != m_cls->constants.end())
                    return it->second;
            }
            if (GlobalEntry* g = m_rt.findGlobal(e.name); g && g->isConst)
                return g->value;
            Value v;
            if (findConstant(e.name, v))
                return v;
        }
        break;
    default: break;
    }
    // Anything else in a constant expression, such as a call or a variable, is ExpectedLiteral.
    failAt(err::ExpectedLiteral, e.line, e.column);
}

} // namespace vbs
