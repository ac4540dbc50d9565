/*
 * Backs the Err object and the objects GetRef hands out. ErrObject keeps the fields of the last
 * error: set copies them from a caught ScriptError, clear resets them, and get and put dispatch on
 * the lower-case member name, where the empty name stands for Number. Raise builds a ScriptError
 * from its arguments and throws it, so the caller's On Error handling decides where it lands. A
 * FunctionRef answers only its default member, which calls the procedure it was made for.
 */
#include "vbscript/Objects.h"

#include "vbscript/Text.h"

namespace vbs {

namespace {

const char16_t* kRuntimeSource = u"VBScript runtime error";
const char16_t* kCompileSource = u"VBScript compilation error";

// What GetRef gives: calling the object calls the procedure.
class FunctionRef : public ScriptObject {
public:
    FunctionRef(Runtime& rt, Procedure& p) : m_rt(rt), m_proc(p) {}
    Value get(std::string_view name, Args args) override
    {
        // Only the default member exists, so any named member such as f.Foo is an error; calling
        // f(1, 2) passes the arguments straight to the procedure, with no object given.
        if (!name.empty())
            err::raise(err::NoSuchMember, std::string(name));
        return m_rt.callWithValues(m_proc, nullptr, args);
    }

private:
    Runtime& m_rt;
    Procedure& m_proc;
};

} // namespace

void ErrObject::set(const ScriptError& e)
{
    number = e.number;
    description = fromUtf8(e.description);
    // An error that carries no source of its own is labelled by its kind: a syntax error as a
    // compilation error, any other as a runtime error.
    source = e.source.empty() ? (e.syntax ? kCompileSource : kRuntimeSource) : fromUtf8(e.source);
    helpFile.clear();
    helpContext = 0;
}

void ErrObject::clear()
{
    number = 0;
    description.clear();
    source.clear();
    helpFile.clear();
    helpContext = 0;
}

void raiseScriptError(Args args)
{
    requireArgs(args, 1, 5);
    const std::int32_t number = args[0].toLong();
    // A Number of 0 is rejected as an invalid call.
    if (number == 0)
        err::raise(err::InvalidCall);
    // The arguments are number, source and description in that order; an omitted description falls
    // back to the standard text for the number, and an omitted source to the runtime label.
    ScriptError e(number, given(args, 2) ? args[2].toUtf8() : err::description(number));
    e.source = given(args, 1) ? args[1].toUtf8() : toUtf8(kRuntimeSource);
    throw e;
}

Value ErrObject::get(std::string_view name, Args args)
{
    if (name == "number" || name.empty()) {
        requireArgs(args, 0, 0);
        return Value::longValue(number);
    }
    if (name == "description")
        return Value::string(description);
    if (name == "source")
        return Value::string(source);
    if (name == "helpfile")
        return Value::string(helpFile);
    if (name == "helpcontext")
        return Value::longValue(helpContext);
    if (name == "clear") {
        requireArgs(args, 0, 0);
        clear();
        return {};
    }
    if (name == "raise")
        raiseScriptError(args);
    err::raise(err::NoSuchMember);
}

void ErrObject::put(std::string_view name, Args args, const Value& value, bool)
{
    requireArgs(args, 0, 0);
    if (name == "number" || name.empty())
        number = value.toLong();
    else if (name == "description")
        description = value.toString();
    else if (name == "source")
        source = value.toString();
    else if (name == "helpfile")
        helpFile = value.toString();
    else if (name == "helpcontext")
        helpContext = value.toLong();
    else
        err::raise(err::NoSuchMember);
}

ScriptObject* makeFunctionRef(Runtime& rt, Procedure& p)
{
    return new FunctionRef(rt, p);
}

} // namespace vbs
