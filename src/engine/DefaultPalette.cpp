#include "engine/DefaultPalette.h"

#include <algorithm>
#include <cstdlib>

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

NearestColorTable::NearestColorTable() : m_cellBlock(std::size_t(1) << 15, 0) {}

std::uint32_t NearestColorTable::build(std::size_t cell)
{
    const auto& colors = defaultIldaColors();
    const int lo[3] = {int(cell >> 10) << 3, int((cell >> 5) & 31) << 3, int(cell & 31) << 3};
    // An entry can be nearest somewhere in the cell only when its least
    // distance to the cell is at most the greatest distance to the cell of
    // the entry whose greatest distance is least.
    int least[kPaletteSize];
    int bound = 1 << 30;
    for (int e = 0; e < kPaletteSize; ++e) {
        const int v[3] = {colors[std::size_t(e)].r, colors[std::size_t(e)].g,
                          colors[std::size_t(e)].b};
        int near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            const int hi = lo[k] + 7;
            const int d = v[k] < lo[k] ? lo[k] - v[k] : v[k] > hi ? v[k] - hi : 0;
            const int f = std::max(std::abs(v[k] - lo[k]), std::abs(v[k] - hi));
            near += d * d;
            far += f * f;
        }
        least[e] = near;
        bound = std::min(bound, far);
    }
    int candidates[kPaletteSize];
    int n = 0;
    for (int e = 0; e < kPaletteSize; ++e)
        if (least[e] <= bound)
            candidates[n++] = e;

    const std::size_t at = m_blocks.size();
    m_blocks.resize(at + 512);
    for (int i = 0; i < 512; ++i) {
        const int c[3] = {lo[0] + (i >> 6), lo[1] + ((i >> 3) & 7), lo[2] + (i & 7)};
        int best = candidates[0], bestDistance = 1 << 30;
        for (int k = 0; k < n; ++k) { // in index order: the lowest index wins a tie
            const Rgb& p = colors[std::size_t(candidates[k])];
            const int dr = c[0] - p.r, dg = c[1] - p.g, db = c[2] - p.b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = candidates[k];
            }
        }
        m_blocks[at + std::size_t(i)] = std::uint8_t(best);
    }
    const std::uint32_t block = std::uint32_t(at >> 9) + 1;
    m_cellBlock[cell] = block;
    return block;
}

NearestColorTable& nearestColorTable()
{
    // One table per thread: it fills as it is used.
    thread_local NearestColorTable table;
    return table;
}

int nearestDefaultColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return nearestColorTable().lookup(r, g, b);
}

} // namespace halvern
