/*
 * Gives every engine test a freshly reset engine and its own data folder, then lets it build
 * frames from lists of points and read a scanner's preview back as values gtest can compare and
 * print. putFrame fills a track's working buffer point by point and only then hands the frame over
 * with the point count. readBytes and writeBytes let a test inspect or overwrite a file whole.
 */
#pragma once
// Helpers of the engine tests: a fresh engine and data folder per test, and
// short ways to fill frames and read the rendered buffers.

#include "TestSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_host.h"
#include "engine/halvern_state.h"
#include "engine/halvern_trace.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class EngineTest : public ::testing::Test {
protected:
    // Resetting both before and after means a test neither inherits engine state nor leaves any
    // for the next one.
    void SetUp() override { halvern_reset_for_tests(); }
    void TearDown() override { halvern_reset_for_tests(); }
    std::string file(const char* name) const { return data.file(name).toStdString(); }

    TempDataFolder data;
};

// The defaults make a white, unblanked, flagged point at the origin, so a test sets only what it
// checks.
struct TestPoint {
    int x = 0, y = 0, z = 0;
    int color = 0;
    bool blank = false;
    int r = 255, g = 255, b = 255;
    int repeats = 0;
    bool flag = true;
};

// Writes the points into the frame through the working buffer.
inline void putFrame(int track, int frame, const std::vector<TestPoint>& points)
{
    // Each value is narrowed by a plain cast: an x of 40000 wraps as an int16, and a colour of 256
    // becomes 0.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TestPoint& p = points[i];
        displaysetpicstruct(track, std::uint16_t(i), std::int16_t(p.x), std::int16_t(p.y),
                            std::int16_t(p.z), std::uint8_t(p.color), p.blank, p.flag,
                            std::uint8_t(p.repeats), 0, std::uint8_t(p.r), std::uint8_t(p.g),
                            std::uint8_t(p.b));
    }
    // This comes after all the points; an empty list sends no points and a count of 0.
    displaysetpic(track, std::uint16_t(frame), std::uint16_t(points.size()));
}

struct Preview {
    int x, y, lit, r, g, b;
    bool operator==(const Preview&) const = default;
};

// Prints as, say, {10, 20, lit 1, 255/0/0} in a failed comparison.
inline std::ostream& operator<<(std::ostream& os, const Preview& p)
{
    return os << "{" << p.x << ", " << p.y << ", lit " << p.lit << ", " << p.r << "/" << p.g << "/"
              << p.b << "}";
}

inline std::vector<Preview> previewOf(int scanner)
{
    // If the call writes no count, it stays 0 and the result is empty.
    std::uint16_t count = 0;
    displaygetpreviewbuffercnt(scanner, &count);
    std::vector<Preview> out;
    for (int i = 0; i < count; ++i) {
        std::uint16_t x = 0, y = 0;
        std::uint8_t lit = 0, r = 0, g = 0, b = 0;
        displaygetpreviewbuffervector(scanner, std::uint16_t(i), &x, &y, &lit, &r, &g, &b);
        out.push_back({x, y, lit, r, g, b});
    }
    return out;
}

// A file that cannot be opened yields no bytes.
inline std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
