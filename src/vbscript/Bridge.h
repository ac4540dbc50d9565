#pragma once
// What the interpreter sees of its host: objects it can call and the few
// services a script reaches outside itself. The host implements these; the
// interpreter knows nothing of processes or windows.

#include "vbscript/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace vbs {

// A late-bound object. Members are found by name, case-insensitively; errors
// are thrown as ScriptError (number and description).
class ScriptObject {
public:
    virtual ~ScriptObject() = default;
    // Reads a property or calls a method: `v = o.Name(args)`, `o.Name args`.
    virtual Value invoke(const std::string& name, const std::vector<Value>& args) = 0;
    // Writes a property: `o.Name(args) = value`.
    virtual void put(const std::string& name, const std::vector<Value>& args,
                     const Value& value) = 0;
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // CreateObject: the object of the class, or null when there is none.
    virtual std::shared_ptr<ScriptObject> createObject(const std::string& progId) = 0;
    // MsgBox: shows the prompt and returns the button chosen (1 for OK).
    virtual int msgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
};

} // namespace vbs
