#include "laser/PreviewGLWidget.h"

#include "laser/CLaserDlg.h"
#include "platform/MessageBox.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTimer>
#include <QWheelEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <optional>

namespace {
std::optional<QSurfaceFormat> g_formatOverride;
} // namespace

PreviewGLWidget::PreviewGLWidget(CLaserDlg* dlg) : QOpenGLWidget(dlg), m_dlg(dlg)
{
    setFormat(g_formatOverride ? *g_formatOverride : previewFormat());
    setFocusPolicy(Qt::NoFocus); // keys go to the window
    setMouseTracking(false);     // moves arrive only while a button is held
    setMinimumSize(1, 1);
    // A frame lasts until it is on screen: the window's composition counts.
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_frameClock.isValid())
            m_dlg->FrameDrawn(m_frameClock.elapsed());
        m_frameClock.invalidate();
    });
}

QSurfaceFormat PreviewGLWidget::previewFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    return format;
}

void PreviewGLWidget::overrideFormat(const QSurfaceFormat* format)
{
    g_formatOverride.reset();
    if (format)
        g_formatOverride = *format;
}

bool PreviewGLWidget::isUsable(const QSurfaceFormat& format)
{
    if (format.renderableType() == QSurfaceFormat::OpenGLES)
        return false;
    // A core profile of 3.2 or later has no immediate mode.
    return !(format.profile() == QSurfaceFormat::CoreProfile &&
             format.version() >= qMakePair(3, 2));
}

bool PreviewGLWidget::platformHasOpenGL()
{
    // A trial context says nothing about the window: the offscreen platform
    // makes contexts on any X display it finds, yet cannot show an OpenGL
    // view, whose window then fails on its first flush. Qt composes such a
    // view into its window through its rendering hardware interface, so the
    // platform must offer that as well as OpenGL.
    const QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform && platform->hasCapability(QPlatformIntegration::OpenGL) &&
           platform->hasCapability(QPlatformIntegration::RhiBasedRendering);
}

void PreviewGLWidget::reportFailure(const QString& text)
{
    m_failed = true;
    m_dlg->m_hGLRC = nullptr;
    MessageRequest request;
    request.text = text;
    request.title = QStringLiteral("OpenGL error");
    request.icon = MessageRequest::Error;
    MessageBox::show(request);
}

void PreviewGLWidget::initializeGL()
{
    if (!isUsable(context()->format())) {
        reportFailure(QStringLiteral("The preview needs an OpenGL compatibility context."));
        return;
    }
    m_dlg->m_hGLRC = context();
    m_dlg->InitOpenGL();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            [this] { m_dlg->m_hGLRC = nullptr; });
}

void PreviewGLWidget::resizeGL(int, int)
{
    m_dlg->OnSize();
}

void PreviewGLWidget::paintGL()
{
    ++m_frames;
    m_frameClock.start();
    m_dlg->OnPaint();
    m_dlg->FrameDrawn(m_frameClock.elapsed());
}

void PreviewGLWidget::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    // The context is made when the view is first shown; a failure leaves the
    // view without one and never calls initializeGL.
    QTimer::singleShot(0, this, &PreviewGLWidget::checkContext);
}

void PreviewGLWidget::checkContext()
{
    if (m_checked || !isVisible())
        return;
    m_checked = true;
    if (!m_failed && !isValid())
        reportFailure(QStringLiteral("The preview could not create an OpenGL context."));
}

void PreviewGLWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_dlg->OnLButtonDown(p);
    else if (event->button() == Qt::RightButton)
        m_dlg->OnRButtonDown(p);
    event->accept();
}

void PreviewGLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_dlg->OnLButtonUp(p);
    else if (event->button() == Qt::RightButton)
        m_dlg->OnRButtonUp(p);
    event->accept();
}

void PreviewGLWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_dlg->OnMouseMove(event->position().toPoint(), event->buttons(), event->modifiers());
    event->accept();
}

void PreviewGLWidget::wheelEvent(QWheelEvent* event)
{
    m_dlg->OnMouseWheel(event->angleDelta().y());
    event->accept();
}
