#pragma once
// Work done for the script running on this thread by code that does not
// see the runtime: making, copying and freeing arrays and containers,
// reading numbers and dates out of texts. Counted as the runtime's own
// work is (see Runtime::work): long work lets the host keep its windows
// alive and ends when the script is stopped.

#include <cstddef>

namespace vbs {

class Runtime;

namespace work {

// Items handled between two reports by loops over long arrays and lists:
// some hundreds of microseconds of work at most.
constexpr std::size_t kChunk = 16u * 1024;

// Counts `units` (characters scanned, items made, copied or let go) for
// the script running on this thread, if any. Throws the stop when the
// script is to end.
void report(std::size_t units);
// As report, for work that cannot be broken off (freeing): the host is
// asked as usual, and a stop it gives is acted on at the script's next
// statement.
void reportQuietly(std::size_t units) noexcept;

// Makes a runtime the one running on this thread while it lives.
class Running {
public:
    explicit Running(Runtime* rt);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    Runtime* m_previous;
};

} // namespace work
} // namespace vbs
