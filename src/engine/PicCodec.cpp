#include "engine/PicCodec.h"

#include "engine/AtomicFile.h"
#include "engine/ErrorReason.h"
#include "engine/FileKind.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

// Layouts, chosen by the header's Version and Format words:
//   C  Version 1024: native 11-byte records, little-endian, every point read
//      back selected.
//   A  Version < 1023, Format 8: 8 skipped bytes, a 4-byte HSV colour table of
//      PointCount entries, then 8-byte records.
//   B  Version < 1023, Format 0: ExtraSize skipped bytes, then 8-byte records.
//   D  any other Version below 1024: 8-byte records straight after the header.
// The 8-byte records (big-endian words: attributes, x, y pointing up, z) carry
// the colour, blank and flag of the move into the next point, so those go to
// point i + 1 and the last record's are dropped.

namespace piccodec {

namespace {

constexpr int kHeaderSize = 14;
constexpr int kNativeRecordSize = 11;
constexpr int kOldRecordSize = 8;

// Cuts toward zero, except that a value within rounding noise of a whole
// number is taken as that number: a coordinate computed from a stored word
// must give the same word back.
double truncStable(double t)
{
    const double r = std::nearbyint(t);
    return std::fabs(t - r) < 1e-6 ? r : std::trunc(t);
}

std::int16_t be16(const unsigned char* p)
{
    return static_cast<std::int16_t>((p[0] << 8) | p[1]);
}

std::int16_t le16(const unsigned char* p)
{
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

struct OldRecord {
    int repeats, part, color;
    bool blank, flag;
    double x, y, z;
};

OldRecord decodeOld(const unsigned char* p)
{
    OldRecord r;
    r.repeats = (p[0] >> 1) & 15;
    r.part = (p[0] >> 5) & 7;
    r.color = p[1] & 63;
    r.blank = (p[1] & 0x40) != 0;
    r.flag = (p[1] & 0x80) != 0;
    r.x = coordFromEngineWord(be16(p + 2));
    r.y = coordFromEngineWord(std::int16_t(-1 - be16(p + 4))); // the mirrored word: 1 - y
    r.z = coordFromEngineWord(be16(p + 6));
    return r;
}

class Reader {
public:
    explicit Reader(Source& in) : m_in(in) {}
    bool read(void* dst, std::size_t n) { return m_in.read(dst, n) == n; }
    bool skip(std::uint64_t n)
    {
        unsigned char scratch[4096];
        while (n > 0) {
            const std::size_t chunk = std::size_t(std::min<std::uint64_t>(n, sizeof scratch));
            if (!read(scratch, chunk))
                return false;
            n -= chunk;
        }
        return true;
    }

private:
    Source& m_in;
};

Result fail(Status status, std::string message)
{
    return Result{status, std::move(message)};
}

Result truncated()
{
    return fail(Status::Truncated, "The picture file ends before all of its points.");
}

} // namespace

std::int16_t engineWordFromCoord(double c)
{
    if (std::isnan(c))
        c = 0.5;
    c = std::clamp(c, 0.0, 1.0);
    return static_cast<std::int16_t>(truncStable(c * 65535.0 - 32768.0));
}

void HsvToRgb(double hue, double saturation, double value, double& red, double& green, double& blue)
{
    if (saturation <= 0) {
        red = green = blue = value;
        return;
    }
    if (hue >= 360)
        hue = 0;
    const double h = hue / 60;
    const int s = static_cast<int>(h);
    const double f = h - s;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    switch (s) {
    case 0: red = value, green = t, blue = p; break;
    case 1: red = q, green = value, blue = p; break;
    case 2: red = p, green = value, blue = t; break;
    case 3: red = p, green = q, blue = value; break;
    case 4: red = t, green = p, blue = value; break;
    default: red = value, green = p, blue = q; break;
    }
}

Result read(Source& source, std::vector<Point>& points)
{
    Reader in(source);
    unsigned char header[kHeaderSize];
    if (!in.read(header, sizeof header))
        return fail(Status::Truncated, "The file is too short to be a picture.");
    const int version = be16(header);
    const int format = be16(header + 2);
    const int fileCount = be16(header + 6);
    const std::uint32_t extraSize = (std::uint32_t(header[10]) << 24) |
                                    (std::uint32_t(header[11]) << 16) |
                                    (std::uint32_t(header[12]) << 8) | header[13];
    // Only a header of our own can say that a newer version wrote it: a newer
    // picture keeps the fixed words (reserved 0, the word 1 at offset 8). A
    // text or an image file starts with other bytes, and no version of the
    // format is negative.
    const bool ownHeader = be16(header + 4) == 0 && be16(header + 8) == 1;
    if (version < 0 || (version > kNativeVersion && !ownHeader))
        return fail(Status::NotAPicture, "The file is not a picture file.");
    if (version > kNativeVersion)
        return fail(Status::UnsupportedVersion,
                    "The picture file was written by a newer version of the program.");

    // The count is a signed word: a negative one (60000 written unsigned) is
    // no picture this program wrote, and must not read as an empty picture.
    if (fileCount < 0)
        return fail(Status::NotAPicture, "The picture file gives an impossible number of points.");
    const int count = std::min(fileCount, kMaxPoints);
    std::vector<Point> out(static_cast<std::size_t>(count));
    // Records beyond those a picture holds are not read, but a file claiming
    // more than it has is damaged all the same.
    auto restIsThere = [&in, fileCount, count](std::size_t recordSize) {
        return in.skip(std::uint64_t(fileCount - count) * recordSize);
    };
    const Result read{Status::Ok, {}, std::max(fileCount - kMaxPoints, 0)};

    if (version == kNativeVersion) {
        unsigned char rec[kNativeRecordSize];
        for (Point& p : out) {
            if (!in.read(rec, sizeof rec))
                return truncated();
            p.x = coordFromEngineWord(le16(rec));
            p.y = coordFromEngineWord(le16(rec + 2));
            p.z = coordFromEngineWord(le16(rec + 4));
            p.color = rec[6] & 63;
            p.blank = (rec[6] & 0x40) != 0;
            p.flag = (rec[6] & 0x80) != 0;
            p.repeats = rec[7] & 15;
            p.part = std::min(rec[7] >> 4, 7);
            p.r = rec[8];
            p.g = rec[9];
            p.b = rec[10];
            p.active = true;
        }
        if (!restIsThere(kNativeRecordSize))
            return truncated();
        points.swap(out);
        return read;
    }

    enum { A, B, D } layout = D;
    if (version < 1023 && format == 8)
        layout = A;
    else if (version < 1023 && format == 0)
        layout = B;

    // Layout A's colour table: entry i colours point i + 1.
    if (layout == A) {
        if (!in.skip(8))
            return truncated();
        const int entries = std::max(fileCount, 0);
        for (int i = 0; i < entries; ++i) {
            unsigned char e[4];
            if (!in.read(e, 4))
                return truncated();
            if (i + 1 < count) {
                double r, g, b;
                HsvToRgb(e[1] * 1.5, e[2] / 255.0, e[3] / 255.0, r, g, b);
                Point& p = out[std::size_t(i + 1)];
                p.r = std::uint8_t(r * 255);
                p.g = std::uint8_t(g * 255);
                p.b = std::uint8_t(b * 255);
            }
        }
    } else if (layout == B) {
        if (!in.skip(extraSize))
            return truncated();
    }

    unsigned char rec[kOldRecordSize];
    for (int i = 0; i < count; ++i) {
        if (!in.read(rec, sizeof rec))
            return truncated();
        const OldRecord r = decodeOld(rec);
        Point& p = out[std::size_t(i)];
        p.x = r.x;
        p.y = r.y;
        p.z = r.z;
        if (i == 0) {
            if (layout == D) {
                p.color = 0;
                p.blank = true;
                p.flag = true;
            } else {
                p.color = r.color;
                p.blank = r.blank;
                p.flag = r.flag;
                p.repeats = r.repeats;
            }
        }
        if (layout == D) {
            p.repeats = r.repeats;
            p.part = r.part;
            p.active = true;
        }
        if (i + 1 < count) {
            Point& next = out[std::size_t(i + 1)];
            next.color = r.color;
            next.blank = r.blank;
            next.flag = r.flag;
            if (layout == B)
                next.repeats = r.repeats;
        }
    }
    if (!restIsThere(kOldRecordSize))
        return truncated();
    points.swap(out);
    return read;
}

Result write(Sink& out, const Point* points, int count)
{
    count = std::clamp(count, 0, kMaxPoints);
    const unsigned char header[kHeaderSize] = {
        0x04, 0x00, 0, 0, 0, 0, std::uint8_t(count >> 8), std::uint8_t(count), 0, 1, 0, 0, 0, 0};
    std::vector<unsigned char> bytes(kHeaderSize + std::size_t(count) * kNativeRecordSize);
    std::memcpy(bytes.data(), header, kHeaderSize);
    unsigned char* rec = bytes.data() + kHeaderSize;
    for (int i = 0; i < count; ++i, rec += kNativeRecordSize) {
        const Point& p = points[i];
        const std::int16_t w[3] = {engineWordFromCoord(p.x), engineWordFromCoord(p.y),
                                   engineWordFromCoord(p.z)};
        for (int k = 0; k < 3; ++k) {
            rec[2 * k] = std::uint8_t(w[k]);
            rec[2 * k + 1] = std::uint8_t(std::uint16_t(w[k]) >> 8);
        }
        rec[6] = std::uint8_t((p.color & 63) | (p.blank ? 0x40 : 0) | (p.flag ? 0x80 : 0));
        rec[7] = std::uint8_t((p.repeats & 15) | ((p.part & 15) << 4));
        rec[8] = p.r;
        rec[9] = p.g;
        rec[10] = p.b;
    }
    if (!out.write(bytes.data(), bytes.size()))
        return fail(Status::WriteFailed, "The picture could not be written.");
    return {};
}

namespace {

class FileSource : public Source {
public:
    explicit FileSource(std::FILE* f) : m_f(f) {}
    std::size_t read(void* dst, std::size_t n) override { return std::fread(dst, 1, n, m_f); }

private:
    std::FILE* m_f;
};

class FileSink : public Sink {
public:
    explicit FileSink(fileio::AtomicFile& file) : m_file(file) {}
    bool write(const void* src, std::size_t n) override { return m_file.write(src, n); }

private:
    fileio::AtomicFile& m_file;
};

} // namespace

Result readFile(const std::string& path, std::vector<Point>& points)
{
    // Only a regular file is opened, and without waiting on a named pipe.
    const fileio::ReadOpen opened = fileio::openForReading(path.c_str());
    if (opened.kind)
        return fail(Status::CannotOpen, fileio::notAFileReason(opened.kind));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(
        opened.fd >= 0 ? ::fdopen(opened.fd, "rb") : nullptr, &std::fclose);
    const int err = opened.fd < 0 ? opened.err : errno;
    if (!f) {
        if (opened.fd >= 0)
            ::close(opened.fd);
        return fail(Status::CannotOpen, std::string("The picture file could not be opened: ") +
                                            fileio::errorReason(err) + ".");
    }
    FileSource source(f.get());
    return read(source, points);
}

Result writeFile(const std::string& path, const Point* points, int count)
{
    fileio::AtomicFile file(path);
    if (!file.isOpen())
        return fail(Status::CannotOpen,
                    file.refused() || file.folderCause() ? file.reason()
                    : file.existed() ? "The picture file could not be saved: " + file.reason()
                                     : "The picture file could not be created: " + file.reason());
    FileSink sink(file);
    // A failed write or commit leaves the old file; the temporary goes with file.
    if (!write(sink, points, count).ok() || !file.commit())
        return fail(Status::WriteFailed, "The picture could not be written: " + file.reason());
    return {};
}

} // namespace piccodec
