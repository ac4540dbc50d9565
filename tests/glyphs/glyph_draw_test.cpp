// DrawGlyphText through recording stand-ins for the GL entry points: the call
// sequence, the vertices and their single-precision arithmetic, the pen.

#include "RecordingGl.h"

#include "glyphs/DrawGlyphText.h"
#include "glyphs/GlyphTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

struct Vertex {
    float x, y, z;
    bool operator==(const Vertex&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Vertex& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Draws and checks the frame of calls around the vertices; returns the vertices.
std::vector<Vertex> draw(const char* text, int length, float x, float y, float z, float size,
                         double alpha = 1.0, double red = 0.75, double green = 0.5,
                         double blue = 0.0)
{
    recordedGlCalls().clear();
    DrawGlyphText(text, length, x, y, z, size, alpha, red, green, blue);
    const std::vector<GlCall>& calls = recordedGlCalls();
    std::vector<Vertex> vertices;
    EXPECT_GE(calls.size(), 6u);
    if (calls.size() < 6)
        return vertices;
    EXPECT_EQ(calls[0].kind, GlCall::Disable);
    EXPECT_EQ(calls[0].cap, GLenum(GL_FOG));
    EXPECT_EQ(calls[1].kind, GlCall::Enable);
    EXPECT_EQ(calls[1].cap, GLenum(GL_POLYGON_SMOOTH));
    EXPECT_EQ(calls[2].kind, GlCall::Color4d);
    EXPECT_EQ(calls[2].color[0], red);
    EXPECT_EQ(calls[2].color[1], green);
    EXPECT_EQ(calls[2].color[2], blue);
    EXPECT_EQ(calls[2].color[3], alpha);
    EXPECT_EQ(calls[3].kind, GlCall::Begin);
    EXPECT_EQ(calls[3].cap, GLenum(GL_TRIANGLES));
    const size_t n = calls.size();
    EXPECT_EQ(calls[n - 2].kind, GlCall::End);
    EXPECT_EQ(calls[n - 1].kind, GlCall::Disable);
    EXPECT_EQ(calls[n - 1].cap, GLenum(GL_POLYGON_SMOOTH));
    for (size_t i = 4; i + 2 < n; ++i) {
        EXPECT_EQ(calls[i].kind, GlCall::Vertex3f) << "call " << i;
        vertices.push_back({calls[i].vertex[0], calls[i].vertex[1], calls[i].vertex[2]});
    }
    return vertices;
}

// Each float operation done in double and rounded to float: products of two
// floats are exact in double, and so are the sums here, so this rounds once
// per operation exactly as single precision does.
float f(double v)
{
    return static_cast<float>(v);
}

// The vertices a glyph should produce in the cell whose left edge is `left`.
std::vector<Vertex> expectedGlyph(char code, float left, float y, float z, float size)
{
    std::vector<Vertex> out;
    const GlyphRecord* g = findGlyph(code);
    if (!g)
        return out;
    for (int t = 0; t < g->triangleCount; ++t) {
        for (const GlyphPoint& p : g->triangles[t].p) {
            const float vx = f(double(left) + double(f(double(size) * p.cx)));
            const float vy = f(double(y) - double(f(double(size) * p.cy)));
            out.push_back({vx, vy, z});
        }
    }
    return out;
}

std::vector<Vertex> expectedText(const std::string& text, float x, float y, float z, float size)
{
    std::vector<Vertex> out;
    float pen = 0.0f;
    for (char c : text) {
        const std::vector<Vertex> g = expectedGlyph(c, f(double(x) + pen), y, z, size);
        out.insert(out.end(), g.begin(), g.end());
        pen = f(double(pen) + size);
    }
    return out;
}

TEST(DrawGlyphText, EmptyAndNegativeLengthsIssueOnlyTheFrame)
{
    // null text with a length that is not positive is never read
    for (int length : {0, -1, -80, INT_MIN}) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(draw(nullptr, length, 0.f, 0.f, 0.f, 1.f).empty());
        EXPECT_EQ(recordedGlCalls().size(), 6u);
    }
    // a null text with a positive length draws as an empty one
    EXPECT_TRUE(draw(nullptr, 5, 0.f, 0.f, 0.f, 1.f).empty());
    EXPECT_EQ(recordedGlCalls().size(), 6u);
}

TEST(DrawGlyphText, ColourTakesAlphaFirstAndPassesItLast)
{
    draw("", 0, 0.f, 0.f, 0.f, 1.f, 0.25, 1.0, 0.125, 0.5);
    const GlCall& c = recordedGlCalls()[2];
    EXPECT_EQ(c.color[0], 1.0);
    EXPECT_EQ(c.color[1], 0.125);
    EXPECT_EQ(c.color[2], 0.5);
    EXPECT_EQ(c.color[3], 0.25);
}

TEST(DrawGlyphText, TextsWithoutGlyphsEmitNoVertex)
{
    const std::string noGlyphs = std::string("   ,/<>?@[\\]^_`{|}~\x7f") + "\x80\xaf\xb1\xff" +
                                 std::string(1, '\0') + "\t\n";
    EXPECT_TRUE(draw("   ", 3, 0.f, 0.f, 0.f, 1.f).empty());
    EXPECT_TRUE(draw(noGlyphs.data(), int(noGlyphs.size()), 0.f, 0.f, 0.f, 1.f).empty());
}

TEST(DrawGlyphText, MinusSignAtTheOriginEmitsItsTwoTrianglesWithCyNegated)
{
    const std::vector<Vertex> v = draw("-", 1, 0.f, 0.f, 0.f, 1.f);
    const std::vector<Vertex> expected = {
        {0.2343211f, -0.5214092f, 0.f}, {0.7651939f, -0.4325203f, 0.f},
        {0.7651939f, -0.5214092f, 0.f}, {0.2343211f, -0.5214092f, 0.f},
        {0.2343211f, -0.4325203f, 0.f}, {0.7651939f, -0.4325203f, 0.f}};
    EXPECT_EQ(v, expected);
}

TEST(DrawGlyphText, EveryCodeDrawsItsOwnGlyphOrNothing)
{
    const std::string withGlyph = std::string("\xb0+-.0123456789:;=") +
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        SCOPED_TRACE(code);
        const std::vector<Vertex> v = draw(&c, 1, 0.5f, -0.25f, 0.125f, 0.75f);
        if (withGlyph.find(c) == std::string::npos) {
            EXPECT_TRUE(v.empty());
        } else {
            ASSERT_NE(findGlyph(c), nullptr);
            EXPECT_EQ(findGlyph(c)->code, code);
            EXPECT_EQ(v.size(), 3u * findGlyph(c)->triangleCount);
            EXPECT_EQ(v, expectedGlyph(c, 0.5f, -0.25f, 0.125f, 0.75f));
        }
    }
}

TEST(DrawGlyphText, VerticesRoundAfterEveryOperation)
{
    // the preview's labels: odd positions and sizes where a fused or wider
    // computation would change the last bits
    const struct {
        std::string text;
        float x, y, z, size;
    } cases[] = {
        {"Points Output :   12345", -0.99f, 0.99f, 0.f, 0.05f},
        {"Angle:-45;30", 0.3127f, -0.02f, -1.7f, 30.f / 713.f},
        {"Pos:12;-7", -123.456f, 78.9f, 3.f, 0.0123f},
        {"3", 1e-3f, 1e-3f, 0.f, 1e4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(draw(c.text.data(), int(c.text.size()), c.x, c.y, c.z, c.size),
                  expectedText(c.text, c.x, c.y, c.z, c.size));
    }
}

TEST(DrawGlyphText, PenIsARunningSingleSum)
{
    // ten blanks, then the minus sign in the eleventh cell
    const std::string text = "          -";
    const std::vector<Vertex> v = draw(text.data(), int(text.size()), 0.f, 0.f, 0.f, 0.05f);
    ASSERT_EQ(v.size(), 6u);
    const float pen = 0.50000006f;
    ASSERT_NE(pen, 0.5f);
    EXPECT_EQ(v[0].x, f(double(pen) + f(0.05 * double(0.2343211f))));

    // and far along a long text the sum still follows float addition
    std::string longText(999, ' ');
    longText += '-';
    const std::vector<Vertex> w = draw(longText.data(), int(longText.size()), 1.f, 0.f, 0.f, 0.05f);
    float sum = 0.f;
    for (int i = 0; i < 999; ++i)
        sum += 0.05f;
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0].x, f(double(f(1.0 + sum)) + f(0.05 * double(0.2343211f))));
    EXPECT_NE(sum, 999 * 0.05f);
}

TEST(DrawGlyphText, CharactersWithoutGlyphKeepTheirCell)
{
    // a zero byte inside the length is a blank cell, not the end of the text
    const char digits[] = {'1', '\0', '2'};
    std::vector<Vertex> expected = expectedGlyph('1', 0.f, 0.f, 0.f, 1.f);
    const std::vector<Vertex> two = expectedGlyph('2', 2.f, 0.f, 0.f, 1.f);
    expected.insert(expected.end(), two.begin(), two.end());
    EXPECT_EQ(draw(digits, 3, 0.f, 0.f, 0.f, 1.f), expected);

    // A, blank, B: the B in the third cell
    std::vector<Vertex> ab = expectedGlyph('A', 0.f, 0.f, 0.f, 1.f);
    const std::vector<Vertex> b = expectedGlyph('B', 2.f, 0.f, 0.f, 1.f);
    ab.insert(ab.end(), b.begin(), b.end());
    EXPECT_EQ(draw("A B", 3, 0.f, 0.f, 0.f, 1.f), ab);

    // only `length` bytes are read
    EXPECT_EQ(draw("A B", 1, 0.f, 0.f, 0.f, 1.f), expectedGlyph('A', 0.f, 0.f, 0.f, 1.f));
}

TEST(DrawGlyphText, CellsHangBelowYAndAbutLeftToRight)
{
    // minus, 1, 2 at size 1: each glyph's ink in its own cell, below y
    const std::vector<Vertex> v = draw("-12", 3, 10.f, 5.f, 2.f, 1.f);
    const int minusEnd = 6, oneEnd = minusEnd + 3 * findGlyph('1')->triangleCount;
    float minX[3] = {1e9f, 1e9f, 1e9f}, maxX[3] = {-1e9f, -1e9f, -1e9f};
    float footMinX = 1e9f, footMaxX = -1e9f;
    for (int i = 0; i < int(v.size()); ++i) {
        const int cell = i < minusEnd ? 0 : i < oneEnd ? 1 : 2;
        minX[cell] = std::min(minX[cell], v[i].x);
        maxX[cell] = std::max(maxX[cell], v[i].x);
        if (cell == 1 && v[i].y < 5.f - 0.77f) {
            footMinX = std::min(footMinX, v[i].x);
            footMaxX = std::max(footMaxX, v[i].x);
        }
        EXPECT_LE(v[i].y, 5.f);
        EXPECT_GE(v[i].y, 4.f);
        EXPECT_EQ(v[i].z, 2.f);
    }
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_GE(minX[cell], 10.f + cell);
        EXPECT_LE(maxX[cell], 11.f + cell);
    }
    // the 1's foot bar from x + 1.1562 to x + 1.8851
    EXPECT_NEAR(footMinX - 10.f, 1.1562, 1e-4);
    EXPECT_NEAR(footMaxX - 10.f, 1.8851, 1e-4);
}

TEST(DrawGlyphText, SizeZeroPutsEveryVertexOnThePosition)
{
    const std::vector<Vertex> v = draw("Ag8", 3, 0.25f, -0.5f, 0.75f, 0.f);
    EXPECT_EQ(v.size(), 3u * (findGlyph('A')->triangleCount + findGlyph('g')->triangleCount +
                              findGlyph('8')->triangleCount));
    for (const Vertex& p : v)
        EXPECT_EQ(p, (Vertex{0.25f, -0.5f, 0.75f}));
}

} // namespace
