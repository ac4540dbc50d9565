#pragma once
// Archives over bytes in memory, for tests that write a record and read it
// back without a file.

#include "platform/Archive.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <functional>

// The bytes that write stores into an archive (named fileName in its errors).
inline QByteArray storedArchive(const std::function<void(Archive&)>& write,
                                const QString& fileName = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store, fileName);
    write(ar);
    ar.flush();
    return bytes;
}

// Runs read over an archive that loads the bytes; its errors pass through.
inline void loadedArchive(QByteArray bytes, const std::function<void(Archive&)>& read,
                          const QString& fileName = {})
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load, fileName);
    read(ar);
}
