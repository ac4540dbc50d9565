/*
 * Copies a picture's count, cursors, angles and records 0 to count out, and back again.
 */
#include "model/PictureCopy.h"

#include <algorithm>

// m_nCount is declared first, so it is clamped before it bounds the copy: a count of 3 copies
// records 0 to 3.
PictureCopy::PictureCopy(const C3DObject& picture)
    : m_nCount(std::clamp(picture.m_nCount, 0, C3DObject::kMaxPoints)),
      m_nCurrent(picture.m_nCurrent), m_nSegment(picture.m_nSegment),
      m_records(picture.m_points, picture.m_points + m_nCount + 1)
{
    std::copy(std::begin(picture.m_nAngle), std::end(picture.m_nAngle), m_nAngle);
}

void PictureCopy::RestoreTo(C3DObject& picture) const
{
    std::copy(m_records.begin(), m_records.end(), picture.m_points);
    picture.m_nCount = m_nCount;
    picture.m_nCurrent = m_nCurrent;
    picture.m_nSegment = m_nSegment;
    std::copy(std::begin(m_nAngle), std::end(m_nAngle), picture.m_nAngle);
}
