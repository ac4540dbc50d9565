#pragma once
// Small builders for pictures in model tests. Pictures are large values, so
// tests keep them on the heap.

#include "model/C3DObject.h"

#include <initializer_list>
#include <memory>
#include <vector>

using PicturePtr = std::unique_ptr<C3DObject>;

inline PicturePtr newPicture()
{
    return std::make_unique<C3DObject>();
}

struct P {
    double x, y, z;
    bool blank = false;
    bool active = false;
};

inline PicturePtr picture(std::initializer_list<P> pts)
{
    auto o = newPicture();
    for (const P& p : pts) {
        C3DPoint c(p.x, p.y, p.z);
        c.Blank = p.blank;
        c.Active = p.active;
        o->AppendPoint(c);
    }
    return o;
}

// A picture of n points on a line with blanked points at the given indices.
inline PicturePtr blankedAt(int n, std::initializer_list<int> blanked)
{
    auto o = newPicture();
    for (int i = 1; i <= n; ++i)
        o->AppendPoint(C3DPoint(i / 100.0, 0.5, 0.5));
    for (int b : blanked)
        o->SetBlank(b, true);
    return o;
}

inline std::vector<int> activeIndices(const C3DObject& o)
{
    std::vector<int> out;
    for (int i = 1; i <= o.GetPointCount(); ++i)
        if (o.IsActive(i))
            out.push_back(i);
    return out;
}
