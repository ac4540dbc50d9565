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

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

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
    // PREVIEW_BENCH_SHOT=file.png saves the frame of figure 0 to look at.
    if (const char* shot = std::getenv("PREVIEW_BENCH_SHOT")) {
        fillTracks(0);
        g_nTrack = 1;
        gl.dlg->RenderPreviewFrame(QRect(0, 0, 800, 600));
        for (int n = 2; n <= kScanners; ++n)
            gl.dlg->DrawScanner(n);
        gl.fbo->toImage().save(shot);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gl.dlg.reset();
    gl.fbo.reset();
    gl.context.doneCurrent();
    return 0;
}
