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

RasterCanvas::Span RasterCanvas::clip(QPoint a, QPoint b) const
{
    // The classic walk moves one pixel along the major axis every step and
    // has moved floor((2 * minor * k + major) / (2 * major)) pixels along the
    // minor axis after k steps. That closed form gives the steps that lie in
    // the image directly, so only they are walked, and their pixels are
    // exactly those of the whole line however far its ends lie.
    Span span{};
    const qint64 dx = std::abs(qint64(b.x()) - a.x()), dy = std::abs(qint64(b.y()) - a.y());
    const bool xMajor = dx >= dy;
    const qint64 major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0)
        return span;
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
            return span;
    } else {
        first = std::max(first, ceilDiv(twoMajor * lo - major, twoMinor));
        last = std::min(last, ceilDiv(twoMajor * (hi + 1) - major, twoMinor) - 1);
    }
    if (first > last)
        return span;

    const qint64 start = twoMinor * first + major;
    const qint64 moved = floorDiv(start, twoMajor);
    const int p0 = int(a0 + s0 * first), p1 = int(a1 + s1 * moved);
    span.x = xMajor ? p0 : p1;
    span.y = xMajor ? p1 : p0;
    span.n = last - first + 1;
    span.k = first;
    span.xMajor = xMajor;
    span.s0 = s0;
    span.s1 = s1;
    span.rest = start - moved * twoMajor;
    span.twoMinor = twoMinor;
    span.twoMajor = twoMajor;
    return span;
}

template <typename Plot> void RasterCanvas::walk(QPoint a, QPoint b, Plot plot)
{
    const Span span = clip(a, b);
    int x = span.x, y = span.y;
    qint64 rest = span.rest;
    for (qint64 i = 0; i < span.n; ++i) {
        plot(x, y, span.k + i);
        rest += span.twoMinor;
        const bool minorStep = rest >= span.twoMajor;
        if (minorStep)
            rest -= span.twoMajor;
        if (span.xMajor) {
            x += span.s0;
            y += minorStep ? span.s1 : 0;
        } else {
            y += span.s0;
            x += minorStep ? span.s1 : 0;
        }
    }
}

template <typename Op> void RasterCanvas::fillSpan(const Span& span, Op op)
{
    // Offsets into the image's pixels: a step is an addition, and the minor
    // step is chosen without a branch (its pattern is as irregular as the
    // slope).
    auto* pixels = reinterpret_cast<QRgb*>(m_bits);
    const qsizetype row = m_stride / qsizetype(sizeof(QRgb));
    const qsizetype majorStep = span.xMajor ? span.s0 : span.s0 * row;
    const qsizetype minorStep = span.xMajor ? span.s1 * row : span.s1;
    qsizetype at = qsizetype(span.y) * row + span.x;
    qint64 rest = span.rest;
    const qint64 twoMinor = span.twoMinor, twoMajor = span.twoMajor;
    for (qint64 i = 0; i < span.n; ++i) {
        op(pixels[at]);
        rest += twoMinor;
        const bool minorMove = rest >= twoMajor;
        rest -= minorMove ? twoMajor : 0;
        at += majorStep + (minorMove ? minorStep : 0);
    }
}

void RasterCanvas::line(QPoint a, QPoint b, QRgb color, RasterOp op)
{
    const int w = m_width, h = m_height;
    // Both ends on one outer side: nothing of the line is visible.
    if ((a.x() < 0 && b.x() < 0) || (a.y() < 0 && b.y() < 0) || (a.x() >= w && b.x() >= w) ||
        (a.y() >= h && b.y() >= h))
        return;
    const Span span = clip(a, b);
    if (span.n == 0)
        return;
    // The walk stays inside the image: the pixels are written directly, with
    // the raster operation chosen once per line.
    const QRgb c = color | 0xFF000000u;
    switch (op) {
    case RasterOp::Copy: fillSpan(span, [c](QRgb& px) { px = c; }); break;
    case RasterOp::Merge: fillSpan(span, [c](QRgb& px) { px |= c; }); break;
    case RasterOp::Xor:
        fillSpan(span, [color](QRgb& px) { px = (px ^ color) | 0xFF000000u; });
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
    // The views put a dot on every point, most of them off the image when
    // zoomed far in.
    if (rect.right() < 0 || rect.bottom() < 0 || rect.left() >= m_width || rect.top() >= m_height)
        return;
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
