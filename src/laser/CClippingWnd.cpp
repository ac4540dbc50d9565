/*
 * Paints one safety zone over a scanner's field and moves its corners while the left button drags.
 * The four corner values belong to the caller and are reached through the pointers from
 * SetCorners. While any pointer is missing, the zone is the whole client area and a move changes
 * nothing. On each drag step the pixel is snapped to grid fractions in PointToZone.
 * MoveNearestCorner then moves the nearer corner and reorders the corners, and the owner dialog is
 * asked to apply all settings before a repaint.
 */
#include "laser/CClippingWnd.h"

#include "laser/CGlobalSettingDlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A corner as a fraction of the field. Values come from the settings file
// unchecked, so anything outside 0..1 (or no number at all) is held to the
// field before it becomes a pixel.
double fieldFraction(double v)
{
    // std::clamp would pass a NaN through unchanged, so NaN is turned into 0 first.
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

// Three significant digits, as the zone labels show them.
QString label(double v)
{
    // The 'g' format drops trailing zeros, so 0.5 shows as "0.5" and 1.0 as "1".
    return QString::number(v, 'g', 3);
}

} // namespace

CClippingWnd::CClippingWnd(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeAllCursor);
}

void CClippingWnd::SetCorners(double* x1, double* y1, double* x2, double* y2)
{
    m_pX1 = x1;
    m_pY1 = y1;
    m_pX2 = x2;
    m_pY2 = y2;
}

void CClippingWnd::PointToZone(int x, int y, double& zoneX, double& zoneY) const
{
    const int w = width();
    const int h = height();
    // Width 200, x 130, 16 columns: 130/200*16 = 10.4, truncated to 10, giving 10/16 = 0.625. x
    // 250 gives 20/16 and is held to 1. trunc rounds toward zero, so x -5 gives 0, and x -20 gives
    // -1/16, which is held to 0.
    const double gx = w != 0 ? std::trunc(double(x) / w * m_nColumns) : 0.0;
    const double gy = h != 0 ? std::trunc(double(y) / h * m_nRows) : 0.0;
    zoneX = m_nColumns != 0 ? gx / m_nColumns : 0.0;
    zoneY = m_nRows != 0 ? gy / m_nRows : 0.0;
    zoneX = std::clamp(zoneX, 0.0, 1.0);
    zoneY = std::clamp(zoneY, 0.0, 1.0);
}

double CClippingWnd::Distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

QRect CClippingWnd::GetZoneRect() const
{
    if (!hasCorners())
        return rect();
    const int w = width();
    const int h = height();
    // The fractions are truncated to pixels, e.g. 0.625 of 200 gives 125.
    const int left = int(w * fieldFraction(*m_pX1));
    const int top = int(h * fieldFraction(*m_pY1));
    const int right = int(w * fieldFraction(*m_pX2));
    const int bottom = int(h * fieldFraction(*m_pY2));
    // Right and bottom are exclusive, as the zone covers x1 up to x2.
    return QRect(left, top, right - left, bottom - top);
}

void CClippingWnd::MoveNearestCorner(int x, int y)
{
    if (!hasCorners())
        return;
    double px = 0.0;
    double py = 0.0;
    PointToZone(x, y, px, py);
    double x1 = *m_pX1;
    double y1 = *m_pY1;
    double x2 = *m_pX2;
    double y2 = *m_pY2;
    // Both distances are measured in field fractions, from the already snapped point.
    const double d1 = Distance(px - x1, py - y1);
    const double d2 = Distance(px - x2, py - y2);
    // Corners (0,0) and (1,1) with the point at (0.25, 0.25): d1 is about 0.35 and d2 about 1.06,
    // so corner 1 moves.
    if (d2 > d1) {
        x1 = px;
        y1 = py;
    } else {
        x2 = px;
        y2 = py;
    }
    // The corner that did not move comes straight from the settings, so it is held to 0..1 here
    // too.
    for (double* v : {&x1, &y1, &x2, &y2})
        *v = fieldFraction(*v);
    // Dragging one corner past the other swaps them, e.g. x1 moved to 0.75 with x2 at 0.5 ends as
    // x1 0.5 and x2 0.75; the labels follow the swap.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    *m_pX1 = x1;
    *m_pY1 = y1;
    *m_pX2 = x2;
    *m_pY2 = y2;
}

// Layers, in order: orange field and sunken frame, then the zone, its two corner handles and
// labels, then the centre cross and the grid dots on top of everything.
void CClippingWnd::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const QColor orange(255, 127, 0);
    const QColor grey(127, 127, 127);
    QPainter p(this);
    p.fillRect(rect(), orange);
    qDrawWinPanel(&p, rect(), palette(), true);

    if (hasCorners()) {
        const QRect zone = GetZoneRect();
        // The grey fill is chosen by exact comparison of the stored values; a zone merely held to
        // the full field stays dark blue.
        const bool whole = *m_pX1 == 0.0 && *m_pY1 == 0.0 && *m_pX2 == 1.0 && *m_pY2 == 1.0;
        p.fillRect(zone, whole ? grey : QColor(0, 0, 63));
        // A zone empty in either direction gets no frame.
        if (zone.width() > 0 && zone.height() > 0)
            qDrawWinPanel(&p, zone, palette(), true);
        // These are the exclusive edges, the pixel where corner 2 lies.
        const int right = zone.left() + zone.width();
        const int bottom = zone.top() + zone.height();
        p.fillRect(QRect(zone.left() - 2, zone.top() - 1, 5, 5), orange);
        p.fillRect(QRect(right - 2, bottom - 1, 5, 5), orange);
        p.setPen(QColor(192, 192, 192));
        p.setBackgroundMode(Qt::TransparentMode);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        p.drawText(QRect(zone.left(), zone.top(), w, h), flags,
                   QStringLiteral("X1: %1 Y1: %2").arg(label(*m_pX1), label(*m_pY1)));
        p.drawText(QRect(right, bottom, w, h), flags,
                   QStringLiteral("X2: %1 Y2: %2").arg(label(*m_pX2), label(*m_pY2)));
    }

    p.setPen(QPen(grey, 1));
    p.drawLine(0, h / 2, w, h / 2);
    p.drawLine(w / 2, 0, w / 2, h);
    // One dot per grid intersection; a zero column or row count draws none.
    for (int i = 0; i < m_nColumns; ++i)
        for (int j = 0; j < m_nRows; ++j)
            p.drawPoint(int(double(i) / m_nColumns * w), int(double(j) / m_nRows * h));
}

// Accepting keeps the press from reaching the parent dialog.
void CClippingWnd::mousePressEvent(QMouseEvent* event)
{
    // The press grabs the mouse (as capturing does) so that a drag may leave
    // the window; positions outside are held to the border.
    event->accept();
}

void CClippingWnd::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CClippingWnd::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag with the left button alone and no Shift or Ctrl moves a corner.
    const bool leftOnly = event->buttons() == Qt::LeftButton &&
                          (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    if (!leftOnly)
        return;
    // Positions outside the window still arrive during the drag and are held to the field by
    // PointToZone.
    const QPoint pos = event->position().toPoint();
    MoveNearestCorner(pos.x(), pos.y());
    // The owner takes every field of the dialog and sends the settings to the engine, including
    // the corner just moved.
    if (m_pOwner)
        m_pOwner->Apply(true);
    update();
}
