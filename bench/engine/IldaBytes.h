#pragma once
// ILDA files built byte by byte for the engine's benchmarks, saved to a
// temporary file that the engine then reads by path.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

class IldaBytes {
public:
    // The frame and company names (8 bytes each) written into every header.
    explicit IldaBytes(const char* name = "", const char* company = "")
    {
        std::strncpy(m_names, name, 8);
        std::strncpy(m_names + 8, company, 8);
    }

    // A section header: format, record count and frame number.
    void header(int format, int count, int number)
    {
        bytes.insert(bytes.end(), {'I', 'L', 'D', 'A', 0, 0, 0, std::uint8_t(format)});
        bytes.insert(bytes.end(), m_names, m_names + 16);
        be16(count);
        be16(number);
        be16(0);
        bytes.push_back(0);
        bytes.push_back(0);
    }
    void be16(int v)
    {
        bytes.push_back(std::uint8_t(v >> 8));
        bytes.push_back(std::uint8_t(v));
    }

    // Writes the bytes to a new file in /tmp named after the prefix and
    // returns its path; the caller removes it.
    std::string save(const std::string& prefix) const
    {
        std::string path = "/tmp/" + prefix + "-XXXXXX";
        const int fd = mkstemp(path.data());
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            std::abort();
        close(fd);
        return path;
    }
    std::size_t size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;

private:
    char m_names[16] = {};
};
