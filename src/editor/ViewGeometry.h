#pragma once
// The geometry of an editor view, free of widgets: projections with the
// optional perspective, conversions between picture coordinates, the
// normalised square coordinates (u, v) and client pixels, grid snapping, and
// the size and scroll position of the picture square.
//
// Projections: 0 front (u = X, v = Y, depth Z), 1 top (u = X, v = Z, depth
// Y), 2 side (u = Z, v = Y, depth X).

#include "model/C3DPoint.h"

#include <QPoint>
#include <QSize>

class ViewGeometry {
public:
    static constexpr int kMinSide = 200;

    // Pixel of a picture point; with the perspective on, points before or
    // behind the cursor's depth plane are drawn larger or smaller.
    QPoint WorldToScreen(const C3DPoint& p, const C3DPoint& cursor) const;
    QPoint NormalizedToScreen(double u, double v) const;
    void PixelToNormalized(double x, double y, double& u, double& v) const;
    void ScreenToNormalized(int x, int y, double& u, double& v) const;
    // Snaps to the nearest grid line when snapping is on.
    QPoint SnapToGrid(QPoint pixel) const;
    // Truncates both to whole pixels, then snaps.
    void SnapToGridXY(double& x, double& y) const;
    // A mouse position as a point: a copy of cursor with the view's two
    // coordinates replaced and the locked axes held. Tools that snap their
    // own positions pass snapFirst = false.
    C3DPoint ScreenToPoint(double x, double y, const C3DPoint& cursor, const C3DPoint& axisLock,
                           bool snapFirst = true) const;

    // A new square side (at least 200, the smaller of the two), new scroll
    // ranges for the client size, and the square centred.
    void SetViewSize(int cx, int cy);
    void ScrollTo(int x, int y);
    // The client area changed: ranges and centring follow.
    void SetClientSize(QSize client);

    // The depth coordinate of a point in this projection, and the two view ones.
    double Depth(const C3DPoint& p) const;

    int m_nProjection = 0;
    bool m_b3D = false;
    double m_dFocal = 2.0;
    QSize m_sizeView{450, 450};
    QPoint m_ptScroll;  // scroll position (sx, sy)
    QPoint m_scrollMax; // scroll range maxima (minima are 0)
    QSize m_client{0, 0};
    int m_nGridX = 15;
    int m_nGridY = 15;
    bool m_bSnap = false;
};
