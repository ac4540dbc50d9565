#pragma once
// Image files as the program reads them (background images, the gradient):
// the bytes through the file gate, then decoded from memory. The decoders
// look at the name's suffix first, as they do for a file read by name, so a
// file whose signature is damaged still opens when its name says what it is.

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes bytes, taking formatHint (a file suffix such as "gif", any case)
// as the first guess at the format and the content when that reads nothing.
// A null image when no decoder makes an image of them.
QImage decodeImage(const QByteArray& bytes, const QString& formatHint);

// Reads path through the file gate (nothing but a regular file, at most
// maxBytes) and decodes it with its suffix as the hint. A null image when it
// cannot; *error then says why, naming the file.
QImage readImageFile(const QString& path, QString* error = nullptr,
                     qint64 maxBytes = qint64(512) << 20);
