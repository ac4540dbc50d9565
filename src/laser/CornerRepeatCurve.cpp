/*
 * Draws a 200-pixel square chart of corner repeats against position: CornerRepeatHeight gives each
 * point's height in 20-pixel repeat steps, DrawCornerRepeatCurve paints the grid and the red
 * polyline from it, and the CornerRepeatCurve frame keeps the last values from setValues and
 * repaints with them inside its border.
 */
#include "laser/CornerRepeatCurve.h"

#include "laser/ScanningParameters.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

constexpr int kSide = 200;  // chart square in pixels
constexpr int kRepeat = 20; // pixels per repeat and grid spacing

} // namespace

int CornerRepeatHeight(int i, int maxRepeats, int exponent, int scale)
{
    maxRepeats = scanning::kMaxRepeatsRange.clamp(maxRepeats);
    exponent = scanning::kOptimizeRange.clamp(exponent);
    scale = scanning::kOptimizeRange.clamp(scale);
    const double e = exponent / 20.0;
    // With exponent 20 (e = 1), scale 3 and i = 50, where the ranges allow those values: 0.5 * 3 *
    // 20 = 30 pixels, before the cap.
    double r = std::pow(i / 100.0, e) * scale * kRepeat; // pow(0, 0) is 1
    const double cap = double(maxRepeats) * kRepeat;
    if (!(r <= cap)) // also catches a NaN from a negative i
        r = cap;
    const int pixels = int(r);
    // Rounded down to whole repeats: 30 pixels become 20, one repeat.
    return kRepeat * (pixels / kRepeat);
}

void DrawCornerRepeatCurve(QPainter& painter, int maxRepeats, int exponent, int scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, kSide, kSide, Qt::black);
    painter.setPen(QPen(QColor(25, 25, 25), 1));
    for (int i = 1; i <= 9; ++i)
        painter.drawLine(0, kSide - kRepeat * i, kSide - 1, kSide - kRepeat * i);
    for (int j = 1; j <= 10; ++j)
        painter.drawLine(kRepeat * j, 0, kRepeat * j, kSide - 1);
    QPolygon curve;
    // The curve starts one row below the chart's bottom row; points follow at x = 0, 2, ..., 198
    // and y = 199 minus the height.
    curve << QPoint(0, kSide);
    for (int i = 0; i < 100; ++i)
        curve << QPoint(2 * i, kSide - 1 - CornerRepeatHeight(i, maxRepeats, exponent, scale));
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawPolyline(curve);
    painter.restore();
}

CornerRepeatCurve::CornerRepeatCurve(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    // One pixel more than kSide holds row and column 200, where the curve starts, plus the frame
    // on both sides.
    setFixedSize(kSide + 1 + 2 * frameWidth(), kSide + 1 + 2 * frameWidth());
}

void CornerRepeatCurve::setValues(int maxRepeats, int exponent, int scale)
{
    m_nMaxRepeats = maxRepeats;
    m_nExponent = exponent;
    m_nScale = scale;
    update();
}

void CornerRepeatCurve::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    // Clipping and translating put the chart's origin at the contents' top-left and keep its
    // painting off the frame.
    painter.setClipRect(inside);
    painter.translate(inside.topLeft());
    DrawCornerRepeatCurve(painter, m_nMaxRepeats, m_nExponent, m_nScale);
}
