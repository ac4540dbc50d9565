#pragma once
// Parses script text into a Program; throws ScriptError with the zero-based
// position of the first syntax error.

#include "vbscript/Ast.h"

#include <string>

namespace vbs {

Program parse(const std::string& text);

} // namespace vbs
