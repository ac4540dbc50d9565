#include "model/C3DObject.h"

#include <algorithm>

C3DObject::C3DObject()
{
    LoadOptimizeTable();
}

const C3DPoint& C3DObject::rec(int i) const
{
    const int idx = std::min({i, kMaxPoints, m_nCount});
    // An index below 0 can only come from a script; it reads the spare record.
    return m_points[std::max(idx, 0)];
}

C3DPoint* C3DObject::recForWrite(int i)
{
    return (i >= 0 && i <= kMaxPoints) ? &m_points[i] : nullptr;
}

C3DPoint& C3DObject::cur()
{
    return m_points[std::clamp(m_nCurrent, 0, kMaxPoints)];
}

const C3DPoint& C3DObject::cur() const
{
    return m_points[std::clamp(m_nCurrent, 0, kMaxPoints)];
}

void C3DObject::SetPointCount(int n)
{
    m_nCount = std::clamp(n, 0, kMaxPoints);
    if (m_nCurrent > m_nCount)
        m_nCurrent = m_nCount;
}

void C3DObject::AppendPoint(C3DPoint p)
{
    if (m_nCount >= kMaxPoints)
        return;
    m_points[++m_nCount] = p;
}

void C3DObject::InsertPoint(int i, C3DPoint p)
{
    if (m_nCount >= kMaxPoints)
        return;
    i = std::clamp(i, 1, std::max(m_nCount, 1));
    std::copy_backward(m_points + i, m_points + m_nCount + 1, m_points + m_nCount + 2);
    m_points[i] = p;
    ++m_nCount;
}

void C3DObject::DeletePoint(int i)
{
    if (m_nCount == 0)
        return;
    i = std::clamp(i, 1, m_nCount);
    std::copy(m_points + i + 1, m_points + m_nCount + 1, m_points + i);
    --m_nCount;
}

void C3DObject::SetPoint(int i, C3DPoint p)
{
    m_points[std::clamp(i, 1, std::max(m_nCount, 1))] = p;
}

void C3DObject::GetPoint(int i, C3DPoint& p) const
{
    p = m_points[std::clamp(i, 1, std::max(m_nCount, 1))];
}

int C3DObject::GetLastPoint(C3DPoint& p) const
{
    if (m_nCount >= 1)
        p = m_points[m_nCount];
    return m_nCount;
}

void C3DObject::Append(const C3DObject& other)
{
    // Copy first: appending a picture to itself must add its points once.
    const int n = std::min(other.m_nCount, kMaxPoints - m_nCount);
    if (n > 0)
        std::copy(other.m_points + 1, other.m_points + 1 + n, m_points + m_nCount + 1);
    m_nCount += std::max(n, 0);
}

int C3DObject::GetRGB(int i) const
{
    const C3DPoint& p = rec(i);
    return p.R + 256 * p.G + 65536 * p.B;
}

#define VEXTOR_SETTER(Name, Field, Type, Expr)                                                     \
    void C3DObject::Set##Name(int i, Type v)                                                       \
    {                                                                                              \
        if (C3DPoint* p = recForWrite(i))                                                          \
            p->Field = Expr;                                                                       \
    }
VEXTOR_SETTER(X, X, double, v)
VEXTOR_SETTER(Y, Y, double, v)
VEXTOR_SETTER(Z, Z, double, v)
VEXTOR_SETTER(Color, Color, int, clampColor(v))
VEXTOR_SETTER(R, R, unsigned char, v)
VEXTOR_SETTER(G, G, unsigned char, v)
VEXTOR_SETTER(B, B, unsigned char, v)
VEXTOR_SETTER(Blank, Blank, bool, v)
VEXTOR_SETTER(Flag, Flag, bool, v)
VEXTOR_SETTER(Repeats, Repeats, int, clampRepeats(v))
VEXTOR_SETTER(Part, Part, int, clampPart(v))
VEXTOR_SETTER(Active, Active, bool, v)
#undef VEXTOR_SETTER

void C3DObject::SetPointRGB(int i, unsigned char r, unsigned char g, unsigned char b)
{
    if (C3DPoint* p = recForWrite(i))
        p->SetRGB(r, g, b);
}

void C3DObject::SetCurrentPoint(int i)
{
    if (i < 1)
        m_nCurrent = m_nCount;
    else if (i > m_nCount)
        m_nCurrent = 1;
    else
        m_nCurrent = i;
}

void C3DObject::SetAllActive(bool active)
{
    for (int i = 1; i <= m_nCount; ++i)
        m_points[i].Active = active;
}

void C3DObject::InvertActive()
{
    for (int i = 1; i <= m_nCount; ++i)
        m_points[i].Active = !m_points[i].Active;
}

bool C3DObject::HasActive() const
{
    for (int i = 1; i <= m_nCount; ++i)
        if (m_points[i].Active)
            return true;
    return false;
}

int C3DObject::FindNearestPoint(C3DPoint p) const
{
    int best = 1;
    double bestDistance = p.Distance3D(m_points[1]);
    for (int i = 2; i <= m_nCount; ++i) {
        const double d = p.Distance3D(m_points[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void C3DObject::SnapToNearestPoint(double maxDistance, C3DPoint& p) const
{
    // An empty picture has nothing to snap to (record 1 is not a point then).
    if (m_nCount == 0)
        return;
    const C3DPoint& nearest = m_points[FindNearestPoint(p)];
    if (maxDistance >= p.Distance3D(nearest)) {
        p.X = nearest.X;
        p.Y = nearest.Y;
        p.Z = nearest.Z;
    }
}

// Segments: a blanked point and the lit points after it. The cursor
// m_nSegment remembers where the next search starts.
void C3DObject::SelectNextSegment()
{
    SetAllActive(false);
    const int n = m_nCount;
    int s = std::max(m_nSegment, 1);
    while (s < n && !m_points[s].Blank)
        ++s;
    if (s >= n) {
        m_nSegment = 0;
        return;
    }
    int e = s + 1;
    while (e < n && !m_points[e].Blank)
        ++e;
    m_nSegment = std::min(e, n);
    const int b = m_points[s + 1].Blank ? s + 1 : s;
    m_points[b].Active = true;
    for (int j = b + 1; j <= n && !m_points[j].Blank; ++j)
        m_points[j].Active = true;
}

void C3DObject::SelectPreviousSegment()
{
    SetAllActive(false);
    const int n = m_nCount;
    int c = std::min(m_nSegment, n);
    if (c == 1)
        c = n;
    if (c <= 1)
        return;
    --c;
    while (c > 0 && !m_points[c].Blank)
        --c;
    const int p = c; // the blanked point at or before the old cursor, or 0
    int j = p + 1;
    while (j < n && !m_points[j].Blank) {
        if (--j < 1) {
            j = n;
            break;
        }
    }
    m_nSegment = j;
    const int b = m_points[p + 1].Blank ? p + 1 : std::max(p, 1);
    m_points[b].Active = true;
    for (int k = b + 1; k <= n && !m_points[k].Blank; ++k)
        m_points[k].Active = true;
}
