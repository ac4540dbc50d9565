#pragma once
// The standard 64-colour ILDA palette, which every colour buffer holds at
// start, and the nearest-colour search into it.

#include "engine/EngineState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvern {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

const std::array<Rgb, kPaletteSize>& defaultIldaColors();

// The palette as colour buffer entries: canvas colour = the ILDA colour, laser
// channels C1..C3 = red, green, blue, the other three 0.
const Palette& defaultPalette();

// The entry of the default palette nearest to each colour (squared RGB
// distance, lowest index on ties), filled in lazily by cells of 8 x 8 x 8
// colours: a cell is worked out the first time one of its colours is asked
// for, from the few entries that can be nearest anywhere in it, and every
// later question is two table reads. An import of true-colour frames asks
// once per point, so this must cost far less than a search of 64 entries.
class NearestColorTable {
public:
    NearestColorTable();

    int lookup(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        const std::size_t cell = std::size_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        std::uint32_t block = m_cellBlock[cell];
        if (block == 0)
            block = build(cell);
        return m_blocks[(std::size_t(block - 1) << 9) |
                        std::size_t((r & 7) << 6 | (g & 7) << 3 | (b & 7))];
    }

private:
    std::uint32_t build(std::size_t cell);

    std::vector<std::uint32_t> m_cellBlock; // per cell: 0 not yet worked out, else block + 1
    std::vector<std::uint8_t> m_blocks;     // 512 answers per worked-out cell
};

// The calling thread's table (one per thread, as each fills it).
NearestColorTable& nearestColorTable();

int nearestDefaultColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace halvern
