#include "platform/Profile.h"

#include "engine/FileKind.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kOrganisation = "Zantrel";
const char* const kApplication = "Vextor";

// QSettings touches its files only when it syncs: it reads the profile file
// when that changed, and to write it takes a QLockFile on "<file>.lock",
// which opens a lock file it finds there to see whether it is stale. A named
// pipe at either name would hold the program in that open, a device would be
// read without end, and a folder at the lock's name would keep the lock
// trying for ever. So every sync is preceded by a look at both files through
// the gate, and what is no file stops the store for the rest of the run.
class GatedSettings : public QSettings {
public:
    // path empty: a store of its own that no file backs.
    explicit GatedSettings(const QString& path)
        : QSettings(path, QSettings::NativeFormat), m_onDisk(!path.isEmpty())
    {
    }
    bool onDisk() const { return m_onDisk; }
    // Its files were refused: it is never synced again, not even as it goes.
    void abandon() { m_abandoned = true; }
    bool abandoned() const { return m_abandoned; }

protected:
    bool event(QEvent* e) override;

private:
    bool m_onDisk;
    bool m_abandoned = false;
};

// Deletes the store, unless its files were refused: its destructor would
// write what it holds through them.
struct StoreDeleter {
    void operator()(GatedSettings* settings) const;
};

// One QSettings object for the whole run: every default-constructed picture
// reads the profile, so opening the store anew at each call would be costly.
std::unique_ptr<GatedSettings, StoreDeleter> g_settings;

// Writes of a run that must not reach the disk, by full key.
bool g_inMemoryOnly = false;
QHash<QString, QVariant> g_kept;

// The profile's files are no files the program may use (a named pipe, a
// device, one far larger than any it writes): they are neither read nor
// written again, and the run keeps its settings in g_refusedValues: none
// when the profile file was refused at the start, else the values in force
// then.
bool g_refused = false;
bool g_refusalKeepsValues = false;
QString g_refusal;
QHash<QString, QVariant> g_refusedValues;
std::function<void(const QString&)> g_refusalHandler;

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

// Why the lock QSettings takes beside path may not be taken: something
// that is no file is at its name. A lock file that is not there, or a link
// that leads nowhere, QLockFile makes or replaces itself.
QString lockRefusal(const QString& path)
{
    const QString lock = path + QStringLiteral(".lock");
    struct stat st {};
    if (::stat(QFile::encodeName(lock).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return QStringLiteral("%1 is %2, not a file.")
        .arg(QDir::toNativeSeparators(lock), QLatin1String(fileio::kindOf(st.st_mode)));
}

// Why the profile's files may not be used now; empty when they may.
QString filesRefusal(const QString& path)
{
    const QString why = Profile::fileRefusal(path, kMaxProfileSize);
    return why.isEmpty() ? lockRefusal(path) : why;
}

void keepAll(const QSettings& settings)
{
    for (const QString& key : settings.allKeys())
        if (!g_refusedValues.contains(key))
            g_refusedValues.insert(key, settings.value(key));
}

// The values of the profile file at path, read through the gate. QSettings
// parses a copy: one of its own on path would sync with any other store of
// this run on that file that holds unwritten changes, and so take the lock.
void keepFileValues(const QString& path)
{
    const fileio::ReadAll file =
        fileio::readAtMost(QFile::encodeName(path).constData(), kMaxProfileSize);
    if (!file.ok() || file.bytes.empty())
        return;
    QTemporaryFile copy;
    if (!copy.open() ||
        copy.write(file.bytes.data(), qint64(file.bytes.size())) != qint64(file.bytes.size()) ||
        !copy.flush())
        return;
    keepAll(QSettings(copy.fileName(), QSettings::NativeFormat));
}

QSettings* store()
{
    if (!g_settings) {
        const QString path = profilePath(QLatin1String(kApplication));
        g_refusal = Profile::fileRefusal(path, kMaxProfileSize);
        g_refused = !g_refusal.isEmpty();
        g_refusalKeepsValues = false;
        if (!g_refused) {
            g_refusal = lockRefusal(path);
            if (!g_refusal.isEmpty()) {
                // The file itself may be read: the run has the user's
                // settings, and keeps its changes in memory.
                keepFileValues(path);
                g_refused = g_refusalKeepsValues = true;
            }
        }
        // A refused file is never opened: the store then has a file of its
        // own that nothing reads or writes.
        g_settings.reset(new GatedSettings(g_refused ? QString() : path));
    }
    return g_settings.get();
}

// Looks at the profile's files before the store touches them; false (and
// the run keeps its settings in memory from now on) when they may not be.
bool filesUsable()
{
    if (g_refused)
        return false;
    const QString why = filesRefusal(profilePath(QLatin1String(kApplication)));
    if (why.isEmpty())
        return true;
    keepAll(*store());
    g_refused = g_refusalKeepsValues = true;
    g_refusal = why;
    g_settings->abandon();
    g_settings.reset(new GatedSettings(QString()));
    if (g_refusalHandler)
        g_refusalHandler(why);
    return false;
}

bool GatedSettings::event(QEvent* e)
{
    // The sync QSettings asks for itself after a change.
    if (e->type() == QEvent::UpdateRequest && m_onDisk &&
        (m_abandoned || this != g_settings.get() || !filesUsable()))
        return true;
    return QSettings::event(e);
}

void StoreDeleter::operator()(GatedSettings* settings) const
{
    if (settings->abandoned() ||
        (settings->onDisk() && !filesRefusal(settings->fileName()).isEmpty())) {
        // Kept to the end of the run, never synced: a refused store leaks.
        static QList<QSettings*> unused;
        unused << settings;
        return;
    }
    delete settings;
}

bool refused()
{
    store();
    return g_refused;
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

QVariant valueOf(const QString& section, const QString& key)
{
    const QString k = fullKey(section, key);
    if (refused())
        return g_refusedValues.value(k);
    if (g_inMemoryOnly) {
        const auto kept = g_kept.constFind(k);
        if (kept != g_kept.constEnd())
            return *kept;
    }
    return store()->value(k);
}

void put(const QString& section, const QString& key, const QVariant& value)
{
    const QString k = fullKey(section, key);
    if (refused()) {
        g_refusedValues.insert(k, value);
        return;
    }
    if (g_inMemoryOnly) {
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
        return g_refusedValues.contains(fullKey(section, key));
    return store()->contains(fullKey(section, key));
}

void remove(const QString& section, const QString& key)
{
    if (refused()) {
        g_refusedValues.remove(fullKey(section, key));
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
    // memory-only mode leaves the file as it is. A refused file has been
    // told of, once.
    if (refused() || !filesUsable())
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

bool refusalKeepsValues()
{
    store();
    return g_refusalKeepsValues;
}

void setRefusalHandler(std::function<void(const QString&)> handler)
{
    g_refusalHandler = std::move(handler);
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
    g_settings.reset(); // synced as it goes, when its files may be used
    g_refused = g_refusalKeepsValues = false;
    g_refusal.clear();
    g_refusedValues.clear();
    setWritesKeptInMemory(false);
    g_userFolder = folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace Profile
