/*
 * Reads and writes the program's own little-endian catalogue and palette files; a palette may also
 * come from an ILDA file. Both formats start with an eight-byte signature and a 16-bit version at
 * offset 8. Parsing fills a local copy and hands it over only when every check passes, so a failed
 * read leaves the caller's data unchanged.
 */
#include "engine/CatPalFormat.h"

#include "engine/FileIo.h"
#include "engine/IldaFormat.h"
#include "engine/halvern.h"

#include <algorithm>
#include <cstring>

namespace halvern {

namespace {

constexpr std::uint8_t kCatMagic[8] = {'H', 'V', 'C', 'A', 'T', '\r', '\n', 0x1A};
constexpr std::uint8_t kPalMagic[8] = {'H', 'V', 'P', 'A', 'L', '\r', '\n', 0x1A};
constexpr int kVersion = 1;
// Bytes per stored point: three 16-bit coordinates and five attribute bytes.
constexpr std::size_t kPointSize = 11;

bool hasMagic(const std::uint8_t* data, std::size_t size, const std::uint8_t (&magic)[8])
{
    return size >= 8 && std::memcmp(data, magic, 8) == 0;
}

// Accepts versions 1 up to kVersion; 0 counts as damage, and anything higher as a newer writer.
bool checkVersion(const std::uint8_t* data, std::string& error)
{
    const int version = readLe16(data + 8);
    if (version > kVersion) {
        error = "The file was written by a newer version of the program.";
        return false;
    }
    if (version < 1) {
        error = "The file is damaged.";
        return false;
    }
    return true;
}

void putPoint(std::vector<std::uint8_t>& out, const Point& p)
{
    // Coordinates are stored as their 16-bit two's-complement bits, and parseCatalogue reads them
    // back as signed.
    putLe16(out, std::uint16_t(p.x));
    putLe16(out, std::uint16_t(p.y));
    putLe16(out, std::uint16_t(p.z));
    out.insert(out.end(), p.attr, p.attr + 5);
}

} // namespace

bool looksLikeCatalogue(const std::uint8_t* data, std::size_t size)
{
    return hasMagic(data, size, kCatMagic);
}

bool parseCatalogue(const std::uint8_t* data, std::size_t size,
                    std::map<std::uint16_t, Frame>& frames, std::string& error)
{
    // The header is 16 bytes: signature, version, a zero word at 10 and the 32-bit frame count at
    // 12.
    if (!looksLikeCatalogue(data, size) || size < 16) {
        error = "The file is not a picture catalogue.";
        return false;
    }
    if (!checkVersion(data, error))
        return false;
    const std::uint32_t frameCount = readLe32(data + 12);
    const std::string damaged = "The catalogue is damaged or incomplete.";
    if (frameCount > 65536) {
        error = damaged;
        return false;
    }
    std::map<std::uint16_t, Frame> read;
    std::size_t pos = 16;
    int lastNumber = -1;
    for (std::uint32_t f = 0; f < frameCount; ++f) {
        // pos never passes size, because each frame's points are checked against what is left
        // before they are read, so this subtraction cannot wrap.
        if (size - pos < 8) {
            error = damaged;
            return false;
        }
        const int number = readLe16(data + pos);
        const std::uint32_t count = readLe32(data + pos + 4);
        pos += 8;
        // Frame numbers must rise strictly, which also rules out duplicates. Dividing what is
        // left, instead of multiplying count, avoids overflow: with 30 bytes left, 30 / 11 = 2
        // points fit, so a count of 3 is rejected.
        if (number <= lastNumber || count == 0 || count > 65535 ||
            (size - pos) / kPointSize < count) {
            error = damaged;
            return false;
        }
        lastNumber = number;
        Frame frame(count);
        for (Point& p : frame) {
            const std::uint8_t* r = data + pos;
            p.x = std::int16_t(readLe16(r));
            p.y = std::int16_t(readLe16(r + 2));
            p.z = std::int16_t(readLe16(r + 4));
            std::copy(r + 6, r + 11, p.attr);
            pos += kPointSize;
        }
        read.emplace(std::uint16_t(number), std::move(frame));
    }
    // Bytes left over after the last frame also count as damage.
    if (pos != size) {
        error = damaged;
        return false;
    }
    // The new frames replace the caller's only here, after every check passed.
    frames.swap(read);
    return true;
}

std::vector<std::uint8_t> writeCatalogue(const std::map<std::uint16_t, Frame>& frames)
{
    std::vector<std::uint8_t> out(kCatMagic, kCatMagic + 8);
    putLe16(out, kVersion);
    putLe16(out, 0);
    // A catalogue holds the library only, never the program's own frames.
    const auto end = frames.upper_bound(HALVERN_LAST_LIBRARY_FRAME);
    // Empty frames are skipped below, so they are also left out of this count, which keeps it
    // equal to the frames written; parseCatalogue would reject a frame with zero points.
    std::uint32_t stored = 0;
    for (auto it = frames.begin(); it != end; ++it)
        stored += it->second.empty() ? 0 : 1;
    putLe32(out, stored);
    for (auto it = frames.begin(); it != end; ++it) {
        const auto& [number, frame] = *it;
        if (frame.empty())
            continue;
        putLe16(out, number);
        putLe16(out, 0);
        // Points past 65535 are dropped, which is the most parseCatalogue accepts per frame.
        putLe32(out, std::uint32_t(std::min<std::size_t>(frame.size(), 65535)));
        for (std::size_t i = 0; i < frame.size() && i < 65535; ++i)
            putPoint(out, frame[i]);
    }
    return out;
}

bool parsePalette(const std::uint8_t* data, std::size_t size, Palette& palette, std::string& error)
{
    // Value-initialised, so entries the file does not give stay zero.
    Palette read{};
    if (ilda::looksLikeIlda(data, size)) {
        const ilda::ParseResult ilda = ilda::parse(data, size, 0); // its palette only
        if (ilda.firstPalette.empty()) {
            error = "The ILDA file holds no palette.";
            return false;
        }
        for (std::size_t i = 0; i < ilda.firstPalette.size() && i < read.size(); ++i) {
            const Rgb c = ilda.firstPalette[i];
            // An ILDA colour gives r, g and b, and the same three values fill the first three
            // channel bytes; the other three are zero.
            read[i] = {c.r, c.g, c.b, {c.r, c.g, c.b, 0, 0, 0}};
        }
        palette = read;
        return true;
    }
    if (!hasMagic(data, size, kPalMagic) || size < 12) {
        error = "The file is not a palette.";
        return false;
    }
    if (!checkVersion(data, error))
        return false;
    const std::size_t count = readLe16(data + 10);
    // The size must be exactly 12 header bytes plus 9 per entry (3 colour bytes, then six channel
    // bytes), so 256 entries take 2316 bytes.
    if (count == 0 || count > 256 || size != 12 + 9 * count) {
        error = "The palette file is damaged or incomplete.";
        return false;
    }
    for (std::size_t i = 0; i < count && i < read.size(); ++i) {
        const std::uint8_t* e = data + 12 + 9 * i;
        read[i].r = e[0];
        read[i].g = e[1];
        read[i].b = e[2];
        std::copy(e + 3, e + 9, read[i].channel);
    }
    palette = read;
    return true;
}

std::vector<std::uint8_t> writePalette(const Palette& palette)
{
    std::vector<std::uint8_t> out(kPalMagic, kPalMagic + 8);
    putLe16(out, kVersion);
    // Every entry is written, and this count at offset 10 tells parsePalette how many follow.
    putLe16(out, std::uint16_t(palette.size()));
    for (const PaletteEntry& e : palette) {
        out.insert(out.end(), {e.r, e.g, e.b});
        out.insert(out.end(), e.channel, e.channel + kChannelCount);
    }
    return out;
}

} // namespace halvern
