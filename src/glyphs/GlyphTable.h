#pragma once
// The constant glyph set of the text renderer: 69 glyphs, each an ordered list
// of filled triangles in a square cell, and the map from character slot to
// glyph.
//
// Cell coordinates run from 0 to 1: cx rightward from the cell's left edge, cy
// downward from its top edge, in units of the drawing size. Every triangle is
// listed clockwise as the glyph is seen upright, and a point that several
// triangles share is the same pair of floats in each of them.

#include <cstdint>

struct GlyphPoint {
    float cx;
    float cy;
};

struct GlyphTriangle {
    GlyphPoint p[3]; // in emission order
};

struct GlyphRecord {
    std::uint8_t code;              // 8-bit character code
    std::uint8_t slot;              // code read as a signed byte, plus 80
    std::uint16_t triangleCount;    // from 2 (minus sign) to 139 (g)
    const GlyphTriangle* triangles; // in emission order
};

inline constexpr int GlyphCount = 69;      // glyph indices 0 to 68
inline constexpr int GlyphNone = 69;       // slot map entry of a slot without glyph
inline constexpr int GlyphSlotCount = 203; // slots 0 to 202
inline constexpr int GlyphSlotOffset = 80; // slot = signed code + 80

// The records by glyph index, in ascending slot order.
extern const GlyphRecord GlyphTable[GlyphCount];
// Glyph index (0 to 68) or GlyphNone for each slot.
extern const std::uint8_t GlyphSlotMap[GlyphSlotCount];

// The slot of an 8-bit character: -48 to 207, of which only 0 to 202 index
// GlyphSlotMap.
inline int glyphSlotOf(char code)
{
    return static_cast<signed char>(code) + GlyphSlotOffset;
}

// The glyph of a character, or nullptr when it has none. One addition, one
// range test and two table reads.
inline const GlyphRecord* findGlyph(char code)
{
    const int slot = glyphSlotOf(code);
    // a single unsigned comparison rejects slots below 0 and above 202
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(GlyphSlotCount))
        return nullptr;
    const int index = GlyphSlotMap[slot];
    return index < GlyphCount ? &GlyphTable[index] : nullptr;
}
