/*
 * Turns the bytes of an ILDA file into frames plus counts of palettes and skipped sections and a
 * truncation flag. parse walks the sections in order and keeps two pieces of state that colour the
 * point sections after them: the palette of the last format 2 section, which lasts until replaced,
 * and the table of a format 3 section, which colours only the next frame. Every point passes
 * through point(), and nearest() maps true colours onto defaultColors().
 */
#pragma once
// A plain reading of ILDA files, point by point and colour by colour, kept as
// the yardstick for the engine's import: whatever the engine does to be fast,
// it must store exactly the frames this reading gives, and report the same.
// It follows the rules of IldaFormat.h literally (nearest colour by a search
// of all 64 entries, lowest index on ties).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ildaref {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// attr[0] holds the colour index, status bit 0x40 and an always-set 0x80; attr[2] to attr[4] hold
// red, green and blue; attr[1] stays 0.
struct Point {
    std::int16_t x = 0, y = 0, z = 0;
    std::uint8_t attr[5] = {0, 0, 0, 0, 0};
};

struct Result {
    bool isIlda = false;
    std::vector<std::vector<Point>> frames;
    int palettes = 0;
    int sectionsSkipped = 0;
    bool truncated = false;
};

inline const std::array<Rgb, 64>& defaultColors()
{
    // Built once, on the first call; u8 clamps, so index 56 gets a green of u8(256) = 255.
    static const std::array<Rgb, 64> c = [] {
        std::array<Rgb, 64> c{};
        auto u8 = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
        for (int i = 0; i <= 15; ++i)
            c[i] = {255, u8(16 * i), 0};
        c[16] = {255, 255, 0};
        for (int i = 17; i <= 24; ++i)
            c[i] = {u8(256 - 32 * (i - 16)), 255, 0};
        const int blue[] = {36, 73, 109, 146, 182, 219, 255};
        for (int i = 25; i <= 31; ++i)
            c[i] = {0, 255, u8(blue[i - 25])};
        const int green[] = {227, 198, 170, 142, 113, 85, 56, 28, 0};
        for (int i = 32; i <= 40; ++i)
            c[i] = {0, u8(green[i - 32]), 255};
        for (int i = 41; i <= 48; ++i)
            c[i] = {u8(32 * (i - 40)), 0, 255};
        for (int i = 49; i <= 56; ++i)
            c[i] = {255, u8(32 * (i - 48)), 255};
        for (int i = 57; i <= 63; ++i) {
            const std::uint8_t v = u8(256 - 32 * (i - 56));
            c[i] = {255, v, v};
        }
        return c;
    }();
    return c;
}

inline int nearest(Rgb c)
{
    // The strict less-than keeps the lowest index on ties; the start is far above the largest
    // possible distance, 3 * 255 * 255.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 64; ++i) {
        const Rgb p = defaultColors()[std::size_t(i)];
        const int dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance)
            bestDistance = d, best = i;
    }
    return best;
}

inline Point point(int x, int y, int z, std::uint8_t status, int color, Rgb c)
{
    Point p;
    p.x = std::int16_t(x);
    // Minus one minus y maps the whole int16 range onto itself: 0 gives -1, and -32768 gives
    // 32767.
    p.y = std::int16_t(-1 - y);
    p.z = std::int16_t(z);
    // The colour given is always below 64, so it never reaches the 0x40 and 0x80 bits.
    p.attr[0] = std::uint8_t(color | ((status & 0x40) ? 0x40 : 0) | 0x80);
    p.attr[2] = c.r;
    p.attr[3] = c.g;
    p.attr[4] = c.b;
    return p;
}

// Bytes per record; 0 marks a format parse cannot read, both here and in nextHeader's test.
inline int recordSize(int format)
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

inline Result parse(const std::uint8_t* data, std::size_t size)
{
    auto isHeaderAt = [&](std::size_t pos) {
        return pos + 4 <= size && std::memcmp(data + pos, "ILDA", 4) == 0;
    };
    // Unlike isHeaderAt, a match here also needs 32 bytes of room, three zero bytes and a readable
    // format.
    auto nextHeader = [&](std::size_t from) {
        for (std::size_t pos = from; pos + 32 <= size; ++pos)
            if (isHeaderAt(pos) && data[pos + 4] == 0 && data[pos + 5] == 0 && data[pos + 6] == 0 &&
                recordSize(data[pos + 7]) > 0)
                return pos;
        return size;
    };
    // Signed: the bytes FF FE give -2.
    auto be16 = [](const std::uint8_t* p) { return int(std::int16_t((p[0] << 8) | p[1])); };

    Result result;
    if (size == 0) {
        result.isIlda = true;
        return result;
    }
    if (!isHeaderAt(0))
        return result;
    result.isIlda = true;
    std::vector<Rgb> palette, table;
    std::size_t pos = 0;
    while (pos < size) {
        // Fewer than 32 bytes left count as truncation only if they start with the magic; other
        // trailing bytes are dropped silently.
        if (pos + 32 > size) {
            result.truncated = isHeaderAt(pos);
            break;
        }
        if (!isHeaderAt(pos)) {
            // Bytes that are no header are skipped up to the next full header, counting one
            // skipped section; with none left, parsing stops without truncation.
            const std::size_t next = nextHeader(pos + 1);
            if (next >= size)
                break;
            ++result.sectionsSkipped;
            pos = next;
            continue;
        }
        const std::uint8_t* h = data + pos;
        const int format = h[7];
        // Unsigned, unlike be16, so up to 65535 records.
        const int count = (h[24] << 8) | h[25];
        // A zero count ends the file; anything after it is ignored.
        if (count == 0)
            break;
        const int rec = recordSize(format);
        if (rec == 0) {
            ++result.sectionsSkipped;
            // Searching from pos + 4 keeps this header from matching again.
            pos = nextHeader(pos + 4);
            continue;
        }
        // At most 32 + 65535 * 10 bytes; the subtraction is safe because pos + 32 <= size here.
        const std::size_t need = 32 + std::size_t(count) * std::size_t(rec);
        if (need > size - pos) {
            result.truncated = true;
            break;
        }
        const std::uint8_t* r = h + 32;
        if (format == 2 || format == 3) {
            std::vector<Rgb>& into = format == 2 ? palette : table;
            // A palette keeps at most 256 colours, though all its records are still stepped over.
            into.assign(std::size_t(format == 2 ? std::min(count, 256) : count), Rgb{});
            for (std::size_t i = 0; i < into.size(); ++i)
                into[i] = {r[3 * i], r[3 * i + 1], r[3 * i + 2]};
            result.palettes += format == 2 ? 1 : 0;
        } else {
            std::vector<Point> frame;
            for (int i = 0; i < count; ++i, r += rec) {
                const int x = be16(r), y = be16(r + 2);
                const bool indexed = format == 0 || format == 1;
                const int z = format == 0 || format == 4 ? be16(r + 4) : 0;
                const std::uint8_t* s = r + (format == 0 || format == 4 ? 6 : 4);
                // Entry i of the table colours point i and overrides the index byte; the stored
                // index is then the nearest default.
                if (indexed && std::size_t(i) < table.size()) {
                    frame.push_back(point(x, y, z, s[0], nearest(table[i]), table[i]));
                } else if (indexed) {
                    const int index = s[1];
                    Rgb c{255, 255, 255};
                    if (std::size_t(index) < palette.size())
                        c = palette[std::size_t(index)];
                    else if (index < 64)
                        c = defaultColors()[std::size_t(index)];
                    // An index below 64 is stored as is even when the palette gives another
                    // colour; index 200 without a palette becomes white and is stored as
                    // nearest(white).
                    frame.push_back(point(x, y, z, s[0], index < 64 ? index : nearest(c), c));
                } else {
                    // True-colour records hold blue, green, red after the status byte.
                    const Rgb c{s[3], s[2], s[1]};
                    frame.push_back(point(x, y, z, s[0], nearest(c), c));
                }
            }
            result.frames.push_back(std::move(frame));
            table.clear();
        }
        pos += need;
    }
    return result;
}

} // namespace ildaref
