// World records (WDX files): a record that reads writes back to bytes that
// read again the same, and a view's seeding of its worlds takes the file.

#include "FuzzArchive.h"
#include "FuzzSupport.h"

#include "model/Globals.h"
#include "model/WorldSetting.h"
#include "platform/Archive.h"

#include <QDir>

#include <memory>
#include <optional>

namespace {

std::optional<WorldSetting> readRecord(const QByteArray& bytes)
{
    return fuzz::readArchive(bytes, QStringLiteral("fuzz.wdx"), WorldSetting(),
                             [](WorldSetting& record, Archive& ar) { record.Read(ar, true); });
}

QByteArray writeRecord(const WorldSetting& record)
{
    return storedArchive([&](Archive& ar) { record.Write(ar); }, QStringLiteral("fuzz.wdx"));
}

} // namespace

VEXTOR_FUZZ_TARGET(wdx)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<WorldSetting> record = readRecord(bytes)) {
        const QByteArray written = writeRecord(*record);
        const std::optional<WorldSetting> again = readRecord(written);
        FUZZ_CHECK(again && writeRecord(*again) == written);
    }

    // The file of scanner 1's first default world, as the views seed it.
    fuzz::freshProfile();
    g_strDataPath = fuzz::scratchFolder() + QStringLiteral("/data/");
    QDir(g_strDataPath).removeRecursively();
    QDir().mkpath(g_strDataPath + QStringLiteral("world"));
    WorldSetting first;
    first.EnsureDefaultWorld(0, 1);
    const QString path = WorldFilePath(1, first.m_strName);
    FUZZ_CHECK(!path.isEmpty());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    file.close();
    auto worlds = std::make_unique<WorldSettings>();
    SeedWorldRecords(*worlds);
    QDir(g_strDataPath).removeRecursively();
    g_strDataPath.clear();
    return 0;
}
