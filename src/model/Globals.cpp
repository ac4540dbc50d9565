/*
 * Defines the shared editor globals; the folder helpers read the profile on every call rather than
 * using g_strDataPath.
 */
#include "model/Globals.h"

#include "model/ProfileKeys.h"

#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QDir>

C3DPoint g_cursorPoint;
C3DPoint g_axisLock;
QString g_strDataPath;
int g_nTrack = 1;

QString dataPathFromProfile()
{
    return withTrailingSlash(
        Profile::getString(keys::kPathToData, keys::kPath, defaultDataFolder()));
}

QString paletteFolder()
{
    return dataPathFromProfile() + QStringLiteral("PAL/");
}

QString paletteFilePath(const QString& setting)
{
    // An empty setting comes back empty, not as the palette folder.
    if (setting.isEmpty() || QDir::isAbsolutePath(setting))
        return setting;
    return paletteFolder() + setting;
}
