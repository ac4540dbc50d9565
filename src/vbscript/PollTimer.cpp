/*
 * Sets a bit in a shared atomic flag word once per interval from a background thread, until the
 * timer is destroyed. If the thread cannot be started, no thread runs and destruction does
 * nothing.
 */
#include "vbscript/PollTimer.h"

#include <system_error>

namespace vbs {

PollTimer::PollTimer(std::atomic<unsigned>& flags, unsigned bit, std::chrono::milliseconds interval)
    : m_flags(flags), m_bit(bit), m_interval(interval)
{
    try {
        m_thread = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        // The caller falls back to asking by count.
    }
}

PollTimer::~PollTimer()
{
    if (!m_thread.joinable())
        return;
    {
        // m_done is set under the mutex, so the waiting thread cannot miss it between its check
        // and its wait.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PollTimer::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for returns false on timeout, which sets the bit, and true once m_done is set, which
    // ends the loop.
    while (!m_wake.wait_for(lock, m_interval, [this] { return m_done; }))
        m_flags.fetch_or(m_bit, std::memory_order_relaxed);
}

} // namespace vbs
