#include "vbscript/Interpreter.h"

#include "vbscript/Builtins.h"
#include "vbscript/Operators.h"
#include "vbscript/Parser.h"

#include <new>
#include <stdexcept>
#include <unordered_map>

namespace vbs {

namespace {

using Cell = std::shared_ptr<Value>;
using Scope = std::unordered_map<std::string, Cell>;

enum class Flow { Normal, ExitFor, ExitDo, ExitProc };

// Places an error that has no position yet at the given one.
[[noreturn]] void rethrowAt(ScriptError& e, int line, int column)
{
    if (e.line < 0) {
        e.line = line;
        e.column = column;
    }
    throw;
}

} // namespace

struct Interpreter::Impl {
    explicit Impl(ScriptHost& host) : builtins{host} {}

    BuiltinState builtins;
    Program program;
    std::unordered_map<std::string, const Procedure*> procedures;
    Scope globals;
    std::vector<Scope*> frames; // the innermost procedure's locals last
    int lineOffset = 0;

    // Steps taken in this run against the limit (0: none); passing the limit
    // unwinds past every handler of the script.
    struct StepLimitReached {};
    std::uint64_t stepLimit = 0;
    std::uint64_t steps = 0;
    void step()
    {
        if (stepLimit != 0 && ++steps > stepLimit)
            throw StepLimitReached{};
    }

    Scope& currentScope() { return frames.empty() ? globals : *frames.back(); }

    Cell findVariable(const std::string& name)
    {
        if (!frames.empty()) {
            const auto it = frames.back()->find(name);
            if (it != frames.back()->end())
                return it->second;
        }
        const auto it = globals.find(name);
        return it == globals.end() ? nullptr : it->second;
    }

    // The variable to assign to; created on first use unless declarations
    // are required.
    Cell variableForWrite(const std::string& name)
    {
        if (Cell c = findVariable(name))
            return c;
        if (program.optionExplicit || procedures.count(name) || isBuiltin(name))
            err::raise(procedures.count(name) || isBuiltin(name) ? err::WrongArguments
                                                                 : err::Undefined);
        Cell c = std::make_shared<Value>();
        currentScope()[name] = c;
        return c;
    }

    // Declarations hold for their whole scope, wherever the Dim stands: the
    // names of a block's Dims (not those inside procedures) are made when the
    // scope begins, and a name declared twice is an error.
    void declareAll(Scope& scope, const Block& block, bool global)
    {
        for (const StmtPtr& s : block) {
            if (s->kind == Stmt::Dim) {
                for (const DimItem& d : s->dims) {
                    if (scope.count(d.name) || (global && procedures.count(d.name)))
                        throw ScriptError(1041, "Name redefined", s->line, s->column);
                    scope[d.name] = std::make_shared<Value>();
                }
            }
            for (const Block& b : s->blocks)
                declareAll(scope, b, global);
            declareAll(scope, s->elseBlock, global);
            declareAll(scope, s->body, global);
        }
    }

    // ---- expressions ----
    // Nested evaluations, over all procedure calls: bounded so that deep
    // expressions in deep recursion cannot exhaust the stack.
    int evalDepth = 0;
    static constexpr int kMaxEvalDepth = 2000;
    struct EvalDepth {
        explicit EvalDepth(int& d) : d(d)
        {
            if (++d > kMaxEvalDepth) {
                --d;
                err::raise(err::OutOfStack);
            }
        }
        ~EvalDepth() { --d; }
        int& d;
    };

    Value eval(const Expr* e)
    {
        if (!e)
            return {};
        EvalDepth depth(evalDepth);
        try {
            switch (e->kind) {
            case Expr::Literal: return e->value;
            case Expr::Unary: return unaryOperator(e->op, eval(e->left.get()));
            case Expr::Binary: {
                Value a = eval(e->left.get());
                return binaryOperator(e->op, a, eval(e->right.get()));
            }
            case Expr::Name: return evalName(*e);
            case Expr::Member: {
                const Value object = eval(e->left.get());
                return object.toObject()->invoke(e->name, evalArgs(*e));
            }
            }
        } catch (ScriptError& error) {
            rethrowAt(error, e->line, e->column);
        }
        return {};
    }

    std::vector<Value> evalArgs(const Expr& e)
    {
        std::vector<Value> values;
        values.reserve(e.args.size());
        for (const ExprPtr& a : e.args)
            values.push_back(eval(a.get()));
        return values;
    }

    Value evalName(const Expr& e)
    {
        Cell var = findVariable(e.name);
        if (var && (!e.hasArgs || var->isArray() || !procedures.count(e.name))) {
            if (!e.hasArgs)
                return *var;
            if (!var->isArray())
                err::raise(err::TypeMismatch);
            return var->toArray().at(evalArgs(e));
        }
        if (const auto it = procedures.find(e.name); it != procedures.end())
            return callProcedure(*it->second, e);
        if (isBuiltin(e.name)) {
            std::vector<bool> missing;
            for (const ExprPtr& a : e.args)
                missing.push_back(!a);
            return callBuiltin(builtins, e.name, evalArgs(e), missing);
        }
        if (program.optionExplicit)
            err::raise(err::Undefined);
        if (e.hasArgs)
            err::raise(err::TypeMismatch); // no such function
        return {};
    }

    Value callProcedure(const Procedure& proc, const Expr& call)
    {
        if (call.args.size() != proc.params.size())
            err::raise(err::WrongArguments);
        if (static_cast<int>(frames.size()) >= kMaxCallDepth)
            err::raise(err::OutOfStack);
        Scope locals;
        for (std::size_t i = 0; i < proc.params.size(); ++i) {
            const Expr* arg = call.args[i].get();
            if (!arg)
                err::raise(err::WrongArguments);
            Cell cell;
            // A variable passed by reference is shared with the procedure.
            if (proc.params[i].byRef && arg->kind == Expr::Name && !arg->hasArgs)
                cell = findVariable(arg->name);
            if (!cell)
                cell = std::make_shared<Value>(eval(arg).deepCopy());
            locals[proc.params[i].name] = cell;
        }
        Cell result = std::make_shared<Value>();
        if (proc.isFunction)
            locals.emplace(proc.name, result);
        declareAll(locals, proc.body, false);
        frames.push_back(&locals);
        try {
            execBlock(proc.body);
        } catch (...) {
            frames.pop_back();
            throw;
        }
        frames.pop_back();
        return *result;
    }

    // ---- assignment ----
    void assign(const Expr& target, const Value& raw, bool isSet)
    {
        if (isSet && raw.type() != Value::Type::Object)
            err::raise(err::ObjectRequired);
        if (!isSet && raw.type() == Value::Type::Object)
            err::raise(raw.objectRef() ? err::NoSuchMember : 91);
        const Value value = raw.deepCopy();
        if (target.kind == Expr::Member) {
            const Value object = eval(target.left.get());
            object.toObject()->put(target.name, evalArgs(target), value);
            return;
        }
        if (target.kind != Expr::Name)
            err::raise(err::SyntaxError);
        if (!target.hasArgs) {
            *variableForWrite(target.name) = value;
            return;
        }
        Cell var = findVariable(target.name);
        if (!var) {
            if (program.optionExplicit)
                err::raise(err::Undefined);
            err::raise(err::TypeMismatch);
        }
        if (!var->isArray())
            err::raise(err::TypeMismatch);
        var->toArray().at(evalArgs(target)) = value;
    }

    std::vector<int> bounds(const std::vector<ExprPtr>& exprs)
    {
        std::vector<int> upper;
        for (const ExprPtr& b : exprs)
            upper.push_back(eval(b.get()).toLong());
        return upper;
    }

    // ---- statements ----
    Flow execBlock(const Block& block)
    {
        step(); // an empty loop body is a step too
        for (const StmtPtr& s : block) {
            const Flow f = exec(*s);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }

    Flow exec(const Stmt& s)
    {
        step();
        try {
            return execUnplaced(s);
        } catch (ScriptError& error) {
            rethrowAt(error, s.line, s.column);
        } catch (const std::bad_alloc&) {
            throw ScriptError(err::OutOfMemory, err::description(err::OutOfMemory), s.line,
                              s.column);
        } catch (const std::length_error&) {
            throw ScriptError(err::OutOfMemory, err::description(err::OutOfMemory), s.line,
                              s.column);
        }
    }

    Flow execUnplaced(const Stmt& s)
    {
        switch (s.kind) {
        case Stmt::Dim:
            // The names exist already; an array gets its storage the first
            // time its Dim runs.
            for (const DimItem& d : s.dims) {
                Cell var = findVariable(d.name);
                if (!var) { // cannot happen: declared when the scope began
                    var = std::make_shared<Value>();
                    currentScope()[d.name] = var;
                }
                if (d.isArray && !var->isArray())
                    *var = Value::array(d.bounds.empty() ? ArrayData::make({-1}, false)
                                                         : ArrayData::make(bounds(d.bounds), true));
            }
            return execBlock(s.body); // a Const's value
        case Stmt::ReDim:
            for (const DimItem& d : s.dims) {
                Cell var = findVariable(d.name);
                if (!var) {
                    if (program.optionExplicit)
                        err::raise(err::Undefined);
                    var = std::make_shared<Value>();
                    currentScope()[d.name] = var;
                }
                if (var->isArray() && var->toArray().fixed)
                    err::raise(err::ArrayFixed);
                auto fresh = ArrayData::make(bounds(d.bounds), false);
                if (s.preserve && var->isArray()) {
                    const ArrayData& old = var->toArray();
                    // Only the last dimension may change when keeping the contents.
                    if (old.upper.size() != fresh->upper.size() ||
                        !std::equal(old.upper.begin(), old.upper.end() - 1, fresh->upper.begin()))
                        err::raise(err::Subscript);
                    const std::size_t lastOld = static_cast<std::size_t>(old.upper.back() + 1);
                    const std::size_t lastNew = static_cast<std::size_t>(fresh->upper.back() + 1);
                    const std::size_t rows = lastOld ? old.items.size() / lastOld : 0;
                    for (std::size_t r = 0; r < rows; ++r)
                        for (std::size_t k = 0; k < std::min(lastOld, lastNew); ++k)
                            fresh->items[r * lastNew + k] = old.items[r * lastOld + k];
                }
                *var = Value::array(fresh);
            }
            return Flow::Normal;
        case Stmt::Assign: assign(*s.target, eval(s.value.get()), s.isSet); return Flow::Normal;
        case Stmt::Call: {
            const Expr& t = *s.target;
            if (t.kind == Expr::Member) {
                const Value object = eval(t.left.get());
                object.toObject()->invoke(t.name, evalArgs(t));
            } else {
                eval(&t);
            }
            return Flow::Normal;
        }
        case Stmt::If:
            for (std::size_t i = 0; i < s.conditions.size(); ++i)
                if (conditionTrue(eval(s.conditions[i].get())))
                    return execBlock(s.blocks[i]);
            return execBlock(s.elseBlock);
        case Stmt::For: return execFor(s);
        case Stmt::ForEach: {
            const Value group = eval(s.from.get());
            if (!group.isArray())
                err::raise(group.type() == Value::Type::Object ? err::NoSuchMember
                                                               : err::TypeMismatch);
            const std::vector<Value> items = group.toArray().items;
            Cell var = variableForWrite(s.name);
            for (const Value& item : items) {
                *var = item.deepCopy();
                const Flow f = execBlock(s.body);
                if (f == Flow::ExitFor)
                    break;
                if (f != Flow::Normal)
                    return f;
            }
            return Flow::Normal;
        }
        case Stmt::Do:
            for (;;) {
                if (s.testFirst && s.condition &&
                    conditionTrue(eval(s.condition.get())) == s.untilLoop)
                    break;
                const Flow f = execBlock(s.body);
                if (f == Flow::ExitDo)
                    break;
                if (f != Flow::Normal)
                    return f;
                if (!s.testFirst && conditionTrue(eval(s.condition.get())) == s.untilLoop)
                    break;
            }
            return Flow::Normal;
        case Stmt::ExitFor: return Flow::ExitFor;
        case Stmt::ExitDo: return Flow::ExitDo;
        case Stmt::ExitProc: return Flow::ExitProc;
        }
        return Flow::Normal;
    }

    Flow execFor(const Stmt& s)
    {
        const Value from = eval(s.from.get());
        const Value to = eval(s.to.get());
        const Value step = s.step ? eval(s.step.get()) : Value::integer(1);
        const double limit = to.toDouble();
        const double stepValue = step.toDouble();
        Cell var = variableForWrite(s.name);
        *var = from;
        for (;;) {
            const double v = var->toDouble();
            if (stepValue >= 0 ? v > limit : v < limit)
                break;
            const Flow f = execBlock(s.body);
            if (f == Flow::ExitFor)
                break;
            if (f != Flow::Normal)
                return f;
            *var = binaryOperator("+", *var, step);
        }
        return Flow::Normal;
    }
};

Interpreter::Interpreter(ScriptHost& host) : m(std::make_unique<Impl>(host)) {}

Interpreter::~Interpreter() = default;

void Interpreter::run(const std::string& text, int firstLine)
{
    auto place = [&](ScriptError& e) {
        e.line = (e.line < 0 ? 0 : e.line) + firstLine;
        if (e.column < 0)
            e.column = 0;
    };
    try {
        m->program = parse(text);
    } catch (ScriptError& e) {
        place(e);
        throw;
    }
    m->procedures.clear();
    m->globals.clear();
    m->frames.clear();
    m->evalDepth = 0;
    m->steps = 0;
    for (const auto& p : m->program.procedures) {
        if (m->procedures.count(p->name)) {
            ScriptError e(1041, "Name redefined");
            place(e);
            throw e;
        }
        m->procedures[p->name] = p.get();
    }
    try {
        m->declareAll(m->globals, m->program.body, true);
        m->execBlock(m->program.body);
    } catch (ScriptError& e) {
        m->globals.clear(); // release the script's objects
        place(e);
        throw;
    } catch (const Impl::StepLimitReached&) {
        m->globals.clear();
        m->frames.clear();
        throw ScriptError(kStepLimitError, "Step limit reached", firstLine, 0);
    }
    m->globals.clear();
}

void Interpreter::setStepLimit(std::uint64_t steps)
{
    m->stepLimit = steps;
}

} // namespace vbs
