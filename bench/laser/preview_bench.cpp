// One preview frame of four scanners with 10000 points each, drawn with the
// default settings into an 800 x 600 framebuffer and finished (glFinish), so
// the figure is what the OpenGL driver at hand takes for it.

#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "laser/CLaserDlg.h"
#include "model/Globals.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>

#include <GL/gl.h>
#include <GL/glu.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kPoints = 10000;
constexpr int kScanners = 4;

// Two figures of 10000 points with a blanked move every 50 points, different
// per track: an outline traced once around the centre (as a logo or a text
// is), and a Lissajous figure winding 22 times around it, whose beam fans
// sweep the whole window 22 times.
void fillTrack(int track, int figure)
{
    for (int i = 0; i < kPoints; ++i) {
        double x, y;
        if (figure == 0) {
            const double t = 2 * M_PI * i / kPoints;
            const double r = 0.45 + 0.15 * std::sin(9 * t + track);
            x = r * std::cos(t);
            y = r * std::sin(t);
        } else {
            const double t = i * 0.0137 + track;
            const double r = 0.3 + 0.6 * (i % 2000) / 2000.0;
            x = 0.8 * r * std::cos(t);
            y = 0.8 * r * std::sin(t * 1.3);
        }
        displaysetpicstruct(track, std::uint16_t(i), std::int16_t(std::lround(32767 * x)),
                            std::int16_t(std::lround(32767 * y)), 0, 0, i % 50 == 0, 1, 0, 0,
                            std::uint8_t(80 + track * 40), std::uint8_t(255 - i % 256),
                            std::uint8_t(i % 256));
    }
    displaysetpic(track, 1, kPoints);
    displayflags(track, 0, 0x0400);
    displayframe(track, 0, 1);
}

void fillTracks(int figure)
{
    static int filled = -1;
    if (filled == figure)
        return;
    for (int t = 1; t <= kScanners; ++t)
        fillTrack(t, figure);
    filled = figure;
}

struct GlSetup {
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::unique_ptr<CLaserDlg> dlg;

    bool create()
    {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface))
            return false;
        fbo = std::make_unique<QOpenGLFramebufferObject>(800, 600);
        if (!fbo->bind())
            return false;
        dlg = std::make_unique<CLaserDlg>(false);
        dlg->hide();
        dlg->m_hGLRC = &context;
        dlg->InitOpenGL();
        dlg->m_bShowInfos = 1;
        return true;
    }
};

GlSetup* g_gl = nullptr;

// The frame of track 1 with its labels, then the other three scanners into
// the same frame.
void PreviewFrameFourScanners(benchmark::State& state)
{
    CLaserDlg& dlg = *g_gl->dlg;
    fillTracks(int(state.range(0)));
    for (auto _ : state) {
        g_nTrack = 1;
        dlg.RenderPreviewFrame(QRect(0, 0, 800, 600));
        for (int n = 2; n <= kScanners; ++n)
            dlg.DrawScanner(n);
        glFinish();
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kScanners * kPoints);
}
BENCHMARK(PreviewFrameFourScanners)
    ->ArgName("figure")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The yardstick of a frame: the same primitives with the same state, built
// in a bare loop over each scanner's preview buffer into reused arrays and
// drawn with glDrawArrays, without overlay or labels. The frame's time should
// be at most this (PreviewFrameFourScanners / BareArrayFrame <= 1).
struct BareVertex {
    float x, y, z, r, g, b, a;
};

void bareScanner(int n, const OpenGLSetting& s, double depth, std::vector<BareVertex>& v,
                 std::vector<std::pair<int, int>>& strips)
{
    std::uint16_t count = 0;
    displaygetpreviewbuffercnt(n, &count);
    struct Sample {
        double x, y, r, g, b;
        bool lit;
    };
    static std::vector<Sample> p;
    p.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        std::uint16_t x16, y16;
        std::uint8_t lit, r8, g8, b8;
        displaygetpreviewbuffervector(n, std::uint16_t(i), &x16, &y16, &lit, &r8, &g8, &b8);
        y16 = std::uint16_t(65535 - y16);
        p[i] = {(x16 - 32768.0) / 32768.0 * s.m_dScaleX,
                -((y16 - 32768.0) / 32768.0 * s.m_dScaleY),
                r8 / 255.0,
                g8 / 255.0,
                b8 / 255.0,
                lit != 0};
    }
    v.clear();
    strips.clear();
    auto put = [&](double x, double y, double z, const Sample& c, double a) {
        v.push_back({float(x), float(y), float(z), float(c.r), float(c.g), float(c.b), float(a)});
    };
    for (unsigned i = 1; i < count; ++i)
        if (p[i].lit) {
            put(0, 0, 0, p[i], s.m_dTriangleAlpha);
            put(p[i].x * depth, p[i].y * depth, depth, p[i], s.m_dTriangleAlpha);
            put(p[i - 1].x * depth, p[i - 1].y * depth, depth, p[i], s.m_dTriangleAlpha);
        }
    strips.push_back({0, int(v.size())});
    const int lines = int(v.size());
    for (unsigned i = 0; i < count; ++i)
        if (p[i].lit) {
            const bool dwell = i > 0 && p[i].x == p[i - 1].x && p[i].y == p[i - 1].y;
            put(0, 0, 0, p[i], dwell ? s.m_dTriangleAlpha : s.m_dBeamLineAlpha);
            put(p[i].x * depth, p[i].y * depth, 0, p[i],
                dwell ? s.m_dTriangleAlpha : s.m_dBeamLineAlpha);
        }
    strips.push_back({lines, int(v.size()) - lines});
    int start = int(v.size());
    for (unsigned i = 0; i < count; ++i) {
        if (!p[i].lit && i > 0 && p[i - 1].lit) {
            strips.push_back({start, int(v.size()) - start});
            start = int(v.size());
        } else if (p[i].lit) {
            if (i > 0 && !p[i - 1].lit)
                put(p[i - 1].x * 0.5, p[i - 1].y * 0.5, 0.5, p[i], s.m_dScreenLineAlpha);
            put(p[i].x * 0.5, p[i].y * 0.5, 0.5, p[i], s.m_dScreenLineAlpha);
        }
    }
    strips.push_back({start, int(v.size()) - start});
    const int points = int(v.size());
    for (unsigned i = 1; i < count; ++i) {
        if (p[i].lit && p[i].x == p[i - 1].x && p[i].y == p[i - 1].y)
            put(p[i].x * 0.5, p[i].y * 0.5, 0.5, p[i], s.m_dPointAlpha);
        else if (!p[i].lit && p[i - 1].lit)
            put(p[i - 1].x * 0.5, p[i - 1].y * 0.5, 0.5, p[i - 1], s.m_dPointAlpha);
    }
    strips.push_back({points, int(v.size()) - points});
}

void drawBareFrame(const CLaserDlg& dlg, std::vector<BareVertex>& v,
                   std::vector<std::pair<int, int>>& ranges)
{
    const OpenGLSetting& s = dlg.m_setting;
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScaled(-1.0, 1.0, 1.0);
    gluPerspective(90.0, 800.0 / 600.0, 0.001, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    gluLookAt(0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0);
    glEnable(GL_BLEND);
    glDisable(GL_FOG);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int n = 1; n <= kScanners; ++n) {
        bareScanner(n, s, dlg.m_nDepth, v, ranges);
        glVertexPointer(3, GL_FLOAT, sizeof(BareVertex), &v[0].x);
        glColorPointer(4, GL_FLOAT, sizeof(BareVertex), &v[0].r);
        glPushMatrix();
        glRotated(-180, 1, 0, 0); // the default camera's turn
        glDisable(GL_POLYGON_SMOOTH);
        glDisable(GL_LINE_SMOOTH);
        glBlendFunc(GLenum(s.m_nTriangleSrc), GLenum(s.m_nTriangleDst));
        glDrawArrays(GL_TRIANGLES, ranges[0].first, ranges[0].second);
        glBlendFunc(GLenum(s.m_nBeamLineSrc), GLenum(s.m_nBeamLineDst));
        glLineWidth(float(s.m_dBeamLineWidth));
        glDrawArrays(GL_LINES, ranges[1].first, ranges[1].second);
        glEnable(GL_LINE_SMOOTH);
        glBlendFunc(GLenum(s.m_nScreenSrc), GLenum(s.m_nScreenDst));
        glLineWidth(float(s.m_dScreenLineWidth));
        for (std::size_t k = 2; k + 1 < ranges.size(); ++k)
            if (ranges[k].second > 1)
                glDrawArrays(GL_LINE_STRIP, ranges[k].first, ranges[k].second);
        glEnable(GL_POINT_SMOOTH);
        glPointSize(float(s.m_dPointSize));
        glDrawArrays(GL_POINTS, ranges.back().first, ranges.back().second);
        glPopMatrix();
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
}

void drawPreviewFrame(CLaserDlg& dlg)
{
    g_nTrack = 1;
    dlg.RenderPreviewFrame(QRect(0, 0, 800, 600));
    for (int n = 2; n <= kScanners; ++n)
        dlg.DrawScanner(n);
    glFinish();
}

// The preview's frame and the bare frame in turns, so that both see the same
// load of the machine; vsBare is the ratio of their times (goal <= 1).
void PreviewFrameVsBareArrays(benchmark::State& state)
{
    CLaserDlg& dlg = *g_gl->dlg;
    fillTracks(int(state.range(0)));
    std::vector<BareVertex> v;
    std::vector<std::pair<int, int>> ranges; // fans, beam lines, strips..., points
    double frameSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        drawPreviewFrame(dlg);
        const auto t1 = std::chrono::steady_clock::now();
        drawBareFrame(dlg, v, ranges);
        const auto t2 = std::chrono::steady_clock::now();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["frameMs"] = frameSeconds * 1000 / n;
    state.counters["bareMs"] = bareSeconds * 1000 / n;
    state.counters["vsBare"] = frameSeconds / bareSeconds;
}
BENCHMARK(PreviewFrameVsBareArrays)
    ->ArgName("figure")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One pass of the four scanners in the default camera's frame: where the
// time of a frame goes.
void OnePass(benchmark::State& state)
{
    CLaserDlg& dlg = *g_gl->dlg;
    const int pass = int(state.range(0));
    fillTracks(int(state.range(1)));
    g_nTrack = 1;
    dlg.RenderPreviewFrame(QRect(0, 0, 800, 600));
    glPushMatrix();
    glRotated(-180, 1, 0, 0); // the default camera's turn
    for (auto _ : state) {
        for (int n = 1; n <= kScanners; ++n) {
            if (pass == 0)
                dlg.DrawBeamFans(n);
            if (pass == 1)
                dlg.DrawBeamLines(n);
            if (pass == 2)
                dlg.DrawGraphicLines(n);
            if (pass == 3)
                dlg.DrawGraphicPoints(n);
        }
        glFinish();
    }
    glPopMatrix();
}
BENCHMARK(OnePass)
    ->ArgNames({"pass", "figure"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame with the passes only reading the engine: no OpenGL work,
// to tell the driver's share from ours.
void PreviewFrameBufferReads(benchmark::State& state)
{
    CLaserDlg& dlg = *g_gl->dlg;
    fillTracks(1);
    for (auto _ : state) {
        for (int n = 1; n <= kScanners; ++n)
            for (int pass = 0; pass < 4; ++pass) {
                std::uint16_t count = 0;
                displaygetpreviewbuffercnt(n, &count);
                double sum = 0;
                for (unsigned i = 0; i < count; ++i)
                    sum += dlg.GetPreviewPoint(n, std::uint16_t(i)).x;
                benchmark::DoNotOptimize(sum);
            }
    }
    state.SetItemsProcessed(state.iterations() * kScanners * kPoints * 4);
}
BENCHMARK(PreviewFrameBufferReads)->Unit(benchmark::kMillisecond);

// Frames of both figures under the default settings, with fog, smoothing
// and wide lines switched over, and with the overlay of the current camera.
void saveShots(GlSetup& gl, const char* folder)
{
    CLaserDlg& dlg = *gl.dlg;
    const OpenGLSetting defaults = dlg.m_setting;
    for (int variant = 0; variant < 5; ++variant) {
        dlg.m_setting = defaults;
        OpenGLSetting& s = dlg.m_setting;
        dlg.m_bOverlay = variant == 4;
        dlg.m_bScannerNumbers = variant == 4;
        if (variant == 1) {
            s.m_bTriangleFog = s.m_bBeamLineFog = 1;
            s.m_bTriangleSmooth = s.m_bBeamLineSmooth = 1;
            s.m_bScreenLineSmooth = s.m_bPointSmooth = 0;
        } else if (variant == 2) {
            s.m_dBeamLineWidth = 3;
            s.m_dScreenLineWidth = 4;
            s.m_dPointSize = 6;
            s.m_dTriangleAlpha = 0.002; // fans that do not add up to white
            s.m_dBeamLineAlpha = 0.01;
            s.m_nScreenDst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
        } else if (variant == 3) {
            s.m_bBeamOn = 0;
        }
        for (int figure = 0; figure < 2; ++figure) {
            fillTracks(figure);
            g_nTrack = 1;
            dlg.m_nCurrentCamera = variant == 4 ? 2 : 1;
            dlg.m_cameras[2].Z = variant == 4 ? 0.3 : 0.0;
            dlg.RenderPreviewFrame(QRect(0, 0, 800, 600));
            for (int n = 2; n <= kScanners; ++n)
                dlg.DrawScanner(n);
            glFinish();
            // The colour channels as drawn (the frame's alpha is no part of it).
            QImage image(800, 600, QImage::Format_RGBX8888);
            glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
            image.mirrored().save(QStringLiteral("%1/shot-%2-%3.png")
                                      .arg(QString::fromLocal8Bit(folder))
                                      .arg(variant)
                                      .arg(figure));
        }
    }
    dlg.m_setting = defaults;
    dlg.m_bOverlay = 0;
    dlg.m_bScannerNumbers = 0;
    dlg.m_nCurrentCamera = 1;
    dlg.m_cameras[2].Z = 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir profile;
    Profile::setStorageFolder(profile.path());
    halvern_reset_for_tests();
    GlSetup gl;
    if (!gl.create()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    std::fprintf(stderr, "OpenGL: %s / %s\n",
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    g_gl = &gl;
    // PREVIEW_BENCH_SHOT=file.png saves the frame of figure 0 to look at;
    // PREVIEW_BENCH_SHOTS=folder saves both figures under several settings,
    // to compare the pixels of two builds.
    if (const char* shot = std::getenv("PREVIEW_BENCH_SHOT")) {
        fillTracks(0);
        g_nTrack = 1;
        gl.dlg->RenderPreviewFrame(QRect(0, 0, 800, 600));
        for (int n = 2; n <= kScanners; ++n)
            gl.dlg->DrawScanner(n);
        gl.fbo->toImage().save(shot);
    }
    if (const char* folder = std::getenv("PREVIEW_BENCH_SHOTS"))
        saveShots(gl, folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gl.dlg.reset();
    gl.fbo.reset();
    gl.context.doneCurrent();
    return 0;
}
