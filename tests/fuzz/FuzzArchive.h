#pragma once
// Archives over bytes in memory: how the fuzz targets read their input and
// write it back, and how the seed writer makes its files.

#include "platform/Archive.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace fuzz {

// The bytes that write stores into an archive of the file name.
inline QByteArray storeArchive(const QString& fileName, const std::function<void(Archive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store, fileName);
    write(ar);
    ar.flush();
    return bytes;
}

// Runs read over an archive of the bytes; false when the archive refuses
// them.
inline bool loadArchive(QByteArray bytes, const QString& fileName,
                        const std::function<void(Archive&)>& read)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        Archive ar(&buffer, Archive::Load, fileName);
        read(ar);
    } catch (const ArchiveError&) {
        return false;
    }
    return true;
}

// The object after read(object, archive) over the bytes, or nothing when the
// archive refuses them.
template <typename T, typename Read>
std::optional<T> readArchive(const QByteArray& bytes, const QString& fileName, T object, Read read)
{
    if (!loadArchive(bytes, fileName, [&](Archive& ar) { read(object, ar); }))
        return std::nullopt;
    return std::optional<T>(std::move(object));
}

} // namespace fuzz
