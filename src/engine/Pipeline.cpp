#include "engine/Pipeline.h"

#include <algorithm>
#include <cmath>

namespace halvern {

namespace {

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

// x' = m[0] * p + m[0][3], and so on: a 3D affine map.
struct Affine3 {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

// a after b.
Affine3 compose(const Affine3& a, const Affine3& b)
{
    Affine3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? a.m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    }
    return r;
}

bool isNeutral(const Transform& t)
{
    for (int k = 0; k < 3; ++k)
        if (t.pre[k] != 0 || t.post[k] != 0 || t.angle[k] != 180 || t.scale[k] != 1)
            return false;
    return true;
}

Affine3 transformMatrix(const Transform& t)
{
    auto rad = [](double deg) { return (deg - 180.0) * kPi / 180.0; };
    const double ca = std::cos(rad(t.angle[0])), sa = std::sin(rad(t.angle[0]));
    const double cb = std::cos(rad(t.angle[1])), sb = std::sin(rad(t.angle[1]));
    const double cc = std::cos(rad(t.angle[2])), sc = std::sin(rad(t.angle[2]));
    Affine3 pre, rx, ry, rz, scale, post;
    for (int k = 0; k < 3; ++k) {
        pre.m[k][3] = t.pre[k];
        post.m[k][3] = t.post[k];
        scale.m[k][k] = t.scale[k];
    }
    rx.m[1][1] = ca, rx.m[1][2] = -sa, rx.m[2][1] = sa, rx.m[2][2] = ca;
    ry.m[0][0] = cb, ry.m[0][2] = sb, ry.m[2][0] = -sb, ry.m[2][2] = cb;
    rz.m[0][0] = cc, rz.m[0][1] = -sc, rz.m[1][0] = sc, rz.m[1][1] = cc;
    Affine3 r = compose(rz, compose(ry, rx));
    return compose(post, compose(scale, compose(r, pre)));
}

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine2 {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
};

Affine2 compose(const Affine2& p, const Affine2& q)
{
    return {p.a * q.a + p.b * q.d, p.a * q.b + p.b * q.e, p.a * q.c + p.b * q.f + p.c,
            p.d * q.a + p.e * q.d, p.d * q.b + p.e * q.e, p.d * q.c + p.e * q.f + p.f};
}

Affine2 worldMatrix(const World& w)
{
    const Affine2 size{w.sizeX, 0, 0, 0, w.sizeY, 0};
    const Affine2 shearX{1, w.shearX, 0, 0, 1, 0};
    const Affine2 shearY{1, 0, 0, w.shearY, 1, 0};
    const double r = w.rotation * kPi / 180.0;
    const Affine2 rotate{std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0};
    const Affine2 shift{1, 0, double(w.shiftX), 0, 1, double(w.shiftY)};
    return compose(shift, compose(rotate, compose(shearY, compose(shearX, size))));
}

Affine2 globalMatrix(const GlobalSettings& g)
{
    Affine2 m;
    if (g.swapXY)
        m = {0, 1, 0, 1, 0, 0};
    const Affine2 invert{g.invertX ? -1.0 : 1.0, 0, 0, 0, g.invertY ? -1.0 : 1.0, 0};
    const Affine2 size{g.sizeX, 0, 0, 0, g.sizeY, 0};
    const Affine2 move{1, 0, g.moveX * 32768.0, 0, 1, g.moveY * 32768.0};
    return compose(move, compose(size, compose(invert, m)));
}

// Laser channel levels to the shown colour (0..255 per component, gain
// applied, not yet clamped), with the settings prepared once per frame.
class Shader {
public:
    Shader(const GlobalSettings& g, double gain) : m_gain(gain * 255.0)
    {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < kChannelCount; ++k)
                m_weight[row][k] = g.weight[row][k] / 255.0;
            m_min[row] = g.minimum[row];
            m_span[row] = g.maximum[row] - g.minimum[row];
            m_mapped = m_mapped || m_min[row] != 0 || m_span[row] != 1;
        }
        m_analog = g.analogBlanking;
    }

    // channels: the first `count` levels; the rest are 0.
    void operator()(const std::uint8_t* channel, int count, double rgb[3]) const
    {
        double out[4];
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < count; ++k)
                s += m_weight[row][k] * channel[k];
            s = unit(s);
            if (m_mapped && s > 0)
                s = unit(m_min[row] + s * m_span[row]);
            out[row] = s;
        }
        // The intensity line switches the beam; only analog blanking dims with it.
        const double line = m_analog ? out[kIntensity] : (out[kIntensity] > 0 ? 1.0 : 0.0);
        const double k = line * m_gain;
        rgb[0] = out[0] * k;
        rgb[1] = out[1] * k;
        rgb[2] = out[2] * k;
    }

private:
    // 0..1, with NaN as 0.
    static double unit(double v) { return v > 0 ? (v < 1 ? v : 1.0) : 0.0; }

    double m_weight[4][kChannelCount];
    double m_min[4], m_span[4];
    bool m_mapped = false, m_analog = false;
    double m_gain;
};

int nearestTrueColor(const GlobalSettings& g, std::uint8_t r, std::uint8_t gr, std::uint8_t b)
{
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < kTrueColorCount; ++i) {
        const TrueColorEntry& e = g.trueColor[std::size_t(i)];
        const int dr = int(r) - e.r, dg = int(gr) - e.g, db = int(b) - e.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance)
            bestDistance = d, best = i;
    }
    return best;
}

struct Processed {
    int x, y;
    double z;
    double r, g, b;
    std::uint8_t r8, g8, b8; // the shown colour, 0 when dark
    bool lit;
    std::uint8_t repeats;
};

struct StreamPoint {
    int x, y;
    std::uint8_t r, g, b, lit;
    std::uint8_t sub;
};

std::uint8_t toByte(double v)
{
    v = v > 0 ? (v < 255 ? v : 255.0) : 0.0; // NaN gives 0
    return std::uint8_t(v + 0.5);
}

// Rounds to the nearest field position, halves away from zero.
int toField(double v)
{
    if (!(v > -32768.5))
        return -32768; // NaN gives the edge too
    if (v >= 32767)
        return 32767;
    return int(v >= 0 ? v + 0.5 : v - 0.5);
}

// Steps 1 to 11 of Pipeline.h for one sub-index's frame.
void processFrame(const Track& track, const SubOutput& sub, const Frame& frame,
                  std::vector<Processed>& out)
{
    const GlobalSettings& g = track.global;
    const World& world = track.worlds[sub.world];

    Affine3 m;
    bool transformed = false;
    for (const Transform& t : sub.transforms) {
        if (isNeutral(t))
            continue;
        m = compose(transformMatrix(t), m);
        transformed = true;
    }
    const Affine2 plane = compose(globalMatrix(g), worldMatrix(world));
    const Shader shade(g, clamp01(g.intensity) * clamp01(world.intensity));
    const bool trueColor = (sub.flags & kFlagTrueColor) != 0;
    const bool depthCue = (sub.flags & kFlagDepthCue) != 0;
    const bool hiddenSurface = (sub.flags & kFlagHiddenSurface) != 0;
    const double v = sub.pipeline;

    double paletteRgb[kPaletteSize][3];
    if (!trueColor)
        for (int i = 0; i < kPaletteSize; ++i)
            shade(track.outputPalette[std::size_t(i)].channel, kChannelCount, paletteRgb[i]);

    double zone[2][4];
    for (int k = 0; k < 2; ++k) {
        zone[k][0] = std::min(g.zone[k][0], g.zone[k][2]);
        zone[k][1] = std::min(g.zone[k][1], g.zone[k][3]);
        zone[k][2] = std::max(g.zone[k][0], g.zone[k][2]);
        zone[k][3] = std::max(g.zone[k][1], g.zone[k][3]);
    }
    const bool wholeField = zone[0][0] <= 0 && zone[0][1] <= 0 && zone[0][2] >= 1 &&
                            zone[0][3] >= 1 && g.zoneIntensity[0] >= 1;

    std::uint32_t lastKey = 0xFFFFFFFF;
    double lastRgb[3] = {0, 0, 0};
    bool hidden = false;
    double prevZ = 0;

    out.resize(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const Point& p = frame[i];
        double x = p.x, y = p.y, z = p.z;
        if (transformed) {
            const double tx = m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3];
            const double ty = m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3];
            const double tz = m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3];
            x = tx, y = ty, z = tz;
        }
        z *= world.sizeZ;

        bool dark = p.blank();
        if (hiddenSurface) {
            if (!p.flag()) {
                hidden = i > 0 && z - prevZ < 0;
                dark = true;
            } else if (hidden) {
                dark = true;
            }
        }
        prevZ = z;

        if (v > 0) {
            const double f = v / std::max(v - z, v / 20.0);
            x *= f;
            y *= f;
        }
        Processed& q = out[i];
        q.x = toField(plane.a * x + plane.b * y + plane.c);
        q.y = toField(plane.d * x + plane.e * y + plane.f);
        q.z = z;
        q.repeats = std::uint8_t(p.repeats());

        double rgb[3];
        if (trueColor) {
            const std::uint32_t key =
                (std::uint32_t(p.attr[2]) << 16) | (std::uint32_t(p.attr[3]) << 8) | p.attr[4];
            if (key != lastKey) {
                if (g.trueColorEnabled) {
                    const int e = nearestTrueColor(g, p.attr[2], p.attr[3], p.attr[4]);
                    shade(g.trueColor[std::size_t(e)].channel, kChannelCount, lastRgb);
                } else {
                    shade(p.attr + 2, 3, lastRgb); // C1..C3 from R, G, B
                }
                lastKey = key;
            }
            std::copy(lastRgb, lastRgb + 3, rgb);
        } else {
            std::copy(paletteRgb[p.color()], paletteRgb[p.color()] + 3, rgb);
        }

        double factor = 1.0;
        if (!wholeField) {
            const double fx = (q.x + 32768.0) / 65535.0, fy = (q.y + 32768.0) / 65535.0;
            double best = -1;
            for (int k = 0; k < 2; ++k)
                if (fx >= zone[k][0] && fx <= zone[k][2] && fy >= zone[k][1] && fy <= zone[k][3])
                    best = std::max(best, clamp01(g.zoneIntensity[k]));
            if (best < 0)
                dark = true;
            else
                factor = best;
        }
        if (depthCue)
            factor *= 0.25 + 0.75 * clamp01((z + 32768.0) / 65535.0);
        q.r = rgb[0] * factor;
        q.g = rgb[1] * factor;
        q.b = rgb[2] * factor;
        q.lit = !dark && (toByte(q.r) | toByte(q.g) | toByte(q.b)) != 0;
    }

    if (sub.flags & kFlagSoftColor) {
        for (std::size_t i = out.size(); i-- > 1;) {
            Processed& q = out[i];
            const Processed& prev = out[i - 1];
            if (q.lit && prev.lit) {
                // The previous colour as it was before its own softening.
                q.r = (q.r + prev.r) / 2;
                q.g = (q.g + prev.g) / 2;
                q.b = (q.b + prev.b) / 2;
            }
        }
    }
    if (sub.flags & kFlagSoftBlank) {
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i) {
            Processed& q = out[i];
            if (q.lit && (i == 0 || !out[i - 1].lit || i + 1 == n || !out[i + 1].lit)) {
                q.r /= 2;
                q.g /= 2;
                q.b /= 2;
            }
        }
    }
    for (Processed& q : out) {
        q.r8 = q.lit ? toByte(q.r) : 0;
        q.g8 = q.lit ? toByte(q.g) : 0;
        q.b8 = q.lit ? toByte(q.b) : 0;
    }
}

// The extra dwell of a corner (see Pipeline.h). With a positive exponent the
// curve rises with the angle, so the angle at which each further repeat
// starts is found once per frame and a corner only compares its cosine.
class CornerDwell {
public:
    explicit CornerDwell(const Track& t)
        : m_maxRepeats(std::min(t.optimize[0], 255)), m_exponent(t.optimize[1] / 20.0),
          m_scale(t.optimize[2])
    {
        const double minLength = std::max(t.optimize[3], 0) * 65.535;
        m_minLength2 = minLength * minLength;
        if (m_maxRepeats <= 0)
            return;
        if (m_exponent <= 0) {
            m_direct = true;
            return;
        }
        m_top = int(std::min<double>(m_maxRepeats, std::floor(std::max(m_scale, 0.0))));
        for (int k = 1; k <= m_top; ++k) {
            const double angle = 100.0 * std::pow(k / m_scale, 1.0 / m_exponent);
            m_cos[k - 1] = std::cos(angle * kPi / 180.0);
        }
    }

    int operator()(const Processed& prev, const Processed& p, const Processed& next) const
    {
        if (m_top == 0 && !m_direct)
            return 0;
        const double ux = p.x - prev.x, uy = p.y - prev.y;
        const double vx = next.x - p.x, vy = next.y - p.y;
        const double lu2 = ux * ux + uy * uy, lv2 = vx * vx + vy * vy;
        if (lu2 == 0 || lv2 == 0 || lu2 < m_minLength2 || lv2 < m_minLength2)
            return 0;
        const double cosine = std::clamp((ux * vx + uy * vy) / std::sqrt(lu2 * lv2), -1.0, 1.0);
        if (!m_direct) {
            int k = 0;
            while (k < m_top && cosine <= m_cos[k])
                ++k;
            return k;
        }
        const double angle = std::min(std::acos(cosine) * 180.0 / kPi, 100.0);
        const double r = std::pow(angle / 100.0, m_exponent) * m_scale;
        if (!(r > 0))
            return 0;
        return int(std::min({std::trunc(r), double(m_maxRepeats), 255.0}));
    }

private:
    int m_maxRepeats;
    double m_exponent, m_scale;
    double m_minLength2 = 0;
    bool m_direct = false;
    int m_top = 0;
    double m_cos[255] = {};
};

// Puts out the frame's points; true when it led its lit first point in with
// a dark output.
bool emitFrame(const Track& track, const SubOutput& sub, int subIndex,
               const std::vector<Processed>& points, std::vector<StreamPoint>& stream)
{
    const GlobalSettings& g = track.global;
    const bool optimize = (sub.flags & kFlagOptimize) != 0;
    const Blanking& bl = sub.blanking;
    const CornerDwell dwell(track);
    // Puts out the position of `at` in the colour of `colour`.
    auto emitAt = [&](const Processed& at, const Processed& colour, bool lit, int times) {
        const StreamPoint s{at.x,
                            at.y,
                            lit ? colour.r8 : std::uint8_t(0),
                            lit ? colour.g8 : std::uint8_t(0),
                            lit ? colour.b8 : std::uint8_t(0),
                            std::uint8_t(lit ? 1 : 0),
                            std::uint8_t(subIndex)};
        for (int k = 0; k < times && int(stream.size()) < kMaxBufferPoints; ++k)
            stream.push_back(s);
    };
    auto emit = [&](const Processed& p, bool lit, int times) { emitAt(p, p, lit, times); };
    // The dwell where a stroke starts: dark outputs, then lit ones in the
    // colour of the stroke's first lit point.
    auto strokeStart = [&](const Processed& at, const Processed& first) {
        emit(at, false, bl.preOff);
        emitAt(at, first, true, bl.preOn);
    };

    bool leadIn = false;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n && int(stream.size()) < kMaxBufferPoints; ++i) {
        const Processed& p = points[i];
        const bool nextLit = i + 1 < n && points[i + 1].lit;
        if (i == 0 && p.lit) {
            // The frame starts with a stroke, which starts on its first point.
            // The beam arrives there dark, from an earlier sub-index's frame
            // or from the end of the stream as it repeats, unless the
            // pre-blanking puts it there dark already.
            if (!(optimize && bl.preOff > 0)) {
                emit(p, false, 1);
                leadIn = true;
            }
            if (optimize)
                strokeStart(p, p);
        }
        emit(p, p.lit, 1 + g.repeatMap[p.repeats]);
        if (!optimize)
            continue;
        if (p.lit && i > 0 && nextLit)
            emit(p, true, dwell(points[i - 1], p, points[i + 1]));
        if (p.lit && !nextLit) {
            emit(p, true, bl.postOn);
            emit(p, false, bl.postOff);
        }
        if (!p.lit && nextLit)
            strokeStart(p, points[i + 1]);
    }
    return leadIn;
}

bool samePlace(const StreamPoint& a, const StreamPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The longest move per output point, drawn and blanked, of each sub-index at
// the track's point rate.
struct MoveSteps {
    double drawn[kSubCount], blanked[kSubCount];

    explicit MoveSteps(const Track& track)
    {
        double rate = std::max<int>(track.pointRate, 1);
        if (track.global.pointRateFactor > 0)
            rate *= track.global.pointRateFactor;
        for (int s = 0; s < kSubCount; ++s) {
            const Blanking& bl = track.subs[std::size_t(s)].blanking;
            drawn[s] = std::max(1.0, bl.maxdistDrawn * 25.0 / rate);
            blanked[s] = std::max(1.0, bl.maxdistBlanked * 25.0 / rate);
        }
    }

    // Intermediate points of the move a -> b.
    int operator()(const StreamPoint& a, const StreamPoint& b) const
    {
        const double step = b.lit ? drawn[b.sub] : blanked[b.sub];
        const double d = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        if (d <= step)
            return 0;
        return int(std::min(std::ceil(d / step) - 1.0, double(kMaxBufferPoints)));
    }
};

void pushVisual(std::vector<VisualPoint>& visual, int x, int y, bool lit, std::uint8_t r,
                std::uint8_t g, std::uint8_t b)
{
    if (int(visual.size()) >= kMaxBufferPoints)
        return;
    visual.push_back(lit ? VisualPoint{x, y, 0, r, g, b} : VisualPoint{x, y, kAttrBlank, 0, 0, 0});
}

// The positions a + (b - a) * k / parts for k = 1..steps: with parts =
// steps + 1 the points between a and b, with parts = steps the last is b.
void interpolate(std::vector<VisualPoint>& visual, const StreamPoint& a, const StreamPoint& b,
                 int steps, int parts, bool lit)
{
    for (int k = 1; k <= steps && int(visual.size()) < kMaxBufferPoints; ++k) {
        const double t = double(k) / parts;
        pushVisual(visual, int(std::lround(a.x + (b.x - a.x) * t)),
                   int(std::lround(a.y + (b.y - a.y) * t)), lit, b.r, b.g, b.b);
    }
}

} // namespace

void renderTrack(Track& track)
{
    static std::vector<Processed> processed;
    static std::vector<StreamPoint> stream;
    stream.clear();

    bool leadIn = false; // the stream starts with a dark lead-in
    for (int s = 0; s < kSubCount; ++s) {
        const SubOutput& sub = track.subs[std::size_t(s)];
        if (!sub.hasFrame)
            continue;
        const auto it = track.frames.find(sub.frame);
        if (it == track.frames.end())
            continue;
        processFrame(track, sub, it->second, processed);
        const bool first = stream.empty();
        if (emitFrame(track, sub, s, processed, stream) && first)
            leadIn = true;
    }
    // Where the stream ends on its first point (a beam, a closed shape) the
    // beam does not move back, and a dark lead-in would only dim it. A full
    // stream is cut off, so its end says nothing of the move back.
    if (leadIn && stream.size() > 1 && int(stream.size()) < kMaxBufferPoints &&
        samePlace(stream.back(), stream.front()))
        stream.erase(stream.begin());
    const bool movesBack = !stream.empty() && !samePlace(stream.back(), stream.front());

    track.preview.resize(stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const StreamPoint& s = stream[i];
        track.preview[i] = {
            std::uint16_t(s.x + 32768), std::uint16_t(32767 - s.y), s.lit, s.r, s.g, s.b};
    }

    const bool listening = engine().visualiserListening();
    const MoveSteps moveSteps(track);
    track.visual.clear();
    std::int64_t total = std::int64_t(stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const StreamPoint& b = stream[i];
        if (i > 0) {
            const StreamPoint& a = stream[i - 1];
            const int steps = moveSteps(a, b);
            total += steps;
            if (listening && steps > 0)
                interpolate(track.visual, a, b, steps, steps + 1, b.lit != 0);
        }
        if (listening)
            pushVisual(track.visual, b.x, b.y, b.lit != 0, b.r, b.g, b.b);
    }
    if (movesBack && track.toStartPoints > 0) {
        total += track.toStartPoints;
        if (listening) {
            // The last of them is on the first point, so that the beam
            // arrives there dark also where the frame starts lit.
            interpolate(track.visual, stream.back(), stream.front(), track.toStartPoints,
                        track.toStartPoints, false);
        }
    }
    track.interpolatedCount = int(std::min<std::int64_t>(total, kMaxBufferPoints));

    NullDevice& device = track.device;
    if (track.session && track.output && track.shutter > 0 && !track.beamParking) {
        ++device.framesSent;
        device.lastPointCount = track.interpolatedCount;
    } else {
        device.lastPointCount = 0;
    }
}

} // namespace halvern
