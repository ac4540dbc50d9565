#include "platform/ImageFile.h"

#include "platform/Archive.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {

QImage decodeAs(const QByteArray& bytes, const QByteArray& format)
{
    QByteArray data = bytes; // shared, not copied: the buffer only reads it
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

} // namespace

QImage decodeImage(const QByteArray& bytes, const QString& formatHint)
{
    const QByteArray format = formatHint.toLower().toLatin1();
    if (!format.isEmpty()) {
        const QImage image = decodeAs(bytes, format);
        if (!image.isNull())
            return image;
    }
    // A name that says another format than the content holds (a JPEG
    // named .png) or none at all.
    return decodeAs(bytes, QByteArray());
}

QImage readImageFile(const QString& path, QString* error, qint64 maxBytes)
{
    QByteArray bytes;
    try {
        bytes = Archive::readFile(path, maxBytes);
    } catch (const ArchiveError& e) {
        if (error)
            *error = e.message();
        return {};
    }
    QImage image = decodeImage(bytes, QFileInfo(path).suffix());
    if (image.isNull() && error)
        *error = QStringLiteral("%1 could not be read as an image.").arg(path);
    return image;
}
