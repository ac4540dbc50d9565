#pragma once
// A document for view and tool tests: the editor's own part of the document
// with the application's hooks counted instead of acted on.

#include "TestSupport.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "engine/halvern_trace.h"
#include "model/Globals.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

// A mouse move as the platform delivers it (QTest::mouseMove does not reach
// widgets on the offscreen platform).
inline void moveMouse(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                  buttons, mods);
    QApplication::sendEvent(w, &e);
}

class TestDocument : public EditorDocument {
public:
    void UpdateLaser() override { ++updates; }
    void ToggleLaserOutput() override { ++outputToggles; }
    void TogglePreviewWindow() override { ++previewToggles; }
    void OpenPreviewWindowAtStart() override
    {
        ++previewOpens;
        previewOpen = true;
    }
    bool IsPreviewWindowOpen() const override { return previewOpen; }
    void InvalidatePreviewWindow() override { ++previewRepaints; }

    int updates = 0;
    int outputToggles = 0;
    int previewToggles = 0;
    int previewOpens = 0;
    int previewRepaints = 0;
    bool previewOpen = false;
};

// Records every call a view makes to the current tool.
class RecordingTool : public CTool {
public:
    struct Call {
        char kind; // 'd'own, 'm'ove, 'u'p, 'k'ey down, 'K'ey up
        unsigned flags;
        C3DPoint point;
        QPoint pixel;
    };
    void OnButtonDown(EditorDocument*, CTOLVANView*, unsigned f, C3DPoint p, QPoint px) override
    {
        calls.push_back({'d', f, p, px});
    }
    void OnMouseMove(EditorDocument*, CTOLVANView*, unsigned f, C3DPoint p, QPoint px) override
    {
        calls.push_back({'m', f, p, px});
    }
    void OnButtonUp(EditorDocument*, CTOLVANView*, unsigned f, C3DPoint p, QPoint px) override
    {
        calls.push_back({'u', f, p, px});
    }
    void OnKeyDown(EditorDocument*, CTOLVANView*, unsigned key, unsigned, unsigned) override
    {
        calls.push_back({'k', key, C3DPoint(), QPoint()});
    }
    std::vector<Call> calls;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        g_cursorPoint = C3DPoint();
        g_axisLock = C3DPoint();
        g_nTrack = 1;
        g_strDataPath.clear(); // views write no world files in these tests
        doc = std::make_unique<TestDocument>();
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        halvern_reset_for_tests();
    }
    // A shown view with a client area of the given size.
    CTOLVANView& makeView(QSize client = {400, 300}, int projection = 0)
    {
        view = std::make_unique<CTOLVANView>(doc.get());
        view->m_nProjection = projection;
        view->resize(client);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        view->SetViewSize(client.width(), client.height());
        return *view;
    }
    QImage rendered()
    {
        view->OnDraw();
        return view->Image();
    }

    std::unique_ptr<TestDocument> doc;
    std::unique_ptr<CTOLVANView> view;
};
