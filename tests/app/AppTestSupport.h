#pragma once
// A fresh engine and answered dialogs for every application test.

#include "TestSupport.h"

#include "app/AppGlobals.h"
#include "app/CTOLVANDoc.h"
#include "engine/halvern_trace.h"
#include "laser/CLaserDlg.h"
#include "laser/ScanningParameterDlg.h"
#include "model/C3DObject.h"
#include "model/Globals.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// The top-level windows of the class that are shown, in Qt's order.
template <typename Window> std::vector<Window*> visibleWindows()
{
    std::vector<Window*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible())
            out.push_back(window);
    return out;
}

// The top-level windows there are now, guarded: one that is deleted later (a
// window closed just before goes with the next events) drops out, even when
// a window opened after it gets its address.
inline std::vector<QPointer<QWidget>> topLevelsNow()
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.emplace_back(w);
    return windows;
}

// The (last) visible top-level window other than `except` that was not there
// `before`; none when nothing has opened.
inline QWidget* openedSince(const std::vector<QPointer<QWidget>>& before, const QWidget* except)
{
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != except &&
            std::none_of(before.begin(), before.end(),
                         [w](const QPointer<QWidget>& b) { return b == w; }))
            opened = w;
    return opened;
}

// What the main window's keys would change: the points of the current layer
// and which layer is current.
struct Picture {
    int layer = 0;
    std::vector<std::array<double, 3>> points;
    std::vector<bool> active;
    bool operator==(const Picture&) const = default;
};

inline Picture pictureOf(CTOLVANDoc& doc)
{
    Picture p;
    p.layer = doc.m_nCurLayer;
    const C3DObject& layer = doc.CurrentLayer();
    for (int i = 0; i < layer.GetPointCount(); ++i) {
        C3DPoint point;
        layer.GetPoint(i, point);
        p.points.push_back({point.X, point.Y, point.Z});
        p.active.push_back(point.Active);
    }
    return p;
}

// Closes what a test left open beside the main window: questions and
// dialogs first, then the other windows, the preview and the scanning
// parameters; windows closed now go with the next events.
inline void closeWindowsBeside(const QWidget* mainWindow)
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow && w->isVisible() && !dynamic_cast<CLaserDlg*>(w))
            windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->close();
    ClosePreviewWindow();
    CloseScanningParameterWindow();
    QTest::qWait(50);
}

// Activates a window as the user would by turning to it. A request of the
// program can be lost when it races with the activation of a window that
// has just opened (the X server drops a focus change older than the last
// one), so it is repeated until the window is active.
inline bool turnToWindow(QWidget* w)
{
    return QTest::qWaitFor(
        [w] {
            if (QApplication::activeWindow() == w)
                return true;
            w->activateWindow();
            return false;
        },
        5000);
}

// The frame that the window manager of the window tests gives a window in
// its normal state (not maximised), by a probe window. A window restored
// from maximised gets this frame back some time after its normal size.
inline QMargins normalWindowFrame()
{
    static const QMargins frame = [] {
        QWidget probe;
        probe.resize(80, 60);
        probe.show();
        auto margins = [&probe] {
            const QWindow* handle = probe.windowHandle();
            return handle ? handle->frameMargins() : QMargins();
        };
        if (!QTest::qWaitFor([&] { return margins().top() > 0; }, 20000))
            return QMargins();
        return margins();
    }();
    return frame;
}

class AppTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        g_nTrack = 1;
        g_bAutomationMode = false;
        // The preview window opens by itself after start unless told not to.
        Profile::writeInt("LaserPreview", "Mode", 0);
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages << r.text;
            return answer;
        });
        FileDialog::setResponder([this](const FileDialogRequest& r) {
            dialogs.push_back(r);
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
    }
    void TearDown() override
    {
        MessageBox::setResponder({});
        FileDialog::setResponder({});
        g_bAutomationMode = false;
        g_strDataPath.clear(); // the data folder of this test is gone after it
        halvern_reset_for_tests();
    }

    // Engine calls recorded while fn runs.
    template <typename F> std::vector<std::string> traced(F fn)
    {
        halvern_trace_take();
        halvern_trace_enable(true);
        fn();
        halvern_trace_enable(false);
        return halvernTraceLines();
    }

    QStringList messages;
    MessageAnswer answer = MessageAnswer::No;
    std::vector<FileDialogRequest> dialogs;
    QString chosen;
};
