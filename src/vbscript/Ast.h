#pragma once
// The parsed form of a script: expressions and statements.

#include "vbscript/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace vbs {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum Kind {
        Literal, // value
        Name,    // name, args (when hasArgs): variable, array element or call
        Member,  // object . name (args)
        Unary,   // op, left
        Binary,  // op, left, right
    };
    Kind kind;
    int line = 0;
    int column = 0;
    Value value;
    std::string name; // lower case
    std::string op;   // lower case
    ExprPtr left, right;
    std::vector<ExprPtr> args;
    bool hasArgs = false;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct DimItem {
    std::string name;
    bool isArray = false;
    std::vector<ExprPtr> bounds; // empty for a dynamic array
};

struct Stmt {
    enum Kind {
        Dim,     // dims
        ReDim,   // dims, preserve
        Assign,  // target, value, isSet
        Call,    // target (a Name or Member with args)
        If,      // conditions[i] -> blocks[i], elseBlock
        For,     // name, from, to, step, body
        ForEach, // name, from (the group), body
        Do,      // condition, untilLoop, testFirst, body
        ExitFor,
        ExitDo,
        ExitProc,
    };
    Kind kind;
    int line = 0;
    int column = 0;
    std::vector<DimItem> dims;
    bool preserve = false;
    ExprPtr target, value;
    bool isSet = false;
    std::vector<ExprPtr> conditions;
    std::vector<Block> blocks;
    Block elseBlock;
    std::string name;
    ExprPtr from, to, step, condition;
    bool untilLoop = false;
    bool testFirst = true;
    Block body;
};

struct Param {
    std::string name;
    bool byRef = true; // the language passes by reference unless told ByVal
};

struct Procedure {
    std::string name; // lower case
    bool isFunction = false;
    std::vector<Param> params;
    Block body;
};

struct Program {
    bool optionExplicit = false;
    Block body;
    std::vector<std::unique_ptr<Procedure>> procedures;
};

} // namespace vbs
