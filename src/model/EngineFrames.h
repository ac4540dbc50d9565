#pragma once
// The engine frames of the program's own pictures. They lie above the picture
// library (engine frames 0 to 65531), so the library, its catalogues and its
// exports never show them and no library command overwrites them.

#include "engine/halvern.h"

#include <cstdint>

namespace engineframes {

// The library's last frame: loads, imports and pastes into it stop here.
inline constexpr int kLastLibraryFrame = HALVERN_LAST_LIBRARY_FRAME;
// The current layer as the laser update writes and outputs it.
inline constexpr std::uint16_t kEditFrame = 65532;
// What the ILDA export of the output captures.
inline constexpr std::uint16_t kCaptureFrame = 65533;
// The points that other programs send (track 1).
inline constexpr std::uint16_t kPointMessageFrame = 65534;
// The scanning window's and the hardware manager's test picture.
inline constexpr std::uint16_t kTestPictureFrame = 65535;

static_assert(kEditFrame > kLastLibraryFrame);

} // namespace engineframes
