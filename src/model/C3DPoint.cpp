#include "model/C3DPoint.h"

#include <cmath>

namespace {
constexpr double kPi = 3.1415927; // the rotations' own value of pi
}

double C3DPoint::Distance3D(const C3DPoint& o) const
{
    const double dx = X - o.X, dy = Y - o.Y, dz = Z - o.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void C3DPoint::RotateX(double angle, double cy, double cz)
{
    const double r = angle / 180 * kPi, c = std::cos(r), s = std::sin(r);
    const double y = Y - cy, z = Z - cz;
    Y = y * c - z * s + cy;
    Z = y * s + z * c + cz;
}

void C3DPoint::RotateY(double angle, double cx, double cz)
{
    const double r = angle / 180 * kPi, c = std::cos(r), s = std::sin(r);
    const double x = X - cx, z = Z - cz;
    X = x * c + z * s + cx;
    Z = -x * s + z * c + cz;
}

void C3DPoint::RotateZ(double angle, double cx, double cy)
{
    const double r = angle / 180 * kPi, c = std::cos(r), s = std::sin(r);
    const double x = X - cx, y = Y - cy;
    X = x * c - y * s + cx;
    Y = x * s + y * c + cy;
}
