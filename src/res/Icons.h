#pragma once
// The program's own pictures by name: "file-open" is ":/icons/file-open.svg".
// Icons follow the theme's colours (see InkIconEngine); a name that the
// desktop's icon theme knows can take the theme's picture instead.

#include <QByteArray>
#include <QIcon>
#include <QString>

namespace Icons {

// The resource path of a picture.
QString path(const QString& name);
// True when the resources hold the picture.
bool exists(const QString& name);
// Our picture as an icon; a null icon when there is none of that name.
QIcon icon(const QString& name);
// The desktop theme's icon of that standard name when the theme has one,
// otherwise our picture.
QIcon themed(const QString& themeName, const QString& name);
// Our picture rendered at a given size in device pixels, in the current
// theme's colours.
QPixmap picture(const QString& name, const QSize& size);

// The program's own icon, and its SVG text for the desktop's icon folder.
QIcon programIcon();
QByteArray programIconSvg();

} // namespace Icons
