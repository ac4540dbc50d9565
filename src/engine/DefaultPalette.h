#pragma once
// The standard 64-colour ILDA palette, which every colour buffer holds at
// start, and the nearest-colour search into it.

#include "engine/EngineState.h"

#include <array>
#include <cstdint>

namespace halvern {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

const std::array<Rgb, kPaletteSize>& defaultIldaColors();

// The palette as colour buffer entries: canvas colour = the ILDA colour, laser
// channels C1..C3 = red, green, blue, the other three 0.
const Palette& defaultPalette();

// The entry of the default palette nearest to the colour (squared RGB
// distance, lowest index on ties).
int nearestDefaultColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace halvern
