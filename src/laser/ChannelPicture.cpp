/*
 * Builds the small labelled picture for one laser colour channel, with its icon, tooltip and
 * names.
 */
#include "laser/ChannelPicture.h"

#include "res/Icons.h"

#include <QLabel>

#include <algorithm>

QLabel* newChannelPicture(int channel, QWidget* parent)
{
    static constexpr int kBitmapIds[6] = {287, 288, 289, 291, 290, 292};
    // An out-of-range channel is clamped, so -1 shows C0 and 9 shows C5.
    channel = std::clamp(channel, 0, 5);
    auto* label = new QLabel(parent);
    const QString name = QStringLiteral("C%1").arg(channel);
    label->setObjectName(QStringLiteral("bitmap%1").arg(kBitmapIds[channel]));
    label->setPixmap(Icons::icon(QStringLiteral("channel-%1").arg(channel))
                         .pixmap(QSize(24, 15), label->devicePixelRatioF()));
    label->setToolTip(name);
    label->setAccessibleName(name);
    return label;
}
