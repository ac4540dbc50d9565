// The views' raster lines: whatever part of a line lies in the image, its
// pixels are those of the whole line's walk, however far its ends lie.

#include "platform/Raster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr QRgb kInk = qRgb(255, 255, 255);

// The classic walk from a toward b (b left out), over the whole line.
std::vector<QPoint> fullWalk(QPoint a, QPoint b)
{
    std::vector<QPoint> pixels;
    int x = a.x(), y = a.y();
    const int dx = std::abs(b.x() - x), dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
    int err = dx + dy;
    while (x != b.x() || y != b.y()) {
        pixels.emplace_back(x, y);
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
    return pixels;
}

QImage blank()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

// The expected image: every pixel of the full walk that lies inside, with
// the dot pattern counted from the line's start.
QImage expected(QPoint a, QPoint b, int on = 1, int off = 0)
{
    QImage image = blank();
    const std::vector<QPoint> walk = fullWalk(a, b);
    for (std::size_t k = 0; k < walk.size(); ++k)
        if (image.rect().contains(walk[k]) && int(k % std::size_t(on + off)) < on)
            image.setPixel(walk[k], kInk);
    return image;
}

} // namespace

TEST(Raster, ALineShowsThePixelsOfItsWholeWalkInsideTheImage)
{
    std::vector<std::pair<QPoint, QPoint>> lines = {
        {{5, 5}, {30, 20}},
        {{30, 20}, {5, 5}},
        {{5, 25}, {12, -40}}, // inside, steep out
        {{-50, 3}, {90, 27}},
        {{90, 27}, {-50, 3}},
        {{20, -100}, {21, 100}},
        {{-7, -7}, {50, 50}},
        {{39, 0}, {-1, 29}},
        {{-1, 15}, {40, 15}},
        {{0, 0}, {0, 0}},
        {{-30, -5}, {-2, 40}},
        {{60, 2}, {45, 28}}, // outside
        {{-400000, 14}, {400000, 16}},
        {{12, -300000}, {19, 300000}},
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-120, 160);
    for (int i = 0; i < 400; ++i)
        lines.push_back(
            {{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
    for (const auto& [a, b] : lines) {
        QImage image = blank();
        RasterCanvas canvas(image);
        canvas.line(a, b, kInk, RasterOp::Copy);
        EXPECT_EQ(image, expected(a, b)) << a.x() << "," << a.y() << " " << b.x() << "," << b.y();
    }
}

TEST(Raster, ADottedLineKeepsItsPatternFromTheStartOutside)
{
    for (const auto& [a, b] : std::vector<std::pair<QPoint, QPoint>>{
             {{-23, 10}, {70, 12}}, {{20, -41}, {18, 60}}, {{90, 80}, {-10, -3}}}) {
        QImage image = blank();
        RasterCanvas canvas(image);
        canvas.dottedLine(a, b, kInk, 3, 2);
        EXPECT_EQ(image, expected(a, b, 3, 2)) << a.x() << "," << a.y();
    }
}

TEST(Raster, LinesFarBeyondTheImageDrawOnlyWhatShows)
{
    // Ends at the limits of a pixel coordinate: the visible row is exact.
    QImage image = blank();
    RasterCanvas canvas(image);
    canvas.line({-(1 << 24), 7}, {1 << 24, 7}, kInk, RasterOp::Xor);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixel(x, 7), kInk) << x;
    canvas.line({-(1 << 24), 7}, {1 << 24, 7}, kInk, RasterOp::Xor);
    EXPECT_EQ(image, blank());
}
