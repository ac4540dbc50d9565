#pragma once
// The PIC picture file, read and written in one place for the editor and the
// engine alike. Standard library only.
//
// A PIC file is a 14-byte big-endian header (Version, Format, reserved,
// PointCount, a word 1, a 32-bit ExtraSize) followed by point records. The
// writer always produces the native layout (Version 1024, 11-byte
// little-endian records); the reader also takes the three older layouts with
// 8-byte big-endian records and the attributes of the move into the next
// point (see PicCodec.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace piccodec {

constexpr int kMaxPoints = 10000;
constexpr int kNativeVersion = 1024;

// One point as the editor sees it, with the editor's defaults.
struct Point {
    double x = 0.5, y = 0.5, z = 0.5;
    int color = 0;
    std::uint8_t r = 255, g = 255, b = 255;
    bool blank = false;
    bool flag = true;
    int repeats = 0;
    int part = 0;
    bool active = false;
};

// Pull source of bytes; returns how many bytes it delivered (fewer only at the end).
class Source {
public:
    virtual ~Source() = default;
    virtual std::size_t read(void* dst, std::size_t n) = 0;
};

// Push sink of bytes; returns false when the bytes could not be taken.
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool write(const void* src, std::size_t n) = 0;
};

enum class Status { Ok, CannotOpen, Truncated, UnsupportedVersion, NotAPicture, WriteFailed };

struct Result {
    Status status = Status::Ok;
    std::string message; // English text for the user; empty when Ok
    // Read: the points the file holds beyond the kMaxPoints a picture takes,
    // not read.
    int pointsLeftOut = 0;
    bool ok() const { return status == Status::Ok; }
};

// Reads one picture. On success points holds the file's points (at most
// kMaxPoints); on failure points is left untouched.
Result read(Source& in, std::vector<Point>& points);
// Writes the native layout.
Result write(Sink& out, const Point* points, int count);

Result readFile(const std::string& path, std::vector<Point>& points);
// Writes through a temporary file in the same folder that replaces the target
// only when complete.
Result writeFile(const std::string& path, const Point* points, int count);

// The one coordinate coding of the editor, its files and the engine: a signed
// 16-bit word w stands for (w + 32768) / 65535, so -32768 is 0 and 32767 is 1;
// a coordinate becomes trunc(c * 65535 - 32768) after limiting c to 0..1. A
// word read, edited and written again, through a file or a frame in any
// order, comes back as the same word.
std::int16_t engineWordFromCoord(double c);
inline double coordFromEngineWord(std::int16_t w)
{
    return (w + 32768.0) / 65535.0;
}

// Hue in degrees, saturation and value 0..1; red, green and blue 0..1.
void HsvToRgb(double hue, double saturation, double value, double& red, double& green,
              double& blue);

} // namespace piccodec
