// The preview window's camera control: picking a camera with either button,
// dragging its position (right button) or its target (left button), and the
// wheel moving its depth while the camera overlay shows.

#include "laser/CLaserDlg.h"

#include <cmath>

namespace {

// The wheel moves Z by 0.1 per notch, but only while Z is still inside ±0.8, so Z can pass the
// bound by less than one step.
constexpr double kDepthStep = 0.1;
constexpr double kDepthBound = 0.8;

} // namespace

// Maps a client pixel to a fraction of the client area; for example, x = 200 in a width of 400
// gives 0.5. A zero width or height gives 0 instead of dividing by zero.
QPointF CLaserDlg::ClientToUnit(const QPoint& client) const
{
    const int w = m_rcClient.width(), h = m_rcClient.height();
    return {w != 0 ? double(client.x()) / w : 0.0, h != 0 ? double(client.y()) / h : 0.0};
}

// Maps a client pixel to the range −1..1; for example, x = 100 in a width of 400 gives 0.25 × 2 −
// 1 = −0.5.
QPointF CLaserDlg::ClientToSigned(const QPoint& client) const
{
    const int w = m_rcClient.width(), h = m_rcClient.height();
    return {w != 0 ? double(client.x()) / w * 2.0 - 1.0 : 0.0,
            h != 0 ? double(client.y()) / h * 2.0 - 1.0 : 0.0};
}

void CLaserDlg::PickCamera(const QPoint& client)
{
    // A camera the frame does not draw would move nothing the user sees.
    const QPointF u = ClientToUnit(client);
    int best = 0;
    double bestDistance = 0;
    // Only k equal to ShownScanner() passes the filter, so at most one camera is a candidate. When
    // no candidate exists, the current camera stays as it is.
    for (int k = 1; k <= kPickableCameras; ++k) {
        if (k != ShownScanner())
            continue;
        const double d = std::hypot(m_cameras[k].X - u.x(), m_cameras[k].Y - u.y());
        if (best == 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    if (best != 0)
        m_nCurrentCamera = best;
}

void CLaserDlg::OnLButtonDown(const QPoint& client)
{
    PickCamera(client);
}

void CLaserDlg::OnLButtonUp(const QPoint&) {}

void CLaserDlg::OnRButtonDown(const QPoint& client)
{
    // Stopping the timer keeps the overlay visible for as long as the right button is held; the
    // release restarts the countdown.
    m_overlayTimer.stop();
    m_bOverlay = 1;
    m_bScannerNumbers = 1;
    PickCamera(client);
}

void CLaserDlg::OnRButtonUp(const QPoint&)
{
    m_overlayTimer.start(kOverlayMs);
}

void CLaserDlg::OnMouseMove(const QPoint& client, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers)
{
    // When Ctrl or Shift is held, or more than one button is pressed, the move only redraws. A
    // right drag also stores the signed −1..1 position in m_setting.
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
    PreviewCamera& camera = m_cameras[currentCamera()];
    if (plain && buttons == Qt::RightButton) {
        const QPointF u = ClientToUnit(client);
        camera.X = u.x();
        camera.Y = u.y();
        const QPointF s = ClientToSigned(client);
        m_setting.m_dDragX = s.x();
        m_setting.m_dDragY = s.y();
    } else if (plain && buttons == Qt::LeftButton) {
        const QPointF u = ClientToUnit(client);
        camera.ToX = u.x();
        camera.ToY = u.y();
    }
    Redraw();
}

void CLaserDlg::OnMouseWheel(int delta)
{
    // The wheel does nothing unless the overlay is shown, and each notch restarts the timer that
    // hides the overlay.
    if (!m_bOverlay)
        return;
    PreviewCamera& camera = m_cameras[currentCamera()];
    if (delta > 0 && camera.Z < kDepthBound)
        camera.Z += kDepthStep;
    else if (delta < 0 && camera.Z > -kDepthBound)
        camera.Z -= kDepthStep;
    m_overlayTimer.start(kOverlayMs);
    Redraw();
}
