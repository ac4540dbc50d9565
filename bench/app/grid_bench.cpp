// The animator's grid when its frames hold 10000 points: one scroll step (the
// grid drawn from the next row of frames) against plain QPainter polylines of
// the same points into an image of the same size, in turns in one run.
// vsPolylines is the ratio of the two times (goal <= 2).

#include "app/C3DObjectWnd.h"
#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "model/C3DObject.h"
#include "model/Globals.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kPoints = 10000;
constexpr int kFrames = 32; // 24 cells and a row to scroll to

// Figures with colour runs of 40 points and a blanked move every 500.
void fillFrames()
{
    for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < kPoints; ++i) {
            const double t = i * 0.0137 + f;
            const double r = 0.2 + 0.25 * (i % 2000) / 2000.0;
            const int run = i / 40;
            displaysetpicstruct(
                1, std::uint16_t(i), std::int16_t(std::lround(32767 * r * std::cos(t))),
                std::int16_t(std::lround(32767 * r * std::sin(t * 1.3))), 0, 0, i % 500 == 0, 1, 0,
                0, std::uint8_t(run * 50), std::uint8_t(255 - run * 30), std::uint8_t(run * 90));
        }
        displaysetpic(1, std::uint16_t(f), kPoints);
    }
}

// The thumbnails' points of the frames, as the grid places them.
std::vector<std::vector<QPoint>> thumbnailPoints(QSize cell)
{
    std::vector<std::vector<QPoint>> frames;
    C3DObject picture;
    const int side = cell.width() - 10;
    for (int f = 0; f < kFrames; ++f) {
        picture.FromEngine(1, std::uint16_t(f));
        std::vector<QPoint> points;
        for (int i = 1; i <= picture.m_nCount; ++i)
            points.emplace_back(int(picture.m_points[i].X * (side - 1)),
                                int(picture.m_points[i].Y * (side - 1)));
        frames.push_back(std::move(points));
    }
    return frames;
}

void GridScrollStepVsPolylines(benchmark::State& state)
{
    halvern_reset_for_tests();
    g_nTrack = 1;
    fillFrames();
    C3DObjectWnd grid;
    grid.resize(800, 330);
    const QSize cell = grid.CellSize();
    const auto frames = thumbnailPoints(cell);
    QImage plain(grid.size(), QImage::Format_RGB32);
    double gridSeconds = 0, plainSeconds = 0;
    int row = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        grid.m_nFirstFrame = row * 8;
        benchmark::DoNotOptimize(grid.RenderGrid().constBits());
        const auto t1 = std::chrono::steady_clock::now();
        plain.fill(Qt::lightGray);
        {
            QPainter dc(&plain);
            dc.setPen(QPen(Qt::green, 1));
            for (int k = 0; k < 24; ++k) {
                const std::vector<QPoint>& points = frames[std::size_t(row * 8 + k)];
                dc.save();
                dc.translate((k % 8) * cell.width() + 5, (k / 8) * cell.height() + 5);
                dc.drawPolyline(points.data(), int(points.size()));
                dc.restore();
            }
        }
        benchmark::DoNotOptimize(plain.constBits());
        const auto t2 = std::chrono::steady_clock::now();
        gridSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        row = 1 - row;
    }
    const double n = double(state.iterations());
    state.counters["gridMs"] = gridSeconds * 1000 / n;
    state.counters["polylinesMs"] = plainSeconds * 1000 / n;
    state.counters["vsPolylines"] = gridSeconds / plainSeconds;
    halvern_reset_for_tests();
}
BENCHMARK(GridScrollStepVsPolylines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
