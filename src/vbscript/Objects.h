#pragma once
// The objects of the language itself: Err, the functions GetRef gives, and
// the classes scripts create by name (Scripting.Dictionary,
// Scripting.FileSystemObject, RegExp).

#include "vbscript/Builtins.h"

namespace vbs {

class ErrObject : public ScriptObject {
public:
    std::int32_t number = 0;
    String description;
    String source;
    String helpFile;
    std::int32_t helpContext = 0;

    // Takes over an error that On Error Resume Next caught.
    void set(const ScriptError& e);
    void clear();
    Value get(std::string_view name, Args args) override;
    void put(std::string_view name, Args args, const Value& value, bool isSet) override;
    String typeName() const override { return u"ErrObject"; }
};

// The error a script raises with Err.Raise number, source, description.
[[noreturn]] void raiseScriptError(Args args);

ScriptObject* makeDictionary(Runtime& rt);
ScriptObject* makeFileSystem();
ScriptObject* makeRegExp(Runtime& rt);
ScriptObject* makeFunctionRef(Runtime& rt, Procedure& p);

} // namespace vbs
