// The constant glyph table against what every glyph must be: its summary
// (counts, ink box, pieces, holes, outline corners), the cell, the design
// grid and lines, the triangulation rules and the emission order.

#include "GlyphTopology.h"

#include "glyphs/GlyphTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// One row of expected facts per glyph, in GlyphTable order, so that index i here describes
// GlyphTable[i].
struct Summary {
    int code, slot, triangles, points;
    // The extreme point coordinates, given to four decimals; cy grows downward, so cy min is the
    // top of the ink.
    double ink[4]; // cx min, cx max, cy min, cy max
    int pieces, holes;
    // Corner counts of the outlines, written as joinDescending writes them, and empty when there
    // are none.
    const char* outerCorners; // largest first
    const char* holeCorners;  // largest first
};

// clang-format off
const Summary kSummaries[GlyphCount] = {
    {176, 0, 24, 24, {0.1095, 0.5421, 0.0021, 0.4040}, 1, 1, "20", "4"},
    {43, 123, 10, 12, {0.0746, 0.9250, 0.2163, 0.7393}, 1, 0, "12", ""},
    {45, 125, 2, 4, {0.2343, 0.7652, 0.4325, 0.5214}, 1, 0, "4", ""},
    {46, 126, 22, 24, {0.3457, 0.6405, 0.6016, 0.7821}, 1, 0, "24", ""},
    {48, 128, 71, 69, {0.0784, 0.9216, 0.0542, 0.7821}, 1, 2, "34", "18,17"},
    {49, 129, 9, 11, {0.1198, 0.8851, 0.0607, 0.7724}, 1, 0, "11", ""},
    {50, 130, 45, 47, {0.1310, 0.8948, 0.0542, 0.7724}, 1, 0, "47", ""},
    {51, 131, 78, 80, {0.1457, 0.8733, 0.0542, 0.7821}, 1, 0, "80", ""},
    {52, 132, 14, 14, {0.0381, 0.9525, 0.0640, 0.7724}, 1, 1, "11", "3"},
    {53, 133, 45, 47, {0.1586, 0.8655, 0.0640, 0.7821}, 1, 0, "47", ""},
    {54, 134, 80, 80, {0.1095, 0.9095, 0.0640, 0.7821}, 1, 1, "52", "28"},
    {55, 135, 5, 7, {0.1038, 0.8886, 0.0640, 0.7724}, 1, 0, "7", ""},
    {56, 136, 127, 125, {0.1060, 0.8948, 0.0542, 0.7821}, 1, 2, "63", "32,30"},
    {57, 137, 80, 80, {0.0888, 0.8888, 0.0542, 0.7724}, 1, 1, "52", "28"},
    {58, 138, 4, 8, {0.1110, 0.2470, 0.3700, 0.8096}, 2, 0, "4,4", ""},
    {59, 139, 4, 8, {0.0860, 0.2524, 0.3700, 0.8669}, 2, 0, "4,4", ""},
    {61, 141, 4, 8, {0.1180, 0.8815, 0.3425, 0.6108}, 2, 0, "4,4", ""},
    {65, 145, 11, 11, {0.0088, 0.9909, 0.0640, 0.7724}, 1, 1, "8", "3"},
    {66, 146, 75, 73, {0.1405, 0.9026, 0.0640, 0.7724}, 1, 2, "35", "19,19"},
    {67, 147, 48, 50, {0.0819, 0.8836, 0.0553, 0.7810}, 1, 0, "50", ""},
    {68, 148, 42, 42, {0.0974, 0.9353, 0.0640, 0.7724}, 1, 1, "23", "19"},
    {69, 149, 10, 12, {0.1784, 0.8380, 0.0640, 0.7724}, 1, 0, "12", ""},
    {70, 150, 8, 10, {0.1820, 0.8363, 0.0640, 0.7724}, 1, 0, "10", ""},
    {71, 151, 52, 54, {0.0586, 0.8991, 0.0542, 0.7821}, 1, 0, "54", ""},
    {72, 152, 10, 12, {0.0985, 0.9019, 0.0640, 0.7724}, 1, 0, "12", ""},
    {73, 153, 10, 12, {0.1527, 0.8469, 0.0640, 0.7724}, 1, 0, "12", ""},
    {74, 154, 28, 30, {0.1621, 0.7793, 0.0640, 0.7799}, 1, 0, "30", ""},
    {75, 155, 9, 11, {0.1385, 0.9295, 0.0640, 0.7724}, 1, 0, "11", ""},
    {76, 156, 4, 6, {0.2068, 0.8744, 0.0640, 0.7724}, 1, 0, "6", ""},
    {77, 157, 17, 19, {0.0435, 0.9561, 0.0640, 0.7724}, 1, 0, "19", ""},
    {78, 158, 12, 14, {0.1056, 0.8948, 0.0640, 0.7724}, 1, 0, "14", ""},
    {79, 159, 65, 65, {0.0509, 0.9509, 0.0542, 0.7821}, 1, 1, "33", "32"},
    {80, 160, 40, 40, {0.1405, 0.9026, 0.0640, 0.7724}, 1, 1, "21", "19"},
    {81, 161, 88, 88, {0.0509, 1.0000, 0.0542, 0.9675}, 1, 1, "56", "32"},
    {82, 162, 53, 53, {0.1517, 0.9336, 0.0640, 0.7724}, 1, 1, "34", "19"},
    {83, 163, 75, 77, {0.0991, 0.8853, 0.0542, 0.7821}, 1, 0, "77", ""},
    {84, 164, 6, 8, {0.0763, 0.9232, 0.0640, 0.7724}, 1, 0, "8", ""},
    {85, 165, 36, 38, {0.0974, 0.9043, 0.0640, 0.7821}, 1, 0, "38", ""},
    {86, 166, 7, 9, {0.0036, 0.9960, 0.0640, 0.7724}, 1, 0, "9", ""},
    {87, 167, 17, 19, {0.0399, 0.9596, 0.0640, 0.7724}, 1, 0, "19", ""},
    {88, 168, 10, 12, {0.0159, 0.9783, 0.0640, 0.7724}, 1, 0, "12", ""},
    {89, 169, 9, 11, {0.0000, 0.9996, 0.0640, 0.7724}, 1, 0, "11", ""},
    {90, 170, 8, 10, {0.0985, 0.9002, 0.0640, 0.7724}, 1, 0, "10", ""},
    {97, 177, 69, 69, {0.1181, 0.8534, 0.2184, 0.7821}, 1, 1, "50", "19"},
    {98, 178, 57, 57, {0.1422, 0.9043, 0.0065, 0.7789}, 1, 1, "30", "27"},
    {99, 179, 47, 49, {0.1405, 0.8345, 0.2206, 0.7799}, 1, 0, "49", ""},
    {100, 180, 58, 58, {0.0974, 0.8534, 0.0065, 0.7821}, 1, 1, "31", "27"},
    {101, 181, 60, 60, {0.1043, 0.8948, 0.2184, 0.7821}, 1, 1, "43", "17"},
    {102, 182, 30, 32, {0.0716, 0.9336, 0.0000, 0.7724}, 1, 0, "32", ""},
    {103, 183, 139, 137, {0.0836, 0.9276, 0.2184, 1.0000}, 1, 2, "75", "32,30"},
    {104, 184, 35, 37, {0.1422, 0.8586, 0.0065, 0.7724}, 1, 0, "37", ""},
    {105, 185, 26, 30, {0.1534, 0.8681, 0.0000, 0.7724}, 2, 0, "20,10", ""},
    {106, 186, 44, 48, {0.1164, 0.7741, 0.0000, 1.0000}, 2, 0, "30,18", ""},
    {107, 187, 9, 11, {0.1615, 0.9436, 0.0065, 0.7724}, 1, 0, "11", ""},
    {108, 188, 8, 10, {0.1527, 0.8673, 0.0065, 0.7724}, 1, 0, "10", ""},
    {109, 189, 64, 66, {0.0802, 0.9198, 0.2184, 0.7724}, 1, 0, "66", ""},
    {110, 190, 35, 37, {0.1422, 0.8586, 0.2184, 0.7724}, 1, 0, "37", ""},
    {111, 191, 64, 64, {0.0819, 0.9181, 0.2184, 0.7821}, 1, 1, "32", "32"},
    {112, 192, 56, 56, {0.1422, 0.9043, 0.2184, 0.9946}, 1, 1, "29", "27"},
    {113, 193, 58, 58, {0.0974, 0.8534, 0.2184, 0.9946}, 1, 1, "31", "27"},
    {114, 194, 33, 35, {0.1784, 0.9112, 0.2184, 0.7724}, 1, 0, "35", ""},
    {115, 195, 73, 75, {0.1621, 0.8483, 0.2184, 0.7821}, 1, 0, "75", ""},
    {116, 196, 30, 32, {0.0560, 0.8603, 0.0542, 0.7799}, 1, 0, "32", ""},
    {117, 197, 37, 39, {0.1422, 0.8586, 0.2282, 0.7821}, 1, 0, "39", ""},
    {118, 198, 7, 9, {0.0586, 0.9348, 0.2282, 0.7724}, 1, 0, "9", ""},
    {119, 199, 17, 19, {0.0328, 0.9676, 0.2282, 0.7724}, 1, 0, "19", ""},
    {120, 200, 10, 12, {0.0621, 0.9454, 0.2282, 0.7724}, 1, 0, "12", ""},
    {121, 201, 27, 29, {0.0526, 0.9353, 0.2282, 0.9978}, 1, 0, "29", ""},
    {122, 202, 8, 10, {0.1456, 0.8637, 0.2282, 0.7724}, 1, 0, "10", ""},
};
// clang-format on

std::string glyphName(int code)
{
    // The degree sign is byte 176, which would print as a lone non-ASCII byte, so it gets a name.
    return code == 176 ? std::string("degree sign") : std::string(1, char(code));
}

std::string joinDescending(std::vector<int> v)
{
    // Reverse iterators make the ascending sort descending, so {17, 18} becomes "18,17" and an
    // empty list becomes "".
    std::sort(v.rbegin(), v.rend());
    std::ostringstream os;
    for (size_t i = 0; i < v.size(); ++i)
        os << (i ? "," : "") << v[i];
    return os.str();
}

// Number of equal steps across the cell in cx (columns) and cy (rows).
struct Grid {
    int columns, rows;
};

// The grid a glyph's coordinates lie on.
Grid gridOf(int code)
{
    // The degree sign is on a grid of its own. Colon and semicolon share one finer in cx, and
    // glyphs made of straight strokes use an even finer cx grid.
    if (code == 176)
        return {1151, 1938};
    if (code == ':' || code == ';')
        return {18416, 1938};
    static const std::string straight = "+-147=AEFHIKLMNTVWXYZklvwxz";
    if (straight.find(char(code)) != std::string::npos)
        return {18560, 1845};
    return {1160, 1845};
}

bool onGrid(double v, int divisions)
{
    // The tolerance scales with divisions, so v must lie within 1e-7 of some k / divisions, about
    // what a float holds near 1; for example, 0.5 on 1160 columns is step 580 exactly.
    return std::abs(v * divisions - std::round(v * divisions)) <= 1e-7 * divisions;
}

class EachGlyph : public ::testing::TestWithParam<int> {
protected:
    // The parameter is a table index, and both arrays are in the same order.
    const GlyphRecord& glyph() const { return GlyphTable[GetParam()]; }
    const Summary& summary() const { return kSummaries[GetParam()]; }
};

std::string paramName(const ::testing::TestParamInfo<int>& info)
{
    // Test names may hold only letters, digits and underscores, so the code goes in as a number:
    // the degree sign's test is index0_code176.
    const int code = GlyphTable[info.param].code;
    std::ostringstream os;
    os << "index" << info.param << "_code" << code;
    return os.str();
}

TEST_P(EachGlyph, MatchesItsSummary)
{
    const GlyphRecord& g = glyph();
    const Summary& s = summary();
    SCOPED_TRACE(glyphName(s.code));
    EXPECT_EQ(g.code, s.code);
    EXPECT_EQ(g.slot, s.slot);
    EXPECT_EQ(g.triangleCount, s.triangles);

    const GlyphShape shape = analyseGlyph(g);
    EXPECT_EQ(int(shape.points.size()), s.points);
    EXPECT_EQ(shape.pieces, s.pieces);
    std::vector<int> outer, holes;
    for (size_t i = 0; i < shape.outlines.size(); ++i)
        (shape.outlineArea[i] > 0 ? outer : holes).push_back(int(shape.outlines[i].size()));
    EXPECT_EQ(int(holes.size()), s.holes);
    EXPECT_EQ(joinDescending(outer), s.outerCorners);
    EXPECT_EQ(joinDescending(holes), s.holeCorners);
    // With no point inside a piece, a triangulated region of n corners and h holes has n + 2h - 2
    // triangles. Summed over pieces, this gives 4 + 0 - 2 = 2 for the minus sign and 8 + 0 - 4 = 4
    // for the colon.
    EXPECT_EQ(g.triangleCount, int(shape.points.size()) + 2 * s.holes - 2 * s.pieces);

    // The extremes start beyond any coordinate, so the first point sets all four.
    double ink[4] = {1e9, -1e9, 1e9, -1e9};
    for (const GlyphPoint& p : shape.points) {
        ink[0] = std::min(ink[0], double(p.cx));
        ink[1] = std::max(ink[1], double(p.cx));
        ink[2] = std::min(ink[2], double(p.cy));
        ink[3] = std::max(ink[3], double(p.cy));
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(ink[k], s.ink[k], 0.00005 + 1e-7) << "ink box side " << k;
}

TEST_P(EachGlyph, PointsLieInTheCellOnTheGrid)
{
    const GlyphShape shape = analyseGlyph(glyph());
    const Grid grid = gridOf(glyph().code);
    SCOPED_TRACE(glyphName(glyph().code));
    // Starts at 1, larger than any gap the check cares about, so a glyph with one point cannot
    // fail it.
    double closest = 1;
    for (size_t i = 0; i < shape.points.size(); ++i) {
        const GlyphPoint& p = shape.points[i];
        EXPECT_TRUE(p.cx >= 0 && p.cx <= 1 && p.cy >= 0 && p.cy <= 1) << p.cx << ", " << p.cy;
        EXPECT_TRUE(onGrid(p.cx, grid.columns)) << "cx " << p.cx;
        EXPECT_TRUE(onGrid(p.cy, grid.rows)) << "cy " << p.cy;
        // Every pair of distinct points is measured once.
        for (size_t j = i + 1; j < shape.points.size(); ++j) {
            const GlyphPoint& q = shape.points[j];
            closest = std::min(closest, std::hypot(double(p.cx) - q.cx, double(p.cy) - q.cy));
        }
    }
    // distinct points are never nearly equal, so shared points are bit-identical
    EXPECT_GE(closest, 0.0037);
}

TEST_P(EachGlyph, IsATriangulationOfItsOutlines)
{
    const GlyphRecord& g = glyph();
    const GlyphShape shape = analyseGlyph(g);
    SCOPED_TRACE(glyphName(g.code));
    // A directed edge used twice would mean two triangles overlapping, or one turned the wrong way
    // across a shared edge.
    EXPECT_TRUE(shape.edgesConsistent);
    EXPECT_TRUE(shape.boundaryIsSimple);

    // every point is a corner of exactly one outline
    std::vector<int> onOutline(shape.points.size(), 0);
    for (const auto& loop : shape.outlines)
        for (int p : loop)
            ++onOutline[p];
    // Each point must be a corner of exactly one outline. A point inside a piece would appear on
    // no outline, and a pinch point would appear twice.
    for (size_t i = 0; i < onOutline.size(); ++i)
        EXPECT_EQ(onOutline[i], 1) << "point " << shape.points[i].cx << ", " << shape.points[i].cy;

    for (int t = 0; t < g.triangleCount; ++t) {
        const GlyphPoint* a = g.triangles[t].p;
        // clockwise as seen upright, and never flat
        EXPECT_GT(cross(a[0], a[1], a[2]), 1e-9) << "triangle " << t;
        // Each pair is checked once, so the loop is quadratic in the triangle count; g, at 139
        // triangles, is the largest.
        for (int u = t + 1; u < g.triangleCount; ++u)
            EXPECT_FALSE(trianglesOverlap(a, g.triangles[u].p)) << "triangles " << t << ", " << u;
        // no point lies inside an edge: neighbours meet edge to edge
        for (int k = 0; k < 3; ++k) {
            const GlyphPoint& p = a[k];
            const GlyphPoint& q = a[(k + 1) % 3];
            // Squared length of the edge pq, used to turn the dot product below into a fraction of
            // pq.
            const double len2 = std::pow(double(q.cx) - p.cx, 2) + std::pow(double(q.cy) - p.cy, 2);
            for (const GlyphPoint& r : shape.points) {
                // along is where r projects onto pq, as a fraction: 0 at p, 1 at q. The margins
                // leave out p and q themselves, which are points of the shape.
                const double along = ((double(r.cx) - p.cx) * (double(q.cx) - p.cx) +
                                      (double(r.cy) - p.cy) * (double(q.cy) - p.cy)) /
                                     len2;
                // Strictly between the ends and collinear with the edge: a T-junction where a
                // neighbour's corner meets the middle of this edge.
                const bool inside =
                    along > 1e-9 && along < 1 - 1e-9 && std::abs(cross(p, q, r)) < 1e-10;
                EXPECT_FALSE(inside) << "point " << r.cx << ", " << r.cy << " on an edge of " << t;
            }
        }
    }
}

TEST_P(EachGlyph, EmitsEachPieceFromItsLeftEndThroughEdgeNeighbours)
{
    const GlyphRecord& g = glyph();
    const GlyphShape shape = analyseGlyph(g);
    SCOPED_TRACE(glyphName(g.code));
    // Triangles hold indices into shape.points, so two shared indices mean a shared edge, and one
    // means they touch only at a corner.
    const auto sharesEdge = [&](int t, int u) {
        int common = 0;
        for (int a : shape.tris[t])
            for (int b : shape.tris[u])
                common += a == b;
        return common == 2;
    };
    std::set<int> finished;
    for (int t = 0; t < g.triangleCount; ++t) {
        const int piece = shape.pieceOfTriangle[t];
        // A triangle starts a run when it begins the list or its piece differs from the previous
        // triangle's.
        const bool first = t == 0 || shape.pieceOfTriangle[t - 1] != piece;
        if (first) {
            // pieces are emitted one after the other, never interleaved
            EXPECT_FALSE(finished.count(piece)) << "piece " << piece << " resumes at " << t;
            // Starting a new run closes the previous piece, so a later run of that piece is
            // reported as resuming.
            if (t > 0)
                finished.insert(shape.pieceOfTriangle[t - 1]);
            // Starts above any cx in the cell, which never exceeds 1.
            float leftmost = 2;
            for (size_t p = 0; p < shape.points.size(); ++p)
                if (shape.pieceOfPoint[p] == piece)
                    leftmost = std::min(leftmost, shape.points[p].cx);
            bool touches = false;
            // An exact comparison is enough, because shared points are bit-identical copies of one
            // value.
            for (int p : shape.tris[t])
                touches = touches || shape.points[p].cx == leftmost;
            EXPECT_TRUE(touches) << "first triangle of piece " << piece;
        } else {
            bool grows = false;
            // Looks back only through the current run, since the scan stops at the first triangle
            // of another piece.
            for (int u = t - 1; u >= 0 && shape.pieceOfTriangle[u] == piece && !grows; --u)
                grows = sharesEdge(t, u);
            EXPECT_TRUE(grows) << "triangle " << t << " joins no earlier one";
        }
    }
}

// One instance per table index, from 0 to GlyphCount - 1.
INSTANTIATE_TEST_SUITE_P(Table, EachGlyph, ::testing::Range(0, GlyphCount), paramName);

TEST(GlyphTable, SlotMapFindsEachGlyphOnceInSlotOrder)
{
    // The codes in table order, which is also ascending slot order.
    const std::string codes = std::string("\xb0+-.0123456789:;=") +
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(int(codes.size()), GlyphCount);
    // The number of empty slots must equal the slots left over once every glyph has one, so no
    // glyph can fill two slots.
    int none = 0;
    for (int slot = 0; slot < GlyphSlotCount; ++slot)
        none += GlyphSlotMap[slot] == GlyphNone;
    EXPECT_EQ(none, GlyphSlotCount - GlyphCount);
    for (int i = 0; i < GlyphCount; ++i) {
        const int code = static_cast<unsigned char>(codes[i]);
        SCOPED_TRACE(code);
        EXPECT_EQ(GlyphTable[i].code, code);
        // The slot is the code as a signed byte plus 80: 'z', 122, goes to 202, and the degree
        // sign, 176 or -80 as signed, goes to 0.
        EXPECT_EQ(GlyphTable[i].slot, static_cast<signed char>(code) + 80);
        EXPECT_EQ(GlyphSlotMap[GlyphTable[i].slot], i);
        if (i > 0) {
            // Slots strictly increase along the table, so the table is in slot order.
            EXPECT_GT(GlyphTable[i].slot, GlyphTable[i - 1].slot);
        }
    }
    EXPECT_EQ(glyphSlotOf('\xb0'), 0);
    EXPECT_EQ(glyphSlotOf('z'), 202);
    for (int code = 0; code < 256; ++code) {
        const int slot = glyphSlotOf(char(code));
        const bool inMap = slot >= 0 && slot < GlyphSlotCount;
        // Under the same rule, codes 123 to 175 fall outside: 123 gives 203, and 128 to 175 give
        // -48 to -1.
        EXPECT_EQ(inMap, code < 123 || code > 175) << code;
        const GlyphRecord* g = findGlyph(char(code));
        // A glyph must be found exactly for the codes in the table, and for no other byte.
        EXPECT_EQ(g != nullptr, codes.find(char(code)) != std::string::npos) << code;
        if (g) {
            EXPECT_EQ(g->code, code);
        }
    }
}

TEST(GlyphTable, HoldsTheWholeSet)
{
    // Smallest starts above any triangle count, so the first glyph sets it.
    int triangles = 0, distinct = 0, largest = 0, smallest = 1000;
    for (const GlyphRecord& g : GlyphTable) {
        triangles += g.triangleCount;
        distinct += int(analyseGlyph(g).points.size());
        largest = std::max(largest, int(g.triangleCount));
        smallest = std::min(smallest, int(g.triangleCount));
    }
    EXPECT_EQ(triangles, 2475);
    // Three vertices per triangle: the number of glVertex calls needed to draw every glyph once.
    EXPECT_EQ(3 * triangles, 7425);
    EXPECT_EQ(distinct, 2573);
    EXPECT_EQ(largest, 139);
    EXPECT_EQ(findGlyph('g')->triangleCount, 139);
    EXPECT_EQ(smallest, 2);
    EXPECT_EQ(findGlyph('-')->triangleCount, 2);
}

using Tri = std::vector<std::pair<float, float>>;

void expectTriangles(char code, const std::vector<Tri>& expected)
{
    const GlyphRecord* g = findGlyph(code);
    ASSERT_NE(g, nullptr);
    // An ASSERT here ends the check before expected is indexed past its end.
    ASSERT_EQ(g->triangleCount, int(expected.size()));
    for (int t = 0; t < g->triangleCount; ++t)
        for (int k = 0; k < 3; ++k) {
            // The comparison is exact, because the table must hold these float constants bit for
            // bit.
            EXPECT_EQ(g->triangles[t].p[k].cx, expected[t][k].first) << code << t << k;
            EXPECT_EQ(g->triangles[t].p[k].cy, expected[t][k].second) << code << t << k;
        }
}

TEST(GlyphTable, MinusColonAndLKeepTheirWrittenConstants)
{
    expectTriangles(
        '-', {{{0.2343211f, 0.5214092f}, {0.7651939f, 0.4325203f}, {0.7651939f, 0.5214092f}},
              {{0.2343211f, 0.5214092f}, {0.2343211f, 0.4325203f}, {0.7651939f, 0.4325203f}}});
    expectTriangles(
        ':', {{{0.1109904f, 0.4607843f}, {0.2470135f, 0.369969f}, {0.2470135f, 0.4607843f}},
              {{0.1109904f, 0.4607843f}, {0.1109904f, 0.369969f}, {0.2470135f, 0.369969f}},
              {{0.1109904f, 0.8095976f}, {0.2470135f, 0.7187822f}, {0.2470135f, 0.8095976f}},
              {{0.1109904f, 0.8095976f}, {0.1109904f, 0.7187822f}, {0.2470135f, 0.7187822f}}});
    expectTriangles(
        'L', {{{0.2068427f, 0.7723577f}, {0.3675108f, 0.6899729f}, {0.8744074f, 0.7723577f}},
              {{0.3675108f, 0.6899729f}, {0.8744074f, 0.6899729f}, {0.8744074f, 0.7723577f}},
              {{0.2068427f, 0.7723577f}, {0.2068427f, 0.0639566f}, {0.3675108f, 0.6899729f}},
              {{0.2068427f, 0.0639566f}, {0.3675108f, 0.0639566f}, {0.3675108f, 0.6899729f}}});

    // the semicolon's upper dot is the colon's, point for point
    const GlyphShape colon = analyseGlyph(*findGlyph(':'));
    const GlyphShape semicolon = analyseGlyph(*findGlyph(';'));
    int shared = 0;
    // memcmp compares the bytes, so 0.0 and -0.0, which compare equal as floats, would not match.
    // cy below 0.5 keeps only the upper dot, since cy grows downward.
    for (const GlyphPoint& p : colon.points)
        for (const GlyphPoint& q : semicolon.points)
            shared += std::memcmp(&p, &q, sizeof p) == 0 && p.cy < 0.5f;
    EXPECT_EQ(shared, 4);
}

TEST(GlyphTable, TwoPieceGlyphsEmitTheUpperPieceOrTheStemFirst)
{
    for (char code : {':', ';', '=', 'i', 'j'}) {
        SCOPED_TRACE(code);
        const GlyphRecord& g = *findGlyph(code);
        const GlyphShape shape = analyseGlyph(g);
        ASSERT_EQ(shape.pieces, 2);
        const int firstPiece = shape.pieceOfTriangle.front();
        float top[2] = {2, 2}; // of the piece emitted first and of the other
        for (size_t p = 0; p < shape.points.size(); ++p) {
            const int k = shape.pieceOfPoint[p] == firstPiece ? 0 : 1;
            // cy grows downward, so the smallest cy is the piece's top.
            top[k] = std::min(top[k], shape.points[p].cy);
        }
        if (code == 'i' || code == 'j')
            EXPECT_GT(top[0], top[1]) << "the dot comes after the stem";
        else
            EXPECT_LT(top[0], top[1]) << "the upper piece comes first";
    }
}

TEST(GlyphTable, TrianglesMostlyWalkAlongTheStrokesAsStrips)
{
    // A pair is two consecutive triangles of one glyph; it counts as a strip step when they share
    // an edge.
    int pairs = 0, strips = 0;
    for (const GlyphRecord& g : GlyphTable) {
        const GlyphShape shape = analyseGlyph(g);
        for (int t = 1; t < g.triangleCount; ++t) {
            ++pairs;
            int common = 0;
            for (int a : shape.tris[t])
                for (int b : shape.tris[t - 1])
                    common += a == b;
            strips += common == 2;
        }
    }
    // Each glyph gives one pair fewer than its triangles: 2475 triangles minus 69 glyphs is 2406.
    EXPECT_EQ(pairs, 2406);
    // With integer division this asks for at least 2165 strip steps.
    EXPECT_GE(strips, pairs * 9 / 10) << strips << " of " << pairs;
}

TEST(GlyphTable, GlyphsReachTheLinesTheyShare)
{
    const struct {
        int row;
        const char* glyphs;
    } lines[] = {
        {12, "bdhkl"},
        {100, "02389GOQSt"},
        {118, "4567ABDEFHIJKLMNPRTUVWXYZ"},
        {403, "aegmnoprs"},
        {421, "uvwxyzgijkmnprt"},
        {1425, "1247ABDEFHIKLMNPRTVWXYZadfhiklmnruvwxz"},
        {1443, ".03568GOSUadeoqsu"},
        {1835, "pq"},
    };
    for (const auto& line : lines) {
        for (const char* c = line.glyphs; *c; ++c) {
            const GlyphShape shape = analyseGlyph(*findGlyph(*c));
            const bool reaches =
                std::any_of(shape.points.begin(), shape.points.end(), [&](const GlyphPoint& p) {
                    // Rows are counted on the 1845-row grid from the top of the cell.
                    return std::abs(p.cy * 1845.0 - line.row) < 1e-3;
                });
            EXPECT_TRUE(reaches) << *c << " on row " << line.row;
        }
    }
}

TEST(GlyphTable, InkFillsTheCellAndOnlySixGlyphsTouchItsEdges)
{
    // The extremes start inverted, so the first point moves all four.
    double ink[4] = {1, 0, 1, 0};
    std::string left, right, top, bottom;
    for (const GlyphRecord& g : GlyphTable) {
        for (const GlyphPoint& p : analyseGlyph(g).points) {
            ink[0] = std::min(ink[0], double(p.cx));
            ink[1] = std::max(ink[1], double(p.cx));
            ink[2] = std::min(ink[2], double(p.cy));
            ink[3] = std::max(ink[3], double(p.cy));
            // Records each glyph once per side, in table order, and checks where the point sits
            // along that edge.
            const auto touch = [&](std::string& side, double at, double expected) {
                if (side.find(char(g.code)) == std::string::npos)
                    side += char(g.code);
                EXPECT_NEAR(at, expected, 0.00005) << char(g.code);
            };
            const std::map<char, double> atTop = {{'f', 0.7293}, {'i', 0.5}, {'j', 0.6526}};
            const std::map<char, double> atBottom = {{'g', 0.4862}, {'j', 0.3578}};
            // Exact comparisons: a point counts as touching only when its coordinate is exactly 0
            // or 1.
            if (p.cx == 0.f)
                touch(left, p.cy, 0.0640);
            if (p.cx == 1.f)
                touch(right, p.cy, 0.9133);
            if (p.cy == 0.f)
                touch(top, p.cx, atTop.count(char(g.code)) ? atTop.at(char(g.code)) : -1);
            if (p.cy == 1.f)
                touch(bottom, p.cx, atBottom.count(char(g.code)) ? atBottom.at(char(g.code)) : -1);
        }
    }
    EXPECT_EQ(ink[0], 0.0);
    EXPECT_EQ(ink[1], 1.0);
    EXPECT_EQ(ink[2], 0.0);
    EXPECT_EQ(ink[3], 1.0);
    // Only Y reaches the left edge, at cy 0.0640, and only Q the right edge, at cy 0.9133.
    EXPECT_EQ(left, "Y");
    EXPECT_EQ(right, "Q");
    EXPECT_EQ(top, "fij");
    EXPECT_EQ(bottom, "gj");
}

} // namespace
