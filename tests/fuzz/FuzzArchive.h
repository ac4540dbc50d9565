#pragma once
// How the fuzz targets read their input through an archive: a refused input
// is an answer, not a failure.

#include "../support/ArchiveBytes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace fuzz {

// Runs read over an archive of the bytes; false when the archive refuses
// them.
inline bool loadArchive(const QByteArray& bytes, const QString& fileName,
                        const std::function<void(Archive&)>& read)
{
    try {
        loadedArchive(bytes, read, fileName);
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
