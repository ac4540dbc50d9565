// Moving, rotating, scaling and wrapping the active points of a picture, and
// the whole-picture clean-ups (double points, drawing order).

#include "model/C3DObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWrapPi = 3.1416; // the wraps' own value of pi

// Pointers to a plane's (u, v) coordinates of a point; null for an unknown plane.
bool planeAxes(int plane, double C3DPoint::*& u, double C3DPoint::*& v)
{
    switch (plane) {
    case 0: u = &C3DPoint::X, v = &C3DPoint::Y; return true;
    case 1: u = &C3DPoint::X, v = &C3DPoint::Z; return true;
    case 2: u = &C3DPoint::Z, v = &C3DPoint::Y; return true;
    default: return false;
    }
}

template <typename F> void forEachActive(C3DObject& o, F f)
{
    for (int i = 1; i <= o.m_nCount; ++i)
        if (o.m_points[i].Active)
            f(o.m_points[i]);
}

template <typename AngleRadius> void wrapActive(C3DObject& o, AngleRadius angleRadius)
{
    forEachActive(o, [&](C3DPoint& p) {
        double t, radius;
        angleRadius(p, t, radius);
        p.X = std::cos(t) * radius + 0.5;
        p.Z = std::sin(t) * radius + 0.5;
    });
}

} // namespace

void C3DObject::MoveActive(int plane, double du, double dv)
{
    double C3DPoint::*u;
    double C3DPoint::*v;
    if (!planeAxes(plane, u, v))
        return;
    forEachActive(*this, [&](C3DPoint& p) {
        p.*u += du;
        p.*v += dv;
    });
}

void C3DObject::RotateActive(int plane, double angle, double cu, double cv)
{
    switch (plane) {
    case 0: forEachActive(*this, [&](C3DPoint& p) { p.RotateZ(angle, cu, cv); }); break;
    case 1: forEachActive(*this, [&](C3DPoint& p) { p.RotateY(-angle, cu, cv); }); break;
    case 2: forEachActive(*this, [&](C3DPoint& p) { p.RotateX(-angle, cv, cu); }); break;
    default: break;
    }
}

void C3DObject::ScaleActive(double sx, double sy, double sz, double cx, double cy, double cz)
{
    forEachActive(*this, [&](C3DPoint& p) {
        p.X = (p.X - cx) * sx + cx;
        p.Y = (p.Y - cy) * sy + cy;
        p.Z = (p.Z - cz) * sz + cz;
    });
}

void C3DObject::ScaleActivePlane(int plane, double su, double sv, double cu, double cv)
{
    double C3DPoint::*u;
    double C3DPoint::*v;
    if (!planeAxes(plane, u, v))
        return;
    forEachActive(*this, [&](C3DPoint& p) {
        p.*u = (p.*u - cu) * su + cu;
        p.*v = (p.*v - cv) * sv + cv;
    });
}

void C3DObject::GetActiveBounds(double& minX, double& minY, double& minZ, double& maxX,
                                double& maxY, double& maxZ) const
{
    bool first = true;
    for (int i = 1; i <= m_nCount; ++i) {
        const C3DPoint& p = m_points[i];
        if (!p.Active)
            continue;
        if (first) {
            minX = maxX = p.X;
            minY = maxY = p.Y;
            minZ = maxZ = p.Z;
            first = false;
            continue;
        }
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        minZ = std::min(minZ, p.Z), maxZ = std::max(maxZ, p.Z);
    }
}

void C3DObject::GetActiveExtent(double& minX, double& minY, double& minZ, double& maxX,
                                double& maxY, double& maxZ) const
{
    minX = minY = minZ = 2.0;
    maxX = maxY = maxZ = -2.0;
    for (int i = 1; i <= m_nCount; ++i) {
        const C3DPoint& p = m_points[i];
        if (!p.Active)
            continue;
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        minZ = std::min(minZ, p.Z), maxZ = std::max(maxZ, p.Z);
    }
}

void C3DObject::GetActiveCenter(int plane, double& cu, double& cv) const
{
    double lo[3], hi[3];
    GetActiveExtent(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    double c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = (hi[k] - lo[k]) / 2 + lo[k];
    switch (plane) {
    case 0: cu = c[0], cv = c[1]; break;
    case 1: cu = c[0], cv = c[2]; break;
    case 2: cu = c[2], cv = c[1]; break;
    default: break;
    }
}

void C3DObject::CenterActive()
{
    if (!HasActive())
        return;
    double lo[3], hi[3];
    GetActiveBounds(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const double dx = (1 - hi[0] + lo[0]) / 2 - lo[0];
    const double dy = (1 - hi[1] + lo[1]) / 2 - lo[1];
    const double dz = (1 - hi[2] + lo[2]) / 2 - lo[2];
    forEachActive(*this, [&](C3DPoint& p) {
        p.X += dx;
        p.Y += dy;
        p.Z += dz;
    });
}

void C3DObject::Maximize()
{
    if (!HasActive())
        return;
    CenterActive();
    double lo[3], hi[3];
    GetActiveBounds(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    double s = 1000000;
    for (int k = 0; k < 3; ++k) {
        const double h = hi[k] - 0.5;
        // A flat axis does not limit the others. Half extents within rounding
        // noise of zero count as flat, so they cannot blow the picture up.
        if (h > 1e-9)
            s = std::min(s, 0.5 / h);
    }
    ScaleActive(s, s, s, 0.5, 0.5, 0.5);
}

void C3DObject::WrapCone(double f)
{
    wrapActive(*this, [f](const C3DPoint& p, double& t, double& radius) {
        t = p.X * 2 * kWrapPi;
        radius = f * p.Y / 2;
    });
}

void C3DObject::WrapCylinder(double r)
{
    wrapActive(*this, [r](const C3DPoint& p, double& t, double& radius) {
        t = p.X * 2 * kWrapPi;
        radius = r;
    });
}

void C3DObject::WrapHalfCylinder(double r)
{
    wrapActive(*this, [r](const C3DPoint& p, double& t, double& radius) {
        t = p.X * kWrapPi;
        radius = r;
    });
}

void C3DObject::WrapSphere(double r)
{
    wrapActive(*this, [r](const C3DPoint& p, double& t, double& radius) {
        t = p.X * 2 * kWrapPi;
        // A point farther from the equator than the radius lands on the axis.
        const double dy = p.Y - 0.5;
        radius = std::sqrt(std::max(0.0, r * r - dy * dy));
    });
}

void C3DObject::Flip()
{
    forEachActive(*this, [](C3DPoint& p) { p.X = 1 - p.X; });
}

void C3DObject::Flop()
{
    forEachActive(*this, [](C3DPoint& p) { p.Y = 1 - p.Y; });
}

double C3DObject::Clamp01(double v)
{
    if (v < 0)
        return 0;
    if (v > 1)
        return 1;
    return v;
}

void C3DObject::RemoveDoublePoints()
{
    // Each pass looks at the pairs (i, i + 1) up to, but not including, the
    // pair that ends at the last point, and after a deletion looks at the same
    // i again. Done as one compaction per pass: w is the last kept point, r
    // the next candidate, and the pair (w, r) is looked at while r is not the
    // last point. Deleting shifts records down, so the freed records above the
    // new count end up holding the last point, as repeated deletions leave them.
    enum Victim { Keep, DropFirst, DropSecond };
    auto pass = [this](auto judge) {
        const int n = m_nCount;
        if (n < 3)
            return;
        int w = 1;
        for (int r = 2; r < n; ++r) {
            switch (judge(m_points[w], m_points[r])) {
            case DropFirst: m_points[w] = m_points[r]; break;
            case DropSecond: break;
            case Keep: m_points[++w] = m_points[r]; break;
            }
        }
        m_points[++w] = m_points[n];
        std::fill(m_points + w + 1, m_points + n + 1, m_points[n]);
        m_nCount = w;
    };
    pass([](const C3DPoint& a, const C3DPoint& b) {
        return a.Distance3D(b) == 0 && a.Blank == b.Blank ? DropSecond : Keep;
    });
    pass(
        [](const C3DPoint& a, const C3DPoint& b) { return a.Blank && b.Blank ? DropFirst : Keep; });
    pass([](const C3DPoint& a, const C3DPoint& b) {
        return a.Distance3D(b) < 0.01 ? DropSecond : Keep;
    });
}

void C3DObject::ReverseOrder()
{
    if (m_nCount == 0)
        return;
    int s = 1;
    while (s <= m_nCount && !m_points[s].Active)
        ++s;
    if (s > m_nCount)
        s = m_nCount;

    // Select the whole segment holding s.
    SetAllActive(false);
    int first = s;
    while (first > 1 && !m_points[first].Blank)
        --first;
    int last = s;
    while (last < m_nCount && !m_points[last + 1].Blank)
        ++last;
    for (int i = first; i <= last; ++i)
        m_points[i].Active = true;

    std::reverse(m_points + first, m_points + last + 1);
    m_points[first].Blank = true;
    m_points[last].Blank = false;
}
