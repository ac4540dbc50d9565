#include "engine/IldaFormat.h"

#include "engine/DefaultPalette.h"
#include "engine/FileIo.h"

#include <algorithm>
#include <cstring>
#include <string>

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
    for (std::size_t pos = from; pos + kHeaderSize <= size; ++pos)
        if (data[pos] == 'I' && isPlausibleHeaderAt(data, size, pos))
            return pos;
    return size;
}

std::int16_t signedBe16(const std::uint8_t* p)
{
    return std::int16_t(readBe16(p));
}

std::int16_t mirrorY(std::int16_t y)
{
    return std::int16_t(-1 - int(y));
}

Point indexedPoint(std::int16_t x, std::int16_t y, std::int16_t z, std::uint8_t status, int index,
                   const std::vector<Rgb>& palette)
{
    Rgb rgb{255, 255, 255};
    if (std::size_t(index) < palette.size())
        rgb = palette[std::size_t(index)];
    else if (index < kPaletteSize)
        rgb = defaultIldaColors()[std::size_t(index)];
    const int color = index < kPaletteSize ? index : nearestDefaultColor(rgb.r, rgb.g, rgb.b);
    return makePoint(x, mirrorY(y), z, color, (status & 0x40) != 0, true, 0, 0, rgb.r, rgb.g,
                     rgb.b);
}

// A point of an indexed frame coloured by a code-3 table: the table's true
// colour, and as colour index the nearest entry of the default palette, as
// for the true-colour formats.
Point tablePoint(std::int16_t x, std::int16_t y, std::int16_t z, std::uint8_t status, Rgb rgb)
{
    return makePoint(x, mirrorY(y), z, nearestDefaultColor(rgb.r, rgb.g, rgb.b),
                     (status & 0x40) != 0, true, 0, 0, rgb.r, rgb.g, rgb.b);
}

Point trueColorPoint(std::int16_t x, std::int16_t y, std::int16_t z, std::uint8_t status,
                     std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return makePoint(x, mirrorY(y), z, nearestDefaultColor(r, g, b), (status & 0x40) != 0, true, 0,
                     0, r, g, b);
}

} // namespace

bool looksLikeIlda(const std::uint8_t* data, std::size_t size)
{
    return isHeaderAt(data, size, 0);
}

ParseResult parse(const std::uint8_t* data, std::size_t size)
{
    ParseResult result;
    if (size == 0) {
        result.isIlda = true;
        return result;
    }
    if (!isHeaderAt(data, size, 0))
        return result;
    result.isIlda = true;

    std::vector<Rgb> palette; // empty: the default palette is in force
    std::vector<Rgb> table;   // a code-3 colour table for the next frame
    std::size_t pos = 0;
    while (pos < size) {
        if (pos + kHeaderSize > size) {
            // Fewer bytes than a header: a header cut off, or bytes after the
            // last section.
            result.truncated = isHeaderAt(data, size, pos);
            break;
        }
        if (!isHeaderAt(data, size, pos)) {
            // Out of step: bytes between sections. Find the next section.
            const std::size_t next = findNextHeader(data, size, pos + 1);
            if (next >= size)
                break; // trailing bytes
            ++result.sectionsSkipped;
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
            ++result.sectionsSkipped;
            pos = findNextHeader(data, size, pos + 4);
            continue;
        }
        const std::size_t need = kHeaderSize + std::size_t(count) * std::size_t(rec);
        if (need > size - pos) {
            result.truncated = true;
            break;
        }
        const std::uint8_t* r = h + kHeaderSize;
        if (format == 2) {
            palette.resize(std::size_t(std::min(count, 256)));
            for (std::size_t i = 0; i < palette.size(); ++i)
                palette[i] = {r[3 * i], r[3 * i + 1], r[3 * i + 2]};
            if (result.palettes++ == 0)
                result.firstPalette = palette;
        } else if (format == 3) {
            table.resize(std::size_t(count));
            for (std::size_t i = 0; i < table.size(); ++i)
                table[i] = {r[3 * i], r[3 * i + 1], r[3 * i + 2]};
        } else {
            Frame frame(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i, r += rec) {
                const std::int16_t x = signedBe16(r), y = signedBe16(r + 2);
                const bool inTable = std::size_t(i) < table.size();
                switch (format) {
                case 0:
                    frame[i] = inTable ? tablePoint(x, y, signedBe16(r + 4), r[6], table[i])
                                       : indexedPoint(x, y, signedBe16(r + 4), r[6], r[7], palette);
                    break;
                case 1:
                    frame[i] = inTable ? tablePoint(x, y, 0, r[4], table[i])
                                       : indexedPoint(x, y, 0, r[4], r[5], palette);
                    break;
                case 4:
                    frame[i] = trueColorPoint(x, y, signedBe16(r + 4), r[6], r[9], r[8], r[7]);
                    break;
                default: frame[i] = trueColorPoint(x, y, 0, r[4], r[7], r[6], r[5]); break;
                }
            }
            result.frames.push_back(std::move(frame));
            table.clear(); // a table colours the one frame after it
        }
        pos += need;
    }
    return result;
}

std::vector<std::uint8_t> write(const std::vector<std::pair<std::uint16_t, const Frame*>>& frames)
{
    std::size_t total = kHeaderSize;
    for (const auto& f : frames)
        total += kHeaderSize + 10 * std::max<std::size_t>(f.second ? f.second->size() : 0, 1);
    std::vector<std::uint8_t> out;
    out.reserve(total);

    auto header = [&](int count, int number, int frameTotal, const std::string& name) {
        out.insert(out.end(), {'I', 'L', 'D', 'A', 0, 0, 0, 4});
        char text[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(text, name.data(), std::min<std::size_t>(name.size(), 8));
        out.insert(out.end(), text, text + 8);
        const char company[8] = {'V', 'e', 'x', 't', 'o', 'r', 0, 0};
        out.insert(out.end(), company, company + 8);
        putBe16(out, std::uint16_t(count));
        putBe16(out, std::uint16_t(number));
        putBe16(out, std::uint16_t(frameTotal));
        out.push_back(0); // projector
        out.push_back(0);
    };
    auto record = [&](const Point& p, bool last) {
        putBe16(out, std::uint16_t(p.x));
        putBe16(out, std::uint16_t(-1 - int(p.y)));
        putBe16(out, std::uint16_t(p.z));
        out.push_back(std::uint8_t((last ? 0x80 : 0) | (p.blank() ? 0x40 : 0)));
        out.push_back(p.attr[4]);
        out.push_back(p.attr[3]);
        out.push_back(p.attr[2]);
    };

    // All 65536 frames fit the frame-number field, not the total field.
    const int frameTotal = int(std::min<std::size_t>(frames.size(), 65535));
    for (int n = 0; n < int(frames.size()); ++n) {
        const auto& [number, frame] = frames[std::size_t(n)];
        const std::size_t count = frame ? std::min<std::size_t>(frame->size(), 65535) : 0;
        header(int(std::max<std::size_t>(count, 1)), n, frameTotal, "F" + std::to_string(number));
        if (count == 0) {
            record(makePoint(0, -1, 0, 0, true, true, 0, 0, 0, 0, 0), true);
            continue;
        }
        for (std::size_t i = 0; i < count; ++i)
            record((*frame)[i], i + 1 == count);
    }
    header(0, 0, frameTotal, "");
    return out;
}

} // namespace halvern::ilda
