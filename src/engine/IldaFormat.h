#pragma once
// ILDA exchange files (Image Data Transfer Format, revision 011).
//
// Reading takes formats 0, 1 (indexed 3D and 2D), 4, 5 (true-colour 3D and
// 2D), palettes (format 2) and the colour tables some tools write under code
// 3, mixed in any order. A code-3 table gives point k of the frame that
// follows it the true colour of entry k and, as colour index, the nearest
// entry of the default palette; points beyond the table keep the palette in
// force. A table is no palette and leaves the one in force as it was.
//
// What real files do is taken in stride: a missing end header, bytes after
// it, a second end header, wrong total-frame fields, last-point bits missing
// or set on inner points (the record count is trusted), names without NUL,
// odd projector numbers. A
// section of an unknown format is skipped by looking for the next plausible
// section header; a file that ends inside a section keeps the complete frames
// before it. An empty file holds no frames.
//
// Mapping into the engine: x and z as they are, y mirrored (engine word =
// -1 - ILDA y, so ILDA's upward y becomes the picture's downward y), z = 0
// for 2D formats. Status bit 6 is the blank bit; the normal-vector flag is
// set, repeats and part are 0. An indexed point takes its index as colour
// index when below 64 (else the nearest entry of the default palette) and
// R, G, B from the palette in force: the file's last palette when it has that
// entry, else the default palette for indexes below 64, else white. A
// true-colour point takes its R, G, B and, as colour index, the nearest entry
// of the default palette.
//
// Writing produces format 4 sections, one per frame, with the last-point bit
// on each frame's last record, names "F" + the frame number, company
// "Vextor", then an end header. A frame without points is written as one
// blanked point at the centre so that the sequence keeps its length.

#include "engine/DefaultPalette.h"
#include "engine/EngineState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace halvern {
class FileReader;
}

namespace halvern::ilda {

struct ParseResult {
    bool isIlda = false; // false: the bytes are not an ILDA file at all
    std::vector<Frame> frames;
    int framesTotal = 0; // frame sections in the file, decoded or not
    int palettes = 0;
    std::vector<Rgb> firstPalette; // colours of the first palette section
    int sectionsSkipped = 0;
    bool truncated = false;
};

// Reads the file; frames beyond the first maxFrames are counted in
// framesTotal but not decoded.
ParseResult parse(const std::uint8_t* data, std::size_t size,
                  int maxFrames = std::numeric_limits<int>::max());

// The same, decoding frame k (from 0, in file order) into the count points
// that target(k, count) gives instead of into ParseResult::frames: the import
// stores each frame where it will stay, with no second copy of the file's
// frames alive at once.
using FrameTarget = std::function<Point*(int index, int count)>;
ParseResult parse(const std::uint8_t* data, std::size_t size, int maxFrames,
                  const FrameTarget& target);

// The number of frames parse would give, from the section headers alone; -1
// when the bytes are not an ILDA file.
int countFrames(const std::uint8_t* data, std::size_t size);

// The same from a file read a header at a time, skipping the records: -1
// when the file is not an ILDA file, -2 when its sections do not follow one
// another (bytes out of step, an unknown format) and only countFrames over
// the whole file can tell.
int countFramesInFile(FileReader& file);

// Whether the bytes start with an ILDA section header.
bool looksLikeIlda(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> write(const std::vector<std::pair<std::uint16_t, const Frame*>>& frames);

} // namespace halvern::ilda
