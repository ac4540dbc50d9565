// ILDA exchange files through the engine. The import stores exactly the
// frames that the plain reading of IldaReference.h gives (the tests' one
// decoder of the format, independent of the engine's reader), and they
// export and import again with the same positions, blanking and colours.

#include "EngineFrames.h"
#include "FuzzSupport.h"
#include "IldaReference.h"

#include "engine/halvern_trace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool samePoint(const fuzz::RawPoint& stored, const ildaref::Point& read)
{
    return stored.x == std::uint16_t(read.x) && stored.y == std::uint16_t(read.y) &&
           stored.z == std::uint16_t(read.z) &&
           std::memcmp(stored.attr.data(), read.attr, sizeof read.attr) == 0;
}

} // namespace

VEXTOR_FUZZ_TARGET(ilda)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::string in = fuzz::writeScratchFile(QStringLiteral("in.ild"), data, size);
    const int frames = countdisplayimportilda(1, in.c_str(), 0);
    FUZZ_CHECK(frames >= 0 && frames <= 65536);

    // The library ends at its last frame; frames beyond are not stored.
    const ildaref::Result plain = ildaref::parse(data, size);
    const std::size_t storable =
        std::min<std::size_t>(plain.frames.size(), HALVERN_LAST_LIBRARY_FRAME + 1);
    FUZZ_CHECK(std::size_t(frames) == (plain.isIlda ? storable : 0));
    for (std::size_t n = 0; n < std::size_t(frames) && n < storable; ++n) {
        const std::vector<fuzz::RawPoint> stored = fuzz::engineFrame(1, std::uint16_t(n));
        const std::vector<ildaref::Point>& read = plain.frames[n];
        FUZZ_CHECK(stored.size() == read.size());
        for (std::size_t i = 0; i < read.size() && i < stored.size(); ++i)
            FUZZ_CHECK(samePoint(stored[i], read[i]));
    }

    if (frames > 0) {
        const std::string out = fuzz::writeScratchFile(QStringLiteral("out.ild"), QByteArray());
        FUZZ_CHECK(displayexportilda(1, out.c_str(), 0, std::uint16_t(frames - 1)));
        FUZZ_CHECK(countdisplayimportilda(2, out.c_str(), 0) == frames);
        for (int n = 0; n < frames; ++n) {
            const std::vector<fuzz::RawPoint> a = fuzz::engineFrame(1, std::uint16_t(n));
            if (a.empty())
                continue; // written as one dark point to keep the sequence
            const std::vector<fuzz::RawPoint> b = fuzz::engineFrame(2, std::uint16_t(n));
            FUZZ_CHECK(a.size() == b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                FUZZ_CHECK(a[i].x == b[i].x && a[i].y == b[i].y && a[i].z == b[i].z);
                FUZZ_CHECK((a[i].attr[0] & 0x40) == (b[i].attr[0] & 0x40));
                FUZZ_CHECK(a[i].attr[2] == b[i].attr[2] && a[i].attr[3] == b[i].attr[3] &&
                           a[i].attr[4] == b[i].attr[4]);
            }
        }
        displayframe(1, 0, 0);
        displayvisualupdate(1);
    }
    DisplayExit();
    return 0;
}
