// The memory of the undo history: 300 edits of a 100-point picture and of a
// 10000-point picture, each edit recorded with SaveUndo as every edit of the
// program is. Beside each figure is its anchor, what the same number of steps
// costs when a step holds a whole picture (the size of a picture value), and
// the ratio of the two. The process's resident memory before and after the
// edits is reported too.

#include "editor/EditorDocument.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

class BenchDocument : public EditorDocument {
public:
    void UpdateLaser() override {}
};

double residentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void ThreeHundredEdits(benchmark::State& state)
{
    const int points = int(state.range(0));
    constexpr int kEdits = 300;
    double historyMb = 0, residentGrowthMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<BenchDocument>();
        C3DObject& layer = doc->CurrentLayer();
        for (int i = 0; i < points; ++i)
            layer.AppendPoint(C3DPoint(i / double(points), 0.5, 0.5));
        const double before = residentMegabytes();
        state.ResumeTiming();
        for (int k = 0; k < kEdits; ++k) {
            doc->SaveUndo();
            doc->CurrentLayer().SetX(1 + k % points, k / double(kEdits));
        }
        state.PauseTiming();
        residentGrowthMb = residentMegabytes() - before;
        historyMb = double(doc->m_undo.HeapBytes()) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(doc->m_undo.Count());
        doc.reset();
        state.ResumeTiming();
    }
    const double anchorMb =
        double(UndoHistory::kSize) * double(sizeof(C3DObject)) / (1024.0 * 1024.0);
    state.counters["history_MB"] = historyMb;
    state.counters["resident_growth_MB"] = residentGrowthMb;
    state.counters["whole_picture_steps_MB"] = anchorMb;
    state.counters["ratio_to_whole_pictures"] = historyMb / anchorMb;
}
BENCHMARK(ThreeHundredEdits)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
