#pragma once
// The laser preview window: a modeless, single-instance top-level window that
// draws with OpenGL what the engine would put out on the current track, as a
// simulated beam show and projection screen. The mouse places the scanners'
// cameras; the menu switches the engine's preview passes per scanner and takes
// a screenshot to the clipboard.
//
// Opening and closing: OpenPreviewWindow() creates the window (or returns the
// open one) and sets g_pLaserDlg; DestroyWindow() closes it, writes its
// placement and cameras to the profile and clears g_pLaserDlg at once (the
// object itself is deleted from the event loop). Esc and the close box also
// write "LaserPreview"/"Mode" = 0; Enter leaves it. Other code repaints the
// window with update() or Redraw(): either asks for one frame, drawn after
// the paints already asked for (the editor's views) and at most once per
// display refresh, so that edits never wait for the preview.

#include "laser/OpenGLSetting.h"
#include "laser/PreviewCamera.h"
#include "laser/PreviewGeometry.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class PreviewGLWidget;
class QAction;
class QMenuBar;
class QOpenGLContext;

class CLaserDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kOverlayTimer = 2;
    static constexpr int kOverlayMs = 2000;
    static constexpr int kPickableCameras = 8;

    // Builds the window and, with createGL, its OpenGL view; places and shows
    // it. The owner (the main window) keeps it above itself.
    explicit CLaserDlg(bool createGL, QWidget* owner = nullptr, bool takeKeys = true);
    ~CLaserDlg() override;

    // Repaints the whole client area: asks for a frame (RequestFrame).
    void Redraw();
    // Asks for a frame. It is drawn once the event loop has handled what
    // was asked before it, no sooner after the last frame than one display
    // refresh or that frame's own time, whichever is longer; every request
    // until then is the same frame.
    void RequestFrame();
    bool framePending() const { return m_frameTimer.isActive(); }
    // Closes the window; see the file comment.
    void DestroyWindow();

    // ---- Window (CLaserDlg.cpp) ------------------------------------------
    void OnInitDialog();
    void OnOK();
    void OnCancel();
    void OnShowInfos();
    void OnResetPosition();
    void OnBeamShowScanner(int scanner);
    void OnGraphicScanner(int scanner);
    void OnPreviewScanner(int scanner);
    void OnEditOpenGLSetting();
    void OnScreenshot();
    void OnTimer(int id);
    void OnKeyDown(int key);

    // ---- Mouse (LaserDlgMouse.cpp) ---------------------------------------
    void OnLButtonDown(const QPoint& client);
    void OnLButtonUp(const QPoint& client);
    void OnRButtonDown(const QPoint& client);
    void OnRButtonUp(const QPoint& client);
    void OnMouseMove(const QPoint& client, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers);
    void OnMouseWheel(int delta);
    // (x / width, y / height), each 0 for a zero size.
    QPointF ClientToUnit(const QPoint& client) const;
    // (x / width * 2 - 1, y / height * 2 - 1), each 0 for a zero size.
    QPointF ClientToSigned(const QPoint& client) const;
    // Makes the camera nearest to the point current, of the cameras 1..8
    // that the frame draws (ties go to the lower number); with none of them
    // drawn the current camera stays.
    void PickCamera(const QPoint& client);
    // The scanner whose output and camera the frame shows: the one chosen
    // under "Preview scanner number", else the current output track.
    int ShownScanner() const;

    // ---- Frame (RenderPreviewFrame.cpp) ----------------------------------
    // The state a new context keeps for its life: clear colour, flat
    // shading, no depth test, the fog's colour, mode and density.
    void InitOpenGL();
    // Draws one frame into the current context's framebuffer of the client
    // size (times the pixel ratio); nothing without m_hGLRC current.
    void RenderPreviewFrame(const QRect& client, double pixelRatio = 1.0);
    void DrawScanner(int n);
    void DrawBeamFans(int n);
    void DrawBeamLines(int n);
    void DrawGraphicLines(int n);
    void DrawGraphicPoints(int n);
    void DrawCameraOverlay(int n);
    static int GetOutputPointCount(std::uint8_t scanner);

    using PreviewPoint = PreviewSample;
    PreviewPoint GetPreviewPoint(int n, std::uint16_t i) const;
    // The vertices of scanner n's passes: built from its preview buffer,
    // once for the four passes of DrawScanner, afresh for a pass alone.
    const PreviewGeometry& PreviewGeometryOf(int n);

    // The OpenGL view inside the window (null without createGL).
    PreviewGLWidget* glWidget() const { return m_glWidget; }
    QMenuBar* menuBar() const { return m_menuBar; }
    bool overlayTimerActive() const { return m_overlayTimer.isActive(); }

    float m_fInvHeight = 0.f;
    double m_dAspect = 0.0;
    QRect m_rcClient; // the OpenGL view's rectangle, logical pixels
    std::uint8_t m_bAngleText = 0;
    std::uint8_t m_bOverlay = 0;
    QOpenGLContext* m_hGLRC = nullptr; // the context frames are drawn with
    std::uint8_t m_bCreateGL;
    int m_nCurrentCamera = 1;
    int m_nPreviewScanner = 0; // chosen in the menu, 1..8; 0 follows g_nTrack
    PreviewCamera m_cameras[PreviewCamera::kCount];
    OpenGLSetting m_setting;
    std::uint8_t m_bShowInfos = 0;
    std::uint8_t m_bScannerNumbers = 0;
    int m_nDepth = 4;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    friend class PreviewGLWidget;
    void buildMenu();
    void refreshMenuChecks();
    // The placement and cameras written back, the context let go.
    void OnDestroy();
    void PostNcDestroy();
    void OnSize();
    void OnPaint();
    // The view reports a frame drawn and what it took until it was on screen.
    void FrameDrawn(qint64 ms);
    int refreshMs() const;
    int currentCamera() const;

    PreviewGLWidget* m_glWidget = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QAction* m_showInfosAction = nullptr;
    QAction* m_beamActions[kPickableCameras] = {};
    QAction* m_graphicActions[kPickableCameras] = {};
    QAction* m_previewActions[kPickableCameras] = {};
    QTimer m_overlayTimer;
    QTimer m_frameTimer;
    QElapsedTimer m_sinceFrame; // since the last frame was drawn
    qint64 m_lastFrameMs = 0;
    PreviewGeometry m_geometry;
    std::vector<PreviewPoint> m_samples;
    int m_nGeometryScanner = -1; // the scanner DrawScanner built m_geometry for
    bool m_bDestroyed = false;
};

// The open preview window, null while none is open.
extern CLaserDlg* g_pLaserDlg;
// Monitors counted when the window was last initialised.
extern int g_nMonitorCount;

// Key O in the window: the document's toggle of the preview window, which
// closes it and writes "LaserPreview"/"Mode" = 0. While unset, the window
// does both itself.
extern std::function<void()> g_togglePreviewWindow;
// "Edit OpenGL setting...": opens the settings dialog, modal, on the window's
// record (changed in place), then the window repaints. While unset, the menu
// entry is disabled.
extern std::function<void(OpenGLSetting& setting, QWidget* parent)> g_editOpenGLSetting;

// Creates the preview window when none is open (with OpenGL, owned by the
// owner), and returns the open one. A window opened without the keys (by the
// program at start-up) leaves the keyboard with the active window.
CLaserDlg* OpenPreviewWindow(QWidget* owner = nullptr, bool takeKeys = true);
// Closes the preview window when one is open; "Mode" is left to the caller.
void ClosePreviewWindow();
