#pragma once
// The built-in functions and constants of the language.

#include "vbscript/Bridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vbs {

struct BuiltinState {
    ScriptHost& host;
    std::uint32_t rndSeed = 0x50000; // the language's initial seed
    double lastRnd = 0;
};

// True when name (lower case) is a built-in function or constant.
bool isBuiltin(const std::string& name);
// Calls the built-in; missing arguments are Empty values flagged in
// `missing`. Throws ScriptError.
Value callBuiltin(BuiltinState& state, const std::string& name, const std::vector<Value>& args,
                  const std::vector<bool>& missing);

} // namespace vbs
