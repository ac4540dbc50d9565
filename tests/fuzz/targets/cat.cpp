// Catalogue (CAT) files through the engine: a catalogue that loads saves to
// bytes that load again and save the same, and its first frame goes through
// the output.

#include "FuzzSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"

VEXTOR_FUZZ_TARGET(cat)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::string in = fuzz::writeScratchFile(QStringLiteral("in.cat"), data, size);
    if (loadcat(1, in.c_str())) {
        const std::string first = fuzz::writeScratchFile(QStringLiteral("first.cat"), QByteArray());
        const std::string second =
            fuzz::writeScratchFile(QStringLiteral("second.cat"), QByteArray());
        FUZZ_CHECK(savecat(1, first.c_str()));
        FUZZ_CHECK(loadcat(2, first.c_str()));
        FUZZ_CHECK(savecat(2, second.c_str()));
        FUZZ_CHECK(fuzz::readScratchFile(QStringLiteral("first.cat")) ==
                   fuzz::readScratchFile(QStringLiteral("second.cat")));
        for (int frame = 0; frame < 65536; ++frame)
            if (displaygetpic(1, std::uint16_t(frame)) > 0) {
                displayframe(1, 0, std::uint16_t(frame));
                displayvisualupdate(1);
                break;
            }
    }
    DisplayExit();
    return 0;
}
