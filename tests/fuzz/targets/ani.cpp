// Animation (ANI) files: what is read must write back and read again to the
// same bytes, and its frames must go into the engine and come back.

#include "FuzzArchive.h"
#include "FuzzSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "model/Animation.h"
#include "platform/Archive.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<CAnimation> readAnimation(const QByteArray& bytes)
{
    return fuzz::readArchive(bytes, QStringLiteral("fuzz.ani"), CAnimation(),
                             [](CAnimation& animation, Archive& ar) { animation.Read(ar); });
}

QByteArray writeAnimation(const CAnimation& animation)
{
    return storedArchive([&](Archive& ar) { animation.Write(ar); }, QStringLiteral("fuzz.ani"));
}

} // namespace

VEXTOR_FUZZ_TARGET(ani)
{
    const std::optional<CAnimation> animation =
        readAnimation(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!animation)
        return 0;
    const QByteArray written = writeAnimation(*animation);
    const std::optional<CAnimation> again = readAnimation(written);
    FUZZ_CHECK(again);
    FUZZ_CHECK(writeAnimation(*again) == written);

    halvern_reset_for_tests();
    DisplayInit();
    const int frames = std::min(int(again->m_pictures.size()), 4);
    for (int k = 0; k < frames; ++k) {
        const CPicture& picture = again->m_pictures[std::size_t(k)];
        picture.ToEngine(1, std::uint16_t(100 + k));
        CPicture back;
        back.FromEngine(1, std::uint16_t(100 + k));
        // A frame holds at most 65535 points; the engine keeps the raw words
        // and attribute bytes.
        const int count = std::clamp(picture.m_nCount, 0, int(picture.m_points.size()));
        if (count > 65535)
            continue;
        FUZZ_CHECK(back.m_nCount == count);
        for (int i = 0; i < count; ++i) {
            const PicPoint& a = picture.m_points[std::size_t(i)];
            const PicPoint& b = back.m_points[std::size_t(i)];
            FUZZ_CHECK(a.x == b.x && a.y == b.y && a.z == b.z);
            FUZZ_CHECK(std::equal(a.attr, a.attr + 5, b.attr));
        }
    }
    DisplayExit();
    return 0;
}
