#pragma once
// Test support: a record of the engine calls a piece of code makes, and a
// reset of the whole engine between tests that share one process.
//
// While the trace is on, every call of halvern.h appends one line: the
// function name and its input arguments as the engine received them (bytes and
// words after truncation, integers in decimal, doubles in their shortest exact
// form, paths in double quotes, the repeat map of displayglobal as [b0 ... b15],
// the folder of DisplayCharToFont as a string). Out-pointers are not listed.
// Example: displaysetpic(1, 1, 3). The trace is off at start; while off it
// costs one branch per call.

#include "engine/halvern.h"

#ifdef __cplusplus
#include <string>
#include <vector>
extern "C" {
#endif

HALVERN_API void halvern_trace_enable(bool on);
HALVERN_API bool halvern_trace_enabled(void);
// The lines recorded since the last take, each ended by '\n'; clears them.
// The text stays valid until the next take or reset.
HALVERN_API const char* halvern_trace_take(void);
// Returns the engine to its state at load: every track, setting, buffer and
// switch, the trace (off and empty) and the host hooks.
HALVERN_API void halvern_reset_for_tests(void);

#ifdef __cplusplus
}

// The recorded lines as a list.
inline std::vector<std::string> halvernTraceLines()
{
    std::vector<std::string> lines;
    std::string text = halvern_trace_take();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}
#endif
