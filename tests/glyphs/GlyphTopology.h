#pragma once
// Reads the shape back out of a glyph's triangle list: its distinct points, its
// pieces, and the outlines that bound it, so that tests can compare a glyph
// with what it should be without trusting how it was made.

#include "glyphs/GlyphTable.h"

#include <vector>

struct GlyphShape {
    std::vector<GlyphPoint> points;     // distinct (cx, cy) pairs, bit for bit
    std::vector<std::vector<int>> tris; // point indices per triangle
    std::vector<int> pieceOfPoint;      // piece number of each point
    std::vector<int> pieceOfTriangle;   // piece number of each triangle
    int pieces = 0;
    std::vector<std::vector<int>> outlines; // boundary loops, in triangle edge direction
    std::vector<double> outlineArea;        // signed: > 0 outer, < 0 hole
    bool boundaryIsSimple = true;           // no point starts two boundary edges
    bool edgesConsistent = true;            // no directed edge used twice
};

GlyphShape analyseGlyph(const GlyphRecord& glyph);

// Twice the signed area of abc with cx right and cy down (> 0: clockwise as seen).
double cross(const GlyphPoint& a, const GlyphPoint& b, const GlyphPoint& c);

// Whether the interiors of two clockwise triangles overlap.
bool trianglesOverlap(const GlyphPoint* t, const GlyphPoint* u);
