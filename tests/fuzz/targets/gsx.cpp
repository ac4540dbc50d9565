// Global settings of a scanner (GSX files): a record that reads writes back
// to bytes that read again the same; the settings dialog shows it, takes it
// back and sends it to the engine, whose output then runs with it.

#include "FuzzArchive.h"
#include "FuzzSupport.h"

#include "engine/halvern.h"
#include "engine/halvern_trace.h"
#include "laser/CGlobalSettingDlg.h"
#include "laser/GlobalSettingRecord.h"
#include "model/Globals.h"
#include "platform/Archive.h"

#include <QFile>

#include <memory>
#include <optional>

namespace {

std::optional<GlobalSettingRecord> readRecord(const QByteArray& bytes)
{
    return fuzz::readArchive(bytes, QStringLiteral("fuzz.gsx"), GlobalSettingRecord(1),
                             [](GlobalSettingRecord& record, Archive& ar) { record.Read(ar); });
}

QByteArray writeRecord(const GlobalSettingRecord& record)
{
    return storedArchive([&](Archive& ar) { record.Write(ar); }, QStringLiteral("fuzz.gsx"));
}

} // namespace

VEXTOR_FUZZ_TARGET(gsx)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<GlobalSettingRecord> record = readRecord(bytes);
    if (!record)
        return 0;
    const QByteArray written = writeRecord(*record);
    const std::optional<GlobalSettingRecord> again = readRecord(written);
    FUZZ_CHECK(again && writeRecord(*again) == written);

    halvern_reset_for_tests();
    DisplayInit();
    fuzz::freshProfile();
    g_strDataPath = fuzz::scratchFolder() + QStringLiteral("/");
    fuzz::writeScratchFile(QStringLiteral("globalsetting1.gsx"), bytes);
    {
        CGlobalSettingDlg dialog(1);
        FUZZ_CHECK(dialog.LoadError().isEmpty());
        dialog.UpdateData(false);
        dialog.UpdateSliders();
        dialog.Apply(true);
    }
    for (int i = 0; i < 16; ++i)
        displaysetpicstruct(1, std::uint16_t(i), std::int16_t(i * 4000 - 32000),
                            std::int16_t(32000 - i * 4000), 0, std::uint8_t(i), i % 5 == 0, 1,
                            std::uint8_t(i), 0, 255, std::uint8_t(i * 16), 0);
    displaysetpic(1, 1, 16);
    displayframe(1, 0, 1);
    displayupdate(1);
    displayvisualupdate(1);
    QFile::remove(fuzz::scratchFolder() + QStringLiteral("/globalsetting1.gsx"));
    g_strDataPath.clear();
    DisplayExit();
    return 0;
}
