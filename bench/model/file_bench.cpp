// Reading and writing PIC files of 10000 points and ANI files of 100 frames
// of 10000 points.

#include "model/Animation.h"
#include "model/C3DObject.h"

#include "platform/Archive.h"
#include "platform/Profile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Points at the temporary directory owned by main, which sets it before any benchmark runs; every
// benchmark builds its file path from it, so it is only valid while main's directory is alive.
QTemporaryDir* g_dir = nullptr;

// Points trace a curve with x and y inside 0.1 to 0.9 and z fixed at 0.5, colors cycle through 64
// values, and points 0, 50, 100 and so on are blank, so the saved file carries varied fields.
std::unique_ptr<C3DObject> fullPicture()
{
    auto o = std::make_unique<C3DObject>();
    for (int i = 0; i < C3DObject::kMaxPoints; ++i) {
        C3DPoint p(0.5 + 0.4 * std::cos(i * 0.01), 0.5 + 0.4 * std::sin(i * 0.013), 0.5);
        p.Color = i % 64;
        p.Blank = i % 50 == 0;
        o->AppendPoint(p);
    }
    return o;
}

// One frame whose points differ only in x, from 0 to 9999, is copied 100 times; the counts are set
// by hand to match the vector sizes.
CAnimation hundredFrames()
{
    CAnimation a;
    CPicture frame;
    frame.m_nCount = 10000;
    frame.m_points.resize(10000);
    for (int k = 0; k < 10000; ++k)
        frame.m_points[std::size_t(k)].x = quint16(k);
    a.m_pictures.assign(100, frame);
    a.m_nCount = 100;
    return a;
}

void PicSave(benchmark::State& state)
{
    // The picture is built once outside the loop, so only saving is timed; every iteration writes
    // the same path.
    auto o = fullPicture();
    const QString path = g_dir->filePath("bench.pic");
    for (auto _ : state)
        o->SaveFile(path);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(PicSave)->Unit(benchmark::kMillisecond);

void PicLoad(benchmark::State& state)
{
    auto o = fullPicture();
    const QString path = g_dir->filePath("bench.pic");
    // Written once before the loop so that the timed loop holds only loading, each load going into
    // the same object.
    o->SaveFile(path);
    for (auto _ : state)
        o->LoadFile(path);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(PicLoad)->Unit(benchmark::kMillisecond);

void AniSave(benchmark::State& state)
{
    const CAnimation a = hundredFrames();
    const QString path = g_dir->filePath("bench.ani");
    for (auto _ : state)
        Archive::storeFile(path, [&](Archive& ar) { a.Write(ar); });
    // Items count points: iterations times 100 frames times 10000 points each.
    state.SetItemsProcessed(state.iterations() * 100 * 10000);
}
BENCHMARK(AniSave)->Unit(benchmark::kMillisecond);

void AniLoad(benchmark::State& state)
{
    // Not const, unlike in AniSave, because Read fills it on every iteration.
    CAnimation a = hundredFrames();
    const QString path = g_dir->filePath("bench.ani");
    Archive::storeFile(path, [&](Archive& ar) { a.Write(ar); });
    for (auto _ : state)
        Archive::loadFile(path, [&](Archive& ar) { a.Read(ar); });
    state.SetItemsProcessed(state.iterations() * 100 * 10000);
}
BENCHMARK(AniLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    g_dir = &dir;
    // The storage folder is redirected before Initialize so that no benchmark run writes to the
    // user's own profile; dir outlives the whole run, keeping g_dir valid.
    Profile::setStorageFolder(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
