// Cost of laying out texts with DrawGlyphText, without a GL driver behind it.

#include "glyphs/DrawGlyphText.h"
#include "glyphs/GlyphTable.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {
float g_sink = 0.f;
long g_vertices = 0;
} // namespace

extern "C" {
void GLAPIENTRY glDisable(GLenum) {}
void GLAPIENTRY glEnable(GLenum) {}
void GLAPIENTRY glBegin(GLenum) {}
void GLAPIENTRY glEnd() {}
void GLAPIENTRY glColor4d(GLdouble, GLdouble, GLdouble, GLdouble) {}
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    g_sink += x + y + z;
    ++g_vertices;
}
}

namespace {

// The preview's two point-count labels, as drawn once per frame.
void BM_PointCountLabels(benchmark::State& state)
{
    const std::string output = "Points Output :   12345";
    const std::string preview = "Points Preview:   67890";
    for (auto _ : state) {
        DrawGlyphText(output.data(), int(output.size()), -0.99f, 0.99f, 0.f, 0.05f, 1, 0.75, 0.5,
                      0);
        DrawGlyphText(preview.data(), int(preview.size()), -0.99f, 0.92f, 0.f, 0.05f, 1, 0.75, 0.5,
                      0);
    }
    benchmark::DoNotOptimize(g_sink);
    state.counters["vertices/frame"] = double(g_vertices) / double(state.iterations());
}
BENCHMARK(BM_PointCountLabels);

// Every glyph of the set once: 7425 vertices.
void BM_WholeSet(benchmark::State& state)
{
    std::string all;
    for (const GlyphRecord& g : GlyphTable)
        all += char(g.code);
    g_vertices = 0;
    for (auto _ : state)
        DrawGlyphText(all.data(), int(all.size()), 0.f, 0.f, 0.f, 0.01f, 1, 1, 1, 1);
    benchmark::DoNotOptimize(g_sink);
    state.SetItemsProcessed(g_vertices);
}
BENCHMARK(BM_WholeSet);

} // namespace

BENCHMARK_MAIN();
