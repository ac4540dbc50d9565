// Writing ILDA files: format 4 sections and an end header (IldaFormat.h).

#include "engine/IldaFormat.h"

#include "engine/FileIo.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace halvern::ilda {

namespace {

constexpr std::size_t kHeaderSize = 32;

} // namespace

std::vector<std::uint8_t> write(const std::vector<std::pair<std::uint16_t, const Frame*>>& frames)
{
    // Reserves the exact size: the end header plus, per frame, a header and 10-byte records, one
    // record when empty; frames of 3 and 0 points give 32 + 62 + 42 = 136 bytes.
    std::size_t total = kHeaderSize;
    for (const auto& f : frames)
        total += kHeaderSize + 10 * std::max<std::size_t>(f.second ? f.second->size() : 0, 1);
    std::vector<std::uint8_t> out;
    out.reserve(total);

    auto header = [&](int count, int number, int frameTotal, const std::string& name) {
        out.insert(out.end(), {'I', 'L', 'D', 'A', 0, 0, 0, 4});
        char text[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        // Names longer than 8 bytes are cut, and an 8-byte name has no NUL.
        std::memcpy(text, name.data(), std::min<std::size_t>(name.size(), 8));
        out.insert(out.end(), text, text + 8);
        const char company[8] = {'V', 'e', 'x', 't', 'o', 'r', 0, 0};
        out.insert(out.end(), company, company + 8);
        putBe16(out, std::uint16_t(count));
        putBe16(out, std::uint16_t(number));
        putBe16(out, std::uint16_t(frameTotal));
        out.push_back(0); // projector
        out.push_back(0);
    };
    auto record = [&](const Point& p, bool last) {
        putBe16(out, std::uint16_t(p.x));
        // Undoes the read's mirroring: engine y 0 is written as -1, and engine -1 as 0.
        putBe16(out, std::uint16_t(-1 - int(p.y)));
        putBe16(out, std::uint16_t(p.z));
        // Bit 7 marks the last point and bit 6 blanking; the colour bytes then go out as B, G, R.
        out.push_back(std::uint8_t((last ? 0x80 : 0) | (p.blank() ? 0x40 : 0)));
        out.push_back(p.attr[4]);
        out.push_back(p.attr[3]);
        out.push_back(p.attr[2]);
    };

    // All 65536 frames fit the frame-number field, not the total field.
    const int frameTotal = int(std::min<std::size_t>(frames.size(), 65535));
    for (int n = 0; n < int(frames.size()); ++n) {
        const auto& [number, frame] = frames[std::size_t(n)];
        // Points past 65535 are dropped, since the count field is 16 bits.
        const std::size_t count = frame ? std::min<std::size_t>(frame->size(), 65535) : 0;
        // The section number is the position n; the pair's number is used only in the name.
        header(int(std::max<std::size_t>(count, 1)), n, frameTotal, "F" + std::to_string(number));
        if (count == 0) {
            // Engine y -1 is written as ILDA 0, giving a blanked centre point.
            record(makePoint(0, -1, 0, 0, true, true, 0, 0, 0, 0, 0), true);
            continue;
        }
        for (std::size_t i = 0; i < count; ++i)
            record((*frame)[i], i + 1 == count);
    }
    header(0, 0, frameTotal, "");
    return out;
}

} // namespace halvern::ilda
