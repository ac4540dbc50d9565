#pragma once
// Reading an engine frame back for the fuzz targets' comparisons.

#include "engine/halvern.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fuzz {

struct RawPoint {
    std::uint16_t x = 0, y = 0, z = 0;
    std::array<std::uint8_t, 5> attr{};
};

// The frame's points as stored (and the frame becomes the selected one).
inline std::vector<RawPoint> engineFrame(int track, std::uint16_t frame)
{
    const int count = displaygetpic(track, frame);
    std::vector<RawPoint> points(std::size_t(count > 0 ? count : 0));
    for (std::size_t i = 0; i < points.size(); ++i) {
        RawPoint& p = points[i];
        DisplayGetPicPoint(track, std::uint16_t(i), &p.x, &p.y, &p.z, &p.attr[0], &p.attr[1],
                           &p.attr[2], &p.attr[3], &p.attr[4]);
    }
    return points;
}

} // namespace fuzz
