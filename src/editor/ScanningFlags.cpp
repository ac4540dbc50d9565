#include "editor/ScanningFlags.h"

#include "model/ScanningKeys.h"

std::uint16_t scanningFlagWord(bool withSoftSwitches)
{
    using namespace scanningkeys;
    auto bit = [](const Key& key, std::uint16_t value) {
        return isSet(key) ? value : std::uint16_t(0);
    };
    std::uint16_t word =
        bit(kHiddenSurface, 0x0008) | bit(kOptimize, 0x0200) | bit(kRGBFlag, 0x0400);
    if (withSoftSwitches)
        word |= bit(kSoftBlank, 0x0020) | bit(kSoftColor, 0x0001) | bit(kDeepthue, 0x0004);
    return word;
}
