// The imports of other programs' formats (QRB and KVT) through the engine's
// C interface: both take the same files, and frames past frame 65535 are
// dropped rather than wrapped onto the first ones.

#include "EngineFrames.h"
#include "FuzzSupport.h"

#include "engine/halvern_trace.h"

VEXTOR_FUZZ_TARGET(import)
{
    halvern_reset_for_tests();
    DisplayInit();
    const std::string in = fuzz::writeScratchFile(QStringLiteral("in.qrb"), data, size);
    // A frame that must survive an import placed at the end of the range.
    displaysetpicstruct(2, 0, 1, 2, 3, 4, 0, 1, 0, 0, 5, 6, 7);
    displaysetpic(2, 0, 1);
    const bool qrb = displayimportqrb(1, in.c_str(), 0);
    const bool kvt = displayimportkvt(2, in.c_str(), 65534);
    FUZZ_CHECK(qrb == kvt);
    FUZZ_CHECK(fuzz::engineFrame(2, 0).size() == 1);
    if (qrb) {
        displayframe(1, 0, 0);
        displayvisualupdate(1);
    }
    DisplayExit();
    return 0;
}
