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

namespace {

// Division rounding toward minus infinity (the divisor is positive).
qint64 floorDiv(qint64 n, qint64 d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

qint64 ceilDiv(qint64 n, qint64 d)
{
    return -floorDiv(-n, d);
}

} // namespace

template <typename Plot> void RasterCanvas::walk(QPoint a, QPoint b, Plot plot)
{
    // The classic walk moves one pixel along the major axis every step and
    // has moved floor((2 * minor * k + major) / (2 * major)) pixels along the
    // minor axis after k steps. That closed form gives the steps that lie in
    // the image directly, so only they are walked, and their pixels are
    // exactly those of the whole line however far its ends lie.
    const qint64 dx = std::abs(qint64(b.x()) - a.x()), dy = std::abs(qint64(b.y()) - a.y());
    const bool xMajor = dx >= dy;
    const qint64 major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0)
        return;
    const qint64 a0 = xMajor ? a.x() : a.y(), a1 = xMajor ? a.y() : a.x();
    const int s0 = (xMajor ? b.x() > a.x() : b.y() > a.y()) ? 1 : -1;
    const int s1 = (xMajor ? b.y() > a.y() : b.x() > a.x()) ? 1 : -1;
    const qint64 size0 = xMajor ? m_width : m_height, size1 = xMajor ? m_height : m_width;

    // Steps whose major coordinate a0 + s0 * k lies in 0 .. size0 - 1.
    qint64 first = s0 > 0 ? -a0 : a0 - (size0 - 1);
    qint64 last = s0 > 0 ? size0 - 1 - a0 : a0;
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, major - 1);
    // Minor moves m with a1 + s1 * m in 0 .. size1 - 1, turned into steps.
    const qint64 lo = s1 > 0 ? -a1 : a1 - (size1 - 1);
    const qint64 hi = s1 > 0 ? size1 - 1 - a1 : a1;
    const qint64 twoMajor = 2 * major, twoMinor = 2 * minor;
    if (minor == 0) {
        if (lo > 0 || hi < 0)
            return;
    } else {
        first = std::max(first, ceilDiv(twoMajor * lo - major, twoMinor));
        last = std::min(last, ceilDiv(twoMajor * (hi + 1) - major, twoMinor) - 1);
    }
    if (first > last)
        return;

    const qint64 start = twoMinor * first + major;
    qint64 moved = floorDiv(start, twoMajor);
    qint64 rest = start - moved * twoMajor;
    for (qint64 k = first; k <= last; ++k) {
        const int p0 = int(a0 + s0 * k), p1 = int(a1 + s1 * moved);
        if (xMajor)
            plot(p0, p1, k);
        else
            plot(p1, p0, k);
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++moved;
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
    // The walk stays inside the image: the pixels are written directly, with
    // the raster operation chosen once per line.
    const QRgb c = color | 0xFF000000u;
    auto pixel = [this](int x, int y) -> QRgb& {
        return reinterpret_cast<QRgb*>(m_bits + y * m_stride)[x];
    };
    switch (op) {
    case RasterOp::Copy: walk(a, b, [&](int x, int y, qint64) { pixel(x, y) = c; }); break;
    case RasterOp::Merge: walk(a, b, [&](int x, int y, qint64) { pixel(x, y) |= c; }); break;
    case RasterOp::Xor:
        walk(a, b,
             [&](int x, int y, qint64) { pixel(x, y) = (pixel(x, y) ^ color) | 0xFF000000u; });
        break;
    }
}

void RasterCanvas::dottedLine(QPoint a, QPoint b, QRgb color, int pixelsOn, int pixelsOff)
{
    // The pattern counts from the line's start, also where it lies outside.
    const qint64 period = std::max(1, pixelsOn + pixelsOff);
    walk(a, b, [&](int x, int y, qint64 k) {
        if (k % period < pixelsOn)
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
