// Recolouring points: gradient, accent dwell, rainbow from the engine's
// palette, and painting in the current colour.

#include "model/C3DObject.h"

#include "model/Bspline.h"
#include "model/ProfileKeys.h"

#include "engine/halvern.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr int kRainbowEntries = 63;
constexpr int kAccentCopies = 9;
constexpr int kAccentTail = 4;

struct Rgb {
    int r, g, b;
};

Rgb splitColor(std::uint32_t value)
{
    return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

void activeRange(const C3DObject& o, int& first, int& last)
{
    first = last = 0;
    for (int i = 1; i <= o.m_nCount; ++i) {
        if (o.m_points[i].Active) {
            if (!first)
                first = i;
            last = i;
        }
    }
}

// Evenly spaced default points between a and b, as the interpolation makes
// them, appended to out; at most room of them. Returns how many went in.
int fillSegment(const C3DPoint& a, const C3DPoint& b, double step, int room, C3DObject& out)
{
    if (b.Blank)
        return 0;
    const double stepsReal = std::trunc(a.Distance3D(b) / step);
    const int steps = stepsReal > 0 ? int(std::min<double>(stepsReal, C3DObject::kMaxPoints)) : 0;
    int added = 0;
    for (int s = 1; s < steps && added < room; ++s, ++added) {
        C3DPoint p;
        p.X = a.X + (b.X - a.X) * s / steps;
        p.Y = a.Y + (b.Y - a.Y) * s / steps;
        p.Z = a.Z + (b.Z - a.Z) * s / steps;
        p.Repeats = 0;
        out.AppendPoint(p);
    }
    return added;
}

unsigned char channel(double v)
{
    return static_cast<unsigned char>(std::clamp(std::trunc(v), 0.0, 255.0));
}

} // namespace

double ReadInterpolateDistance()
{
    const int stored = Profile::getInt(keys::kInterpolate, QStringLiteral("Distance"), 100);
    return double(static_cast<std::uint32_t>(stored));
}

void C3DObject::ColorGradient(const ColorChooser& choose)
{
    int first, last;
    activeRange(*this, first, last);
    if (!first) {
        MessageRequest r;
        r.text = QStringLiteral("Please mark Start/Endpoint as active Point.");
        MessageBox::show(r);
        return;
    }
    const std::optional<std::uint32_t> start = choose(QStringLiteral("Choose Startcolor"));
    if (!start)
        return;
    const std::optional<std::uint32_t> end = choose(QStringLiteral("Choose Endcolor"));
    if (!end)
        return;
    const Rgb c1 = splitColor(*start), c2 = splitColor(*end);
    const int dR = c2.r - c1.r, dG = c2.g - c1.g, dB = c2.b - c1.b;

    // Fill the segments first..last, counted before any insertion. A stored
    // distance outside 1..4096 is held there, so it can never divide by zero.
    // The picture is rebuilt in one pass (inserting point by point would move
    // the whole tail each time); the new points take only the room that is
    // left, so every old point stays.
    const double step = clampInterpolateDistance(ReadInterpolateDistance()) / 4096;
    auto filled = std::make_unique<C3DObject>();
    int room = kMaxPoints - m_nCount;
    for (int k = 1; k <= m_nCount; ++k) {
        filled->AppendPoint(m_points[k]);
        if (k >= first && k < last)
            room -= fillSegment(m_points[k], m_points[k + 1], step, room, *filled);
    }
    std::copy(filled->m_points + 1, filled->m_points + filled->m_nCount + 1, m_points + 1);
    m_nCount = filled->m_nCount;

    // The inserted points are not active, so the range now holds them.
    activeRange(*this, first, last);
    const int span = last - first;
    const int startAt = first > 1 ? first + 1 : first;
    for (int j = startAt; j <= last; ++j) {
        // A range of one point (span 0) takes the start colour.
        const double t = span > 0 ? double(j - startAt) / span : 0.0;
        C3DPoint& p = m_points[j];
        p.R = channel(c1.r + dR * t);
        p.G = channel(c1.g + dG * t);
        p.B = channel(c1.b + dB * t);
    }
}

void C3DObject::Accent(const ColorChooser& choose)
{
    if (m_nCount < 2)
        return;
    const std::optional<std::uint32_t> chosen = choose(QStringLiteral("Choose Accent Color"));
    if (!chosen)
        return;
    const Rgb accent = splitColor(*chosen);
    // Rebuilt in one pass; the copies take only the room that is left, in the
    // order they would be inserted, so every old point stays.
    auto out = std::make_unique<C3DObject>();
    int room = kMaxPoints - m_nCount;
    for (int i = 1; i <= m_nCount; ++i) {
        const C3DPoint& p = m_points[i];
        if (p.Active && !p.Blank) {
            // Drawn once in its own colour, 9 times in the accent colour, then
            // 5 times in its own colour again (the point itself last).
            C3DPoint lit = p;
            lit.SetRGB(accent.r, accent.g, accent.b);
            for (int c = 0; c < kAccentCopies + 1 + kAccentTail && room > 0; ++c, --room)
                out->AppendPoint(c >= 1 && c <= kAccentCopies ? lit : p);
        }
        out->AppendPoint(p);
    }
    std::copy(out->m_points + 1, out->m_points + out->m_nCount + 1, m_points + 1);
    m_nCount = out->m_nCount;
}

void C3DObject::Rainbow()
{
    const int track = 1;
    const std::uint8_t buffer = 0;
    int usable = 0;
    for (; usable < kRainbowEntries; ++usable) {
        std::uint8_t r = 0, g = 0, b = 0;
        displaygetcolorbufferrgb(track, buffer, std::uint8_t(usable), &r, &g, &b);
        if (r == 0 && g == 0 && b == 0)
            break;
    }
    if (usable == 0)
        return;
    int c = 0;
    for (int i = 1; i <= m_nCount; ++i) {
        C3DPoint& p = m_points[i];
        if (!p.Active)
            continue;
        const int index = c++ % usable;
        std::uint8_t r = 0, g = 0, b = 0;
        displaygetcolorbufferrgb(track, buffer, std::uint8_t(index), &r, &g, &b);
        p.Color = index;
        p.SetRGB(r, g, b);
    }
}

void C3DObject::PaintActive(int color, std::uint32_t rgb)
{
    const Rgb c = splitColor(rgb);
    for (int i = 1; i <= m_nCount; ++i) {
        C3DPoint& p = m_points[i];
        if (p.Active) {
            p.Color = clampColor(color);
            p.SetRGB(c.r, c.g, c.b);
        }
    }
}

void C3DObject::SetPointColor(int i, int color, std::uint32_t rgb)
{
    const Rgb c = splitColor(rgb);
    SetColor(i, color);
    SetPointRGB(i, c.r, c.g, c.b);
}
