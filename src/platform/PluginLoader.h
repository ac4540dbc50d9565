#pragma once
// Plug-in libraries of the program, loaded from its plug-in folder
// (<program folder>/plugins/) and from nowhere else: a library is opened by
// its absolute path there, never looked up on the system's library path. The
// names the program uses are the classic ones, "Brelmo.dll", which stand for
// the file "libBrelmo.so". A library once loaded stays loaded for the run.
// For the user-interface thread and any other: the table of loaded
// libraries is locked.

#include <QFunctionPointer>
#include <QString>

namespace PluginLoader {

// The folder plug-ins are loaded from, with a trailing "/".
QString pluginFolder();
// Moves the plug-in folder (tests); an empty folder restores the default.
void setPluginFolder(const QString& folder);

// "Brelmo.dll" (any case of ".dll") or "Brelmo" -> "libBrelmo.so"; a name
// that already ends in ".so" is kept. Empty for a name that is not a plain
// file name (empty, ".", "..", or holding "/" or a NUL).
QString libraryFileName(const QString& dllName);
// The absolute path the library is loaded from; empty for an unusable name.
QString libraryPath(const QString& dllName);

// The message of a command whose plug-in cannot be loaded: the command's own
// text, then what the plug-in does, that it does not come with the program,
// and where to put it.
QString missingPluginMessage(const QString& text, const QString& dllName, const QString& purpose);

// Loads the library unless it is loaded already. On failure returns false
// and, when error is given, says why (file missing, not loadable).
bool load(const QString& dllName, QString* error = nullptr);

// The address of an export of the library, loading the library first. On
// failure returns nullptr and, when error is given, says why.
QFunctionPointer resolve(const QString& dllName, const char* exportName, QString* error = nullptr);

} // namespace PluginLoader
