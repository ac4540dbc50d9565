#pragma once
// The language's operators on values.

#include "vbscript/Value.h"

#include <string>

namespace vbs {

// op is the lower-case operator: + - * / \ mod ^ & = <> < > <= >= is and or
// xor eqv imp. Throws ScriptError.
Value binaryOperator(const std::string& op, const Value& a, const Value& b);
// "-" or "not".
Value unaryOperator(const std::string& op, const Value& a);
// The truth of a condition: Null is false.
bool conditionTrue(const Value& v);

} // namespace vbs
