#include "editor/ViewGeometry.h"

#include "platform/Raster.h"

#include <algorithm>
#include <cmath>

double ViewGeometry::Depth(const C3DPoint& p) const
{
    switch (m_nProjection) {
    case 1: return p.Y;
    case 2: return p.X;
    default: return p.Z;
    }
}

QPoint ViewGeometry::NormalizedToScreen(double u, double v) const
{
    return QPoint(truncToPixel(m_sizeView.width() * u - m_ptScroll.x()),
                  truncToPixel(m_sizeView.height() * v - m_ptScroll.y()));
}

QPoint ViewGeometry::WorldToScreen(const C3DPoint& p, const C3DPoint& cursor) const
{
    double u = p.X, v = p.Y;
    switch (m_nProjection) {
    case 1: u = p.X, v = p.Z; break;
    case 2: u = p.Z, v = p.Y; break;
    default: break;
    }
    if (m_b3D) {
        const double e = m_dFocal - (Depth(p) - Depth(cursor));
        const double f = e > 0 ? m_dFocal / e : m_dFocal;
        u = (u - 0.5) * f + 0.5;
        v = (v - 0.5) * f + 0.5;
    }
    return NormalizedToScreen(u, v);
}

void ViewGeometry::PixelToNormalized(double x, double y, double& u, double& v) const
{
    // The square never falls below 200 pixels, so the division is defined.
    u = (m_ptScroll.x() + x) / m_sizeView.width();
    v = (m_ptScroll.y() + y) / m_sizeView.height();
}

void ViewGeometry::ScreenToNormalized(int x, int y, double& u, double& v) const
{
    const QPoint p = SnapToGrid(QPoint(x, y));
    PixelToNormalized(p.x(), p.y(), u, v);
}

QPoint ViewGeometry::SnapToGrid(QPoint pixel) const
{
    // A grid count below 1 has no lines to snap to: the pixel stays.
    if (!m_bSnap || m_nGridX < 1 || m_nGridY < 1)
        return pixel;
    const double stepX = double(m_sizeView.width()) / m_nGridX;
    const double stepY = double(m_sizeView.height()) / m_nGridY;
    auto snap = [](int p, int scroll, double step) {
        const int sum = p + scroll;
        return truncToPixel(std::trunc((sum + step / 2) / step) * step) - scroll;
    };
    return QPoint(snap(pixel.x(), m_ptScroll.x(), stepX), snap(pixel.y(), m_ptScroll.y(), stepY));
}

void ViewGeometry::SnapToGridXY(double& x, double& y) const
{
    const QPoint p = SnapToGrid(QPoint(truncToPixel(x), truncToPixel(y)));
    x = p.x();
    y = p.y();
}

C3DPoint ViewGeometry::ScreenToPoint(double x, double y, const C3DPoint& cursor,
                                     const C3DPoint& axisLock, bool snapFirst) const
{
    if (snapFirst)
        SnapToGridXY(x, y);
    C3DPoint out = cursor;
    double u, v;
    PixelToNormalized(x, y, u, v);
    switch (m_nProjection) {
    case 1: out.X = u, out.Z = v; break;
    case 2: out.Z = u, out.Y = v; break;
    default: out.X = u, out.Y = v; break;
    }
    if (axisLock.LockX)
        out.X = axisLock.X;
    if (axisLock.LockY)
        out.Y = axisLock.Y;
    if (axisLock.LockZ)
        out.Z = axisLock.Z;
    return out;
}

void ViewGeometry::SetViewSize(int cx, int cy)
{
    const int side = std::min(std::max(cx, kMinSide), std::max(cy, kMinSide));
    m_sizeView = QSize(side, side);
    m_scrollMax =
        QPoint(std::max(0, side - m_client.width()), std::max(0, side - m_client.height()));
    ScrollTo(int(m_scrollMax.x() / 2.0), int(m_scrollMax.y() / 2.0));
}

void ViewGeometry::ScrollTo(int x, int y)
{
    const int sx = m_sizeView.width() > m_client.width() ? x : 0;
    const int sy = m_sizeView.height() > m_client.height() ? y : 0;
    // The scroll bars keep a position inside their ranges.
    m_ptScroll = QPoint(std::clamp(sx, 0, m_scrollMax.x()), std::clamp(sy, 0, m_scrollMax.y()));
}

void ViewGeometry::SetClientSize(QSize client)
{
    m_client = client;
    SetViewSize(m_sizeView.width(), m_sizeView.height());
}
