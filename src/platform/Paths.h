#pragma once
// Path helpers. Paths use "/" throughout; folders handed around as prefixes
// (the data folder and its sub-folders) keep a trailing "/".

#include <QString>

// The user's desktop folder, created when missing.
QString desktopFolder();
// The data folder the program falls back to: the desktop folder + "/Zantrel/".
QString defaultDataFolder();
// a + "/" + b, with exactly one separator between them.
QString joinPath(const QString& a, const QString& b);
// Ensures a trailing "/" (an empty folder stays empty).
QString withTrailingSlash(const QString& folder);

// A file dialog's starting folder: the stored one, or the fallback when
// nothing is stored or only a bare file-system root, where no user keeps
// pictures.
QString startFolderOr(const QString& stored, const QString& fallback);

// Folder part of a path including its trailing separator; "" for a bare name
// or an empty path.
QString GetPathDirectory(const QString& path);
// File name without folder and extension.
QString GetPathFileTitle(const QString& path);
