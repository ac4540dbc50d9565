#include "editor/ScanningFlags.h"

#include "platform/Profile.h"

std::uint16_t scanningFlagWord(bool withSoftSwitches)
{
    const QString s = QStringLiteral("ScanningParameter");
    auto bit = [&s](const char* key, int def, std::uint16_t value) {
        return Profile::getInt(s, key, def) != 0 ? value : std::uint16_t(0);
    };
    std::uint16_t word =
        bit("Hidden Surface", 0, 0x0008) | bit("Optimize", 1, 0x0200) | bit("RGB_Flag", 1, 0x0400);
    if (withSoftSwitches)
        word |=
            bit("SoftBlank", 0, 0x0020) | bit("SoftColor", 0, 0x0001) | bit("Deepthue", 0, 0x0004);
    return word;
}
