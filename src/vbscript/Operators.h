#pragma once
// The language's operators on values, with its type rules: Integer
// arithmetic widens to Long and then Double on overflow, Null propagates,
// Empty counts as 0 or "".

#include "vbscript/Ast.h"

#include <string_view>

namespace vbs {

class Runtime;

// Throws ScriptError. Comparisons take their operands as not fixed (see
// compare).
Value binaryOp(Op op, const Value& a, const Value& b);
Value unaryOp(Op op, const Value& a);
// a & b; appends in place when a holds the only reference to its text. The
// characters copied are counted as the running script's work as they go.
Value concat(Value a, const Value& b);
// -1, 0 or 1 for a against b; aFixed/bFixed mark a literal operand, to
// whose type the other side is converted. Neither side may be Null. Texts
// are compared as compareTexts does, with the work counted for rt.
int compareValues(const Value& a, const Value& b, bool aFixed = false, bool bFixed = false,
                  Runtime* rt = nullptr);
// -1, 0 or 1 for text a against b, ignoring case in text mode. Long texts
// are compared a piece at a time, each piece counted as the running
// script's work (when rt is given), so that a stop reaches the comparison.
int compareTexts(std::u16string_view a, std::u16string_view b, bool textMode, Runtime* rt);
// Whether op is one of =, <>, <, >, <= and >=.
bool isComparison(Op op);
// The comparison operators, for the running script and for constants folded
// when it is compiled alike: Null when either side is Null, else True or
// False by compareValues.
Value compare(Op op, const Value& a, const Value& b, bool aFixed, bool bFixed,
              Runtime* rt = nullptr);
// An operand written as a literal or a constant's name (a fixed operand of
// compareValues).
bool isFixedOperand(const Expr& e);
// The truth of a condition: Null is false.
bool conditionTrue(const Value& v);

} // namespace vbs
