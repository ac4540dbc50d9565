// Repainting an editor view that shows eight layers of 10000 points each:
// a picture that fits the view, and long random segments in a square zoomed
// far beyond the view, of which the view shows a small part.

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace {

class BenchDocument : public EditorDocument {
public:
    void UpdateLaser() override {}
};

void RepaintEightFullLayers(benchmark::State& state)
{
    auto doc = std::make_unique<BenchDocument>();
    for (int n = 0; n < EditorDocument::kLayers; ++n) {
        C3DObject& layer = doc->Layer(n);
        for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
            const double t = i * 0.0137 + n;
            C3DPoint p(0.5 + 0.45 * std::cos(t), 0.5 + 0.45 * std::sin(t * 1.3), 0.5);
            p.Blank = i % 40 == 0;
            p.Active = i % 3 == 0;
            p.SetRGB(quint8(i), quint8(255 - i), quint8(n * 30));
            layer.AppendPoint(p);
        }
    }
    CTOLVANView view(doc.get());
    view.m_bRGBDisplay = true;
    view.resize(800, 800);
    view.show();
    view.SetViewSize(800, 800);
    for (auto _ : state) {
        view.OnDraw();
        benchmark::DoNotOptimize(view.Image().constBits());
    }
}
BENCHMARK(RepaintEightFullLayers)->Unit(benchmark::kMillisecond);

void RepaintLongSegmentsInAHugeSquare(benchmark::State& state)
{
    auto doc = std::make_unique<BenchDocument>();
    std::mt19937 random(16);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < EditorDocument::kLayers; ++n) {
        C3DObject& layer = doc->Layer(n);
        for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
            C3DPoint p(unit(random), unit(random), 0.5);
            p.SetRGB(quint8(i), quint8(255 - i), quint8(n * 30));
            layer.AppendPoint(p);
        }
    }
    CTOLVANView view(doc.get());
    view.resize(800, 800);
    view.show();
    view.SetViewSize(30000, 30000);
    for (auto _ : state) {
        view.OnDraw();
        benchmark::DoNotOptimize(view.Image().constBits());
    }
}
BENCHMARK(RepaintLongSegmentsInAHugeSquare)->Unit(benchmark::kMillisecond);

// Eight layers of 10000 random points in a square zoomed to 30000 pixels: a
// wheel step (the square 50 pixels larger or smaller about the mouse) or a
// pan step (the scroll bars moved by 40 pixels), each until the view has
// painted. vsGoal is the time of a step over the 8 ms goal.
void FarZoomStep(benchmark::State& state)
{
    const bool wheel = state.range(0) == 0;
    auto doc = std::make_unique<BenchDocument>();
    std::mt19937 random(16);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n = 0; n < EditorDocument::kLayers; ++n) {
        C3DObject& layer = doc->Layer(n);
        for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
            C3DPoint p(unit(random), unit(random), 0.5);
            p.Blank = i % 40 == 0;
            p.SetRGB(quint8(i), quint8(255 - i), quint8(n * 30));
            layer.AppendPoint(p);
        }
    }
    CTOLVANView view(doc.get());
    view.m_bRGBDisplay = true;
    view.resize(800, 800);
    view.show();
    QCoreApplication::processEvents();
    view.SetViewSize(30000, 30000);
    view.ScrollTo(14000, 14000);
    view.viewport()->repaint();
    const QPointF at(400, 400);
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int sign = step++ % 2 ? -1 : 1;
        if (wheel) {
            QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * sign),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view.viewport(), &event);
        } else {
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 40 * sign);
        }
        view.viewport()->repaint();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["vsGoal"] = seconds / double(state.iterations()) / 0.008;
}
BENCHMARK(FarZoomStep)
    ->ArgName("pan")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
