#pragma once
// Points from the user's other programs: the text of a point message and
// receiving them (the socket itself is PointMessageServer.h). The socket's
// code, with the network library under it, lives in a library of its own that
// is loaded only when the socket is opened, so that a program start does not
// wait for it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

class QObject;

// One point of a message, as the engine takes it: the coordinate words are
// the engine's 16-bit two's-complement coordinates.
struct PointMessage {
    quint16 x = 0;
    quint16 y = 0;
    quint16 z = 0;
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 color = 0;
    quint8 blank = 0;
    quint8 flag = 0;
    quint8 repeats = 0;
    quint8 part = 0;

    bool operator==(const PointMessage&) const = default;
};

// Reads the fields of a point message. The text counts up to its first NUL;
// characters 0 to 7 are not read; then x, y, z take four hexadecimal digits
// each (characters 8 to 19) and red, green, blue, colour index, blank, flag,
// repeats and part two each (characters 20 to 35); anything after 35 is
// ignored. Fields past the end of a shorter text read 0, and a text that
// ends inside a field gives that field its digits. A text that does not hold
// the three coordinates, or that has any other character than a hexadecimal
// digit (either case) among characters 8 to 35, is no point: nothing.
std::optional<PointMessage> parsePointMessage(const QByteArray& text);

// Opens the user's point-message socket for owner (it closes with owner);
// every message received goes to onMessage, on the user-interface thread.
// On failure returns false and, when error is given, says why (the library
// cannot be loaded, another program already receives the points, ...).
bool ReceivePointMessages(QObject* owner, void (*onMessage)(const QByteArray&),
                          QString* error = nullptr);
