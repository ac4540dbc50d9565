#include "platform/Raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

int truncToPixel(double v)
{
    constexpr double kLimit = 1 << 24;
    if (std::isnan(v))
        return 0;
    if (v > kLimit)
        return int(kLimit);
    if (v < -kLimit)
        return -int(kLimit);
    return int(v);
}

void drawEtchedEdge(QPainter& painter, const QRect& rect)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    const QColor shadow(128, 128, 128), light(255, 255, 255);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Outer ring: sunken.
    painter.setPen(shadow);
    painter.drawLine(l, t, r - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(light);
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
    // Inner ring: raised.
    painter.setPen(light);
    painter.drawLine(l + 1, t + 1, r - 2, t + 1);
    painter.drawLine(l + 1, t + 1, l + 1, b - 2);
    painter.setPen(shadow);
    painter.drawLine(l + 1, b - 1, r - 1, b - 1);
    painter.drawLine(r - 1, t + 1, r - 1, b - 1);
    painter.restore();
}

RasterCanvas::RasterCanvas(QImage& image)
    : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_width(image.width()),
      m_height(image.height())
{
}

void RasterCanvas::setPixel(int x, int y, QRgb color, RasterOp op)
{
    if (unsigned(x) >= unsigned(m_width) || unsigned(y) >= unsigned(m_height))
        return;
    QRgb& px = reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x];
    switch (op) {
    case RasterOp::Copy: px = color | 0xFF000000u; break;
    case RasterOp::Merge: px = (px | color) | 0xFF000000u; break;
    case RasterOp::Xor: px = (px ^ color) | 0xFF000000u; break;
    }
}

template <typename Plot> void RasterCanvas::walk(QPoint a, QPoint b, Plot plot)
{
    // Lines far outside the image are cut to a generous box first, so a
    // point thrown far away never makes the walk endless.
    constexpr int kFar = 1 << 15;
    auto inside = [](QPoint p) { return std::abs(p.x()) < kFar && std::abs(p.y()) < kFar; };
    if (!inside(a) || !inside(b)) {
        const QRect box(-m_width - 4, -m_height - 4, 3 * m_width + 8, 3 * m_height + 8);
        // Entirely beyond one side of the box: nothing can show.
        if ((a.x() < box.left() && b.x() < box.left()) ||
            (a.x() > box.right() && b.x() > box.right()) ||
            (a.y() < box.top() && b.y() < box.top()) ||
            (a.y() > box.bottom() && b.y() > box.bottom()))
            return;
        // Otherwise shorten it along its own direction (pixels may differ by
        // one from an exact walk, far outside the visible part).
        auto clampPoint = [&](QPoint p, QPoint q) {
            double x = p.x(), y = p.y();
            const double dx = q.x() - p.x(), dy = q.y() - p.y();
            double t = 0;
            if (x < -kFar)
                t = std::max(t, (-kFar - x) / dx);
            if (x > kFar)
                t = std::max(t, (kFar - x) / dx);
            if (y < -kFar)
                t = std::max(t, (-kFar - y) / dy);
            if (y > kFar)
                t = std::max(t, (kFar - y) / dy);
            return QPoint(int(x + dx * t), int(y + dy * t));
        };
        if (!inside(a))
            a = clampPoint(a, b);
        if (!inside(b))
            b = clampPoint(b, a);
    }
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    while (x != b.x() || y != b.y()) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void RasterCanvas::line(QPoint a, QPoint b, QRgb color, RasterOp op)
{
    const int w = m_width, h = m_height;
    // Both ends on one outer side: nothing of the line is visible.
    if ((a.x() < 0 && b.x() < 0) || (a.y() < 0 && b.y() < 0) || (a.x() >= w && b.x() >= w) ||
        (a.y() >= h && b.y() >= h))
        return;
    walk(a, b, [&](int x, int y) { setPixel(x, y, color, op); });
}

void RasterCanvas::dottedLine(QPoint a, QPoint b, QRgb color, int pixelsOn, int pixelsOff)
{
    const int period = std::max(1, pixelsOn + pixelsOff);
    int n = 0;
    walk(a, b, [&](int x, int y) {
        if (n++ % period < pixelsOn)
            setPixel(x, y, color);
    });
}

void RasterCanvas::fillRect(const QRect& rect, QRgb color)
{
    const QRect r = rect.intersected(QRect(0, 0, m_width, m_height));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
        std::fill(row + r.left(), row + r.right() + 1, color | 0xFF000000u);
    }
}

void RasterCanvas::frameRect(const QRect& rect, QRgb color)
{
    const QPoint tl = rect.topLeft(), tr = rect.topRight(), bl = rect.bottomLeft(),
                 br = rect.bottomRight();
    line(tl, tr, color, RasterOp::Copy);
    line(tr, br, color, RasterOp::Copy);
    line(br, bl, color, RasterOp::Copy);
    line(bl, tl, color, RasterOp::Copy);
}
