#pragma once
// Flattened outlines of TrueType text: the glyph outlines of a string in an
// installed font family, turned into straight segments with a given greatest
// deviation from the curves. Each outline point carries a path point type as
// the text tool reads them: a figure starts with a Start point, goes on with
// Line points, and its last point carries CloseSubpath when the figure is
// closed (the closing segment back to the start is implied, not stored).

#include <QString>

#include <cstddef>
#include <vector>

class QPainterPath;

struct OutlinePoint {
    float x = 0;
    float y = 0;
    unsigned char type = 0;
};

namespace PathPoint {
enum : unsigned char {
    Start = 0x00,
    Line = 0x01,
    Bezier = 0x03,
    TypeMask = 0x07,
    CloseSubpath = 0x80,
};
} // namespace PathPoint

// The four styles of a family, as the text dialog numbers them.
enum TextStyle { StyleRegular = 0, StyleBold = 1, StyleItalic = 2, StyleBoldItalic = 3 };

// Whether the family has a face of the style (bold: a weight of semi-bold or
// more; italic: italic or oblique). Unknown families and styles have none.
bool FamilyHasStyle(const QString& family, int style);

// The outline of the text set in the family and style with an em size in
// pixels, laid out from the origin as the top-left corner of the line: the
// baseline lies one ascent below y = 0, so the glyphs have positive
// coordinates.
QPainterPath TextPath(const QString& text, const QString& family, int style, int emSize);

// Flattens every figure of the path into points whose segments stay within
// `flatness` (in the path's units, held to 0.001 or more) of the curves. A
// figure that ends on its own start point is closed: the repeated start is
// dropped and the figure's last point gets CloseSubpath. A figure of a lone
// start point is left out. Flattening stops early once more than `limit`
// points are made; the result then holds more than `limit` points but not
// all of the path.
std::vector<OutlinePoint> FlattenPath(const QPainterPath& path, double flatness,
                                      std::size_t limit = std::size_t(-1));

// Smallest rectangle holding all points: left, top, width, height.
struct OutlineBounds {
    double left = 0, top = 0, width = 0, height = 0;
};
OutlineBounds BoundsOf(const std::vector<OutlinePoint>& outline);
