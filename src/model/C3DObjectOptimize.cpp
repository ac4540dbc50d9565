// Corner optimisation: each point's repeat count from the corner angle at the
// point and the length of the segment arriving there.

#include "model/C3DObject.h"
#include "model/ProfileKeys.h"

#include "platform/Profile.h"

#include <algorithm>
#include <cmath>

namespace {

const int kDefaultAngleRepeats[C3DObject::kAngleBands] = {0, 1, 1, 2, 2, 3, 3, 4, 4};

QString angleKey(int k)
{
    return QStringLiteral("Angle%1").arg(k);
}

double length(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// Repeat counts are computed in floating point; only a finite value in range
// may become an integer (NaN coordinates or huge profile values must not).
int repeatsFrom(double v)
{
    if (!(v >= 0))
        return 0;
    return v >= 15 ? 15 : static_cast<int>(v);
}

} // namespace

void C3DObject::LoadOptimizeTable()
{
    for (int k = 0; k < kAngleBands; ++k)
        m_nAngle[k] = Profile::getInt(keys::kOptimize, angleKey(k), kDefaultAngleRepeats[k]);
}

void C3DObject::SaveOptimizeTable() const
{
    for (int k = 0; k < kAngleBands; ++k)
        Profile::writeInt(keys::kOptimize, angleKey(k), m_nAngle[k]);
}

void C3DObject::Optimize()
{
    // Read as integers and taken as unsigned, as the table dialog never
    // writes them.
    const double maxAngleRepeats =
        static_cast<unsigned>(Profile::getInt(keys::kOptimize, QStringLiteral("MaxAngRep"), 12));
    const double maxDistanceRepeats =
        static_cast<unsigned>(Profile::getInt(keys::kOptimize, QStringLiteral("MaxDistRep"), 4));

    if (m_nCount >= 1)
        m_points[1].Repeats = 1;
    for (int i = 2; i <= m_nCount - 1; ++i) {
        C3DPoint& p = m_points[i];
        const C3DPoint& prev = m_points[i - 1];
        const C3DPoint& next = m_points[i + 1];
        if (p.Blank || next.Blank) {
            p.Repeats = 0;
            continue;
        }
        const double ax = prev.X - p.X, ay = prev.Y - p.Y, az = prev.Z - p.Z;
        const double bx = next.X - p.X, by = next.Y - p.Y, bz = next.Z - p.Z;
        const double la = length(ax, ay, az), lb = length(bx, by, bz);
        if (i == m_nCount - 1)
            m_points[m_nCount].Repeats =
                repeatsFrom(std::floor(maxDistanceRepeats * std::min(lb, 1.0)));
        if (la * lb == 0) {
            p.Repeats =
                la == 0 ? 0 : repeatsFrom(std::floor(maxDistanceRepeats * std::min(la, 1.0)));
            continue;
        }
        const double cosine = std::clamp((ax * bx + ay * by + az * bz) / (la * lb), -1.0, 1.0);
        double angle = std::fabs(std::fmod(std::acos(cosine) / 3.1415927 * 180, 360));
        if (angle > 180)
            angle = 360 - angle;
        if (!(angle >= 0)) // not a number: treat as a straight line
            angle = 180;
        const int rounded = static_cast<int>(angle + 0.5);

        int band = 8;
        for (int k = 0, limit = 160; k < 8; ++k, limit -= 20) {
            if (rounded >= limit) {
                band = k;
                break;
            }
        }
        const double angleRepeats = std::floor((180.0 - rounded) / 180 * maxAngleRepeats);
        const double lengthRepeats = std::floor(maxDistanceRepeats * std::min(la, 1.0));
        const double computed = std::min(angleRepeats, lengthRepeats);
        p.Repeats = std::min(15, std::max(m_nAngle[band], repeatsFrom(computed)));
    }
}
