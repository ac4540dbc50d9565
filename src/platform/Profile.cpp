#include "platform/Profile.h"

#include "engine/FileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kOrganisation = "Zantrel";
const char* const kApplication = "Vextor";

// One QSettings object for the whole run: every default-constructed picture
// reads the profile, so opening the store anew at each call would be costly.
std::unique_ptr<QSettings> g_settings;

// Writes of a run that must not reach the disk, by full key.
bool g_inMemoryOnly = false;
QHash<QString, QVariant> g_kept;

// The profile file is no file the program may use (a named pipe, a device,
// one far larger than any it writes): it is neither read nor written, and
// the run keeps its settings in g_kept.
bool g_refused = false;
QString g_refusal;

// The folder QSettings keeps its user files in, moved by setStorageFolder.
QString g_userFolder;

// Far beyond any profile this program writes.
constexpr std::size_t kMaxProfileSize = 16u << 20;

QString userFolder()
{
    return g_userFolder.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               : g_userFolder;
}

// Where QSettings keeps an application's profile in the native format.
QString profilePath(const QString& application)
{
    return userFolder() + QLatin1Char('/') + QLatin1String(kOrganisation) + QLatin1Char('/') +
           application + QStringLiteral(".conf");
}

QSettings* store()
{
    if (!g_settings) {
        const QString path = profilePath(QLatin1String(kApplication));
        g_refusal = Profile::fileRefusal(path, kMaxProfileSize);
        g_refused = !g_refusal.isEmpty();
        // A refused file is never opened: the store then has a file of its
        // own that nothing reads or writes.
        g_settings =
            std::make_unique<QSettings>(g_refused ? QString() : path, QSettings::NativeFormat);
    }
    return g_settings.get();
}

bool refused()
{
    store();
    return g_refused;
}

bool keptInMemory()
{
    return refused() || g_inMemoryOnly;
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

QVariant valueOf(const QString& section, const QString& key)
{
    const QString k = fullKey(section, key);
    if (keptInMemory()) {
        const auto kept = g_kept.constFind(k);
        if (kept != g_kept.constEnd())
            return *kept;
        if (g_refused)
            return {};
    }
    return store()->value(k);
}

void put(const QString& section, const QString& key, const QVariant& value)
{
    const QString k = fullKey(section, key);
    if (keptInMemory()) {
        g_kept.insert(k, value);
        return;
    }
    // A value that is stored already is not written again: settings written
    // back unchanged (at every start, at every close) then cost no rewrite
    // of the file.
    const QVariant stored = store()->value(k);
    if (stored.isValid() && stored.toString() == value.toString())
        return;
    store()->setValue(k, value);
}

int toInt(const QVariant& value, int defaultValue)
{
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    // Values are stored as decimal text; a stored negative number that was
    // written as unsigned still reads back as its 32-bit pattern.
    const qlonglong n = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return defaultValue;
    return static_cast<int>(static_cast<quint32>(n));
}

} // namespace

namespace Profile {

int getInt(const QString& section, const QString& key, int defaultValue)
{
    return toInt(valueOf(section, key), defaultValue);
}

QString getString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = valueOf(section, key);
    return v.isValid() ? v.toString() : defaultValue;
}

void writeInt(const QString& section, const QString& key, int value)
{
    put(section, key, QString::number(value));
}

void writeString(const QString& section, const QString& key, const QString& value)
{
    put(section, key, value);
}

bool contains(const QString& section, const QString& key)
{
    if (refused())
        return g_kept.contains(fullKey(section, key));
    return store()->contains(fullKey(section, key));
}

void remove(const QString& section, const QString& key)
{
    if (refused()) {
        g_kept.remove(fullKey(section, key));
        return;
    }
    store()->remove(fullKey(section, key));
}

int getSiblingInt(const QString& application, const QString& section, const QString& key,
                  int defaultValue)
{
    const QString path = profilePath(application);
    if (!fileRefusal(path, kMaxProfileSize).isEmpty())
        return defaultValue;
    QSettings other(path, QSettings::NativeFormat);
    return toInt(other.value(fullKey(section, key)), defaultValue);
}

bool sync()
{
    // QSettings writes nothing back when nothing was set, so reading in
    // memory-only mode leaves the file as it is. A refused file was told of
    // at the start.
    if (refused())
        return true;
    store()->sync();
    return store()->status() != QSettings::AccessError;
}

QString fileName()
{
    return profilePath(QLatin1String(kApplication));
}

QString refusal()
{
    store();
    return g_refusal;
}

QString fileRefusal(const QString& path, std::size_t limit)
{
    // QSettings opens its file without care: it would wait on a pipe and
    // read a device without end, so the file is looked at through the gate.
    const fileio::Opened opened = fileio::openForReading(QFile::encodeName(path).constData());
    if (opened.kind)
        return QStringLiteral("%1 is %2, not a file.")
            .arg(QDir::toNativeSeparators(path), QLatin1String(opened.kind));
    if (opened.fd < 0)
        return {};
    struct stat st {};
    const bool tooLarge = ::fstat(opened.fd, &st) == 0 && std::size_t(st.st_size) > limit;
    ::close(opened.fd);
    return tooLarge ? QStringLiteral("%1 is too large to be a settings file.")
                          .arg(QDir::toNativeSeparators(path))
                    : QString();
}

void setWritesKeptInMemory(bool on)
{
    g_inMemoryOnly = on;
    g_kept.clear();
}

QString folder()
{
    return QFileInfo(fileName()).absolutePath();
}

void setStorageFolder(const QString& folder)
{
    if (g_settings)
        g_settings->sync();
    g_settings.reset();
    g_refused = false;
    g_refusal.clear();
    setWritesKeptInMemory(false);
    g_userFolder = folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace Profile
