#pragma once
// The call trace behind halvern_trace.h: each C function of halvern.h starts
// with HALVERN_TRACE(name, arguments...), which formats a line only while the
// trace is on.

#include <cstdint>
#include <string>

namespace halvern::trace {

extern bool g_enabled;

// A byte array shown as [b0 b1 ...].
struct Bytes {
    const std::uint8_t* data;
    int count;
};

// A path or other text shown in double quotes (null shows as null).
struct Text {
    const char* text;
};

void appendArg(std::string& line, int v);
void appendArg(std::string& line, unsigned v);
void appendArg(std::string& line, double v);
void appendArg(std::string& line, bool v);
void appendArg(std::string& line, Bytes v);
void appendArg(std::string& line, Text v);
inline void appendArg(std::string& line, std::uint8_t v)
{
    appendArg(line, unsigned(v));
}
inline void appendArg(std::string& line, std::uint16_t v)
{
    appendArg(line, unsigned(v));
}
inline void appendArg(std::string& line, std::int16_t v)
{
    appendArg(line, int(v));
}

void record(std::string line);
void reset();

template <typename... Args> void call(const char* name, Args... args)
{
    std::string line = name;
    line += '(';
    bool first = true;
    ((first ? void(first = false) : void(line += ", "), appendArg(line, args)), ...);
    line += ')';
    record(std::move(line));
}

} // namespace halvern::trace

#define HALVERN_TRACE(...)                                                                         \
    do {                                                                                           \
        if (::halvern::trace::g_enabled) [[unlikely]]                                              \
            ::halvern::trace::call(__VA_ARGS__);                                                   \
    } while (false)
