#pragma once
// The parsed form of a script. The parser fills in the syntax; the
// compiler then binds every name to where its value lives (a slot of the
// procedure's frame, a global entry, a field of the object, a built-in) so
// that running a script never looks a name up by its text.

#include "vbscript/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vbs {

struct BuiltinDef;
struct ClassDef;
struct ClassMember;
struct Procedure;

enum class Op : std::uint8_t {
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Is,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    Neg,
    Not,
};

// A name of the global scope. Entries are made once and never move, so
// compiled code points at them directly.
struct GlobalEntry {
    std::string name;    // lower case
    std::string written; // as first written
    Value value;
    bool declared = false; // declared, assigned or read: the variable exists
    bool isConst = false;
    Procedure* proc = nullptr;
    ClassDef* cls = nullptr;
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum Kind : std::uint8_t {
        Literal,    // value
        Name,       // name [args]: variable, array item or call
        Member,     // left . name [args]
        WithMember, // . name [args] inside With; slot is the With level
        Index,      // left (args): arguments applied to a call's result
        Unary,      // op left
        Binary,     // left op right
        New,        // New name
        Me,
    };
    // Where a Name lives, once compiled.
    enum Ref : std::uint8_t {
        Unbound,
        Local,    // slot of the frame
        Global,   // global entry
        Field,    // slot of Me's fields
        Implicit, // in a procedure: the global when it exists, else the local slot (or pointer)
        Pointer,  // a variable of the frame an Execute runs in
        Builtin,  // a built-in function
        Method,   // a member of Me's class
        Result,   // a function's own name inside it: its result, or a call with arguments
        Constant, // a constant's value (in `value`); cannot be assigned
    };
    Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    // A long chain of left operands (a flat sum of many terms) is released
    // in a loop, not one nested call per term.
    ~Expr();

    Kind kind = Literal;
    Op op = Op::Add;
    Ref ref = Unbound;
    bool hasArgs = false;       // written with an argument list
    bool parenthesized = false; // in parentheses: passed by value
    int line = 0;
    int column = 0;
    int slot = -1;
    int depth = 1; // of the tree below: evaluating it recurses this deep
    Value value;
    std::string name;    // lower case
    std::string written; // as written, for messages
    ExprPtr left, right;
    std::vector<ExprPtr> args; // a null entry is a left-out argument
    GlobalEntry* global = nullptr;
    Value* pointer = nullptr;
    const BuiltinDef* builtin = nullptr;
    // The member found on the last call of a class object's member.
    mutable const ClassDef* cachedClass = nullptr;
    mutable const ClassMember* cachedMember = nullptr;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct DimItem {
    ExprPtr var; // a Name
    bool isArray = false;
    std::vector<ExprPtr> bounds;
    std::vector<std::int32_t> fixedBounds; // Dim's constant bounds
    ExprPtr init;                          // a Const's value
};

struct CaseClause {
    std::vector<ExprPtr> values;
    Block body;
};

struct Stmt {
    enum Kind : std::uint8_t {
        Assign,  // target = value (isSet: Set)
        Call,    // target
        Dim,     // dims: the declarations are made before the code runs
        ReDim,   // dims, preserve
        Const,   // nothing left to do when it runs
        If,      // conditions[i] -> blocks[i], elseBlock
        Select,  // value, cases, elseBlock (hasElse)
        For,     // target, from, to, step, body
        ForEach, // target, value (the group), body
        Do,      // condition, untilLoop, testFirst, body
        Exit,    // exitKind
        OnErrorResumeNext,
        OnErrorGoto0,
        With,  // value, body; slot is the With level
        Erase, // dims (vars only)
    };
    enum ExitKind : std::uint8_t { ExitFor, ExitDo, ExitProc };
    Kind kind = Call;
    ExitKind exitKind = ExitFor;
    bool isSet = false;
    bool preserve = false;
    bool untilLoop = false;
    bool testFirst = true;
    bool hasElse = false;
    bool wend = false;   // While ... Wend: Exit Do passes through it
    bool append = false; // x = x & ...: appends to x in place
    int line = 0;
    int column = 0;
    int slot = -1;
    ExprPtr target, value, from, to, step, condition;
    std::vector<DimItem> dims;
    std::vector<ExprPtr> conditions;
    std::vector<Block> blocks;
    std::vector<CaseClause> cases;
    Block elseBlock;
    Block body;
};

struct Param {
    std::string name;
    std::string written;
    bool byRef = true; // the language passes by reference unless told ByVal
    bool isArray = false;
};

struct Procedure {
    enum Kind : std::uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };
    Kind kind = Sub;
    std::string name; // lower case
    std::string written;
    bool isPublic = true;
    bool isDefault = false;
    int line = 0;
    std::vector<Param> params;
    Block body;
    ClassDef* owner = nullptr;
    // Filled by the compiler.
    int slotCount = 0;
    int resultSlot = -1;
    int withDepth = 0;
    std::unordered_map<std::string, int> slots; // declared names (parameters, Dim, Const, result)
    std::unordered_map<std::string, int> implicitSlots;
    std::unordered_map<std::string, Value> constants;
    std::vector<std::pair<int, std::vector<std::int32_t>>> fixedArrays;
    bool compiled = false;
};

struct ClassField {
    std::string name;
    std::string written;
    bool isPublic = true;
    std::vector<std::int32_t> fixedBounds; // an array field when not empty
    bool isDynamicArray = false;
};

struct ClassMember {
    int field = -1;
    Procedure* method = nullptr; // Sub or Function
    Procedure* get = nullptr;
    Procedure* let = nullptr;
    Procedure* set = nullptr;
};

struct ClassDef {
    std::string name; // lower case
    std::string written;
    std::vector<ClassField> fields;
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::unordered_map<std::string, ClassMember> members;
    std::unordered_map<std::string, Value> constants;
    Procedure* initialize = nullptr;
    Procedure* terminate = nullptr;
    std::string defaultMember;
};

// One piece of parsed text: a script, or the text of an Execute.
struct Unit {
    bool optionExplicit = false;
    Block body;
    std::vector<std::unique_ptr<Procedure>> procedures;
    std::vector<std::unique_ptr<ClassDef>> classes;
    int withDepth = 0;
    // Arrays the unit's Dims make before its code runs: fixed bounds, or
    // none for a dynamic array.
    std::vector<std::pair<Value*, std::vector<std::int32_t>>> arrays;
};

} // namespace vbs
