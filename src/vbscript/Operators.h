#pragma once
// The language's operators on values, with its type rules: Integer
// arithmetic widens to Long and then Double on overflow, Null propagates,
// Empty counts as 0 or "".

#include "vbscript/Ast.h"

namespace vbs {

// Throws ScriptError.
Value binaryOp(Op op, const Value& a, const Value& b);
Value unaryOp(Op op, const Value& a);
// a & b; appends in place when a holds the only reference to its text.
Value concat(Value a, const Value& b);
// -1, 0 or 1 for a against b; aFixed/bFixed mark a literal operand, to
// whose type the other side is converted. Neither side may be Null.
int compareValues(const Value& a, const Value& b, bool aFixed = false, bool bFixed = false);
// The truth of a condition: Null is false.
bool conditionTrue(const Value& v);

} // namespace vbs
