/*
 * Sends a true-colour entry to the engine, paints its list line, and moves it through an archive.
 * Write and Read use the same order, the name string then the nine bytes R, G, B, C0..C5, so a
 * written entry reads back equal.
 */
#include "laser/TrueColorEntry.h"

#include "engine/halvern.h"
#include "model/ArchiveString.h"
#include "platform/Archive.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <qdrawutil.h>

#include <algorithm>

void TrueColorEntry::ToEngine(int track, int index) const
{
    displaysettruecolor(track, index, R, G, B, C[0], C[1], C[2], C[3], C[4], C[5]);
}

QString TrueColorEntry::ListText(int index) const
{
    // Field width 2 with '0' fill: index 7 gives "07". The width is a minimum, so 123 stays "123".
    QString text = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    if (!name.isEmpty())
        text += QStringLiteral(" - ") + name;
    return text;
}

void TrueColorEntry::Draw(QPainter& painter, const QRect& rect, int index) const
{
    // save and restore keep the pen and background mode from carrying over into the caller's
    // painting.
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
    // The last six bytes fill C0..C5 in order.
    std::copy(bytes + 3, bytes + 9, C);
}
