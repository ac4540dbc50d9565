#pragma once
// The built-in functions and constants of the language, registered by
// group into one table, and helpers for their arguments.

#include "vbscript/Runtime.h"

#include <string>
#include <unordered_map>

namespace vbs {

using BuiltinTable = std::unordered_map<std::string, BuiltinDef>;
using ConstantTable = std::unordered_map<std::string, Value>;

void addMathBuiltins(BuiltinTable& t);
void addStringBuiltins(BuiltinTable& t);
void addConversionBuiltins(BuiltinTable& t);
void addDateBuiltins(BuiltinTable& t);
void addFormatBuiltins(BuiltinTable& t);
void addMiscBuiltins(BuiltinTable& t);
void addConstants(ConstantTable& t);

// Arguments: `given` is false for one left out ("f(1, , 3)").
bool given(Args args, std::size_t i);
void requireArgs(Args args, std::size_t min, std::size_t max);
std::int32_t argLong(Args args, std::size_t i, std::int32_t fallback);
bool argBool(Args args, std::size_t i, bool fallback);
String argString(Args args, std::size_t i, const String& fallback = {});
// vbBinaryCompare 0 or vbTextCompare 1 (vbDatabaseCompare counts as text).
bool textCompare(Args args, std::size_t i);
// A date argument: a Date, a number, or text that reads as a date.
double dateArg(const Value& v);

} // namespace vbs
