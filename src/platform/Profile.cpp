#include "platform/Profile.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

const char* const kOrganisation = "Zantrel";
const char* const kApplication = "Vextor";

// One QSettings object for the whole run: every default-constructed picture
// reads the profile, so opening the store anew at each call would be costly.
std::unique_ptr<QSettings> g_settings;

QSettings* store()
{
    if (!g_settings)
        g_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 kOrganisation, kApplication);
    return g_settings.get();
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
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
    return toInt(store()->value(fullKey(section, key)), defaultValue);
}

QString getString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = store()->value(fullKey(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void writeInt(const QString& section, const QString& key, int value)
{
    store()->setValue(fullKey(section, key), QString::number(value));
}

void writeString(const QString& section, const QString& key, const QString& value)
{
    store()->setValue(fullKey(section, key), value);
}

bool contains(const QString& section, const QString& key)
{
    return store()->contains(fullKey(section, key));
}

void remove(const QString& section, const QString& key)
{
    store()->remove(fullKey(section, key));
}

int getSiblingInt(const QString& application, const QString& section, const QString& key,
                  int defaultValue)
{
    QSettings other(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, application);
    return toInt(other.value(fullKey(section, key)), defaultValue);
}

void sync()
{
    store()->sync();
}

QString folder()
{
    return QFileInfo(store()->fileName()).absolutePath();
}

void setStorageFolder(const QString& folder)
{
    if (g_settings)
        g_settings->sync();
    g_settings.reset();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

} // namespace Profile
