// Picture copy against a raw copy of the same bytes, and every picture
// operation on a full picture of 10000 points.

#include "model/Bspline.h"
#include "model/C3DObject.h"

#include "platform/Profile.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<C3DObject> fullPicture(bool blankEvery = true)
{
    auto o = std::make_unique<C3DObject>();
    for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
        const double t = i * 0.0137;
        C3DPoint p(0.5 + 0.4 * std::cos(t), 0.5 + 0.4 * std::sin(t * 1.3), 0.5 + 0.2 * std::sin(t));
        p.Blank = blankEvery && i % 50 == 0;
        p.Active = true;
        o->AppendPoint(p);
    }
    return o;
}

void PictureCopy(benchmark::State& state)
{
    auto src = fullPicture();
    auto dst = std::make_unique<C3DObject>();
    // Times whole-object copy assignment, compared with RawCopySameBytes below over the same byte
    // count.
    for (auto _ : state) {
        *dst = *src;
        // Without these two calls the copy into an otherwise unread object could be removed as
        // dead code.
        benchmark::DoNotOptimize(dst.get());
        benchmark::ClobberMemory();
    }
    // Bytes are counted as the object's full size, whatever the point count, so the two copy rates
    // compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof(C3DObject)));
}
BENCHMARK(PictureCopy);

void RawCopySameBytes(benchmark::State& state)
{
    // The source is filled with ones and the target zeroed, giving memcpy the same number of bytes
    // as one C3DObject.
    std::vector<char> a(sizeof(C3DObject), 1), b(sizeof(C3DObject));
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(sizeof(C3DObject)));
}
BENCHMARK(RawCopySameBytes);

// Runs op on a fresh copy of a full picture each iteration; the copy is
// excluded from the timing.
template <typename Op> void onFullPicture(benchmark::State& state, Op op, bool blankEvery = true)
{
    auto src = fullPicture(blankEvery);
    auto work = std::make_unique<C3DObject>();
    for (auto _ : state) {
        // The operations change the picture, so each one must start from the untouched source;
        // without the copy later iterations would work on already moved or wrapped points.
        state.PauseTiming();
        *work = *src;
        state.ResumeTiming();
        op(*work);
        // Keeps writes made by op from being dropped as unused.
        benchmark::ClobberMemory();
    }
}

// The arguments after the name become the lambda's body, so a body may hold commas and several
// statements, as GetActiveCenter's does when it declares u and v.
#define PICTURE_OP(Name, ...)                                                                      \
    void Name(benchmark::State& state)                                                             \
    {                                                                                              \
        onFullPicture(state, [](C3DObject& o) { __VA_ARGS__; });                                   \
    }                                                                                              \
    BENCHMARK(Name)->Unit(benchmark::kMicrosecond)

PICTURE_OP(MoveActive, o.MoveActive(0, 0.01, 0.02));
PICTURE_OP(RotateActive, o.RotateActive(1, 30, 0.5, 0.5));
PICTURE_OP(ScaleActive, o.ScaleActive(1.1, 0.9, 1.0, 0.5, 0.5, 0.5));
PICTURE_OP(ScaleActivePlane, o.ScaleActivePlane(2, 1.1, 0.9, 0.5, 0.5));
// Passing u to DoNotOptimize keeps the call's output in use.
PICTURE_OP(GetActiveCenter, double u, v; o.GetActiveCenter(0, u, v); benchmark::DoNotOptimize(u));
PICTURE_OP(CenterActive, o.CenterActive());
PICTURE_OP(Maximize, o.Maximize());
PICTURE_OP(WrapCone, o.WrapCone(0.5));
PICTURE_OP(WrapCylinder, o.WrapCylinder(0.5));
PICTURE_OP(WrapHalfCylinder, o.WrapHalfCylinder(0.5));
PICTURE_OP(WrapSphere, o.WrapSphere(0.5));
PICTURE_OP(FlipFlop, o.Flip(); o.Flop());
PICTURE_OP(RemoveDoublePoints, o.RemoveDoublePoints());
// Only point 5000 is left active before ReverseOrder runs.
PICTURE_OP(ReverseOrder, o.SetAllActive(false); o.SetActive(5000, true); o.ReverseOrder());
PICTURE_OP(SelectNextSegment, o.SelectNextSegment());
PICTURE_OP(SelectPreviousSegment, o.SelectPreviousSegment());
PICTURE_OP(InvertActive, o.InvertActive());
PICTURE_OP(FindNearestPoint, benchmark::DoNotOptimize(o.FindNearestPoint(C3DPoint(0.1, 0.2, 0.3))));
PICTURE_OP(Optimize, o.Optimize());
// The deleted point is replaced by a default C3DPoint, leaving the point count as it was.
PICTURE_OP(InsertAndDeleteAtFront, o.DeletePoint(1); o.InsertPoint(1, C3DPoint()));

void BsplineActiveRuns(benchmark::State& state)
{
    // Alternating runs (one lit point between them) are the costly case:
    // thousands of runs, each a curve of 20 points.
    auto src = fullPicture();
    // Indices 1 to 4 stay active, 5 goes inactive, 6 to 9 active and so on, splitting the picture
    // into short active runs of four.
    for (int i = 1; i <= src->GetPointCount(); ++i)
        src->SetActive(i, i % 5 != 0);
    auto out = std::make_unique<C3DObject>();
    CBsplineParams params;
    for (auto _ : state)
        params.BsplineActiveRuns(*src, *out);
}
BENCHMARK(BsplineActiveRuns)->Unit(benchmark::kMicrosecond);

void BsplineOneLongRun(benchmark::State& state)
{
    // All points are left active as fullPicture makes them, the case set against the many short
    // runs above.
    auto src = fullPicture();
    auto out = std::make_unique<C3DObject>();
    CBsplineParams params;
    for (auto _ : state)
        params.BsplineActiveRuns(*src, *out);
}
BENCHMARK(BsplineOneLongRun)->Unit(benchmark::kMicrosecond);

void InterpolateActive(benchmark::State& state)
{
    auto src = fullPicture();
    auto out = std::make_unique<C3DObject>();
    // Same full picture with every point active, timed for 100 as the first argument.
    for (auto _ : state)
        InterpolateActive(100, *src, *out);
}
BENCHMARK(InterpolateActive)->Unit(benchmark::kMicrosecond);

void ToPoints(benchmark::State& state)
{
    auto src = fullPicture();
    auto out = std::make_unique<C3DObject>();
    for (auto _ : state)
        ToPoints(*src, *out);
}
BENCHMARK(ToPoints)->Unit(benchmark::kMicrosecond);

} // namespace

// The profile folder is redirected before Initialize and outlives every benchmark, so the settings
// code only ever sees the temporary folder.
int main(int argc, char** argv)
{
    QTemporaryDir profile; // never touch the user's settings
    Profile::setStorageFolder(profile.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
