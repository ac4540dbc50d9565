#include "laser/PreviewGeometry.h"

#include "laser/OpenGLSetting.h"

namespace {

PreviewVertex vertex(double x, double y, double z, const PreviewSample& colour, float alpha)
{
    return {float(x),           float(y), float(z), float(colour.red), float(colour.green),
            float(colour.blue), alpha};
}

} // namespace

void PreviewGeometry::build(const std::vector<PreviewSample>& samples, const OpenGLSetting& setting,
                            double depth, Passes passes)
{
    m_vertices.clear();
    m_strips.clear();
    m_fans = m_beamLines = m_points = {};
    // At most eight vertices a point: three of a fan, two of a beam line, a
    // strip's leading vertex and its own, one dwell point.
    m_vertices.reserve(samples.size() * 8);
    if (passes.beam) {
        buildFans(samples, depth, float(setting.m_dTriangleAlpha));
        buildBeamLines(samples, depth, setting.m_bBeamLineFog != 0, float(setting.m_dTriangleAlpha),
                       float(setting.m_dBeamLineAlpha));
    }
    if (passes.graphic) {
        buildScreenLines(samples, float(setting.m_dScreenLineAlpha));
        buildScreenPoints(samples, float(setting.m_dPointAlpha));
    }
}

void PreviewGeometry::buildFans(const std::vector<PreviewSample>& samples, double depth,
                                float alpha)
{
    // Every lit point adds the triangle origin - point - previous point; as
    // separate triangles rather than one fan around the origin, the same
    // pixels without the empty triangles a fan makes between triples.
    const int first = int(m_vertices.size());
    double prevX = 0.0, prevY = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const PreviewSample& p = samples[i];
        const double px = p.x * depth, py = p.y * depth;
        if (p.lit && i > 0) {
            m_vertices.push_back(vertex(0.0, 0.0, 0.0, p, alpha));
            m_vertices.push_back(vertex(px, py, depth, p, alpha));
            m_vertices.push_back(vertex(prevX, prevY, depth, p, alpha));
        }
        prevX = px;
        prevY = py;
    }
    m_fans = rangeFrom(first);
}

void PreviewGeometry::buildBeamLines(const std::vector<PreviewSample>& samples, double depth,
                                     bool fog, float dwellAlpha, float alpha)
{
    const int first = int(m_vertices.size());
    // Without fog the beams lie in the plane of the origin.
    const double z = fog ? depth : 0.0;
    double prevX = 0.0, prevY = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const PreviewSample& p = samples[i];
        const double px = p.x * depth, py = p.y * depth;
        if (p.lit) {
            // A beam that dwells on one spot shows as faint as the fans. The
            // buffer repeats: the first sample comes after the last.
            const PreviewSample& last = samples.back();
            const bool dwell = i > 0 ? px == prevX && py == prevY : p.x == last.x && p.y == last.y;
            const float a = dwell ? dwellAlpha : alpha;
            m_vertices.push_back(vertex(0.0, 0.0, 0.0, p, a));
            m_vertices.push_back(vertex(px, py, z, p, a));
        }
        prevX = px;
        prevY = py;
    }
    m_beamLines = rangeFrom(first);
}

void PreviewGeometry::buildScreenLines(const std::vector<PreviewSample>& samples, float alpha)
{
    // Each lit run is one strip that starts where the beam was when it came
    // on; a strip of fewer than two vertices draws nothing and is left out.
    int stripStart = int(m_vertices.size());
    auto endStrip = [&] {
        const PreviewRange strip = rangeFrom(stripStart);
        if (strip.count >= 2)
            m_strips.push_back(strip);
        else
            m_vertices.resize(std::size_t(stripStart));
        stripStart = int(m_vertices.size());
    };
    bool prevLit = false;
    double prevSX = 0.0, prevSY = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const PreviewSample& p = samples[i];
        const double sx = p.x * 0.5, sy = p.y * 0.5;
        if (!p.lit && prevLit) {
            endStrip();
        } else if (p.lit) {
            if (!prevLit && i > 0)
                m_vertices.push_back(vertex(prevSX, prevSY, 0.5, p, alpha));
            m_vertices.push_back(vertex(sx, sy, 0.5, p, alpha));
        }
        prevLit = p.lit != 0;
        prevSX = sx;
        prevSY = sy;
    }
    endStrip();
}

void PreviewGeometry::buildScreenPoints(const std::vector<PreviewSample>& samples, float alpha)
{
    // Dots where a lit beam dwells (a position repeated) and at the last lit
    // position before the beam goes off, in that position's colour.
    const int first = int(m_vertices.size());
    // The buffer repeats: a lit first sample on the last one's spot dwells
    // there (a beam, the seam of a closed shape).
    if (!samples.empty() && samples.front().lit && samples.front().x == samples.back().x &&
        samples.front().y == samples.back().y)
        m_vertices.push_back(
            vertex(samples.front().x * 0.5, samples.front().y * 0.5, 0.5, samples.front(), alpha));
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const PreviewSample& p = samples[i];
        const PreviewSample& prev = samples[i - 1];
        const double sx = p.x * 0.5, sy = p.y * 0.5;
        const double prevSX = prev.x * 0.5, prevSY = prev.y * 0.5;
        if (p.lit) {
            if (sx == prevSX && sy == prevSY)
                m_vertices.push_back(vertex(sx, sy, 0.5, p, alpha));
        } else if (prev.lit) {
            m_vertices.push_back(vertex(prevSX, prevSY, 0.5, prev, alpha));
        }
    }
    m_points = rangeFrom(first);
}
