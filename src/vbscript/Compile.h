#pragma once
// Binds the names of parsed code to the places of their values.

#include "vbscript/Runtime.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vbs {

class Compiler {
public:
    // within: the frame an Execute runs in (null for global code).
    Compiler(Runtime& rt, Frame* within);

    // Makes the unit's declarations and binds all its names. Throws
    // ScriptError (a syntax error) with the position of the fault.
    void unit(Unit& u);
    // Binds an expression of Eval.
    void expression(Expr& e);

private:
    void declareGlobals(Unit& u);
    void declareLocals(Procedure& p);
    std::vector<std::int32_t> fixedBounds(DimItem& item);
    void procedure(Procedure& p);
    void block(Block& b);
    void stmt(Stmt& s);
    void compileExpr(Expr& e);
    void bind(Expr& e);
    void bindConstant(Expr& e, const Value& v);
    // The value of a constant expression; Expected literal constant
    // otherwise.
    Value constant(const Expr& e);

    Runtime& m_rt;
    Frame* m_within;
    Procedure* m_proc = nullptr;
    ClassDef* m_cls = nullptr;
    std::unordered_set<std::string> m_unitNames;
    std::unordered_set<std::string> m_procNames;
    std::unordered_map<std::string, Value> m_execConstants;
};

} // namespace vbs
