// Palette (PAL) files, and ILDA files with a palette, through the engine: a
// palette that loads saves to bytes that load again and save the same, and
// it colours the output.

#include "FuzzSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"

VEXTOR_FUZZ_TARGET(pal)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::string in = fuzz::writeScratchFile(QStringLiteral("in.pal"), data, size);
    if (displayloadpal(1, 0, in.c_str())) {
        const std::string first = fuzz::writeScratchFile(QStringLiteral("first.pal"), QByteArray());
        const std::string second =
            fuzz::writeScratchFile(QStringLiteral("second.pal"), QByteArray());
        FUZZ_CHECK(displaysavepal(1, 0, first.c_str()));
        FUZZ_CHECK(displayloadpal(1, 1, first.c_str()));
        FUZZ_CHECK(displaysavepal(1, 1, second.c_str()));
        FUZZ_CHECK(fuzz::readScratchFile(QStringLiteral("first.pal")) ==
                   fuzz::readScratchFile(QStringLiteral("second.pal")));
        displayupdatepal(1, 0);
        for (int i = 0; i < 64; ++i)
            displaysetpicstruct(1, std::uint16_t(i), std::int16_t(i * 1000 - 32000), 0, 0,
                                std::uint8_t(i), 0, 1, 0, 0, 0, 0, 0);
        displaysetpic(1, 3, 64);
        displayframe(1, 0, 3);
        displayvisualupdate(1);
    }
    DisplayExit();
    return 0;
}
