#pragma once
// Builds ILDA files byte by byte for the tests, including the faults of real
// files.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct IldaHeader {
    int number = 0;
    int total = 0;
    std::string name = "frame";
    std::string company = "tests";
    int projector = 0;
    int countOverride = -1; // write this record count instead of the real one
};

class IldaFile {
public:
    using Header = IldaHeader;

    // Records by format: 0 {x, y, z, status, index}; 1 {x, y, status, index};
    // 2 and 3 {r, g, b}; 4 {x, y, z, status, b, g, r}; 5 {x, y, status, b, g, r}.
    IldaFile& section(int format, const std::vector<std::vector<int>>& records, Header h = {})
    {
        header(format, h.countOverride >= 0 ? h.countOverride : int(records.size()), h);
        for (const auto& r : records) {
            switch (format) {
            case 0: words(r, 3), bytes(r, 3, 2); break;
            case 1: words(r, 2), bytes(r, 2, 2); break;
            case 4: words(r, 3), bytes(r, 3, 4); break;
            case 5: words(r, 2), bytes(r, 2, 4); break;
            default: bytes(r, 0, 3); break;
            }
        }
        return *this;
    }
    IldaFile& end(int format = 0)
    {
        header(format, 0, {});
        return *this;
    }
    IldaFile& raw(const std::vector<std::uint8_t>& b)
    {
        data.insert(data.end(), b.begin(), b.end());
        return *this;
    }

    std::vector<std::uint8_t> data;

private:
    void be16(int v)
    {
        data.push_back(std::uint8_t(v >> 8));
        data.push_back(std::uint8_t(v));
    }
    void text8(const std::string& s)
    {
        char buf[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(buf, s.data(), std::min<std::size_t>(s.size(), 8));
        data.insert(data.end(), buf, buf + 8);
    }
    void header(int format, int count, const Header& h)
    {
        data.insert(data.end(), {'I', 'L', 'D', 'A', 0, 0, 0, std::uint8_t(format)});
        text8(h.name);
        text8(h.company);
        be16(count);
        be16(h.number);
        be16(h.total);
        data.push_back(std::uint8_t(h.projector));
        data.push_back(0);
    }
    void words(const std::vector<int>& r, int n)
    {
        for (int k = 0; k < n; ++k)
            be16(r[std::size_t(k)]);
    }
    void bytes(const std::vector<int>& r, int from, int n)
    {
        for (int k = from; k < from + n; ++k)
            data.push_back(std::uint8_t(r[std::size_t(k)]));
    }
};
