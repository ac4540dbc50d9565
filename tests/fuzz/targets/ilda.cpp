// ILDA exchange files through the engine. Every frame imported holds the
// points that a plain reading of the file's records gives (decoded here on
// their own, not by the engine's reader), and exports and imports again with
// the same positions, blanking and colours.

#include "EngineFrames.h"
#include "FuzzSupport.h"

#include "engine/halvern_trace.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

struct Colour {
    int r = 0, g = 0, b = 0;
};

// The format's default palette of 64 colours.
const std::array<Colour, 64>& defaultPalette()
{
    static const std::array<Colour, 64> palette = [] {
        std::array<Colour, 64> p;
        for (int i = 0; i < 16; ++i)
            p[i] = {255, 16 * i, 0};
        p[16] = {255, 255, 0};
        for (int i = 17; i <= 24; ++i)
            p[i] = {256 - 32 * (i - 16), 255, 0};
        const int blues[] = {36, 73, 109, 146, 182, 219, 255};
        for (int i = 25; i <= 31; ++i)
            p[i] = {0, 255, blues[i - 25]};
        const int greens[] = {227, 198, 170, 142, 113, 85, 56, 28, 0};
        for (int i = 32; i <= 40; ++i)
            p[i] = {0, greens[i - 32], 255};
        for (int i = 41; i <= 48; ++i)
            p[i] = {std::min(255, 32 * (i - 40)), 0, 255};
        for (int i = 49; i <= 56; ++i)
            p[i] = {255, std::min(255, 32 * (i - 48)), 255};
        for (int i = 57; i <= 63; ++i)
            p[i] = {255, 256 - 32 * (i - 56), 256 - 32 * (i - 56)};
        return p;
    }();
    return palette;
}

// The entry of the default palette nearest to a colour (squared distance,
// the lowest index among equals).
int nearestDefault(const Colour& c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 64; ++i) {
        const Colour& p = defaultPalette()[std::size_t(i)];
        const long d = long(p.r - c.r) * (p.r - c.r) + long(p.g - c.g) * (p.g - c.g) +
                       long(p.b - c.b) * (p.b - c.b);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int bigEndian16(const std::uint8_t* p)
{
    return std::int16_t(std::uint16_t((p[0] << 8) | p[1]));
}

int recordSize(int format)
{
    switch (format) {
    case 0: return 8;
    case 1: return 6;
    case 2:
    case 3: return 3;
    case 4: return 10;
    case 5: return 8;
    default: return 0;
    }
}

fuzz::RawPoint pointOf(int x, int ilday, int z, std::uint8_t status, const Colour& c, int index)
{
    fuzz::RawPoint p;
    p.x = std::uint16_t(x);
    // The picture's y grows downward, the format's upward.
    p.y = std::uint16_t(-1 - ilday);
    p.z = std::uint16_t(z);
    // Colour index, the blank bit (status bit 6) and the normal-vector flag
    // that every imported point has; no repeats, no part.
    p.attr = {std::uint8_t(index | (status & 0x40) | 0x80), 0, std::uint8_t(c.r), std::uint8_t(c.g),
              std::uint8_t(c.b)};
    return p;
}

// The frames of a file whose sections follow one another from its start,
// read record by record. `complete` tells whether the reading went to the
// end of what the file holds (its end header, the end of the bytes, or a
// section cut short): it stops early at bytes that are no section header or
// a section of an unknown format, which the engine skips by looking for the
// next header.
struct PlainFile {
    std::vector<std::vector<fuzz::RawPoint>> frames;
    bool complete = false;
};

PlainFile readPlainly(const std::uint8_t* data, std::size_t size)
{
    PlainFile file;
    std::vector<Colour> palette; // the file's own, once it has one
    std::vector<Colour> table;   // true colours for the next indexed frame
    std::size_t pos = 0;
    for (;;) {
        if (size - pos < 32) {
            // Bytes after the last section, or a header cut short.
            file.complete = true;
            return file;
        }
        const std::uint8_t* header = data + pos;
        if (std::memcmp(header, "ILDA", 4) != 0) {
            file.complete = pos == 0; // a file of another kind holds no frame
            return file;
        }
        const int format = header[7];
        const int count = (header[24] << 8) | header[25];
        const int rec = recordSize(format);
        if (count == 0) {
            file.complete = true; // the end header
            return file;
        }
        if (rec == 0)
            return file;
        if (std::size_t(count) * std::size_t(rec) > size - pos - 32) {
            file.complete = true; // the complete sections before it count
            return file;
        }
        const std::uint8_t* r = header + 32;
        if (format == 2 || format == 3) {
            std::vector<Colour> colours;
            for (int i = 0; i < count; ++i)
                colours.push_back({r[3 * i], r[3 * i + 1], r[3 * i + 2]});
            if (format == 2) {
                // A palette has at most 256 entries: an index has no more.
                colours.resize(std::min<std::size_t>(colours.size(), 256));
                palette = colours;
            } else {
                table = colours;
            }
        } else {
            const bool threeD = format == 0 || format == 4;
            const bool indexed = format == 0 || format == 1;
            const int status = threeD ? 6 : 4;
            std::vector<fuzz::RawPoint>& frame = file.frames.emplace_back();
            for (int k = 0; k < count; ++k, r += rec) {
                Colour c;
                int index = 0;
                if (indexed && std::size_t(k) < table.size()) {
                    c = table[std::size_t(k)];
                    index = nearestDefault(c);
                } else if (indexed) {
                    const int i = r[status + 1];
                    if (std::size_t(i) < palette.size())
                        c = palette[std::size_t(i)];
                    else if (i < 64)
                        c = defaultPalette()[std::size_t(i)];
                    else
                        c = {255, 255, 255}; // beyond every palette: white
                    index = i < 64 ? i : nearestDefault(c);
                } else {
                    c = {r[status + 3], r[status + 2], r[status + 1]}; // stored as B, G, R
                    index = nearestDefault(c);
                }
                frame.push_back(pointOf(bigEndian16(r), bigEndian16(r + 2),
                                        threeD ? bigEndian16(r + 4) : 0, r[status], c, index));
            }
            table.clear(); // a table colours only the frame after it
        }
        pos += 32 + std::size_t(count) * std::size_t(rec);
    }
}

bool samePoint(const fuzz::RawPoint& a, const fuzz::RawPoint& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.attr == b.attr;
}

} // namespace

VEXTOR_FUZZ_TARGET(ilda)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::string in = fuzz::writeScratchFile(QStringLiteral("in.ild"), data, size);
    const int frames = countdisplayimportilda(1, in.c_str(), 0);
    FUZZ_CHECK(frames >= 0 && frames <= 65536);

    // What the file's records say, frame by frame, as far as a plain
    // reading goes.
    // The library ends at its last frame; frames beyond are not stored.
    const PlainFile plain = readPlainly(data, size);
    const std::size_t storable =
        std::min<std::size_t>(plain.frames.size(), HALVERN_LAST_LIBRARY_FRAME + 1);
    if (plain.complete)
        FUZZ_CHECK(std::size_t(frames) == storable);
    else
        FUZZ_CHECK(std::size_t(frames) >= storable);
    for (std::size_t n = 0; n < storable; ++n) {
        const std::vector<fuzz::RawPoint> stored = fuzz::engineFrame(1, std::uint16_t(n));
        const std::vector<fuzz::RawPoint>& read = plain.frames[n];
        FUZZ_CHECK(stored.size() == read.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            FUZZ_CHECK(samePoint(stored[i], read[i]));
    }

    if (frames > 0) {
        const std::string out = fuzz::writeScratchFile(QStringLiteral("out.ild"), QByteArray());
        FUZZ_CHECK(displayexportilda(1, out.c_str(), 0, std::uint16_t(frames - 1)));
        FUZZ_CHECK(countdisplayimportilda(2, out.c_str(), 0) == frames);
        for (int n = 0; n < frames; ++n) {
            const std::vector<fuzz::RawPoint> a = fuzz::engineFrame(1, std::uint16_t(n));
            if (a.empty())
                continue; // written as one dark point to keep the sequence
            const std::vector<fuzz::RawPoint> b = fuzz::engineFrame(2, std::uint16_t(n));
            FUZZ_CHECK(a.size() == b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                FUZZ_CHECK(a[i].x == b[i].x && a[i].y == b[i].y && a[i].z == b[i].z);
                FUZZ_CHECK((a[i].attr[0] & 0x40) == (b[i].attr[0] & 0x40));
                FUZZ_CHECK(a[i].attr[2] == b[i].attr[2] && a[i].attr[3] == b[i].attr[3] &&
                           a[i].attr[4] == b[i].attr[4]);
            }
        }
        displayframe(1, 0, 0);
        displayvisualupdate(1);
    }
    DisplayExit();
    return 0;
}
