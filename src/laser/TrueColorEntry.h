#pragma once
// One entry of a scanner's true-colour table: a named colour as the monitor
// shows it (R, G, B) and the levels of the six laser colour channels C0..C5
// that produce it on the laser.
//
// In a file an entry is the name as the framework's wide string (byte 0xFF,
// word 0xFFFE, the length in characters, the UTF-16 code units), then the
// nine bytes R, G, B, C0..C5. An entry without a name takes 13 bytes.

#include <QString>

#include <cstdint>

class Archive;
class QPainter;
class QRect;

struct TrueColorEntry {
    static constexpr int kChannels = 6;

    QString name;
    std::uint8_t R = 255;
    std::uint8_t G = 255;
    std::uint8_t B = 255;
    std::uint8_t C[kChannels] = {255, 255, 255, 255, 255, 255};

    // Sends the entry as entry `index` of the track's true-colour table.
    void ToEngine(int track, int index) const;

    // The list line: the index with two digits, then " - " and the name when
    // there is one ("07 - Orange", "12").
    QString ListText(int index) const;
    // Draws the list line into rect: the monitor colour, the text in grey and
    // a sunken edge.
    void Draw(QPainter& painter, const QRect& rect, int index) const;

    void Write(Archive& ar) const;
    // Throws ArchiveError when the data ends inside the entry; the entry may
    // then be partly read, so read into a copy.
    void Read(Archive& ar);

    bool operator==(const TrueColorEntry&) const = default;
};
