// The edit road on a full layer, start-up to the first painted main window,
// and the memory the running editor holds.

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"

#include "engine/halvern_trace.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void fill(C3DObject& layer)
{
    layer.SetPointCount(0);
    for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
        const double t = i * 0.0137;
        C3DPoint p(0.5 + 0.4 * std::cos(t), 0.5 + 0.4 * std::sin(t * 1.3), 0.5);
        p.Blank = i % 50 == 0;
        p.Active = i % 2 == 0;
        layer.AppendPoint(p);
    }
}

// SaveUndo, one operation, the redraw request and the laser update, with the
// four panes of a real main window attached.
void EditRoad(benchmark::State& state)
{
    CTOLVANApp app;
    app.InitInstance({});
    CTOLVANDoc* doc = app.Document();
    fill(doc->CurrentLayer());
    double step = 0.001;
    for (auto _ : state) {
        doc->SaveUndo();
        doc->CurrentLayer().MoveActive(0, step, 0);
        doc->RedrawAllViews();
        doc->UpdateLaser();
        step = -step;
    }
}
BENCHMARK(EditRoad)->Unit(benchmark::kMillisecond);

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// From an empty process to the main window's first paint; reports the
// resident memory once the window stands.
void StartUp(benchmark::State& state)
{
    long rss = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CTOLVANApp app;
        app.InitInstance({});
        app.MainFrame()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        rss = residentKiB();
    }
    state.counters["resident_MiB"] = double(rss) / 1024;
}
BENCHMARK(StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir; // a profile and data folder of its own
    Profile::setStorageFolder(dir.path());
    Profile::writeString("Path_to_Data", "Path", dir.path() + "/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
