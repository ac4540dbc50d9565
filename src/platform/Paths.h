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

// Whether two paths name one file (the same device and inode, or the same
// name in the same folder for a file not made yet), whatever links, ".." or
// relative spellings lead to it.
bool sameFile(const QString& a, const QString& b);

// The laser font's folder below the data folder and among the program's own
// files (file names are case-sensitive).
inline constexpr char kLaserFontFolder[] = "Font/mir.outl";
// Whether folder holds a glyph picture of a laser font (a ".pic" file).
bool hasLaserFontGlyphs(const QString& folder);

// A file or folder that comes with the program (the tips, the laser font),
// given relative to the program's files: beside the program, where the build
// puts them, else in share/vextor/ of its installation (bin/../share/vextor).
// Empty when neither holds it.
QString programFile(const QString& relative);
// Looks for the program's files in this folder only (tests); an empty folder
// restores the default.
void setProgramFilesFolder(const QString& folder);
