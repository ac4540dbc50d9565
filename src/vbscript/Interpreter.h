#pragma once
// Runs VBScript text: parses all of it first (a syntax error runs nothing),
// then runs the global code to its end. Errors come out as ScriptError with
// the line counted from firstLine for the text's first line and the
// zero-based column.

#include "vbscript/Bridge.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vbs {

class Runtime;

class Interpreter {
public:
    explicit Interpreter(ScriptHost& host);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // An object the script finds under the name, declared (as the host's
    // named items are): the document object `Pic` of the script editor.
    void addNamedObject(const std::string& name, const Value& object);
    // At most this many statements (0: no limit); past it the script stops
    // as if stopped by the user.
    void setStepLimit(std::uint64_t steps);
    // Stops the running script at its next check (from any thread).
    void requestStop();
    // How often the host is asked whether the script goes on (keepRunning);
    // zero asks it at every count of steps and work instead of by time.
    void setHostInterval(std::chrono::milliseconds interval);

    // Objects the script created are released when run returns, also after
    // an error. A stopped script ends with a ScriptError whose `stop` is set.
    void run(const String& text, int firstLine = 0);
    void run(const std::string& utf8, int firstLine = 0);

private:
    std::unique_ptr<Runtime> m;
};

// Runs a script once with a step limit and reports its error, if any: for
// tests that feed the interpreter arbitrary text.
std::optional<ScriptError> runLimited(const std::string& utf8, ScriptHost& host,
                                      std::uint64_t maxSteps);

} // namespace vbs
