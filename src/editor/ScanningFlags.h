#pragma once
// The output flag word as the editor's readers build it from the profile
// section "ScanningParameter": hidden surface 0x0008, optimise 0x0200 and
// true colour 0x0400, and with the soft switches also soft blanking 0x0020,
// soft colour 0x0001 and depth cue 0x0004; a missing key reads as its
// first-start value (model/ScanningKeys.h).

#include <cstdint>

std::uint16_t scanningFlagWord(bool withSoftSwitches);
