// The preview window on a real display (Xvfb, Mesa's software renderer): its
// OpenGL view gets a context that draws immediate mode, shows the engine's
// output and copies it to the clipboard.

#include "preview_gl_support.h"

#include "TestSupport.h"

#include "engine/halvern_trace.h"
#include "laser/CLaserDlg.h"
#include "laser/PreviewGLWidget.h"
#include "model/Globals.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTest>

#include <GL/gl.h>

namespace {

class PreviewGlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        halvern_reset_for_tests();
        g_nTrack = 1;
        MessageBox::setResponder([this](const MessageRequest& r) {
            messages.push_back(r.title + ": " + r.text);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        ClosePreviewWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageBox::setResponder({});
    }
    static int litPixels(const QImage& image)
    {
        return countPixels(image, [](QRgb p) { return qGray(p) > 60; });
    }
    QStringList messages;
};

TEST_F(PreviewGlWindow, AScreenshotWithoutAnImageReportsTheFailure)
{
    // A view without area (the window rolled up to its menu) has no image.
    CLaserDlg dlg(true);
    ASSERT_NE(dlg.glWidget(), nullptr);
    dlg.glWidget()->setFixedSize(0, 0);
    QGuiApplication::clipboard()->setText("kept");
    dlg.OnScreenshot();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("could not be taken")) << messages[0].toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST(PreviewGlFormat, OnlyContextsWithImmediateModeAreUsable)
{
    const struct {
        QSurfaceFormat::RenderableType type;
        QSurfaceFormat::OpenGLContextProfile profile;
        int major, minor;
        bool usable;
    } cases[] = {
        {QSurfaceFormat::OpenGL, QSurfaceFormat::CompatibilityProfile, 4, 5, true},
        {QSurfaceFormat::OpenGL, QSurfaceFormat::NoProfile, 2, 1, true},
        {QSurfaceFormat::OpenGL, QSurfaceFormat::CoreProfile, 3, 1, true},
        {QSurfaceFormat::OpenGL, QSurfaceFormat::CoreProfile, 3, 2, false},
        {QSurfaceFormat::OpenGL, QSurfaceFormat::CoreProfile, 4, 6, false},
        {QSurfaceFormat::OpenGLES, QSurfaceFormat::NoProfile, 3, 0, false},
    };
    for (const auto& c : cases) {
        QSurfaceFormat f;
        f.setRenderableType(c.type);
        f.setProfile(c.profile);
        f.setVersion(c.major, c.minor);
        EXPECT_EQ(PreviewGLWidget::isUsable(f), c.usable) << c.major << "." << c.minor;
    }
    EXPECT_EQ(PreviewGLWidget::previewFormat().profile(), QSurfaceFormat::CompatibilityProfile);
}

TEST_F(PreviewGlWindow, ViewDrawsTheEngineOutputWithACompatibilityContext)
{
    // A square outline, graphic simulation only, so that the pixels are the
    // screen's lines.
    displaysetbeamshowflag(1, false);
    fillPreview(1, {{-9000, -9000}, {9000, -9000}, {9000, 9000}, {-9000, 9000}, {-9000, -9000}});
    CLaserDlg* dlg = OpenPreviewWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    PreviewGLWidget* view = dlg->glWidget();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->m_hGLRC != nullptr; }, 5000));
    EXPECT_EQ(dlg->m_hGLRC, view->context());
    const QSurfaceFormat format = view->context()->format();
    EXPECT_TRUE(PreviewGLWidget::isUsable(format));
    EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);
    EXPECT_EQ(dlg->m_rcClient, QRect(QPoint(0, 0), view->size()));
    EXPECT_GT(view->height(), 200); // the menu bar takes the rest of 300

    dlg->m_bShowInfos = 0;
    dlg->Redraw();
    const QImage first = view->grabFramebuffer();
    EXPECT_GT(litPixels(first), 100);
    EXPECT_FLOAT_EQ(dlg->m_fInvHeight, 1.f / float(view->height()));

    // The engine's next output shows at the next repaint, which other code
    // asks for with update() on the window.
    displayinittrack(1);
    QTest::qWait(50); // no repaint pending
    int frames = view->frames();
    dlg->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->frames() > frames; }, 5000));
    // ...once: the window does not keep repainting itself.
    frames = view->frames();
    QTest::qWait(300);
    EXPECT_EQ(view->frames(), frames);
    EXPECT_EQ(litPixels(view->grabFramebuffer()), 0);
    dlg->m_bShowInfos = 1;
    dlg->update();
    EXPECT_GT(litPixels(view->grabFramebuffer()), 20); // the labels

    dlg->OnScreenshot();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), view->grabFramebuffer().size());
    EXPECT_GT(litPixels(copied), 20);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(": Saved bitmap")) << messages[0].toStdString();

    // A resize reaches the frame.
    dlg->resize(500, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->m_rcClient.width() == 500; }, 5000));
    view->grabFramebuffer();
    EXPECT_FLOAT_EQ(dlg->m_fInvHeight, 1.f / float(view->height()));
    EXPECT_DOUBLE_EQ(dlg->m_dAspect, 500.0 / view->height());
}

TEST_F(PreviewGlWindow, TheChosenPreviewScannerIsDrawnAndKeptByTheMouse)
{
    // Track 1 puts out a square; scanner 2 has nothing to show.
    displaysetbeamshowflag(1, false);
    displaysetbeamshowflag(2, false);
    fillPreview(1, {{-9000, -9000}, {9000, -9000}, {9000, 9000}, {-9000, 9000}, {-9000, -9000}});
    CLaserDlg* dlg = OpenPreviewWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    PreviewGLWidget* view = dlg->glWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->m_hGLRC != nullptr; }, 5000));
    dlg->m_bShowInfos = 0;
    dlg->Redraw();
    EXPECT_GT(litPixels(view->grabFramebuffer()), 100);

    QAction* second = nullptr;
    for (QAction* top : dlg->menuBar()->actions())
        if (top->menu())
            for (QAction* sub : top->menu()->actions())
                if (sub->menu() && sub->text() == "&Preview scanner number")
                    second = sub->menu()->actions().value(1);
    ASSERT_NE(second, nullptr);
    second->trigger();
    EXPECT_EQ(litPixels(view->grabFramebuffer()), 0);

    // A right drag from where every camera stands moves camera 2 only.
    const QPoint centre(view->width() / 2, view->height() / 2), to(30, 40);
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, to);
    EXPECT_EQ(dlg->m_nCurrentCamera, 2);
    EXPECT_DOUBLE_EQ(dlg->m_cameras[2].X, 30.0 / view->width());
    EXPECT_DOUBLE_EQ(dlg->m_cameras[1].X, 0.5);
}

// Repaints asked for while the editor works are one frame per display
// refresh at most, drawn after the paints asked for before them.
TEST_F(PreviewGlWindow, RequestsComeTogetherIntoOneFramePerRefresh)
{
    displaysetbeamshowflag(1, false);
    fillPreview(1, {{-9000, -9000}, {9000, -9000}, {9000, 9000}});
    CLaserDlg* dlg = OpenPreviewWindow();
    dlg->resize(120, 120);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    PreviewGLWidget* view = dlg->glWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->m_hGLRC != nullptr; }, 5000));
    dlg->m_bShowInfos = 0;
    // A window of the editor, painted on each step of the edits below.
    struct Pane : QWidget {
        int paints = 0;
        int paintsAtFrame = -1;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } pane;
    pane.resize(60, 60);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QObject::connect(view, &QOpenGLWidget::aboutToCompose, &pane,
                     [&] { pane.paintsAtFrame = pane.paints; });
    QTest::qWait(200);

    // Twenty edit steps, each painting the pane and asking for a frame,
    // one pass of the event loop apiece: a few frames at most.
    const int frames = view->frames();
    const int panePaints = pane.paints;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < 20; ++k) {
        pane.update();
        dlg->Redraw();
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(pane.paints - panePaints, 20);
    EXPECT_LE(view->frames() - frames, 2 + int(elapsed / 16)) << elapsed << " ms";
    // The last request is drawn, once, showing what the pane showed then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->framePending(); }, 2000));
    const int afterBurst = view->frames();
    QTest::qWait(300);
    EXPECT_LE(view->frames() - afterBurst, 1);
    EXPECT_EQ(pane.paintsAtFrame, pane.paints);
}

// Without a context that can draw the frame, the window still opens, says
// so once, and paints nothing.
TEST_F(PreviewGlWindow, NoUsableContextIsReported)
{
    const struct {
        QSurfaceFormat::RenderableType type;
        QSurfaceFormat::OpenGLContextProfile profile;
        int major, minor;
    } cases[] = {
        {QSurfaceFormat::OpenGL, QSurfaceFormat::CoreProfile, 4, 5}, // no immediate mode
        {QSurfaceFormat::OpenGL, QSurfaceFormat::CoreProfile, 9, 9}, // none at all
    };
    for (const auto& c : cases) {
        QSurfaceFormat f = PreviewGLWidget::previewFormat();
        f.setRenderableType(c.type);
        f.setProfile(c.profile);
        f.setVersion(c.major, c.minor);
        PreviewGLWidget::overrideFormat(&f);
        messages.clear();
        CLaserDlg* dlg = OpenPreviewWindow();
        PreviewGLWidget::overrideFormat(nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
        PreviewGLWidget* view = dlg->glWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000)) << c.major;
        QTest::qWait(50);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("OpenGL error: ")) << messages[0].toStdString();
        EXPECT_TRUE(view->contextFailed());
        EXPECT_EQ(dlg->m_hGLRC, nullptr);
        dlg->update();
        QTest::qWait(50);
        EXPECT_TRUE(dlg->isVisible());
        ClosePreviewWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
