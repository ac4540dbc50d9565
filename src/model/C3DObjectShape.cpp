// New geometry built from the selection: the normal-vector excursion, the
// extrusion, the rotary body and the screw twist.

#include "model/C3DObject.h"

#include "platform/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNormalLength = 0.1;

int firstActive(const C3DObject& o)
{
    for (int i = 1; i <= o.m_nCount; ++i)
        if (o.m_points[i].Active)
            return i;
    return 0;
}

// Rotates p about the axis through the cube's centre: 0 X, 1 Y, any other Z.
void rotateAbout(C3DPoint& p, int axis, double angle)
{
    switch (axis) {
    case 0: p.RotateX(angle, 0.5, 0.5); break;
    case 1: p.RotateY(angle, 0.5, 0.5); break;
    default: p.RotateZ(angle, 0.5, 0.5); break;
    }
}

bool isFull(const C3DObject& o)
{
    return o.m_nCount >= C3DObject::kMaxPoints;
}

} // namespace

bool NormalVector(C3DPoint& point, C3DPoint p1, C3DPoint p2, C3DPoint p3)
{
    const double ax = p2.X - p1.X, ay = p2.Y - p1.Y, az = p2.Z - p1.Z;
    const double bx = p3.X - p2.X, by = p3.Y - p2.Y, bz = p3.Z - p2.Z;
    const double nx = ay * bz - az * by;
    const double ny = az * bx - ax * bz;
    const double nz = ax * by - ay * bx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Also refuses points that are not numbers (a NaN length is not above 0).
    if (!(length > 0)) {
        MessageRequest r;
        r.text =
            QStringLiteral("Could not create normal vector because your vectors have zero length.");
        MessageBox::show(r);
        return false;
    }
    point.X = p1.X + kNormalLength * nx / length;
    point.Y = p1.Y + kNormalLength * ny / length;
    point.Z = p1.Z + kNormalLength * nz / length;
    point.Flag = false;
    point.Blank = true;
    point.Active = true;
    return true;
}

void C3DObject::AddNormalVector()
{
    const int i = firstActive(*this);
    // Three points must follow the first active one.
    if (i == 0 || m_nCount - i < 3)
        return;
    C3DPoint normal;
    if (!NormalVector(normal, m_points[i], m_points[i + 1], m_points[i + 2]))
        return;
    // The beam jumps out to the normal's end and back without drawing.
    m_points[i].Blank = true;
    InsertPoint(i, m_points[i]);
    InsertPoint(i + 1, normal);
}

void C3DObject::Extrude()
{
    const int n = m_nCount;
    for (int i = 1; i <= n; ++i) {
        C3DPoint p = m_points[i];
        p.Active = true;
        if (i == 1)
            p.Blank = true;
        AppendPoint(p);
    }
    // One edge from each formerly selected point to its copy; the far end
    // is selected so that moving the selection stretches the edges.
    for (int i = 1; i <= n; ++i) {
        if (!m_points[i].Active)
            continue;
        m_points[i].Active = false;
        C3DPoint p = m_points[i];
        p.Blank = true;
        AppendPoint(p);
        p.Blank = false;
        p.Active = true;
        AppendPoint(p);
    }
}

void C3DObject::RotaryBody(int copies, int axis, double turn, bool connect)
{
    // The dialog holds the copies to 1..100; anything below 1 has no angle step.
    if (copies < 1)
        return;
    const int n = m_nCount;
    const auto angleOf = [&](int k) { return double(k) / copies * turn * 360; };
    for (int k = 1; k < copies && !isFull(*this); ++k) {
        const double angle = angleOf(k);
        for (int i = 1; i <= n; ++i) {
            C3DPoint p = m_points[i];
            rotateAbout(p, axis, angle);
            if (i == 1)
                p.Blank = true;
            AppendPoint(p);
        }
    }
    if (!connect)
        return;
    // A ring through all copies of each selected lit point, starting and
    // ending at its first rotated copy.
    for (int i = 1; i <= n && !isFull(*this); ++i) {
        if (!m_points[i].Active || m_points[i].Blank)
            continue;
        for (int k = 1; k <= copies + 1; ++k) {
            C3DPoint p = m_points[i];
            rotateAbout(p, axis, angleOf(k));
            p.Blank = k == 1;
            AppendPoint(p);
        }
    }
}

void C3DObject::Screw(double turns)
{
    for (int i = 1; i <= m_nCount; ++i) {
        C3DPoint& p = m_points[i];
        if (p.Active)
            p.RotateY(p.Y * turns * 360, 0.5, 0.5);
    }
}
