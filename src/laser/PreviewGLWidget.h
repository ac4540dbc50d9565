#pragma once
// The OpenGL view that fills the preview window's client area. It asks for a
// compatibility context (the frame is drawn with the fixed-function
// arrays, its labels in immediate mode), hands every
// paint, resize and mouse event to its CLaserDlg, and reports once when no
// usable context could be had.

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

class CLaserDlg;

class PreviewGLWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit PreviewGLWidget(CLaserDlg* dlg);

    // The format the preview asks for: OpenGL 2.1 compatibility profile,
    // double-buffered, no depth or stencil buffer.
    static QSurfaceFormat previewFormat();
    // Replaces the format new views ask for (tests of contexts that fail or
    // cannot draw); null restores previewFormat().
    static void overrideFormat(const QSurfaceFormat* format);
    // Whether a context of this format can draw the frame (fixed function).
    static bool isUsable(const QSurfaceFormat& format);
    // Whether the platform can show an OpenGL view in a window (the
    // offscreen platform, for one, cannot).
    static bool platformHasOpenGL();

    // Shows "OpenGL error" when, once the view is on screen, it has no
    // usable context. Runs at most once per view.
    void checkContext();
    bool contextFailed() const { return m_failed; }
    // Frames drawn so far.
    int frames() const { return m_frames; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void reportFailure(const QString& text);

    CLaserDlg* m_dlg;
    bool m_checked = false;
    bool m_failed = false;
    int m_frames = 0;
    QElapsedTimer m_frameClock; // from the start of the frame being drawn
};
