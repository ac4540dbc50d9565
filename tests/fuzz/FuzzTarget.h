#pragma once
// The fuzz targets' frame. Each target is one function over a byte string,
// defined with VEXTOR_FUZZ_TARGET(name) in a file of its own. The fuzzing
// build (scripts/fuzz) links one target into a libFuzzer program, where the
// macro also defines LLVMFuzzerTestOneInput; the normal test suite links all
// of them into fuzz_replay_test, which runs every committed seed and
// regression input through its target.
//
// A target checks what must hold for any input with FUZZ_CHECK: a failed
// check aborts under libFuzzer (so it is reported like a crash) and fails the
// replayed input in the test suite.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// Files its target by name; returns true so it can initialise a static.
bool registerTarget(const char* name, Entry entry);

// A check that failed: what and where.
class CheckFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

// Reads the input as a stream of small values; past the end every read gives
// zeros, so a target never has to test for the length itself.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::size_t left() const { return m_pos < m_size ? m_size - m_pos : 0; }

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t u16() { return std::uint16_t(byte() | (byte() << 8)); }
    std::int32_t i32()
    {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= std::uint32_t(byte()) << (8 * k);
        return std::int32_t(v);
    }
    // The next n bytes (fewer at the end).
    std::string bytes(std::size_t n)
    {
        n = std::min(n, left());
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }
    std::string rest() { return bytes(left()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::checkFailed(#condition, __FILE__, __LINE__);                                   \
    } while (false)

#if defined(VEXTOR_LIBFUZZER)
#define VEXTOR_FUZZ_ENTRY(name)                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)              \
    {                                                                                              \
        return fuzzTarget_##name(data, size);                                                      \
    }
#else
#define VEXTOR_FUZZ_ENTRY(name)
#endif

#define VEXTOR_FUZZ_TARGET(name)                                                                   \
    static int fuzzTarget_##name(const std::uint8_t* data, std::size_t size);                      \
    [[maybe_unused]] static const bool fuzzRegistered_##name =                                     \
        ::fuzz::registerTarget(#name, fuzzTarget_##name);                                          \
    VEXTOR_FUZZ_ENTRY(name)                                                                        \
    static int fuzzTarget_##name(const std::uint8_t* data, std::size_t size)
