// Reading ILDA files (IldaFormat.h). One walk over the section headers serves
// both the frame count and the import, so the two always agree; the import
// decodes the records of each section in one tight pass per format, with the
// colours of the palette in force worked out once per palette section.

#include "engine/IldaFormat.h"

#include "engine/DefaultPalette.h"
#include "engine/FileIo.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace halvern::ilda {

namespace {

constexpr std::size_t kHeaderSize = 32;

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

bool isHeaderAt(const std::uint8_t* data, std::size_t size, std::size_t pos)
{
    return pos + 4 <= size && std::memcmp(data + pos, "ILDA", 4) == 0;
}

// A header that a resynchronising search may trust: magic, zero reserved
// bytes and a known format.
bool isPlausibleHeaderAt(const std::uint8_t* data, std::size_t size, std::size_t pos)
{
    return pos + kHeaderSize <= size && isHeaderAt(data, size, pos) && data[pos + 4] == 0 &&
           data[pos + 5] == 0 && data[pos + 6] == 0 && recordSize(data[pos + 7]) > 0;
}

std::size_t findNextHeader(const std::uint8_t* data, std::size_t size, std::size_t from)
{
    while (from + kHeaderSize <= size) {
        const void* hit = std::memchr(data + from, 'I', size - kHeaderSize + 1 - from);
        if (!hit)
            break;
        from = std::size_t(static_cast<const std::uint8_t*>(hit) - data);
        if (isPlausibleHeaderAt(data, size, from))
            return from;
        ++from;
    }
    return size;
}

struct WalkStats {
    int frames = 0;
    int palettes = 0;
    int sectionsSkipped = 0;
    bool truncated = false;
};

// Walks the sections of a file that starts with an ILDA header, calling
// onSection(format, count, records) for every complete section of a known
// format, in file order, until the end header, the end of the data or a
// section cut short. Unknown sections and bytes between sections are skipped
// by looking for the next plausible header.
template <typename OnSection>
WalkStats walk(const std::uint8_t* data, std::size_t size, OnSection&& onSection)
{
    WalkStats stats;
    std::size_t pos = 0;
    while (pos < size) {
        if (pos + kHeaderSize > size) {
            // Fewer bytes than a header: a header cut off, or bytes after the
            // last section.
            stats.truncated = isHeaderAt(data, size, pos);
            break;
        }
        if (!isHeaderAt(data, size, pos)) {
            // Out of step: bytes between sections. Find the next section.
            const std::size_t next = findNextHeader(data, size, pos + 1);
            if (next >= size)
                break; // trailing bytes
            ++stats.sectionsSkipped;
            pos = next;
            continue;
        }
        const std::uint8_t* h = data + pos;
        const int format = h[7];
        const int count = readBe16(h + 24);
        if (count == 0)
            break; // end header; anything after it is ignored
        const int rec = recordSize(format);
        if (rec == 0) {
            ++stats.sectionsSkipped;
            pos = findNextHeader(data, size, pos + 4);
            continue;
        }
        const std::size_t need = kHeaderSize + std::size_t(count) * std::size_t(rec);
        if (need > size - pos) {
            stats.truncated = true;
            break;
        }
        if (format == 2)
            ++stats.palettes;
        else if (format != 3)
            ++stats.frames;
        onSection(format, count, h + kHeaderSize);
        pos += need;
    }
    return stats;
}

std::int16_t be16(const std::uint8_t* p)
{
    return std::int16_t((p[0] << 8) | p[1]);
}

// ILDA's y points up, the picture's down: engine word = -1 - y.
std::int16_t mirrored(const std::uint8_t* p)
{
    return std::int16_t(~be16(p));
}

constexpr std::uint8_t kFlag = kAttrFlag; // every imported point has its normal-vector flag

// A point as far as its colour goes: position 0, not blanked.
Point colouredPoint(int color, Rgb rgb)
{
    return makePoint(0, 0, 0, color, false, true, 0, 0, rgb.r, rgb.g, rgb.b);
}

// The 256 indexes as points of the palette in force: the palette's entry
// when it has one, else the default palette below 64, else white; as colour
// index the index itself below 64, else the nearest default entry.
void resolvePalette(const std::uint8_t* records, int entries, std::array<Point, 256>& out)
{
    const auto& defaults = defaultIldaColors();
    for (int i = 0; i < 256; ++i) {
        Rgb rgb{255, 255, 255};
        if (i < entries)
            rgb = {records[3 * i], records[3 * i + 1], records[3 * i + 2]};
        else if (i < kPaletteSize)
            rgb = defaults[std::size_t(i)];
        out[std::size_t(i)] =
            colouredPoint(i < kPaletteSize ? i : nearestDefaultColor(rgb.r, rgb.g, rgb.b), rgb);
    }
}

// Records of one frame section into points, Format known at compile time.
// A colour table (code 3) gives its first tableSize points their colours.
// Each point is made whole from its values and stored at once: the fields
// written one by one cost a stall per point where they are read back whole.
template <int Format>
void decode(const std::uint8_t* r, int count, Point* out, const std::array<Point, 256>& indexed,
            const Point* table, int tableSize)
{
    constexpr bool kIndexed = Format == 0 || Format == 1;
    constexpr bool k3D = Format == 0 || Format == 4;
    constexpr int kRec = Format == 0 ? 8 : Format == 1 ? 6 : Format == 4 ? 10 : 8;
    constexpr int kStatus = k3D ? 6 : 4;
    NearestColorTable& nearest = nearestColorTable();
    auto store = [&](const std::uint8_t* rec, std::uint8_t a0, std::uint8_t a1, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue, Point* to) {
        a0 = std::uint8_t(a0 | (rec[kStatus] & kAttrBlank));
        *to = Point{be16(rec),
                    mirrored(rec + 2),
                    k3D ? be16(rec + 4) : std::int16_t(0),
                    {a0, a1, red, green, blue}};
    };
    int i = 0;
    if constexpr (kIndexed) {
        for (; i < tableSize; ++i, r += kRec) {
            const Point& c = table[i];
            store(r, c.attr[0], c.attr[1], c.attr[2], c.attr[3], c.attr[4], out + i);
        }
    }
    for (; i < count; ++i, r += kRec) {
        if constexpr (kIndexed) {
            const Point& c = indexed[r[kStatus + 1]];
            store(r, c.attr[0], c.attr[1], c.attr[2], c.attr[3], c.attr[4], out + i);
        } else {
            // Stored as B, G, R.
            const std::uint8_t red = r[kStatus + 3], green = r[kStatus + 2], blue = r[kStatus + 1];
            store(r, std::uint8_t(nearest.lookup(red, green, blue) | kFlag), 0, red, green, blue,
                  out + i);
        }
    }
}

} // namespace

bool looksLikeIlda(const std::uint8_t* data, std::size_t size)
{
    return isHeaderAt(data, size, 0);
}

int countFrames(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (!looksLikeIlda(data, size))
        return -1;
    return walk(data, size, [](int, int, const std::uint8_t*) {}).frames;
}

int countFramesInFile(FileReader& file)
{
    // The walk of countFrames for files whose sections follow each other.
    const std::size_t size = file.size();
    if (size == 0)
        return 0;
    const std::uint8_t* magic = file.at(0, std::min<std::size_t>(size, 4));
    if (!magic)
        return -2;
    if (!looksLikeIlda(magic, std::min<std::size_t>(size, 4)))
        return -1;
    int frames = 0;
    std::size_t pos = 0;
    while (pos + kHeaderSize <= size) {
        const std::uint8_t* h = file.at(pos, kHeaderSize);
        if (!h || !isHeaderAt(h, kHeaderSize, 0))
            return -2;
        const int format = h[7];
        const int count = readBe16(h + 24);
        const int rec = recordSize(format);
        if (count == 0)
            break;
        if (rec == 0)
            return -2;
        const std::size_t need = kHeaderSize + std::size_t(count) * std::size_t(rec);
        if (need > size - pos)
            break; // cut short: the frames before it count
        if (format != 2 && format != 3)
            ++frames;
        pos += need;
    }
    return frames;
}

ParseResult parse(const std::uint8_t* data, std::size_t size, int maxFrames)
{
    std::vector<Frame> frames;
    ParseResult result = parse(data, size, maxFrames, [&](int, int count) {
        return frames.emplace_back(std::size_t(count)).data();
    });
    result.frames = std::move(frames);
    return result;
}

ParseResult parse(const std::uint8_t* data, std::size_t size, int maxFrames,
                  const FrameTarget& target)
{
    ParseResult result;
    if (size == 0) {
        result.isIlda = true;
        return result;
    }
    if (!looksLikeIlda(data, size))
        return result;
    result.isIlda = true;

    std::array<Point, 256> indexed;
    resolvePalette(nullptr, 0, indexed); // the default palette until the file has one
    std::vector<Point> table;            // a code-3 colour table for the next frame
    int frameSections = 0;
    const int wanted = std::max(maxFrames, 0);

    const WalkStats stats = walk(data, size, [&](int format, int count, const std::uint8_t* r) {
        if (format == 2) {
            const int entries = std::min(count, 256);
            resolvePalette(r, entries, indexed);
            if (result.firstPalette.empty())
                for (int i = 0; i < entries; ++i)
                    result.firstPalette.push_back({r[3 * i], r[3 * i + 1], r[3 * i + 2]});
            return;
        }
        if (format == 3) {
            table.resize(std::size_t(count));
            for (int i = 0; i < count; ++i) {
                const Rgb rgb{r[3 * i], r[3 * i + 1], r[3 * i + 2]};
                table[std::size_t(i)] =
                    colouredPoint(nearestDefaultColor(rgb.r, rgb.g, rgb.b), rgb);
            }
            return;
        }
        // Frames past the wanted number are counted, not decoded.
        if (frameSections < wanted) {
            Point* out = target(frameSections, count);
            const int tableSize = int(std::min<std::size_t>(table.size(), std::size_t(count)));
            switch (format) {
            case 0: decode<0>(r, count, out, indexed, table.data(), tableSize); break;
            case 1: decode<1>(r, count, out, indexed, table.data(), tableSize); break;
            case 4: decode<4>(r, count, out, indexed, nullptr, 0); break;
            default: decode<5>(r, count, out, indexed, nullptr, 0); break;
            }
        }
        ++frameSections;
        table.clear(); // a table colours the one frame after it
    });
    result.framesTotal = stats.frames;
    result.palettes = stats.palettes;
    result.sectionsSkipped = stats.sectionsSkipped;
    result.truncated = stats.truncated;
    return result;
}

} // namespace halvern::ilda
