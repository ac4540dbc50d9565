/*
 * Keeps the call trace that the HALVERN_TRACE macro feeds: each formatted line is appended to one
 * static string, and record adds it without checking the on/off flag, so that check happens only
 * in the macro. halvern_trace_take hands the text over by swapping it into a second string and
 * returns that string's characters. The returned pointer therefore stays valid until the next take
 * or reset. Doubles are written in shortest round-trip form, and null byte arrays or texts are
 * written as null.
 */
#include "engine/Trace.h"

#include "engine/EngineState.h"
#include "engine/halvern_trace.h"

#include <charconv>
#include <cmath>

namespace halvern::trace {

bool g_enabled = false;

namespace {

std::string& recorded()
{
    static std::string text;
    return text;
}

std::string& taken()
{
    static std::string text;
    return text;
}

} // namespace

void appendArg(std::string& line, int v)
{
    line += std::to_string(v);
}

void appendArg(std::string& line, unsigned v)
{
    line += std::to_string(v);
}

void appendArg(std::string& line, double v)
{
    if (std::isnan(v)) {
        line += "nan";
        return;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, res.ptr);
}

void appendArg(std::string& line, bool v)
{
    line += v ? "1" : "0";
}

void appendArg(std::string& line, Bytes v)
{
    if (!v.data) {
        line += "null";
        return;
    }
    line += '[';
    for (int i = 0; i < v.count; ++i) {
        if (i)
            line += ' ';
        line += std::to_string(v.data[i]);
    }
    line += ']';
}

void appendArg(std::string& line, Text v)
{
    if (!v.text) {
        line += "null";
        return;
    }
    line += '"';
    line += v.text;
    line += '"';
}

void record(std::string line)
{
    recorded() += line;
    recorded() += '\n';
}

void reset()
{
    g_enabled = false;
    recorded().clear();
    taken().clear();
}

} // namespace halvern::trace

using namespace halvern;

extern "C" {

void halvern_trace_enable(bool on)
{
    trace::g_enabled = on;
}

bool halvern_trace_enabled(void)
{
    return trace::g_enabled;
}

const char* halvern_trace_take(void)
{
    // The swap moves the recorded text out without copying it; the clear then empties the previous
    // taken text, which now sits in the recorded string.
    trace::taken().swap(trace::recorded());
    trace::recorded().clear();
    return trace::taken().c_str();
}

// Switches the trace off and drops all its text before resetting the engine.
void halvern_reset_for_tests(void)
{
    trace::reset();
    resetEngine();
}

} // extern "C"
