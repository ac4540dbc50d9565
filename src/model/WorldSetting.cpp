/*
 * Serialises world records to archives and seeds a view's records from a table of built-in worlds.
 * Seeding calls EnsureDefaultWorld for each scanner and world. That call resets the record and
 * takes a table name and values when the scanner qualifies. It then loads the WDX file, or saves
 * it when loading returns false.
 */
#include "model/WorldSetting.h"

#include "model/ArchiveString.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <iterator>

namespace {

constexpr int kDefaultWorldScannerLimit = 16;
constexpr int kSeedScanners = 15;

// One table row; maxScanner is the highest scanner that gets this world.
struct DefaultWorld {
    const char* name;
    double values[4];
    int maxScanner;
};

// Indexed by world number, so only worlds 0 to 3 have defaults; the four values fill m_dValues 0
// to 3.
constexpr DefaultWorld kDefaultWorlds[] = {
    {"Audience", {0, 0, 1, 1}, kDefaultWorldScannerLimit},
    {"Beam", {0, -0.5, 1, 0.3}, kDefaultWorldScannerLimit},
    {"Screen", {0, 0, 0.5, 0.5}, kDefaultWorldScannerLimit},
    {"Raster", {0, 0, 0.2, 0.2}, 1},
};

// Every view of a run seeds the same files, so a folder or file that fails
// is reported once per run rather than once per record and view.
void reportOnce(const QString& key, const QString& message)
{
    static QSet<QString> reported;
    if (reported.contains(key))
        return;
    reported.insert(key);
    MessageBox::error(message);
}

bool scannerKeepsFiles(int scanner)
{
    return scanner >= 1 && scanner <= WorldSetting::kFileScanners;
}

} // namespace

void WorldProjection::Write(Archive& ar) const
{
    // Field order must match Read: the int, 10 of the 14 values, then the reserved block.
    ar << m_nValue;
    for (int i = 0; i < kStoredValues; ++i)
        ar << m_dValues[std::size_t(i)];
    ar.write(m_reserved.data(), kReservedSize);
}

void WorldProjection::Read(Archive& ar)
{
    ar >> m_nValue;
    for (int i = 0; i < kStoredValues; ++i)
        ar >> m_dValues[std::size_t(i)];
    ar.read(m_reserved.data(), kReservedSize);
}

void WorldProjection::ResetValues()
{
    const WorldProjection defaults{};
    m_nValue = defaults.m_nValue;
    m_dValues = defaults.m_dValues;
}

void WorldSetting::Write(Archive& ar) const
{
    WriteArchiveString(ar, m_strName);
    for (double v : m_dValues)
        ar << v;
    m_projection.Write(ar);
}

void WorldSetting::Read(Archive& ar, bool takeName)
{
    // Read even when discarded, to move the archive past the name to the values.
    const QString name = ReadArchiveString(ar);
    if (takeName)
        m_strName = name;
    for (double& v : m_dValues)
        ar >> v;
    m_projection.Read(ar);
}

QString WorldFilePath(int scanner, const QString& name)
{
    if (g_strDataPath.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(0)))
        return {};
    // With data path "/d/", scanner 2 and name "Beam" this gives "/d/world/Scanner 2 - Beam.wdx".
    return QStringLiteral("%1world/Scanner %2 - %3.wdx").arg(g_strDataPath).arg(scanner).arg(name);
}

bool WorldSetting::LoadWorldRecord(int scanner)
{
    if (m_strName.isEmpty() || !scannerKeepsFiles(scanner))
        return false;
    const QString path = WorldFilePath(scanner, m_strName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    try {
        // Read may throw after filling part of the copy; only a complete read replaces this
        // record, and takeName false keeps its own name.
        WorldSetting loaded = *this;
        Archive::loadFile(path, [&loaded](Archive& ar) { loaded.Read(ar, false); });
        *this = loaded;
    } catch (const ArchiveError& e) {
        // A damaged file keeps the defaults and is left for the user to
        // inspect; it is not replaced.
        reportOnce(path, e.message());
    }
    // True also after a failed read, so EnsureDefaultWorld does not overwrite the damaged file.
    return true;
}

void WorldSetting::SaveWorldRecord(int scanner)
{
    if (!scannerKeepsFiles(scanner) || g_strDataPath.isEmpty())
        return;
    const QString folder = g_strDataPath + QStringLiteral("world");
    // A data folder that does not exist yet (a first start) is made with it.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        // Keyed by the folder, so the failure is shown once however many records try to save.
        reportOnce(folder, QStringLiteral("Error creating directory : %1world").arg(g_strDataPath));
        return;
    }
    const QString path = WorldFilePath(scanner, m_strName);
    if (path.isEmpty())
        return;
    try {
        Archive::storeFile(path, [this](Archive& ar) { Write(ar); });
    } catch (const ArchiveError& e) {
        reportOnce(path, e.message());
    }
}

void WorldSetting::EnsureDefaultWorld(int world, int scanner)
{
    // Reset before the table lookups, so every early return leaves an unnamed plain record and
    // touches no file.
    const WorldSetting defaults{};
    m_strName.clear();
    m_dValues = defaults.m_dValues;
    m_projection.ResetValues();
    if (scanner > kDefaultWorldScannerLimit || world < 0 || world >= int(std::size(kDefaultWorlds)))
        return;
    const DefaultWorld& d = kDefaultWorlds[world];
    // Raster's limit is 1: world 3 for scanner 2 returns here, unnamed.
    if (scanner > d.maxScanner)
        return;
    m_strName = QString::fromLatin1(d.name);
    for (int i = 0; i < 4; ++i)
        m_dValues[std::size_t(i)] = d.values[i];
    // For scanners 5 to 16 both calls return without touching files, so only the table values are
    // set.
    if (!LoadWorldRecord(scanner))
        SaveWorldRecord(scanner);
}

void SeedWorldRecords(WorldSettings& worlds)
{
    for (int scanner = 1; scanner <= kSeedScanners; ++scanner)
        for (int world = 0; world < WorldSetting::kWorlds; ++world)
            worlds[std::size_t(world)].EnsureDefaultWorld(world, scanner);
}
