#pragma once
// A clock for the running script: while it lives, a thread of its own
// raises a flag at a fixed interval. The script reads the flag where it
// reads its stop request, so that the host is asked by time, however long
// or short the script's statements are.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vbs {

class PollTimer {
public:
    // Sets `bit` in `flags` every `interval`. Without a thread (the system
    // has none to give), running() is false and nothing is raised.
    PollTimer(std::atomic<unsigned>& flags, unsigned bit, std::chrono::milliseconds interval);
    ~PollTimer();
    PollTimer(const PollTimer&) = delete;
    PollTimer& operator=(const PollTimer&) = delete;

    bool running() const { return m_thread.joinable(); }

private:
    void loop();

    std::atomic<unsigned>& m_flags;
    const unsigned m_bit;
    const std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace vbs
