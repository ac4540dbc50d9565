#include "model/ArchiveString.h"

#include "platform/Archive.h"
#include "platform/TextCodec.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Reads n bytes in growing chunks, so a corrupt length never allocates more
// than the data actually holds before the read runs out.
QByteArray readBytes(Archive& ar, quint64 n)
{
    QByteArray out;
    constexpr quint64 kChunk = 1 << 16;
    while (n > 0) {
        const qint64 chunk = qint64(std::min(n, kChunk));
        const qsizetype at = out.size();
        out.resize(at + chunk);
        ar.read(out.data() + at, chunk);
        n -= quint64(chunk);
    }
    return out;
}

QString decode16(const QByteArray& bytes)
{
    QString s(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    return s;
}

// The framework's length prefix: a byte, or 0xFF and a word, or 0xFF 0xFFFF
// and a double word, or all ones and a 64-bit length. A word 0xFFFE marks a
// 16-bit string and is followed by the real length.
quint64 readLength(Archive& ar, bool& wide)
{
    quint8 b = 0;
    ar >> b;
    if (b < 0xFF)
        return b;
    quint16 w = 0;
    ar >> w;
    if (w == 0xFFFE && !wide) {
        wide = true;
        return readLength(ar, wide);
    }
    if (w < 0xFFFF)
        return w;
    quint32 d = 0;
    ar >> d;
    if (d < 0xFFFFFFFFu)
        return d;
    quint64 q = 0;
    ar >> q;
    return q;
}

} // namespace

QString ReadFrameworkString(Archive& ar)
{
    bool wide = false;
    const quint64 length = readLength(ar, wide);
    if (!wide)
        return decodeWindows1252(readBytes(ar, length));
    if (length > (quint64(1) << 62))
        throw ArchiveError(ArchiveError::BadFormat, ar.fileName(),
                           QStringLiteral("a string is longer than any file"));
    return decode16(readBytes(ar, length * 2));
}

void WriteFrameworkString(Archive& ar, const QString& text)
{
    static const quint8 wideMark[] = {0xFF, 0xFE, 0xFF};
    ar.write(wideMark, sizeof wideMark);
    const quint32 length = quint32(text.size());
    if (length < 0xFF) {
        ar << quint8(length);
    } else if (length < 0xFFFE) {
        ar << quint8(0xFF) << quint16(length);
    } else {
        ar << quint8(0xFF) << quint16(0xFFFF) << length;
    }
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[2 * i] = char(c & 0xFF);
        bytes[2 * i + 1] = char(c >> 8);
    }
    ar.write(bytes.constData(), bytes.size());
}

void WriteArchiveString(Archive& ar, const QString& text)
{
    static const quint8 marker[] = {0xFF, 'U', 'N', 'I'};
    ar.write(marker, sizeof marker);
    WriteFrameworkString(ar, text);
}

QString ReadArchiveString(Archive& ar)
{
    quint8 b0 = 0;
    ar >> b0;
    if (b0 == 0)
        return {};
    if (b0 < 0xFF)
        return decodeWindows1252(readBytes(ar, b0));
    quint8 next[3];
    ar.read(next, 3);
    if (next[0] == 'U' && next[1] == 'N' && next[2] == 'I')
        return ReadFrameworkString(ar);
    // An older 8-bit form: a 16-bit length whose first character came along
    // with it.
    const int length = next[0] | (next[1] << 8);
    if (length == 0)
        return {};
    QByteArray bytes(1, char(next[2]));
    bytes += readBytes(ar, quint64(length - 1));
    return decodeWindows1252(bytes);
}
