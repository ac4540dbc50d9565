// What a user at a desktop waits for and what the program holds there, on
// the X server of Xvfb with Qt's xcb platform and Mesa's software OpenGL (the
// program restarts itself under xvfb-run unless it runs there already):
// - an edit (select all, rotate by an arrow key; undo) on eight layers of
//   10000 points, timed until every open window has painted it, with the
//   preview window open and closed;
// - the resident memory three seconds after start, with the preview opening
//   as it does by default, beside an empty Qt program with one OpenGL window
//   measured the same way.

#include "ChildEnvironment.h"
#include "FirstPaintReport.h"
#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "laser/CLaserDlg.h"
#include "laser/PreviewGLWidget.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Eight layers of 10000 points each, half of them selected, a blanked move
// every 50 points; each layer a little turned against the one before.
void fillLayers(CTOLVANDoc& doc)
{
    for (int n = 0; n < CTOLVANDoc::kLayers; ++n) {
        C3DObject& layer = doc.Layer(n);
        layer.SetPointCount(0);
        for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
            const double t = i * 0.0137 + n * 0.4;
            C3DPoint p(0.5 + 0.4 * std::cos(t), 0.5 + 0.4 * std::sin(t * 1.3),
                       0.5 + 0.3 * std::sin(t * 0.7));
            p.Blank = i % 50 == 0;
            p.Active = i % 2 == 0;
            layer.AppendPoint(p);
        }
    }
}

// Waits until each of the given widgets has painted since arm(). The paint of
// a window and the flush of its pixels to the server happen in one pass of
// its update request, which is over when processEvents returns.
class PaintWait : public QObject {
public:
    PaintWait() { qApp->installEventFilter(this); }
    ~PaintWait() override { qApp->removeEventFilter(this); }
    void arm(const QList<QWidget*>& widgets)
    {
        m_pending.clear();
        for (QWidget* w : widgets)
            m_pending.insert(w);
    }
    bool wait(int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_pending.isEmpty() && clock.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return m_pending.isEmpty();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_pending.remove(static_cast<QWidget*>(watched));
        return false;
    }

private:
    QSet<QObject*> m_pending;
};

// Lets the start settle: what was queued at start (the preview opened by a
// timer, first paints) is done.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The edit on the main window of the whole program, the preview window open
// (state.range(0) == 1) or closed.
void EditUntilPainted(benchmark::State& state)
{
    const bool preview = state.range(0) == 1;
    QTemporaryDir dir;
    Profile::setStorageFolder(dir.path());
    Profile::writeString("Path_to_Data", "Path", dir.path() + "/");
    Profile::writeInt("LaserPreview", "Mode", preview ? 1 : 0);
    auto app = std::make_unique<CTOLVANApp>();
    if (!app->InitInstance({})) {
        state.SkipWithError("the program did not start");
        return;
    }
    CTOLVANDoc* doc = app->Document();
    fillLayers(*doc);
    doc->RedrawAllViews();
    doc->UpdateLaser();
    settle(1500);
    QList<QWidget*> windows;
    for (CTOLVANView* view : doc->Views())
        if (view->isVisible())
            windows << view->viewport(); // where a scroll area paints
    if (preview) {
        if (!g_pLaserDlg || !g_pLaserDlg->glWidget() || !g_pLaserDlg->glWidget()->isVisible()) {
            state.SkipWithError("the preview did not open with OpenGL");
            return;
        }
        windows << g_pLaserDlg->glWidget();
    } else if (g_pLaserDlg) {
        state.SkipWithError("the preview opened although it was to stay closed");
        return;
    }
    CTOLVANView* view = doc->Views().front();
    doc->OnCmdMsg(cmd::ToolRotate);
    PaintWait painted;
    std::vector<double> edits, undos;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        painted.arm(windows);
        doc->OnCmdMsg(cmd::EditAllActive);
        QTest::keyClick(view, Qt::Key_Up);
        if (!painted.wait()) {
            state.SkipWithError("a window did not paint the edit");
            return;
        }
        const double edit = clock.nsecsElapsed() / 1e6;
        clock.restart();
        painted.arm(windows);
        doc->OnCmdMsg(cmd::EditUndo);
        if (!painted.wait()) {
            state.SkipWithError("a window did not paint the undo");
            return;
        }
        const double undo = clock.nsecsElapsed() / 1e6;
        edits.push_back(edit);
        undos.push_back(undo);
        state.SetIterationTime((edit + undo) / 1000);
    }
    state.counters["edit_ms"] = median(edits);
    state.counters["undo_ms"] = median(undos);
    app.reset();
}
BENCHMARK(EditUntilPainted)
    ->ArgName("preview")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// The resident memory of a started program three seconds after its start,
// in KiB; -1 when it ended before.
long residentAfterStart(const ChildEnvironment& child, const QString& program,
                        const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(child.env());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    const bool ended = process.waitForFinished(3000);
    const long kib = ended ? -1 : firstpaint::residentKiB(
                                      QStringLiteral("/proc/%1/status").arg(process.processId()));
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
    return kib;
}

// The editor with its default settings (the preview opens a moment after
// the main window), against an empty Qt program with one OpenGL window.
void ResidentAfterStart(benchmark::State& state)
{
    const ChildEnvironment child;
    std::vector<double> editor, empty;
    for (auto _ : state) {
        const long e = residentAfterStart(child, QStringLiteral(VEXTOR_EMPTY_GL_WINDOW), {});
        const long v = residentAfterStart(child, QStringLiteral(VEXTOR_PROGRAM_PATH), {});
        if (e < 0 || v < 0) {
            state.SkipWithError("a program ended before it was measured");
            return;
        }
        empty.push_back(e / 1024.0);
        editor.push_back(v / 1024.0);
        state.SetIterationTime(3.0);
    }
    state.counters["editor_MiB"] = median(editor);
    state.counters["empty_gl_window_MiB"] = median(empty);
    state.counters["ratio"] = median(editor) / median(empty);
}
BENCHMARK(ResidentAfterStart)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// Runs this program again under xvfb-run with the xcb platform and the
// software renderer, unless that is where it runs.
int restartUnderXvfb(int argc, char** argv)
{
    setenv("VEXTOR_BENCH_XVFB", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1600x1000x24")};
    for (int k = 0; k < argc; ++k)
        args.push_back(argv[k]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariable("VEXTOR_BENCH_XVFB") != QLatin1String("1"))
        return restartUnderXvfb(argc, argv);
    // A runtime folder of its own: the program's sockets are not the user's.
    QTemporaryDir runtime;
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName("Zantrel");
    QApplication::setApplicationName("Vextor");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
