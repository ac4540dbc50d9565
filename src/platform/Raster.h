#pragma once
// Small raster helpers for the views' own drawing. Lines follow the classic
// GDI rules: a line from a to b sets the pixels of a Bresenham walk from a up
// to, but not including, b; the pen combines with the pixels underneath by
// copy, merge (OR) or XOR. Images are 32-bit (QImage::Format_RGB32).

#include <QImage>
#include <QRect>
#include <QRgb>

class QPainter;

// Cuts a pixel coordinate toward zero; values that are not numbers or lie
// far outside any window are limited first, so the conversion is always defined.
int truncToPixel(double v);

// The classic etched edge: a one-pixel groove, dark outside and light inside
// on the top and left, the other way round on the bottom and right.
void drawEtchedEdge(QPainter& painter, const QRect& rect);

enum class RasterOp { Copy, Merge, Xor };

class RasterCanvas {
public:
    explicit RasterCanvas(QImage& image);

    void setPixel(int x, int y, QRgb color, RasterOp op = RasterOp::Copy);
    // Pixels from a toward b, b itself left out. Only the part inside the
    // image is walked, so a line costs what shows of it.
    void line(QPoint a, QPoint b, QRgb color, RasterOp op);
    // The same walk, with a dot pattern: pixelsOn set, pixelsOff skipped, repeating.
    void dottedLine(QPoint a, QPoint b, QRgb color, int pixelsOn, int pixelsOff);
    void fillRect(const QRect& rect, QRgb color);
    // A one-pixel outline on the rectangle's edges (right and bottom included).
    void frameRect(const QRect& rect, QRgb color);

private:
    // The part of a walk that lies in the image: n pixels from (x, y), each
    // one step along the major axis, and one along the minor axis whenever
    // the error term, rest, reaches twoMajor (then less twoMajor). k is the
    // first pixel's number counted from a.
    struct Span {
        int x, y;
        qint64 n, k;
        bool xMajor;
        int s0, s1; // major and minor directions, +1 or -1
        qint64 rest, twoMinor, twoMajor;
    };
    // The span of the line from a to b; n is 0 when nothing of it shows.
    Span clip(QPoint a, QPoint b) const;
    // Calls plot(x, y, k) for the pixels of the walk that lie in the image,
    // k counting the walk's pixels from a.
    template <typename Plot> void walk(QPoint a, QPoint b, Plot plot);
    // Combines every pixel of the span with op(pixel), stepping through the
    // image's memory.
    template <typename Op> void fillSpan(const Span& span, Op op);

    // Taken once: QImage's per-call pixel access checks for sharing every time.
    uchar* m_bits;
    qsizetype m_stride;
    int m_width;
    int m_height;
};
