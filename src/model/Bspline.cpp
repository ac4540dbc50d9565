#include "model/Bspline.h"

#include "model/C3DObject.h"
#include "model/ProfileKeys.h"

#include "platform/Profile.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

CBsplineParams::CBsplineParams()
    : k(Profile::getInt(keys::kBspline, QStringLiteral("k"), 3)),
      Points(Profile::getInt(keys::kBspline, QStringLiteral("Points"), 20))
{
    sanitize();
}

void CBsplineParams::sanitize()
{
    k = std::clamp(k, 1, kMaxOrder);
    Points = std::clamp(Points, 0, C3DObject::kMaxPoints);
    if (!(dt > 0) || !std::isfinite(dt))
        dt = kDefaultStep;
}

void CBsplineParams::EditBsplineParams(int order, int points, double step)
{
    k = order;
    Points = points;
    dt = step;
    sanitize();
}

// Cox-de Boor, evaluated bottom-up: row r holds N(i + m, r, u) for m = 0..k-r.
// Every value is computed with the same operations as the recursive
// definition, so the results are identical, at k^2 instead of 2^k cost.
double CBsplineParams::BsplineBasis(int i, int order, double u) const
{
    order = std::min(order, kMaxOrder);
    if (order < 1)
        return 0;
    double row[kMaxOrder + 1];
    for (int m = 0; m < order; ++m) {
        const int j = i + m;
        const double tj = BsplineKnot(j), tj1 = BsplineKnot(j + 1);
        row[m] = ((tj <= u && u < tj1) || (j == n && u == tj1)) ? 1.0 : 0.0;
    }
    for (int r = 2; r <= order; ++r) {
        for (int m = 0; m <= order - r; ++m) {
            const int j = i + m;
            const double ti = BsplineKnot(j), tik1 = BsplineKnot(j + r - 1);
            const double tik = BsplineKnot(j + r), ti1 = BsplineKnot(j + 1);
            double value = 0;
            if (tik1 - ti != 0)
                value = (u - ti) * row[m] / (tik1 - ti);
            if (tik - ti1 != 0)
                value += (tik - u) * row[m + 1] / (tik - ti1);
            row[m] = value;
        }
    }
    return row[0];
}

void CBsplineParams::sampleCurve(C3DObject& control, C3DObject& out)
{
    C3DPoint p;
    control.GetLastPoint(p);
    control.AppendPoint(p); // kept for compatibility; not a control point (n is unchanged)
    for (int s = 0; s < Points && out.m_nCount < C3DObject::kMaxPoints; ++s) {
        const double u = s * dt;
        double x = 0, y = 0, z = 0;
        for (int j = 1; j <= n; ++j) {
            // N(j-1, k, u) vanishes outside its knot span; skip the work there.
            if (u < BsplineKnot(j - 1) || u > BsplineKnot(j - 1 + k))
                continue;
            const double b = BsplineBasis(j - 1, k, u);
            const C3DPoint& c = control.m_points[j];
            x += b * c.X;
            y += b * c.Y;
            z += b * c.Z;
        }
        C3DPoint q = p;
        q.X = x;
        q.Y = y;
        q.Z = z;
        out.AppendPoint(q);
    }
}

namespace {

// One or two control points are made into two or three by repeating the last.
int prepareControl(C3DObject& control)
{
    int n = control.GetPointCount();
    if (n < 3) {
        C3DPoint last;
        control.GetLastPoint(last);
        control.AppendPoint(last);
        n = control.GetPointCount();
    }
    return n;
}

int pointsFor(double span, double step)
{
    const double v = std::trunc(span / step);
    if (!(v > 0))
        return 0;
    return v > C3DObject::kMaxPoints ? C3DObject::kMaxPoints : static_cast<int>(v);
}

} // namespace

void CBsplineParams::BsplineCurve(C3DObject& control, C3DObject& out)
{
    sanitize();
    n = prepareControl(control);
    const double span = n - k + 2;
    if (Points != 0)
        dt = span / Points;
    else
        Points = pointsFor(span, dt);
    sampleCurve(control, out);
    // The values of the last curve built are kept for the next session.
    if (Points > 0) {
        if (m_deferProfileWrite)
            m_profileWritePending = true;
        else
            storeInProfile();
    }
}

void CBsplineParams::storeInProfile() const
{
    Profile::writeInt(keys::kBspline, QStringLiteral("k"), k);
    Profile::writeInt(keys::kBspline, QStringLiteral("Points"), Points);
}

void CBsplineParams::BsplineCurveByLength(C3DObject& control, C3DObject& out)
{
    sanitize();
    const double length = control.m_points[1].Distance3D(control.m_points[2]) +
                          control.m_points[2].Distance3D(control.m_points[3]);
    n = prepareControl(control);
    Points = std::max(pointsFor(length, 0.05), 7);
    dt = double(n - k + 2) / Points;
    sampleCurve(control, out);
}

void CBsplineParams::BsplineActiveRuns(const C3DObject& source, C3DObject& out)
{
    WaitCursor wait;
    out.SetPointCount(0);
    auto run = std::make_unique<C3DObject>(); // one scratch picture for every run
    m_deferProfileWrite = true;
    m_profileWritePending = false;
    C3DPoint p;
    const int count = source.GetPointCount();
    for (int i = 1; i <= count;) {
        if (source.m_points[i].Active) {
            run->SetPointCount(0);
            for (; i <= count && source.m_points[i].Active; ++i) {
                p = source.m_points[i];
                run->AppendPoint(p);
            }
            BsplineCurve(*run, out);
        } else {
            p = source.m_points[i++];
            out.AppendPoint(p);
        }
    }
    out.AppendPoint(p);
    m_deferProfileWrite = false;
    if (m_profileWritePending)
        storeInProfile();
}

double clampInterpolateDistance(double distance)
{
    if (!(distance >= 1))
        return 1;
    return std::min(distance, 4096.0);
}

void EditInterpolateDistance(double& distance, double confirmed)
{
    distance = clampInterpolateDistance(confirmed);
}

void InterpolateActive(double distance, const C3DObject& source, C3DObject& out)
{
    WaitCursor wait;
    out.SetPointCount(0);
    const double step = clampInterpolateDistance(distance) / 4096;
    const int count = source.GetPointCount();
    int first = 0, last = 0;
    for (int i = 1; i <= count; ++i) {
        if (source.m_points[i].Active) {
            if (!first)
                first = i;
            last = i;
        }
    }
    for (int i = 1; i <= count; ++i) {
        const C3DPoint& a = source.m_points[i];
        if (!(first && first <= i && i < last)) {
            out.AppendPoint(a);
            continue;
        }
        const C3DPoint& b = source.m_points[i + 1];
        const double stepsReal = b.Blank ? 0 : std::trunc(a.Distance3D(b) / step);
        // More steps than a picture holds could never be stored anyway.
        const int steps =
            stepsReal > 0 ? int(std::min<double>(stepsReal, C3DObject::kMaxPoints)) : 0;
        out.AppendPoint(a);
        for (int s = 1; s < steps; ++s) {
            C3DPoint q = b;
            q.X = a.X + (b.X - a.X) * s / steps;
            q.Y = a.Y + (b.Y - a.Y) * s / steps;
            q.Z = a.Z + (b.Z - a.Z) * s / steps;
            q.Repeats = 0;
            out.AppendPoint(q);
        }
    }
}

void ToPoints(const C3DObject& source, C3DObject& out)
{
    WaitCursor wait;
    out.SetPointCount(0);
    const int count = source.GetPointCount();
    if (count >= 1)
        out.AppendPoint(source.m_points[1]);
    for (int i = 2; i <= count; ++i) {
        const C3DPoint& p = source.m_points[i];
        if (p.Active && !p.Blank) {
            C3DPoint dark = p;
            dark.Blank = true;
            out.AppendPoint(dark);
        }
        out.AppendPoint(p);
    }
}
