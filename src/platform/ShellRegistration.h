#pragma once
// Registration of the picture file type (".pic") with the desktop for the
// current user, the freedesktop way: a desktop entry for the program, which
// opens the files it is given and shows the program's icon, and a MIME type that claims "*.pic".
// The files go to the user's data folder ($XDG_DATA_HOME, else ~/.local/share), after which the
// desktop's MIME and application caches are rebuilt where their tools are installed.

#include <QByteArray>
#include <QString>

namespace ShellRegistration {

inline constexpr char MimeType[] = "application/x-vextor-picture";

// The base folder used when none is given: the user's writable data folder.
QString defaultDataHome();
// <dataHome>/applications/vextor.desktop
QString desktopEntryPath(const QString& dataHome = {});
// <dataHome>/mime/packages/vextor-picture.xml
QString mimePackagePath(const QString& dataHome = {});
// <dataHome>/icons/hicolor/scalable/apps/vextor.svg, the icon the desktop
// entry names.
QString iconPath(const QString& dataHome = {});

// The desktop entry that starts executablePath with the chosen files.
QString desktopEntry(const QString& executablePath);
// The MIME type definition: "*.pic" and "*.PIC", "Vextor Document".
QString mimePackage();

// Writes both files (replacing earlier ones) under dataHome, or the default
// data folder when it is empty, with the program's icon (SVG text) when one
// is given, and refreshes the caches. False when the executable path is not
// an absolute path or a file cannot be written.
bool registerFileType(const QString& executablePath, const QString& dataHome = {},
                      const QByteArray& iconSvg = {});
// Removes the files and refreshes the caches. True when none is left, also
// when there was nothing to remove.
bool unregisterFileType(const QString& dataHome = {});

} // namespace ShellRegistration
