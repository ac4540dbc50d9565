#pragma once
// The engine's own catalogue (CAT) and palette (PAL) files. Both are
// little-endian and start with an 8-byte magic, a 16-bit version and a count;
// a reader takes only versions it knows and files whose counts and sizes
// agree exactly.
//
// CAT, version 1: the whole frame memory of a track.
//   0   8  "HVCAT\r\n\x1a"
//   8   2  version (1)
//   10  2  0
//   12  4  number of frames F
//   then F frames in rising frame-number order, each:
//       2  frame number
//       2  0
//       4  point count N (1..65535)
//       N points of 11 bytes: x, y, z (signed 16-bit), the five attribute bytes
//
// PAL, version 1: one colour buffer.
//   0   8  "HVPAL\r\n\x1a"
//   8   2  version (1)
//   10  2  number of entries E (1..256)
//   then E entries of 9 bytes: canvas R, G, B, then laser channels C1..C6
// Entries beyond 64 are ignored; entries the file does not hold become black.
// The palette reader also takes an ILDA file with a palette section (its
// colours become canvas colours and channels C1..C3).

#include "engine/EngineState.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace halvern {

bool looksLikeCatalogue(const std::uint8_t* data, std::size_t size);
// On failure returns false with a sentence in error; frames is then unchanged.
bool parseCatalogue(const std::uint8_t* data, std::size_t size,
                    std::map<std::uint16_t, Frame>& frames, std::string& error);
// Writes the library frames of `frames` (up to HALVERN_LAST_LIBRARY_FRAME).
std::vector<std::uint8_t> writeCatalogue(const std::map<std::uint16_t, Frame>& frames);

bool parsePalette(const std::uint8_t* data, std::size_t size, Palette& palette, std::string& error);
std::vector<std::uint8_t> writePalette(const Palette& palette);

} // namespace halvern
