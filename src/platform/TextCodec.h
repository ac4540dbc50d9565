#pragma once
// 8-bit text inside the program's files and messages is Windows-1252.

#include <QByteArray>
#include <QString>

QString decodeWindows1252(const char* data, qsizetype size);
inline QString decodeWindows1252(const QByteArray& bytes)
{
    return decodeWindows1252(bytes.constData(), bytes.size());
}
// Characters without a Windows-1252 byte become '?'.
QByteArray encodeWindows1252(const QString& text);
