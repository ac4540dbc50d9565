#pragma once
// The beam geometry of one scanner's preview frame: the vertices of the four
// passes (beam fans, beam lines, screen lines, dwell points) built in one walk
// over the engine's preview buffer into one array, which the passes then draw
// with vertex and colour arrays. Coordinates and colours are the floats that
// OpenGL would have made of the doubles given point by point, so the frame's
// pixels do not depend on how it is handed over.

#include <cstdint>
#include <utility>
#include <vector>

struct OpenGLSetting;

struct PreviewVertex {
    float x, y, z;
    float red, green, blue, alpha;
};

// A run of vertices of the shared array.
struct PreviewRange {
    int first = 0;
    int count = 0;
};

struct PreviewSample {
    double x, y; // scene position at depth 1, scale applied
    double red, green, blue;
    std::uint8_t lit;
};

class PreviewGeometry {
public:
    // Which passes to build (the others stay empty).
    struct Passes {
        bool beam = false;    // fans and beam lines
        bool graphic = false; // screen lines and points
    };

    // Rebuilds from the samples of one frame; depth is the beam length.
    void build(const std::vector<PreviewSample>& samples, const OpenGLSetting& setting,
               double depth, Passes passes);

    const std::vector<PreviewVertex>& vertices() const { return m_vertices; }
    PreviewRange fans() const { return m_fans; }
    PreviewRange beamLines() const { return m_beamLines; }
    // One line strip per lit run, each with at least two vertices.
    const std::vector<PreviewRange>& screenStrips() const { return m_strips; }
    PreviewRange screenPoints() const { return m_points; }

private:
    void buildFans(const std::vector<PreviewSample>& samples, double depth, float alpha);
    void buildBeamLines(const std::vector<PreviewSample>& samples, double depth, bool fog,
                        float dwellAlpha, float alpha);
    void buildScreenLines(const std::vector<PreviewSample>& samples, float alpha);
    void buildScreenPoints(const std::vector<PreviewSample>& samples, float alpha);
    PreviewRange rangeFrom(int first) const { return {first, int(m_vertices.size()) - first}; }

    std::vector<PreviewVertex> m_vertices;
    PreviewRange m_fans, m_beamLines, m_points;
    std::vector<PreviewRange> m_strips;
};
