#include "laser/TrueColorEntry.h"

#include "engine/halvern.h"
#include "platform/Archive.h"
#include "platform/TextCodec.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Reads n bytes in chunks, so a corrupt length cannot allocate more than the
// file actually holds before the read runs out.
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

// The length prefix: one byte below 0xFF, else 0xFF and a word below 0xFFFF
// (0xFFFE marks a wide string and is followed by the real length), else
// 0xFFFF and a double word.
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
    return d;
}

} // namespace

void WriteFrameworkString(Archive& ar, const QString& text)
{
    ar << quint8(0xFF) << quint16(0xFFFE);
    const quint32 length = quint32(text.size());
    if (length < 0xFF)
        ar << quint8(length);
    else if (length < 0xFFFE)
        ar << quint8(0xFF) << quint16(length);
    else
        ar << quint8(0xFF) << quint16(0xFFFF) << length;
    for (QChar c : text)
        ar << quint16(c.unicode());
}

QString ReadFrameworkString(Archive& ar)
{
    bool wide = false;
    const quint64 length = readLength(ar, wide);
    if (!wide)
        return decodeWindows1252(readBytes(ar, length));
    const QByteArray bytes = readBytes(ar, length * 2);
    QString s(qsizetype(length), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    return s;
}

void TrueColorEntry::ToEngine(int track, int index) const
{
    displaysettruecolor(track, index, R, G, B, C[0], C[1], C[2], C[3], C[4], C[5]);
}

QString TrueColorEntry::ListText(int index) const
{
    QString text = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    if (!name.isEmpty())
        text += QStringLiteral(" - ") + name;
    return text;
}

void TrueColorEntry::Draw(QPainter& painter, const QRect& rect, int index) const
{
    painter.save();
    painter.fillRect(rect, QColor(R, G, B));
    painter.setPen(QColor(127, 127, 127));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ListText(index));
    qDrawShadePanel(&painter, rect, QPalette(QColor(R, G, B)), true, 1);
    painter.restore();
}

void TrueColorEntry::Write(Archive& ar) const
{
    WriteFrameworkString(ar, name);
    const std::uint8_t bytes[9] = {R, G, B, C[0], C[1], C[2], C[3], C[4], C[5]};
    ar.write(bytes, sizeof bytes);
}

void TrueColorEntry::Read(Archive& ar)
{
    name = ReadFrameworkString(ar);
    std::uint8_t bytes[9];
    ar.read(bytes, sizeof bytes);
    R = bytes[0];
    G = bytes[1];
    B = bytes[2];
    std::copy(bytes + 3, bytes + 9, C);
}
