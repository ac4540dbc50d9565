// DrawGlyphText on a real OpenGL context (Mesa's software renderer): the pixels
// it covers, the colour, the state it leaves, and the contact sheet of all
// glyphs.

#include "GlyphTopology.h"

#include "glyphs/DrawGlyphText.h"
#include "glyphs/GlyphTable.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets its own offscreen surface and context, made current in SetUp, then draws into a
// framebuffer object that target() creates.
class GlyphPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        // A 2.1 compatibility profile keeps the fixed-function calls that DrawGlyphText and these
        // tests use, such as glBegin and the matrix stack.
        format.setVersion(2, 1);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent(&surface));
    }
    void TearDown() override
    {
        // The framebuffer object is destroyed while its context is still current, so its GL
        // objects are freed in that context.
        fbo.reset();
        context.doneCurrent();
    }

    // A framebuffer of w x h pixels with a projection in pixel units, x to the
    // right and y upward, as the preview window has it.
    void target(int w, int h, float grey = 0.f)
    {
        fbo = std::make_unique<QOpenGLFramebufferObject>(w, h);
        ASSERT_TRUE(fbo->bind());
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, with the origin at the bottom-left pixel corner, so pixel centres
        // fall on half-integer coordinates.
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(grey, grey, grey, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The colour channels as drawn, top row first; alpha is ignored (blending
    // leaves it below 1, and an image that honours it would scale the colours).
    QImage pixels()
    {
        // RGBX8888 keeps bytes in R, G, B, A order, which is the order GL_RGBA with unsigned bytes
        // writes, so the read fills the image directly.
        QImage image(fbo->size(), QImage::Format_RGBX8888);
        // Rows of four-byte pixels are always a multiple of four bytes long, so this alignment
        // adds no padding between rows.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // glReadPixels writes the bottom row first, so the flip puts the top row first, as QImage
        // expects.
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // t is the projection of p onto ab as a fraction of its length, clamped to the segment, so a
    // point beyond an end is measured to that end.
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST_F(GlyphPixels, TextCoversTheAreaOfItsTriangles)
{
    const std::string text = "Ag8-:0";
    const float size = 150.f, x = 7.f, top = 160.f;
    // Six cells of 150 pixels starting at x = 7 end at 907, inside the 1064-pixel width; the cells
    // hang from 160 down to 10, inside the height of 170.
    const int w = 7 * 150 + 14, h = 170;
    target(w, h);
    DrawGlyphText(text.data(), int(text.size()), x, top, 0.f, size, 1.0, 1.0, 1.0, 1.0);
    const QImage image = pixels();

    // which pixel centres the triangles cover, and where the outlines run
    int lit = 0, covered = 0, stray = 0;
    // cross gives twice the signed area, and every triangle is clockwise, so halving and summing
    // gives the glyphs' area in cell units.
    double area = 0;
    for (int k = 0; k < int(text.size()); ++k) {
        const GlyphRecord& g = *findGlyph(text[k]);
        for (int t = 0; t < g.triangleCount; ++t)
            area += cross(g.triangles[t].p[0], g.triangles[t].p[1], g.triangles[t].p[2]) / 2;
    }
    // Cell units scale by size in each direction, so the area in pixels is area times size
    // squared.
    area *= double(size) * size;
    std::vector<GlyphShape> shapes;
    for (char c : text)
        shapes.push_back(analyseGlyph(*findGlyph(c)));
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // Image row 0 is the top, so py counts up from the bottom: row 0 has its centre at
            // 169.5.
            const double px = col + 0.5, py = h - row - 0.5;
            // The pixel's cell index; pixels left of x or past the last cell get a k outside the
            // text and count as uncovered.
            const int k = int(std::floor((px - x) / size));
            bool inside = false;
            double nearEdge = 1e9;
            if (k >= 0 && k < int(text.size())) {
                const GlyphRecord& g = *findGlyph(text[k]);
                const GlyphShape& shape = shapes[k];
                // The same mapping DrawGlyphText uses: each cell starts size further right, and cy
                // runs downward from top.
                const auto vx = [&](const GlyphPoint& p) { return x + k * size + size * p.cx; };
                const auto vy = [&](const GlyphPoint& p) { return top - size * p.cy; };
                // Stops at the first triangle holding the centre; a centre on a shared edge counts
                // as inside, because the test below accepts zero.
                for (int t = 0; t < g.triangleCount && !inside; ++t) {
                    const GlyphPoint* a = g.triangles[t].p;
                    bool in = true;
                    for (int e = 0; e < 3; ++e) {
                        const GlyphPoint& p = a[e];
                        const GlyphPoint& q = a[(e + 1) % 3];
                        // clockwise in the vertex frame: the inside is to the right
                        in = in &&
                             (vx(q) - vx(p)) * (py - vy(p)) - (vy(q) - vy(p)) * (px - vx(p)) <= 0;
                    }
                    inside = in;
                }
                // nearEdge is the distance from the pixel centre to the nearest outline segment of
                // this glyph, in pixels.
                for (const auto& loop : shape.outlines)
                    for (size_t i = 0; i < loop.size(); ++i) {
                        const GlyphPoint& p = shape.points[loop[i]];
                        const GlyphPoint& q = shape.points[loop[(i + 1) % loop.size()]];
                        nearEdge = std::min(nearEdge,
                                            distanceToSegment(px, py, vx(p), vy(p), vx(q), vy(q)));
                    }
            }
            // Half of full white: the text is white on black, so the red channel alone tells ink
            // from background.
            const bool on = qRed(image.pixel(col, row)) > 127;
            lit += on;
            covered += inside;
            // only pixels that an outline passes through may differ
            if (on != inside && nearEdge > 1.0)
                ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
    // Counting covered pixel centres samples the area, so it should agree within 1%.
    EXPECT_NEAR(covered, area, area * 0.01);
    // Smoothed edges are partly lit and the threshold decides them, so lit pixels get a looser 2%.
    EXPECT_NEAR(lit, area, area * 0.02);
}

TEST_F(GlyphPixels, ColourAndAlphaReachThePixels)
{
    target(200, 200);
    // Blending with source alpha onto black should turn each channel into alpha times the colour.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // a minus sign 200 pixels wide, sampled inside its bar away from the
    // diagonal between its two triangles (smoothed edges blend there twice)
    DrawGlyphText("-", 1, 0.f, 200.f, 0.f, 200.f, 0.5, 1.0, 0.5, 0.25);
    const QImage image = pixels();
    // Row 95 lies inside the bar, which spans rows 86.5 to 104.3. At column 60 the diagonal runs
    // near row 102, so the sample is about seven pixels from it. Alpha 0.5 over black gives 127.5,
    // 63.75 and 31.9, hence 128, 64 and 32.
    const QRgb middle = image.pixel(60, int(200 * 0.4770));
    EXPECT_NEAR(qRed(middle), 128, 2);
    EXPECT_NEAR(qGreen(middle), 64, 2);
    EXPECT_NEAR(qBlue(middle), 32, 2);
    // Row 40 lies well above the bar, so only the black clear colour may show there.
    const QRgb outside = image.pixel(100, 40);
    EXPECT_EQ(qRed(outside) + qGreen(outside) + qBlue(outside), 0);
}

TEST_F(GlyphPixels, LeavesFogAndSmoothingOffAndTheRestAsItWas)
{
    target(64, 64);
    // Length 0 draws nothing but the frame of calls, and length 5 draws the whole label, so both
    // paths are checked to restore state.
    for (int length : {0, 5}) {
        SCOPED_TRACE(length);
        // State set to non-default values, so that anything DrawGlyphText reset or leaked would
        // show.
        glEnable(GL_FOG);
        glEnable(GL_POLYGON_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glLineWidth(2.f);
        glPointSize(3.f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(1.f, 2.f, 0.f);
        GLfloat before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);

        DrawGlyphText("Pos:1", length, 1.f, 60.f, 0.f, 10.f, 0.25, 1.0, 0.0, 0.5);

        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Fog and polygon smoothing were on before the call but must be off after it, whatever
        // they were.
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_SMOOTH));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_ONE);
        EXPECT_EQ(dst, GL_ONE);
        GLfloat width = 0, point = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        glGetFloatv(GL_POINT_SIZE, &point);
        EXPECT_EQ(width, 2.f);
        EXPECT_EQ(point, 3.f);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_TRUE(std::equal(before, before + 16, after));
        GLdouble colour[4];
        // The colour passed last to glColor4d stays current: red 1, green 0, blue 0.5 and alpha
        // 0.25, even though alpha was the first argument to DrawGlyphText.
        glGetDoublev(GL_CURRENT_COLOR, colour);
        EXPECT_NEAR(colour[0], 1.0, 1e-6);
        EXPECT_NEAR(colour[1], 0.0, 1e-6);
        EXPECT_NEAR(colour[2], 0.5, 1e-6);
        EXPECT_NEAR(colour[3], 0.25, 1e-6);
        // Clears the translation, so each round starts from the same matrix instead of stacking
        // offsets.
        glLoadIdentity();
    }
}

TEST_F(GlyphPixels, ContactSheetOfAllGlyphs)
{
    // Rounds up, so a part-filled last row still gets a row: 69 glyphs in 10 columns need 7 rows.
    const int columns = 10, rows = (GlyphCount + columns - 1) / columns;
    const int cell = 120, gap = 12;
    const int w = columns * (cell + gap) + gap, h = rows * (cell + gap) + gap;
    // The sheet is drawn on a white ground with dark glyphs, the reverse of the coverage test.
    target(w, h, 1.f);
    // cell frames, then each glyph dark in its cell
    glColor3f(0.8f, 0.8f, 0.9f);
    for (int i = 0; i < GlyphCount; ++i) {
        // Cells are laid out from the top of the image down, so in GL's upward y each row's top is
        // h minus the gap minus the rows above it.
        const float left = gap + (i % columns) * (cell + gap),
                    top = h - gap - (i / columns) * (cell + gap);
        glBegin(GL_LINE_LOOP);
        // The frame runs through the centres of the pixels just outside the cell, so it covers no
        // pixel the glyph can draw on.
        glVertex2f(left - 0.5f, top + 0.5f);
        glVertex2f(left + cell + 0.5f, top + 0.5f);
        glVertex2f(left + cell + 0.5f, top - cell - 0.5f);
        glVertex2f(left - 0.5f, top - cell - 0.5f);
        glEnd();
    }
    for (int i = 0; i < GlyphCount; ++i) {
        // Codes above 127, such as the degree sign's 176, pass through char unchanged in value as
        // a byte, which is how findGlyph and DrawGlyphText take them.
        const char code = char(GlyphTable[i].code);
        const float left = gap + (i % columns) * (cell + gap),
                    top = h - gap - (i / columns) * (cell + gap);
        DrawGlyphText(&code, 1, left, top, 0.f, float(cell), 1.0, 0.1, 0.1, 0.15);
    }
    const QImage image = pixels();

    // every cell holds ink
    for (int i = 0; i < GlyphCount; ++i) {
        // In image rows counted from the top this is the same cell the drawing loop placed with
        // GL's upward y.
        const int x0 = gap + (i % columns) * (cell + gap), y0 = gap + (i / columns) * (cell + gap);
        int ink = 0;
        // The outer one-pixel ring of the cell is skipped, so a frame pixel that bleeds in is not
        // taken for ink.
        for (int y = y0 + 1; y < y0 + cell - 1; ++y)
            for (int x = x0 + 1; x < x0 + cell - 1; ++x)
                ink += qRed(image.pixel(x, y)) < 100;
        EXPECT_GT(ink, 20) << "glyph " << i;
    }
    // The environment variable, when set, chooses where the sheet is saved; otherwise a path fixed
    // at build time is used.
    const QByteArray env = qgetenv("VEXTOR_GLYPH_SHEET");
    const QString path =
        env.isEmpty() ? QStringLiteral(GLYPH_SHEET_DEFAULT) : QString::fromLocal8Bit(env);
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    std::printf("contact sheet: %s\n", qPrintable(path));
}

} // namespace
