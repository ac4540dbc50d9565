#pragma once
// Process-wide editor state shared by the views, the tools and the commands.

#include "model/C3DPoint.h"

#include <QString>

// Last cursor position in picture coordinates and the current drawing colour.
extern C3DPoint g_cursorPoint;
// Coordinates at which locked axes are held, and the three lock switches.
extern C3DPoint g_axisLock;
// The current engine output track (1 to 6), passed first to nearly every
// engine call.
extern int g_nTrack;
// The data folder with a trailing "/"; set at start-up from the profile.
extern QString g_strDataPath;

// "Path_to_Data"/"Path" from the profile (default: the desktop folder +
// "/Zantrel/"), always with a trailing "/".
QString dataPathFromProfile();

// The data folder's palette folder, "PAL/" in the data folder of the profile.
QString paletteFolder();
// The palette file that a "Settings"/"Palette" value names: an absolute path
// as it stands, a bare or relative name (the default "ILDA.pal") inside the
// palette folder, never in the folder the program was started from.
QString paletteFilePath(const QString& setting);
