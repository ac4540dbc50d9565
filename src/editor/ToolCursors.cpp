#include "editor/ToolCursors.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A small cross with a tool mark beside it, hot spot at the centre of the cross.
QCursor markedCross(const char* mark)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(8, 1, 8, 15);
    p.drawLine(1, 8, 15, 8);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(8, 1, 8, 15);
    p.drawLine(1, 8, 15, 8);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(15, 15, 17, 17), Qt::AlignCenter, QString::fromLatin1(mark));
    return QCursor(pm, 8, 8);
}

} // namespace

QCursor toolCursor(int resourceId)
{
    switch (resourceId) {
    case 104: return markedCross("Z");                // zoom
    case 153: return QCursor(Qt::IBeamCursor);        // text
    case 154: return QCursor(Qt::ArrowCursor);        // select
    case 155: return markedCross("R");                // rectangle
    case 156: return markedCross("O");                // ellipse and figures
    case 157: return markedCross(".");                // point, brush, freehand
    case 158: return markedCross("G");                // select group
    case 159: return markedCross("x");                // delete point
    case 160: return markedCross("+");                // clone point
    case 162: return QCursor(Qt::SizeAllCursor);      // move, copy
    case 163: return QCursor(Qt::PointingHandCursor); // move point
    case 164: return QCursor(Qt::SizeFDiagCursor);    // scale
    case 165: return markedCross("@");                // rotate
    case 190: return markedCross("S");                // spline
    default: return QCursor(Qt::CrossCursor);         // line and the rest
    }
}
