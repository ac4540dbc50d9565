/*
 * Path helpers over "/"-separated strings: joining, trailing slashes, splitting a path into its
 * folder and title, the desktop and data folders, and locating the program's shipped files. A test
 * can pin the folder those files are searched in through setProgramFilesFolder.
 */
#include "platform/Paths.h"

#include "engine/FileKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Empty means searching beside the program and in its share folder; once set, only this folder is
// searched.
QString g_programFilesFolder;

} // namespace

QString desktopFolder()
{
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        desktop = QDir::homePath() + QStringLiteral("/Desktop");
    QDir().mkpath(desktop);
    return desktop;
}

QString defaultDataFolder()
{
    return withTrailingSlash(desktopFolder()) + QStringLiteral("Zantrel/");
}

QString joinPath(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    QString left = a;
    // The size() > 1 test keeps a lone "/" intact, so joining onto the root gives "/b" rather than
    // "//b"; ("a//", "/b") gives "a/b".
    while (left.size() > 1 && left.endsWith(QLatin1Char('/')))
        left.chop(1);
    QString right = b;
    while (right.startsWith(QLatin1Char('/')))
        right.remove(0, 1);
    if (left == QLatin1String("/"))
        return left + right;
    return left + QLatin1Char('/') + right;
}

QString withTrailingSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString startFolderOr(const QString& stored, const QString& fallback)
{
    const QString trimmed = stored.trimmed();
    // The trimmed value only decides the fallback; the stored value is returned untrimmed.
    if (trimmed.isEmpty() || QDir(trimmed).isRoot())
        return fallback;
    return stored;
}

QString GetPathDirectory(const QString& path)
{
    // With no "/", lastIndexOf gives -1 and left(0) gives ""; "a/b.txt" gives "a/".
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetPathFileTitle(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the last dot ends the title: "a/x.tar.gz" gives "x.tar", and a name starting with a dot
    // gives "".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString programFile(const QString& relative)
{
    QStringList folders;
    if (!g_programFilesFolder.isEmpty()) {
        folders << g_programFilesFolder;
    } else {
        const QString program = QCoreApplication::applicationDirPath();
        folders << program << program + QStringLiteral("/../share/vextor");
    }
    for (const QString& folder : folders) {
        const QString path = joinPath(folder, relative);
        // The first folder holding the path wins; cleanPath folds away the ".." of the share
        // fallback.
        if (QFileInfo::exists(path))
            return QDir::cleanPath(path);
    }
    return {};
}

void setProgramFilesFolder(const QString& folder)
{
    g_programFilesFolder = folder;
}

bool sameFile(const QString& a, const QString& b)
{
    return fileio::sameFile(QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString());
}

bool hasLaserFontGlyphs(const QString& folder)
{
    const QStringList glyphs{QStringLiteral("*.pic"), QStringLiteral("*.PIC")};
    return !folder.isEmpty() && QDirIterator(folder, glyphs, QDir::Files).hasNext();
}
