// An undo on a 10000-point layer until the four views have painted, with the
// preview window open and with it closed, in one run of the whole program on
// a real display: single undos (vsClosed, goal <= 2) and undos in a row
// (vsClosedBurst, where every step used to wait for a preview frame). Run it on a
// display with OpenGL, e.g.
//   QT_QPA_PLATFORM=xcb xvfb-run -a ./preview_edit_bench

#include "app/CMainFrame.h"
#include "app/CTOLVANApp.h"
#include "app/CTOLVANDoc.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "laser/CLaserDlg.h"
#include "laser/PreviewGLWidget.h"
#include "platform/CommandRouter.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void fill(C3DObject& layer)
{
    layer.SetPointCount(0);
    for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
        const double t = i * 0.0137;
        C3DPoint p(0.5 + 0.4 * std::cos(t), 0.5 + 0.4 * std::sin(t * 1.3), 0.5);
        p.Blank = i % 50 == 0;
        p.Active = true;
        p.SetRGB(255, quint8(i), quint8(255 - i));
        layer.AppendPoint(p);
    }
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct UndoTimes {
    double singleMs = 0; // median of undos from an idle program
    double burstMs = 0;  // mean of undos in a row, each once the last has painted
};

// Undos until every view has painted the picture each brought back: single
// ones from an idle program, and bursts of ten in a row, as a held key gives.
UndoTimes undoUntilViewsPainted(CMainFrame* frame, CTOLVANDoc* doc, int rounds)
{
    int painted = 0;
    std::vector<QMetaObject::Connection> links;
    for (CTOLVANView* pane : frame->Panes())
        links.push_back(
            QObject::connect(pane, &CTOLVANView::statusText, [&](int field, const QString&) {
                if (field == 5)
                    ++painted;
            }));
    QAction* undo = frame->Router()->findAction(cmd::EditUndo);
    auto undoAndPaint = [&] {
        painted = 0;
        undo->trigger();
        while (painted < int(frame->Panes().size()))
            QCoreApplication::processEvents();
    };
    auto edits = [&](int n) {
        for (int k = 0; k < n; ++k) {
            doc->SaveUndo();
            doc->CurrentLayer().MoveActive(0, 0.01 * (k % 2 ? -1 : 1), 0);
        }
        doc->RedrawAllViews();
        doc->UpdateLaser();
        settle(150);
    };
    std::vector<double> single;
    double burst = 0;
    for (int round = 0; round < rounds; ++round) {
        edits(1);
        QElapsedTimer t;
        t.start();
        undoAndPaint();
        single.push_back(double(t.nsecsElapsed()) / 1e6);
        edits(10);
        t.start();
        for (int k = 0; k < 10; ++k)
            undoAndPaint();
        burst += double(t.nsecsElapsed()) / 1e6 / 10;
    }
    for (const auto& link : links)
        QObject::disconnect(link);
    std::sort(single.begin(), single.end());
    return {single[single.size() / 2], burst / rounds};
}

void UndoWithPreviewOpenVsClosed(benchmark::State& state)
{
    MessageBox::setResponder([](const MessageRequest&) { return MessageAnswer::No; });
    CTOLVANApp app;
    app.InitInstance({});
    CMainFrame* frame = app.MainFrame();
    frame->resize(1200, 900);
    frame->show();
    CTOLVANDoc* doc = app.Document();
    fill(doc->CurrentLayer());
    UndoTimes open, closed;
    for (auto _ : state) {
        if (!g_pLaserDlg)
            doc->TogglePreviewWindow();
        settle(500);
        open = undoUntilViewsPainted(frame, doc, 8);
        doc->TogglePreviewWindow();
        settle(300);
        closed = undoUntilViewsPainted(frame, doc, 8);
        state.SetIterationTime((open.singleMs + closed.singleMs) / 1000);
    }
    state.counters["openMs"] = open.singleMs;
    state.counters["closedMs"] = closed.singleMs;
    state.counters["vsClosed"] = open.singleMs / closed.singleMs;
    state.counters["openBurstMs"] = open.burstMs;
    state.counters["closedBurstMs"] = closed.burstMs;
    state.counters["vsClosedBurst"] = open.burstMs / closed.burstMs;
    MessageBox::setResponder({});
}
BENCHMARK(UndoWithPreviewOpenVsClosed)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QTemporaryDir dir; // a profile and data folder of its own
    Profile::setStorageFolder(dir.path());
    Profile::writeString("Path_to_Data", "Path", dir.path() + "/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
