#pragma once
// The string form shared by the program's binary files: the marker bytes
// FF 'U' 'N' 'I' and then a length-prefixed UTF-16 string. Readers also take
// the older length-prefixed 8-bit forms, decoded as Windows-1252.

#include <QString>

class Archive;

void WriteArchiveString(Archive& ar, const QString& text);
// Throws ArchiveError when the data ends inside the string.
QString ReadArchiveString(Archive& ar);

// The framework's own string form, without the marker: FF FE FF and a
// length-prefixed UTF-16 string when written; read in every length form, the
// 8-bit ones decoded as Windows-1252.
void WriteFrameworkString(Archive& ar, const QString& text);
QString ReadFrameworkString(Archive& ar);
