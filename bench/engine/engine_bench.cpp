// Benchmarks of the engine: importing a 4 MB ILDA file, rendering a
// 10000-point output frame, and the per-point transfer of a 10000-point
// picture (what the editor does after every edit).

#include "engine/halvern.h"
#include "engine/halvern_trace.h"

#include "IldaBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// About 4 MB: a palette, then frames of 1000 points alternating between
// true colour (format 4) and indexed colour (format 0).
std::string writeIldaFile()
{
    IldaBytes out;
    out.header(2, 64, 0);
    for (int i = 0; i < 64; ++i)
        out.bytes.insert(out.bytes.end(), {std::uint8_t(i * 4), std::uint8_t(255 - i * 4), 128});
    int frame = 0;
    while (out.size() < 4u * 1024 * 1024) {
        const bool trueColour = frame % 2 == 0;
        out.header(trueColour ? 4 : 0, 1000, frame);
        for (int i = 0; i < 1000; ++i) {
            const double a = i * 2 * M_PI / 1000;
            out.be16(int(30000 * std::cos(a + frame)));
            out.be16(int(30000 * std::sin(a * 3)));
            out.be16((i * 37) % 65536 - 32768);
            out.bytes.push_back(std::uint8_t((i % 50 == 0 ? 0x40 : 0) | (i == 999 ? 0x80 : 0)));
            if (trueColour)
                out.bytes.insert(out.bytes.end(),
                                 {std::uint8_t(i), std::uint8_t(i * 7), std::uint8_t(frame)});
            else
                out.bytes.push_back(std::uint8_t(i % 64));
        }
        ++frame;
    }
    out.header(0, 0, 0);
    return out.save("halvern-bench");
}

void BM_ImportIlda4MB(benchmark::State& state)
{
    halvern_reset_for_tests();
    const std::string path = writeIldaFile();
    int frames = 0;
    for (auto _ : state) {
        frames = countdisplayimportilda(1, path.c_str(), 0);
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
    std::remove(path.c_str());
    halvern_reset_for_tests();
}
BENCHMARK(BM_ImportIlda4MB)->Unit(benchmark::kMillisecond);

// A 10000-point frame with the editor's usual output settings.
void putBusyFrame()
{
    for (int i = 0; i < 10000; ++i) {
        const double a = i * 2 * M_PI / 10000;
        const std::int16_t x = std::int16_t(30000 * std::cos(a * 7));
        const std::int16_t y = std::int16_t(30000 * std::sin(a * 5));
        displaysetpicstruct(1, std::uint16_t(i), x, y, std::int16_t(i % 2000 - 1000),
                            std::uint8_t(i % 64), i % 100 == 0, 1, std::uint8_t(i % 3), 0,
                            std::uint8_t(i), std::uint8_t(i / 40), 200);
    }
    displaysetpic(1, 1, 10000);
    displayopt2dval(1, 8, 15, 15, 50);
    displaydynamicint(1, 0, 6, 0, 0, 6, 1500, 1000);
    displaytostartpoint(1, 10);
    displayflags(1, 0, 0x0600);
    displayframe(1, 0, 1);
}

void BM_VisualUpdate10000(benchmark::State& state)
{
    halvern_reset_for_tests();
    putBusyFrame();
    if (state.range(0))
        SetVistrel(0, 1);
    displayang(1, 0, 0, 200, 170, 190); // a live transform, as the transform tool sets
    for (auto _ : state)
        displayvisualupdate(1);
    state.counters["output points"] = GetInterpolatedPointCnt(1);
    halvern_reset_for_tests();
}
BENCHMARK(BM_VisualUpdate10000)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("visualiser")
    ->Unit(benchmark::kMicrosecond);

// The engine side of a picture transfer: one call per point, then the commit.
void BM_TransferPicture10000(benchmark::State& state)
{
    halvern_reset_for_tests();
    struct P {
        double x, y, z;
    };
    std::vector<P> points(10000);
    for (int i = 0; i < 10000; ++i)
        points[std::size_t(i)] = {0.5 + 0.4 * std::cos(i * 0.01), 0.5 + 0.4 * std::sin(i * 0.02),
                                  0.5};
    auto word = [](double c) {
        c = c < 0 ? 0 : c > 1 ? 1 : c;
        return std::int16_t(std::trunc(c * 65535 - 32768));
    };
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const P& p = points[std::size_t(i)];
            displaysetpicstruct(1, std::uint16_t(i), word(p.x), word(p.y), word(p.z), 3, 0, 1, 0, 0,
                                255, 255, 255);
        }
        displaysetpic(1, 1, 10000);
    }
    halvern_reset_for_tests();
}
BENCHMARK(BM_TransferPicture10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
