#pragma once
// Runs VBScript text: parses all of it first (a syntax error runs nothing),
// then runs the global code to its end. Errors come out as ScriptError with
// the line counted from firstLine for the text's first line and the
// zero-based column.

#include "vbscript/Bridge.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vbs {

class Interpreter {
public:
    explicit Interpreter(ScriptHost& host);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // text is UTF-8. Objects the script created are released when run
    // returns, also after an error.
    void run(const std::string& text, int firstLine = 0);

    // Deepest nesting of procedure calls before "Out of stack space".
    static constexpr int kMaxCallDepth = 200;

    // Ends a run with the error kStepLimitError once the script has taken
    // this many steps (statements and rounds of loops), so that a run is sure
    // to end; the script's own error handling does not see it. 0, the
    // default, sets no limit.
    void setStepLimit(std::uint64_t steps);
    static constexpr int kStepLimitError = 1000000;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace vbs
