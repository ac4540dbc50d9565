// The edit road on a full layer; the program's start to its first painted
// window against an empty Qt main window, and the memory it holds then; a
// hidden automation instance's start to its first answer.

#include "ChildEnvironment.h"
#include "FirstPaintReport.h"
#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "editor/CTOLVANView.h"

#include "platform/Profile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

struct ChildStart {
    double ms = -1;   // from starting the process to its report
    long rssKiB = -1; // its resident memory at that moment
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

long residentKiBOf(qint64 pid)
{
    return firstpaint::residentKiB(QStringLiteral("/proc/%1/status").arg(pid));
}

// Runs a start-up probe, timed from process start to the report of its first
// painted window.
ChildStart firstPaint(const ChildEnvironment& child, const QString& probePath)
{
    QProcess probe;
    probe.setProcessEnvironment(child.env());
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    probe.start(probePath, {});
    ChildStart result;
    while (probe.waitForReadyRead(30000)) {
        if (!probe.canReadLine())
            continue;
        const QList<QByteArray> words = probe.readLine().trimmed().split(' ');
        if (words.size() == 2 && words[0] == "painted") {
            result.ms = timer.nsecsElapsed() / 1e6;
            result.rssKiB = words[1].toLong();
        }
        break;
    }
    probe.waitForFinished(10000);
    return result;
}

// The program from an empty process to its first painted main window, against
// an empty Qt main window measured the same way in the same run. Targets: at
// most 3 times the empty window, and at most 100 MiB resident right after the
// start.
void ProgramStart(benchmark::State& state)
{
    const QString emptyWindow = QStringLiteral(VEXTOR_EMPTY_WINDOW);
    const QString program = QStringLiteral(VEXTOR_STARTUP_PROBE);
    // The first start makes the data folder's files; what is timed is the
    // usual start that follows, with the libraries in the file cache.
    const ChildEnvironment child;
    firstPaint(child, emptyWindow);
    firstPaint(child, program);
    std::vector<double> editor, empty;
    long rss = 0;
    for (auto _ : state) {
        const ChildStart e = firstPaint(child, emptyWindow);
        const ChildStart v = firstPaint(child, program);
        if (e.ms < 0 || v.ms < 0) {
            state.SkipWithError("a probe did not report its first paint");
            return;
        }
        state.SetIterationTime(v.ms / 1000);
        editor.push_back(v.ms);
        empty.push_back(e.ms);
        rss = std::max(rss, v.rssKiB);
    }
    const double ratio = median(editor) / median(empty);
    state.counters["editor_ms"] = median(editor);
    state.counters["empty_window_ms"] = median(empty);
    state.counters["ratio"] = ratio;
    state.counters["resident_MiB"] = double(rss) / 1024;
    // An error hides the counters, so it names the figures itself.
    const std::string figures = " (editor " + std::to_string(median(editor)) +
                                " ms, empty window " + std::to_string(median(empty)) + " ms, " +
                                std::to_string(rss / 1024) + " MiB)";
    if (ratio > 3.0)
        state.SkipWithError(
            ("start-up takes more than 3 times an empty main window" + figures).c_str());
    else if (rss > 100 * 1024)
        state.SkipWithError(("more than 100 MiB resident after start-up" + figures).c_str());
}
BENCHMARK(ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

// A hidden automation instance from process start to its first answer, and
// what it holds then. Targets: 0.5 s and 80 MiB.
void AutomationStart(benchmark::State& state)
{
    std::vector<double> times;
    long rss = 0;
    for (auto _ : state) {
        ChildEnvironment child;
        QProcess instance;
        instance.setProcessEnvironment(child.env());
        instance.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        instance.start(QStringLiteral(VEXTOR_PROGRAM_PATH), {QStringLiteral("-Automation")});
        instance.write(R"({"jsonrpc":"2.0","id":1,"method":"GetN"})"
                       "\n");
        bool answered = false;
        while (!answered && instance.waitForReadyRead(30000))
            answered = instance.canReadLine();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!answered) {
            state.SkipWithError("the automation instance did not answer");
            return;
        }
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        rss = std::max(rss, residentKiBOf(instance.processId()));
        instance.closeWriteChannel();
        instance.waitForFinished(10000);
    }
    state.counters["first_answer_ms"] = median(times);
    state.counters["resident_MiB"] = double(rss) / 1024;
    const std::string figures =
        " (" + std::to_string(median(times)) + " ms, " + std::to_string(rss / 1024) + " MiB)";
    if (median(times) > 500)
        state.SkipWithError(("the first answer takes more than 0.5 s" + figures).c_str());
    else if (rss > 80 * 1024)
        state.SkipWithError(("more than 80 MiB resident" + figures).c_str());
}
BENCHMARK(AutomationStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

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
