#include "engine/DefaultPalette.h"

#include <algorithm>

namespace halvern {

namespace {

std::array<Rgb, kPaletteSize> buildColors()
{
    std::array<Rgb, kPaletteSize> c{};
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
}

} // namespace

const std::array<Rgb, kPaletteSize>& defaultIldaColors()
{
    static const std::array<Rgb, kPaletteSize> colors = buildColors();
    return colors;
}

const Palette& defaultPalette()
{
    static const Palette palette = [] {
        Palette p{};
        const auto& colors = defaultIldaColors();
        for (int i = 0; i < kPaletteSize; ++i) {
            PaletteEntry& e = p[std::size_t(i)];
            e.r = colors[std::size_t(i)].r;
            e.g = colors[std::size_t(i)].g;
            e.b = colors[std::size_t(i)].b;
            e.channel[0] = e.r;
            e.channel[1] = e.g;
            e.channel[2] = e.b;
        }
        return p;
    }();
    return palette;
}

int nearestDefaultColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Imports ask for the same few colours again and again.
    struct Slot {
        std::uint32_t key = 0xFFFFFFFF;
        int index = 0;
    };
    static std::array<Slot, 1024> cache;
    const std::uint32_t key = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    Slot& slot = cache[(key ^ (key >> 10) ^ (key >> 20)) & 1023];
    if (slot.key == key)
        return slot.index;

    const auto& colors = defaultIldaColors();
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < kPaletteSize; ++i) {
        const int dr = int(r) - colors[std::size_t(i)].r;
        const int dg = int(g) - colors[std::size_t(i)].g;
        const int db = int(b) - colors[std::size_t(i)].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    slot = {key, best};
    return best;
}

} // namespace halvern
