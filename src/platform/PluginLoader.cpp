/*
 * Loads plug-in libraries by file name from a single folder. libraryFileName turns a classic name
 * into a .so name, libraryPath joins it to pluginFolder, and the private library() loads the file
 * once and caches it by absolute path. The cache and the folder setting are guarded by g_mutex,
 * and load and resolve both go through library(). The shared pointers held in the table keep every
 * library loaded for the rest of the run.
 */
#include "platform/PluginLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

// Guards both g_folder and g_libraries.
QMutex g_mutex;
QString g_folder; // empty: the default folder
// Keyed by absolute path; never unloaded.
QHash<QString, std::shared_ptr<QLibrary>> g_libraries;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The loaded library for dllName, loading it when needed; nothing on failure.
std::shared_ptr<QLibrary> library(const QString& dllName, QString* error)
{
    // The path is worked out before locking, because pluginFolder takes the same non-recursive
    // mutex.
    const QString path = PluginLoader::libraryPath(dllName);
    if (path.isEmpty()) {
        setError(error, QStringLiteral("Not a plug-in name: %1").arg(dllName));
        return nullptr;
    }
    // The lock is held through the load, so two threads asking for one library load it only once.
    QMutexLocker lock(&g_mutex);
    if (const auto it = g_libraries.constFind(path); it != g_libraries.constEnd())
        return *it;
    // The file must be there: QLibrary is handed an absolute path, so the
    // system never searches for it elsewhere.
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("Cannot find %1").arg(path));
        return nullptr;
    }
    auto lib = std::make_shared<QLibrary>(path);
    if (!lib->load()) {
        setError(error, lib->errorString());
        return nullptr;
    }
    g_libraries.insert(path, lib);
    return lib;
}

} // namespace

namespace PluginLoader {

QString missingPluginMessage(const QString& text, const QString& dllName, const QString& purpose)
{
    return QStringLiteral("%1\n\n%2 is a separate plug-in that does not come with Vextor. To use "
                          "this command, place %3 in %4.")
        .arg(text, purpose, libraryFileName(dllName), pluginFolder());
}

QString pluginFolder()
{
    QMutexLocker lock(&g_mutex);
    QString folder = g_folder;
    // Released early, since the default folder needs no shared state.
    lock.unlock();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void setPluginFolder(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_folder = folder;
}

QString libraryFileName(const QString& dllName)
{
    // Rejecting "/", "." and ".." keeps the resulting name inside the plug-in folder.
    if (dllName.isEmpty() || dllName == u"." || dllName == u".." || dllName.contains(u'/') ||
        dllName.contains(QChar(0)))
        return {};
    QString base = dllName;
    if (base.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty())
        return {};
    // This check is case-sensitive: "x.SO" becomes "libx.SO.so", while "Brelmo.dll" becomes
    // "libBrelmo.so".
    if (base.endsWith(QStringLiteral(".so")))
        return base;
    return QStringLiteral("lib") + base + QStringLiteral(".so");
}

QString libraryPath(const QString& dllName)
{
    const QString file = libraryFileName(dllName);
    if (file.isEmpty())
        return {};
    return QFileInfo(pluginFolder() + file).absoluteFilePath();
}

bool load(const QString& dllName, QString* error)
{
    return library(dllName, error) != nullptr;
}

QFunctionPointer resolve(const QString& dllName, const char* exportName, QString* error)
{
    const std::shared_ptr<QLibrary> lib = library(dllName, error);
    if (!lib)
        return nullptr;
    // The export name is checked only after loading, so an empty name still loads the library.
    if (!exportName || !*exportName) {
        setError(error, QStringLiteral("No export name given"));
        return nullptr;
    }
    const QFunctionPointer f = lib->resolve(exportName);
    if (!f)
        setError(error, QStringLiteral("Function %1 not found in %2")
                            .arg(QString::fromLatin1(exportName), lib->fileName()));
    return f;
}

} // namespace PluginLoader
