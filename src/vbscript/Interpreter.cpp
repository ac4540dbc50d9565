/*
 * Wraps a Runtime that each Interpreter owns and forwards every setting and run call to it,
 * converting UTF-8 text to String first. runLimited builds a fresh Interpreter for each call, so
 * no named objects or limits carry over, and returns a thrown ScriptError as its result; other
 * exceptions pass through.
 */
#include "vbscript/Interpreter.h"

#include "vbscript/Runtime.h"
#include "vbscript/Text.h"

namespace vbs {

Interpreter::Interpreter(ScriptHost& host) : m(std::make_unique<Runtime>(host)) {}

Interpreter::~Interpreter() = default;

void Interpreter::addNamedObject(const std::string& name, const Value& object)
{
    m->addNamedObject(name, object);
}

void Interpreter::setStepLimit(std::uint64_t steps)
{
    m->setStepLimit(steps);
}

void Interpreter::requestStop()
{
    m->requestStop();
}

void Interpreter::setHostInterval(std::chrono::milliseconds interval)
{
    m->setHostInterval(interval);
}

void Interpreter::run(const String& text, int firstLine)
{
    m->run(text, firstLine);
}

void Interpreter::run(const std::string& utf8, int firstLine)
{
    m->run(fromUtf8(utf8), firstLine);
}

std::optional<ScriptError> runLimited(const std::string& utf8, ScriptHost& host,
                                      std::uint64_t maxSteps)
{
    Interpreter interpreter(host);
    interpreter.setStepLimit(maxSteps);
    try {
        interpreter.run(utf8);
    } catch (const ScriptError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace vbs
