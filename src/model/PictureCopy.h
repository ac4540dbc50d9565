#pragma once
// A copy of a picture that holds only what the picture uses: its count, its
// current point, its segment cursor, its corner table and the records up to
// the count (record 0, the spare that an empty picture reads, included). A
// few points cost a few records instead of the whole 10001-record picture:
// undo steps are kept in this form.

#include "model/C3DObject.h"

#include <cstddef>
#include <vector>

class PictureCopy {
public:
    PictureCopy() = default;
    explicit PictureCopy(const C3DObject& picture);

    // Makes picture what was copied. Records above the count keep what they
    // held, as they do in any picture whose count shrinks.
    void RestoreTo(C3DObject& picture) const;

    int GetPointCount() const { return m_nCount; }
    // Record i, 0..count.
    const C3DPoint& Point(int i) const { return m_records[std::size_t(i)]; }
    // The bytes this copy holds on the heap.
    std::size_t HeapBytes() const { return m_records.capacity() * sizeof(C3DPoint); }

private:
    int m_nCount = 0;
    int m_nCurrent = 1;
    int m_nSegment = 1;
    int m_nAngle[C3DObject::kAngleBands] = {};
    std::vector<C3DPoint> m_records{C3DPoint()};
};
