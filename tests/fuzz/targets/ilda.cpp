// ILDA exchange files through the engine: every frame imported must export
// and import again with the same positions, blanking and colours.

#include "EngineFrames.h"
#include "FuzzSupport.h"

#include "engine/halvern_trace.h"

VEXTOR_FUZZ_TARGET(ilda)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::string in = fuzz::writeScratchFile(QStringLiteral("in.ild"), data, size);
    const int frames = countdisplayimportilda(1, in.c_str(), 0);
    FUZZ_CHECK(frames >= 0 && frames <= 65536);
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
