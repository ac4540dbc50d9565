// The preview frame on Mesa's software renderer: what each pass hands to the
// rasteriser (OpenGL feedback), the overlay and labels, and the pixels of
// whole frames with smoothing and fog off.

#include "preview_gl_support.h"

#include "TestSupport.h"

#include "engine/halvern_trace.h"
#include "glyphs/DrawGlyphText.h"
#include "laser/CLaserDlg.h"
#include "model/Globals.h"

#include <QCoreApplication>
#include <QEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kSize = 1000;

class PreviewRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        g_nTrack = 1;
        ASSERT_TRUE(target.create(kSize, kSize));
        dlg = new CLaserDlg(false);
        dlg->m_hGLRC = &target.context;
        dlg->InitOpenGL();
        dlg->m_fInvHeight = 1.f / 200.f;
        // Object coordinates straight to the window: x_w = (x + 10) * 50.
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 10, -10, 10, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        dlg->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct P {
        double x, y, z;
    };
    static P object(const FeedbackVertex& v)
    {
        return {v.x / 50.0 - 10.0, v.y / 50.0 - 10.0, -(2.0 * v.z - 1.0) * 10.0};
    }
    static bool near(const P& a, const P& b)
    {
        return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 &&
               std::abs(a.z - b.z) < 1e-3;
    }
    static double area(const Primitive& p)
    {
        double s = 0;
        for (std::size_t i = 0; i < p.v.size(); ++i) {
            const auto& a = p.v[i];
            const auto& b = p.v[(i + 1) % p.v.size()];
            s += a.x * b.y - b.x * a.y;
        }
        return std::abs(s) / 2;
    }
    static std::vector<Primitive> only(const std::vector<Primitive>& all, Primitive::Kind kind)
    {
        std::vector<Primitive> out;
        for (const Primitive& p : all)
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }
    static void expectColour(const FeedbackVertex& v, double r, double g, double b, double a)
    {
        EXPECT_NEAR(v.r, r, 0.01);
        EXPECT_NEAR(v.g, g, 0.01);
        EXPECT_NEAR(v.b, b, 0.01);
        EXPECT_NEAR(v.a, a, 0.01);
    }

    GlTarget target;
    CLaserDlg* dlg = nullptr;
};

// Engine word of a scene coordinate.
int word(double v)
{
    return std::min(int(v * 32768), 32767);
}

// Dark, lit red on the same spot (the engine puts a frame's lit first point
// out dark first, so that the beam arrives there dark), green, the green
// spot again in blue (the beam dwells), dark, lit yellow, lit magenta, dark.
const std::vector<BufferPoint> kScene = {
    {word(0.25), word(0.25), false},          {word(0.25), word(0.25), true, 255, 0, 0},
    {word(0.5), word(0), true, 0, 255, 0},    {word(0.5), word(0), true, 0, 0, 255},
    {word(-0.5), word(-0.25), false},         {word(-0.25), word(0.5), true, 255, 255, 0},
    {word(0), word(-0.5), true, 255, 0, 255}, {word(0.75), word(0.75), false},
};
// The scene's points in preview coordinates (default scale: y as it comes).
const double kX[] = {0.25, 0.25, 0.5, 0.5, -0.5, -0.25, 0, 0.75};
const double kY[] = {0.25, 0.25, 0, 0, -0.25, 0.5, -0.5, 0.75};

TEST_F(PreviewRender, PreviewPointsTakeTheScale)
{
    fillPreview(1, {{word(0.5), word(0.25), false},
                    {word(0.5), word(0.25), true, 255, 51, 0},
                    {7232, -31768, false}});
    CLaserDlg::PreviewPoint p = dlg->GetPreviewPoint(1, 1);
    EXPECT_EQ(p.x, 0.5);
    EXPECT_EQ(p.y, 0.25); // as the picture has it: the camera's half turn sets it upright
    EXPECT_EQ(p.red, 1.0);
    EXPECT_EQ(p.green, 0.2);
    EXPECT_EQ(p.blue, 0.0);
    EXPECT_EQ(p.lit, 1);
    dlg->m_setting.m_dScaleX = 2;
    dlg->m_setting.m_dScaleY = 0.5;
    p = dlg->GetPreviewPoint(1, 1);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, -0.125);
    p = dlg->GetPreviewPoint(1, 2);
    EXPECT_EQ(p.lit, 0);
    EXPECT_EQ(p.x, 7232 / 32768.0 * 2);
    EXPECT_EQ(p.y, -(-31768 / 32768.0 * 0.5));
    p = dlg->GetPreviewPoint(1, 3); // past the end: the engine's zeros
    EXPECT_EQ(p.x, -2.0);
}

TEST_F(PreviewRender, BeamFansJoinEachLitPointToTheOneBefore)
{
    fillPreview(1, kScene);
    std::vector<Primitive> fans;
    for (const Primitive& p : only(feedback([&] { dlg->DrawBeamFans(1); }), Primitive::Polygon))
        if (area(p) > 1e-6)
            fans.push_back(p);
    // From the origin to the point at depth 4 and back to the point before.
    const struct {
        int i;
        double r, g, b;
    } expected[] = {{2, 0, 1, 0}, {5, 1, 1, 0}, {6, 1, 0, 1}};
    ASSERT_EQ(fans.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const int i = expected[k].i;
        ASSERT_EQ(fans[k].v.size(), 3u);
        const P want[] = {{0, 0, 0}, {kX[i] * 4, kY[i] * 4, 4}, {kX[i - 1] * 4, kY[i - 1] * 4, 4}};
        for (const P& w : want) {
            bool found = false;
            for (const FeedbackVertex& v : fans[k].v)
                found = found || near(object(v), w);
            EXPECT_TRUE(found) << "fan " << k << " misses (" << w.x << ", " << w.y << ", " << w.z
                               << ")";
        }
        expectColour(fans[k].v[2], expected[k].r, expected[k].g, expected[k].b, 0.03);
    }
}

TEST_F(PreviewRender, BeamLinesRunFromTheOriginToEveryLitPoint)
{
    fillPreview(1, kScene);
    for (int fog : {0, 1}) {
        dlg->m_setting.m_bBeamLineFog = fog;
        const auto lines = only(feedback([&] { dlg->DrawBeamLines(1); }), Primitive::Line);
        const int lit[] = {1, 2, 3, 5, 6};
        ASSERT_EQ(lines.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            const int i = lit[k];
            EXPECT_TRUE(near(object(lines[k].v[0]), {0, 0, 0}));
            EXPECT_TRUE(near(object(lines[k].v[1]), {kX[i] * 4, kY[i] * 4, fog ? 4.0 : 0.0}))
                << "fog " << fog << " point " << i;
            // The second visit of a spot (the red one after the dark one
            // there, the blue dwell) is as faint as the fans.
            const auto& c = kScene[std::size_t(i)];
            expectColour(lines[k].v[1], c.r / 255.0, c.g / 255.0, c.b / 255.0,
                         i == 1 || i == 3 ? 0.03 : 0.05);
        }
    }
}

TEST_F(PreviewRender, BeamDepthScalesAndTurnsTheBeams)
{
    fillPreview(1, {{word(0.5), word(0.25)}});
    for (int depth : {0, -1, 7}) {
        dlg->m_nDepth = depth;
        dlg->m_setting.m_bBeamLineFog = 1;
        const auto lines = only(feedback([&] { dlg->DrawBeamLines(1); }), Primitive::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(near(object(lines[0].v[1]), {0.5 * depth, 0.25 * depth, double(depth)}))
            << depth;
    }
}

TEST_F(PreviewRender, GraphicLinesFollowEachLitRunFromWhereTheBeamCameOn)
{
    fillPreview(1, kScene);
    const auto lines = only(feedback([&] { dlg->DrawGraphicLines(1); }), Primitive::Line);
    // Runs 1-2-3 and 5-6, each from the dark point before it (the first from
    // the dark point on its own spot, where the beam comes on), all at half
    // size on the plane z 0.5.
    const int from[] = {0, 1, 2, 4, 5};
    const int to[] = {1, 2, 3, 5, 6};
    ASSERT_EQ(lines.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(near(object(lines[k].v[0]), {kX[from[k]] / 2, kY[from[k]] / 2, 0.5})) << k;
        EXPECT_TRUE(near(object(lines[k].v[1]), {kX[to[k]] / 2, kY[to[k]] / 2, 0.5})) << k;
        const auto& c = kScene[std::size_t(to[k])];
        expectColour(lines[k].v[1], c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.9);
    }
    // A run stops at the dark point: nothing joins 3 to 4 or 6 to 7.
    EXPECT_EQ(lines[1].kind, Primitive::Line);
}

TEST_F(PreviewRender, GraphicPointsMarkDwellsAndTheLastLitSpotBeforeBlanking)
{
    fillPreview(1, kScene);
    const auto points = only(feedback([&] { dlg->DrawGraphicPoints(1); }), Primitive::Point);
    ASSERT_EQ(points.size(), 4u);
    // Point 1, where the beam comes on at the spot it arrived at dark; the
    // dwell on point 3, then point 3 again where the beam goes off, in its
    // colour; and point 6 before the last dark point.
    EXPECT_TRUE(near(object(points[0].v[0]), {0.125, 0.125, 0.5}));
    expectColour(points[0].v[0], 1, 0, 0, 0.9);
    EXPECT_TRUE(near(object(points[1].v[0]), {0.25, 0, 0.5}));
    expectColour(points[1].v[0], 0, 0, 1, 0.9);
    EXPECT_TRUE(near(object(points[2].v[0]), {0.25, 0, 0.5}));
    expectColour(points[2].v[0], 0, 0, 1, 0.9);
    EXPECT_TRUE(near(object(points[3].v[0]), {0, -0.25, 0.5}));
    expectColour(points[3].v[0], 1, 0, 1, 0.9);
}

// A beam, one lit point, is the whole buffer and repeats: the screen shows
// its spot, and its beam line dwells as faint as the fans.
TEST_F(PreviewRender, ABeamShowsItsSpotAndDwells)
{
    fillPreview(1, {{word(0.5), word(0.25), true, 0, 255, 0}});
    const auto points = only(feedback([&] { dlg->DrawGraphicPoints(1); }), Primitive::Point);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near(object(points[0].v[0]), {0.25, 0.125, 0.5}));
    expectColour(points[0].v[0], 0, 1, 0, 0.9);
    const auto lines = only(feedback([&] { dlg->DrawBeamLines(1); }), Primitive::Line);
    ASSERT_EQ(lines.size(), 1u);
    expectColour(lines[0].v[1], 0, 1, 0, 0.03);
}

TEST_F(PreviewRender, FlagsAndSwitchesChooseThePasses)
{
    fillPreview(2, kScene);
    const struct {
        bool beamFlag, graphicFlag;
        int beamOn, screenOn;
        bool fans, beamLines, graphicLines, graphicPoints;
    } cases[] = {
        {true, true, 1, 1, true, true, true, true},
        {true, false, 1, 1, true, true, false, false},
        {false, true, 1, 1, false, false, true, true},
        {true, true, 0, 1, false, false, true, true},
        {true, true, 1, 0, true, true, false, false},
        {false, false, 1, 1, false, false, false, false},
    };
    for (const auto& c : cases) {
        displaysetbeamshowflag(2, c.beamFlag);
        displaysetgraficflag(2, c.graphicFlag);
        dlg->m_setting.m_bBeamOn = c.beamOn;
        dlg->m_setting.m_bScreenOn = c.screenOn;
        EXPECT_EQ(!feedback([&] { dlg->DrawBeamFans(2); }).empty(), c.fans);
        EXPECT_EQ(!feedback([&] { dlg->DrawBeamLines(2); }).empty(), c.beamLines);
        EXPECT_EQ(!feedback([&] { dlg->DrawGraphicLines(2); }).empty(), c.graphicLines);
        EXPECT_EQ(!feedback([&] { dlg->DrawGraphicPoints(2); }).empty(), c.graphicPoints);
    }
    // The four passes share one reading of the buffer: count, then every
    // point.
    displaysetbeamshowflag(2, true);
    displaysetgraficflag(2, true);
    dlg->m_setting.m_bBeamOn = dlg->m_setting.m_bScreenOn = 1;
    halvern_trace_enable(true);
    feedback([&] { dlg->DrawScanner(2); });
    int counts = 0, vectors = 0;
    for (const std::string& line : halvernTraceLines()) {
        counts += line.rfind("displaygetpreviewbuffercnt(2", 0) == 0;
        vectors += line.rfind("displaygetpreviewbuffervector(2", 0) == 0;
    }
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(vectors, int(kScene.size()));
}

// The glyph triangles DrawGlyphText makes for a text, as the oracle of the
// labels.
std::vector<Primitive> glyphs(const char* text, float x, float y, float z, float size, double a,
                              double r, double g, double b)
{
    return feedback(
        [&] { DrawGlyphText(text, int(std::strlen(text)), x, y, z, size, a, r, g, b); });
}

void expectSame(const std::vector<Primitive>& got, const std::vector<Primitive>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].v.size(), want[i].v.size()) << i;
        for (std::size_t k = 0; k < got[i].v.size(); ++k) {
            EXPECT_NEAR(got[i].v[k].x, want[i].v[k].x, 1e-3);
            EXPECT_NEAR(got[i].v[k].y, want[i].v[k].y, 1e-3);
            EXPECT_NEAR(got[i].v[k].z, want[i].v[k].z, 1e-6);
            EXPECT_NEAR(got[i].v[k].a, want[i].v[k].a, 1e-3);
            EXPECT_NEAR(got[i].v[k].r, want[i].v[k].r, 1e-3);
        }
    }
}

TEST_F(PreviewRender, OverlayOfTheCurrentCamera)
{
    dlg->m_bOverlay = 1;
    dlg->m_bScannerNumbers = 1;
    dlg->m_nCurrentCamera = 1;
    dlg->m_cameras[1].X = 0.6; // "Pos: 5; 0"
    const float size = 30.f / 200.f;
    const auto all = feedback([&] { dlg->DrawCameraOverlay(1); });
    // The cross, dark blue; no depth square at Z = 0.
    const auto lines = only(all, Primitive::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(near(object(lines[0].v[0]), {0, -2, 0}));
    EXPECT_TRUE(near(object(lines[0].v[1]), {0, 1, 0}));
    EXPECT_TRUE(near(object(lines[1].v[0]), {-3, 0, 0}));
    EXPECT_TRUE(near(object(lines[1].v[1]), {3, 0, 0}));
    expectColour(lines[0].v[0], 0, 0, 0.5, 1);
    // Then the position centred below, and the number in red above.
    std::vector<Primitive> want =
        glyphs("Pos: 5; 0", -9 * size / 2, -0.02f, 0, size, 1, 0.75, 0.5, 0);
    const auto number = glyphs("1", -size / 2, 0.02f + size, 0, size, 1, 1, 0, 0);
    want.insert(want.end(), number.begin(), number.end());
    expectSame(only(all, Primitive::Polygon), want);
}

TEST_F(PreviewRender, OverlayOfAnotherCameraAndTheDepthMark)
{
    dlg->m_bOverlay = 1;
    dlg->m_bScannerNumbers = 1;
    dlg->m_nCurrentCamera = 1;
    dlg->m_cameras[1].Z = 0.3;
    dlg->m_cameras[2].Z = -0.2;
    const float size = 30.f / 200.f;
    const auto all = feedback([&] { dlg->DrawCameraOverlay(2); });
    // No cross and no position text: a grey square at the scene's plane and
    // the line to it, and the faint number.
    const auto lines = only(all, Primitive::Line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(near(object(lines[0].v[0]), {-0.005, -0.005, 0.2}));
    EXPECT_TRUE(near(object(lines[3].v[1]), {-0.005, -0.005, 0.2}));
    expectColour(lines[0].v[1], 0.4, 0.4, 0.4, 0.9);
    EXPECT_TRUE(near(object(lines[4].v[0]), {0, 0, 0}));
    EXPECT_TRUE(near(object(lines[4].v[1]), {0, 0, 0.2}));
    expectSame(only(all, Primitive::Polygon),
               glyphs("2", -size / 2, 0.02f + size, 0.2f, size, 0.25, 0.75, 0.5, 0));

    // The current camera's own mark is yellow, and the angle form is there
    // for the asking.
    dlg->m_bAngleText = 1;
    dlg->m_bScannerNumbers = 0;
    dlg->m_cameras[1].AngX = 190;
    dlg->m_cameras[1].AngY = -5;
    const auto own = feedback([&] { dlg->DrawCameraOverlay(1); });
    const auto ownLines = only(own, Primitive::Line);
    ASSERT_EQ(ownLines.size(), 2u + 5u);
    expectColour(ownLines[2].v[1], 1, 1, 0, 0.5);
    expectSame(only(own, Primitive::Polygon),
               glyphs("Angle:10;-5", -11 * size / 2, -0.02f, -0.3f, size, 1, 0.75, 0.5, 0));

    // Overlay off: only what the scanner numbers ask for.
    dlg->m_bOverlay = 0;
    EXPECT_TRUE(feedback([&] { dlg->DrawCameraOverlay(1); }).empty());
}

TEST_F(PreviewRender, HugeCameraValuesStayWithinTheLabel)
{
    dlg->m_bOverlay = 1;
    dlg->m_cameras[1].X = 1e300;
    dlg->m_cameras[1].Y = -1e300;
    const auto all = only(feedback([&] { dlg->DrawCameraOverlay(1); }), Primitive::Polygon);
    // At most 64 characters, the widest glyph having a few dozen triangles.
    EXPECT_FALSE(all.empty());
    EXPECT_LT(all.size(), 64u * 200u);
}

// ---- Whole frames -----------------------------------------------------------

class PreviewFrame : public PreviewRender {
protected:
    static constexpr int kW = 200, kH = 200;
    void SetUp() override
    {
        PreviewRender::SetUp();
        target.fbo.reset();
        target.fbo = std::make_unique<QOpenGLFramebufferObject>(kW, kH);
        target.fbo->bind();
        OpenGLSetting& s = dlg->m_setting;
        s.m_bScreenLineSmooth = s.m_bPointSmooth = s.m_bBeamLineSmooth = s.m_bTriangleSmooth = 0;
        s.m_bBeamLineFog = s.m_bTriangleFog = 0;
        s.m_dScreenLineAlpha = 1;
        s.m_dScreenLineWidth = 1;
        dlg->m_bShowInfos = 0;
    }
    void frame() { dlg->RenderPreviewFrame(QRect(0, 0, kW, kH)); }
    static bool lit(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) > 60; }
    static int litIn(const QImage& image, const QRect& r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += lit(image, x, y);
        return n;
    }
};

TEST_F(PreviewFrame, ScreenShowsThePictureUprightAndNotMirrored)
{
    displaysetbeamshowflag(1, false);
    // A line to the right of the centre, and one going up from it (toward
    // the picture's top).
    fillPreview(1, {{word(0), word(0)},
                    {word(0.6), word(0)},
                    {word(0), word(0), false},
                    {word(0), word(-0.6)}});
    frame();
    const QImage image = target.pixels();
    // The camera's half turn brings the screen plane to depth 0.5 in a
    // 90-degree view: the half-size 0.6 reaches 0.3 / 0.5 of the half width,
    // 60 pixels.
    EXPECT_TRUE(lit(image, 150, 100) || lit(image, 150, 99));
    EXPECT_EQ(litIn(image, QRect(165, 90, 30, 20)), 0);
    EXPECT_EQ(litIn(image, QRect(0, 90, 95, 20)), 0);
    EXPECT_TRUE(lit(image, 100, 50) || lit(image, 99, 50));
    EXPECT_EQ(litIn(image, QRect(90, 0, 20, 35)), 0);
    EXPECT_EQ(litIn(image, QRect(90, 105, 20, 95)), 0);
    EXPECT_DOUBLE_EQ(dlg->m_dAspect, 1.0);
    EXPECT_FLOAT_EQ(dlg->m_fInvHeight, 1.f / 200.f);
}

// Two strokes, A-B and C-D-E, each starting at a blanked point, output with
// the first-start blanking values: the screen shows all three lines, with
// and without optimising, and nothing between B and C.
TEST_F(PreviewFrame, TheScreenShowsEveryStroke)
{
    displaysetbeamshowflag(1, false);
    fillPreview(1, {{word(-0.6), word(-0.2), false},
                    {word(-0.6), word(0.4)},
                    {word(0), word(-0.2), false},
                    {word(0), word(0.4)},
                    {word(0.6), word(0.4)}});
    displaydynamicint(1, 0, 5, 2, 2, 5, 1500, 1200);
    displayopt2dval(1, 5, 10, 5, 5);
    for (const std::uint16_t flags : {0x0400, 0x0600}) {
        SCOPED_TRACE(flags);
        displayflags(1, 0, flags);
        displayvisualupdate(1);
        frame();
        const QImage image = target.pixels();
        // Scene (x, y) is pixel (100 + 100 x, 100 + 100 y).
        EXPECT_GT(litIn(image, QRect(38, 85, 5, 50)), 0);   // A-B
        EXPECT_GT(litIn(image, QRect(98, 85, 5, 50)), 0);   // C-D
        EXPECT_GT(litIn(image, QRect(105, 138, 50, 5)), 0); // D-E
        EXPECT_EQ(litIn(image, QRect(55, 100, 30, 20)), 0); // no B-C
    }
}

TEST_F(PreviewFrame, CameraOfTheCurrentTrackPlacesTheScanner)
{
    displaysetbeamshowflag(2, false);
    fillPreview(2, {{word(-0.1), word(0)}, {word(0.1), word(0)}});
    g_nTrack = 2;
    dlg->m_cameras[2].X = 0.75; // to the right: translated by 0.5
    dlg->m_cameras[1].X = 0.0;  // not drawn
    frame();
    QImage image = target.pixels();
    // (0.5 +- 0.05) / 0.5 of the half width right of the centre: on the
    // right edge.
    EXPECT_GT(litIn(image, QRect(190, 95, 10, 10)), 0);
    EXPECT_EQ(litIn(image, QRect(0, 0, 185, kH)), 0);

    // Each axis of the camera on its own, and two at once, each off the
    // centre by a different amount so that a swapped or mirrored axis shows:
    // the picture's centre (a short line there) seen from a camera moved up
    // (Y 0.375: a quarter of the window up), right (X 0.5625: an eighth of
    // it), turned 20 degrees about y (the screen's centre swings left by
    // 0.5 sin 20 / (1 - 0.5 cos 20) of the half width) or tilted 20 degrees
    // past its half turn about x (down by as much).
    fillPreview(2, {{word(-0.01), word(0)}, {word(0.01), word(0)}});
    struct Case {
        double x, y, angX, angY;
        QPoint at;
    };
    const Case cases[] = {
        {0.5, 0.375, 180, 0, {100, 50}},    {0.5625, 0.5, 180, 0, {125, 100}},
        {0.5625, 0.375, 180, 0, {125, 50}}, {0.5, 0.5, 180, 20, {68, 100}},
        {0.5, 0.5, 200, 0, {100, 132}},
    };
    for (const Case& c : cases) {
        PreviewCamera& camera = dlg->m_cameras[2];
        camera.SetDefaults();
        camera.X = c.x;
        camera.Y = c.y;
        camera.AngX = c.angX;
        camera.AngY = c.angY;
        frame();
        image = target.pixels();
        const QRect around(c.at - QPoint(4, 4), QSize(9, 9));
        const int lit = litIn(image, around);
        EXPECT_GT(lit, 0) << c.x << " " << c.y << " " << c.angX << " " << c.angY;
        EXPECT_EQ(litIn(image, QRect(0, 0, kW, kH)), lit)
            << c.x << " " << c.y << " " << c.angX << " " << c.angY;
    }

    // A track without a camera draws nothing and fails nothing.
    for (int track : {16, -1, 99}) {
        g_nTrack = track;
        frame();
        EXPECT_EQ(litIn(target.pixels(), QRect(0, 0, kW, kH)), 0) << track;
    }
}

TEST_F(PreviewFrame, BeamsFanOutFromTheCamera)
{
    displaysetgraficflag(1, false);
    dlg->m_setting.m_dTriangleAlpha = 1;
    dlg->m_setting.m_dBeamLineAlpha = 1;
    fillPreview(1, {{word(-0.5), word(0.5)}, {word(0.5), word(0.5)}});
    frame();
    const QImage image = target.pixels();
    // Two beams toward the picture's bottom corners and the fan between
    // them; the camera's half turn sends them toward the eye, so they leave
    // the window below the origin, and nothing is lit above it.
    EXPECT_EQ(litIn(image, QRect(95, 110, 10, 90)), 10 * 90);
    EXPECT_EQ(litIn(image, QRect(0, 0, kW, 95)), 0);
}

// The two count labels in cells of the given size, the second line 1.4
// cells below the first (0.92 at the tallest views' size 0.05).
std::vector<Primitive> countLabels(const std::string& first, const std::string& second, float size)
{
    auto want = glyphs(first.c_str(), -0.99f, 0.99f, 0, size, 1, 0.75, 0.5, 0);
    const auto more =
        glyphs(second.c_str(), -0.99f, 0.92f - 1.4f * (size - 0.05f), 0, size, 1, 0.75, 0.5, 0);
    want.insert(want.end(), more.begin(), more.end());
    return want;
}

TEST_F(PreviewFrame, LabelsShowBothCounts)
{
    fillPreview(1, kScene);
    dlg->m_bShowInfos = 1;
    const int output = GetInterpolatedPointCnt(1);
    ASSERT_GT(output, 0);
    // The labels come last, drawn with the frame's matrices still in force.
    // A cell is a fortieth of the view's height (0.05 of the half height),
    // but at least 13 pixels: 0.13 in this 200-pixel view.
    const std::string first = "Points Output : " + std::to_string(output);
    const std::string second = "Points Preview: " + std::to_string(kScene.size());
    for (int height : {kH, 520, 800}) {
        SCOPED_TRACE(height);
        const auto all = feedback([&] { dlg->RenderPreviewFrame(QRect(0, 0, kW, height)); });
        const auto want = countLabels(first, second, std::max(0.05f, 26.f / float(height)));
        ASSERT_GE(all.size(), want.size());
        expectSame(std::vector<Primitive>(all.end() - std::ptrdiff_t(want.size()), all.end()),
                   want);
    }

    // They sit in the top-left corner, orange.
    frame();
    const QImage image = target.pixels();
    EXPECT_GT(litIn(image, QRect(0, 0, 100, 15)), 20);
    const QRgb sample = [&] {
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 100; ++x)
                if (lit(image, x, y))
                    return image.pixel(x, y);
        return QRgb(0);
    }();
    EXPECT_GT(qRed(sample), qGreen(sample));
    EXPECT_LT(qBlue(sample), 20);

    // An empty buffer still shows the counts.
    displayinittrack(1);
    const auto empty = feedback([&] { frame(); });
    expectSame(empty, countLabels("Points Output : 0", "Points Preview: 0", 0.13f));
}

TEST_F(PreviewFrame, LabelsCountTheScannerDrawn)
{
    fillPreview(1, kScene);
    fillPreview(2, {{word(-0.5), word(0.5)}, {word(0.5), word(0.5)}});
    dlg->m_bShowInfos = 1;
    g_nTrack = 2; // switched with the toolbar; the picked camera stays 1
    const int output = GetInterpolatedPointCnt(2);
    ASSERT_NE(output, GetInterpolatedPointCnt(1));
    const auto all = feedback([&] { frame(); });
    const std::string first = "Points Output : " + std::to_string(output);
    const auto want = countLabels(first, "Points Preview: 2", 0.13f);
    ASSERT_GE(all.size(), want.size());
    expectSame(std::vector<Primitive>(all.end() - std::ptrdiff_t(want.size()), all.end()), want);
}

TEST_F(PreviewFrame, PassesDrawFromArraysOfTheBufferAsItIsNow)
{
    // A frame reads the buffer once, and the arrays it draws from are
    // switched off again for the immediate-mode overlay and labels.
    fillPreview(1, kScene);
    dlg->m_bShowInfos = 1;
    halvern_trace_enable(true);
    frame();
    int reads = 0;
    for (const std::string& line : halvernTraceLines())
        reads += line.rfind("displaygetpreviewbuffervector(1,", 0) == 0;
    halvern_trace_enable(false);
    EXPECT_EQ(reads, int(kScene.size()));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));

    // A pass drawn on its own reads the buffer as it is then.
    fillPreview(1, {{word(0.1), word(0.1), false}, {word(0.2), word(0.2)}});
    EXPECT_EQ(only(feedback([&] { dlg->DrawGraphicLines(1); }), Primitive::Line).size(), 1u);
    fillPreview(1, kScene);
    EXPECT_EQ(only(feedback([&] { dlg->DrawGraphicLines(1); }), Primitive::Line).size(), 5u);
}

TEST_F(PreviewFrame, FrameLeavesTheMatrixStackAndSkipsWithoutContextOrSize)
{
    fillPreview(1, kScene);
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    frame();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);

    auto grey = [&] {
        glClearColor(0.5f, 0.5f, 0.5f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.f, 0.f, 0.f, 0.f);
    };
    // Another context than the window's: nothing drawn, nothing cleared.
    grey();
    QOpenGLContext other;
    dlg->m_hGLRC = &other;
    frame();
    EXPECT_EQ(qGray(target.pixels().pixel(5, 5)), 128);
    dlg->m_hGLRC = nullptr;
    frame();
    EXPECT_EQ(qGray(target.pixels().pixel(5, 5)), 128);

    // No height (or width): cleared, nothing else, sizes left as they were.
    dlg->m_hGLRC = &target.context;
    dlg->m_fInvHeight = 0.25f;
    dlg->m_dAspect = 2;
    for (QRect client : {QRect(0, 0, kW, 0), QRect(0, 0, 0, kH), QRect()}) {
        grey();
        dlg->RenderPreviewFrame(client);
        EXPECT_EQ(litIn(target.pixels(), QRect(0, 0, kW, kH)), 0);
        EXPECT_EQ(dlg->m_fInvHeight, 0.25f);
        EXPECT_EQ(dlg->m_dAspect, 2.0);
    }
}

} // namespace
