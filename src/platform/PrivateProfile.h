#pragma once
// The program's own INI file "Vextor.ini", kept beside the settings profile
// (~/.config/Zantrel/Vextor.ini; tests move it with Profile::setStorageFolder).
// It holds binary structures as text: the bytes in uppercase hexadecimal
// followed by one checksum byte, the sum of the bytes modulo 256, e.g.
//     [Vextor]
//     Window=2C000000...A7
// A structure reads back only when both its length and its checksum match.

#include "platform/WindowPlacement.h"

#include <QString>

namespace PrivateProfile {

// Full path of the INI file.
QString fileName();

// Stores size bytes at data under [section] key=..., keeping every other
// section, key and line of the file; the file is replaced atomically.
// False when the names are unusable (empty, or holding a line break, "=" in a
// key or "]" in a section), for a negative or too large size, or when the
// file cannot be written.
bool writeStruct(const QString& section, const QString& key, const void* data, int size);

// Why the INI file is left alone, empty while it may be used: it is no
// regular file or far too large for one. Such a file is neither read nor
// written: reads find nothing and writes fail.
QString refusal();

// Reads a structure of exactly size bytes into data. False, leaving data
// untouched, when the file, section or key is missing, when the stored text
// is not hexadecimal, holds a different number of bytes, or fails its
// checksum. Names are matched without regard to case.
bool getStruct(const QString& section, const QString& key, void* data, int size);

// The window placement record (44 bytes, little-endian) through the two
// functions above.
bool writePlacement(const QString& section, const QString& key, const WindowPlacement& placement);
bool getPlacement(const QString& section, const QString& key, WindowPlacement* placement);

} // namespace PrivateProfile
