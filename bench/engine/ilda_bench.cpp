// The animator's ILDA import as the program runs it: counting the frames of a
// file, then importing it, over a set of generated files (about 11 MB) that
// mixes the point formats 0, 1, 4 and 5, palettes, many small frames, large
// frames and true colours of every shade. Reported in MB/s of file bytes; the
// aim is 400 MB/s or more for count and import together on one core.

#include "engine/halvern.h"
#include "engine/halvern_host.h"
#include "engine/halvern_trace.h"

#include "IldaBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class IldaWriter : public IldaBytes {
public:
    IldaWriter() : IldaBytes("bench", "vextor") {}

    void palette(int entries, int shift)
    {
        header(2, entries, 0);
        for (int i = 0; i < entries; ++i)
            bytes.insert(bytes.end(), {std::uint8_t(i + shift), std::uint8_t(255 - i),
                                       std::uint8_t(i * 3 + shift)});
    }
    // A frame of n points on a figure; colour(i) gives an index or an RGB.
    void frame(int format, int n, int number, unsigned colourSeed)
    {
        header(format, n, number);
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * M_PI / n;
            be16(int(30000 * std::cos(a * 3 + number)));
            be16(int(30000 * std::sin(a * 2)));
            if (format == 0 || format == 4)
                be16((i * 37 + number) % 65536 - 32768);
            bytes.push_back(std::uint8_t((i % 17 == 0 ? 0x40 : 0) | (i + 1 == n ? 0x80 : 0)));
            if (format == 0 || format == 1) {
                bytes.push_back(std::uint8_t((i / 8 + colourSeed) % 80)); // some beyond 63
            } else {
                // Smooth gradients: nearly every point a colour of its own.
                const unsigned t = unsigned(i) * 7 + colourSeed * 131;
                bytes.insert(bytes.end(),
                             {std::uint8_t(t), std::uint8_t(t >> 3), std::uint8_t(255 - (t >> 5))});
            }
        }
    }
    void end() { header(0, 0, 0); }
};

struct FileSet {
    std::vector<std::string> paths;
    std::size_t bytes = 0;

    FileSet()
    {
        const int formats[] = {0, 1, 4, 5};
        // A show: 2500 frames of 50 to 400 points, the four formats in turn,
        // a new palette every 100 frames.
        IldaWriter show;
        for (int f = 0; f < 2500; ++f) {
            if (f % 100 == 0)
                show.palette(f % 200 == 0 ? 256 : 64, f / 100);
            show.frame(formats[f % 4], 50 + (f * 37) % 351, f, unsigned(f));
        }
        show.end();
        add(show);
        // Large frames: 24 frames of 15000 to 25000 points.
        IldaWriter large;
        for (int f = 0; f < 24; ++f)
            large.frame(formats[(f + 2) % 4], 15000 + (f * 4111) % 10001, f, unsigned(f * 7));
        large.end();
        add(large);
        // A true-colour show without end header.
        IldaWriter gradient;
        for (int f = 0; f < 300; ++f)
            gradient.frame(f % 2 ? 4 : 5, 1500, f, unsigned(f * 13));
        add(gradient);
    }
    ~FileSet()
    {
        for (const std::string& p : paths)
            std::remove(p.c_str());
    }
    void add(const IldaWriter& w)
    {
        paths.push_back(w.save("halvern-ilda-bench"));
        bytes += w.size();
    }
};

template <bool Count, bool Import> void run(benchmark::State& state)
{
    halvern_reset_for_tests();
    const FileSet files;
    long frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const std::string& path : files.paths) {
            if (Count)
                frames += halvern_count_ilda_frames(path.c_str());
            if (Import)
                frames += countdisplayimportilda(1, path.c_str(), 0);
        }
        benchmark::DoNotOptimize(frames);
    }
    state.counters["MB/s"] = benchmark::Counter(
        double(files.bytes) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["MB"] = double(files.bytes) / 1e6;
    state.counters["frames"] = double(frames);
    halvern_reset_for_tests();
}

void BM_IldaCountAndImport(benchmark::State& state)
{
    run<true, true>(state);
}
void BM_IldaCount(benchmark::State& state)
{
    run<true, false>(state);
}
void BM_IldaImport(benchmark::State& state)
{
    run<false, true>(state);
}
BENCHMARK(BM_IldaCountAndImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IldaCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IldaImport)->Unit(benchmark::kMillisecond);

} // namespace
