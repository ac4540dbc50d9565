/*
 * Support for the fuzz targets: a registry mapping target names to entries, check failures that
 * abort under libFuzzer and throw otherwise, a per-process scratch folder with helpers to write
 * and read files in it, dialog responders that answer without a user, and a new settings folder on
 * each freshProfile call. The scratch folder is built on the first call to scratchFolder, which
 * also removes folders left by dead processes and arranges removal at exit; the file helpers and
 * freshProfile all build their paths on it.
 */
#include "FuzzSupport.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QDialog>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

namespace {

// A function-local static is built on first call, so registerTarget works even when it runs during
// static initialization of another translation unit.
std::map<std::string, Entry>& registry()
{
    static std::map<std::string, Entry> all;
    return all;
}

} // namespace

bool registerTarget(const char* name, Entry entry)
{
    // Registering a name twice replaces the earlier entry.
    registry()[name] = entry;
    return true;
}

const std::map<std::string, Entry>& targets()
{
    return registry();
}

void checkFailed(const char* condition, const char* file, int line)
{
    const std::string what =
        std::string(file) + ":" + std::to_string(line) + ": check failed: " + condition;
#if defined(VEXTOR_LIBFUZZER)
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
#else
    throw CheckFailure(what);
#endif
}

const QString& scratchFolder()
{
    // Never freed: the clean-up at exit still needs it.
    static const QString* folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                       : QDir::tempPath();
        // A run that ended in a crash report had no clean-up: take away
        // the folders of processes that are gone.
        const QDir all(base);
        for (const QString& name :
             all.entryList({QStringLiteral("vextor-fuzz-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            // The prefix "vextor-fuzz-" is 12 characters, so "vextor-fuzz-4242" yields 4242; names
            // whose remainder is not a number are left alone.
            const pid_t pid = pid_t(name.mid(12).toInt(&number));
            // Signal 0 sends nothing and only tests the process; only ESRCH (no such process)
            // removes the folder, so a live process owned by another user (EPERM) keeps its
            // folder.
            if (number && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
                QDir(all.filePath(name)).removeRecursively();
        }
        auto* path = new QString(base + QStringLiteral("/vextor-fuzz-%1").arg(::getpid()));
        // Clears any leftover folder with this process id before creating it empty.
        QDir(*path).removeRecursively();
        QDir().mkpath(*path);
        // By exit the static is already built, so calling scratchFolder again only returns the
        // stored path.
        std::atexit([] { QDir(scratchFolder()).removeRecursively(); });
        return path;
    }();
    return *folder;
}

std::string writeScratchFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile f(path);
    // If the file cannot be opened, nothing is written but the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return QFile::encodeName(path).toStdString();
}

std::string writeScratchFile(const QString& name, const QByteArray& bytes)
{
    return writeScratchFile(name, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            std::size_t(bytes.size()));
}

QByteArray readScratchFile(const QString& name)
{
    QFile f(scratchFolder() + QLatin1Char('/') + name);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void answerDialogs(bool on)
{
    // Empty responders clear the automatic answers.
    if (!on) {
        MessageBox::setResponder({});
        FileDialog::setResponder({});
        ParamDialog::setResponder({});
        ParamDialog::setColorResponder({});
        return;
    }
    // Messages get Ok, file dialogs an empty list (nothing chosen), parameter dialogs are rejected
    // and the colour picker returns no colour.
    MessageBox::setResponder([](const MessageRequest&) { return MessageAnswer::Ok; });
    FileDialog::setResponder([](const FileDialogRequest&) { return QStringList(); });
    ParamDialog::setResponder([](QDialog& dialog) { dialog.reject(); });
    ParamDialog::setColorResponder(
        [](const QString&, const QColor&) { return std::optional<QColor>(); });
}

void freshProfile()
{
    // A new folder each time: the settings layer caches what it read of a
    // file by its path.
    static int generation = 0;
    const QString base = scratchFolder() + QStringLiteral("/profile-");
    // Removes the previous folder before making the next: the first call removes profile-0 (which
    // does not exist) and makes profile-1, and the second removes profile-1 and makes profile-2.
    QDir(base + QString::number(generation)).removeRecursively();
    const QString folder = base + QString::number(++generation);
    QDir().mkpath(folder);
    Profile::setStorageFolder(folder);
}

} // namespace fuzz
