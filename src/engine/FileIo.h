#pragma once
// Whole-file reads and atomic writes for the engine's file formats.

#include <cstdint>
#include <string>
#include <vector>

namespace halvern {

// A path the engine accepts: not null, not empty, NUL-terminated within the
// system's path length.
bool validPath(const char* path);

// Reads the whole file (at most maxBytes). On failure returns false and sets
// error to a sentence for the user; bytes is then unchanged.
bool readWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t maxBytes = std::size_t(1) << 30);

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target only when complete (through a symbolic link to
// the link's target); error then names the system's reason.
bool writeFileAtomic(const char* path, const std::vector<std::uint8_t>& bytes, std::string& error);

// Big- and little-endian helpers.
inline std::uint16_t readBe16(const std::uint8_t* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}
inline std::uint16_t readLe16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t readLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline void putBe16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
inline void putLe16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(std::uint8_t(v >> (8 * k)));
}

} // namespace halvern
