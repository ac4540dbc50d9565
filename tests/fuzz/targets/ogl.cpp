// OpenGL preview settings (OGL files): a record that reads writes back to
// bytes that read again the same, and the settings dialog shows and takes
// back whatever values it holds.

#include "FuzzArchive.h"
#include "FuzzSupport.h"

#include "laser/OpenGLDlg.h"
#include "laser/OpenGLSetting.h"
#include "platform/Archive.h"

#include <optional>

namespace {

std::optional<OpenGLSetting> readSetting(const QByteArray& bytes)
{
    return fuzz::readArchive(bytes, QStringLiteral("fuzz.ogl"), OpenGLSetting(),
                             [](OpenGLSetting& setting, Archive& ar) { setting.ReadOglFile(ar); });
}

QByteArray writeSetting(const OpenGLSetting& setting)
{
    return storedArchive([&](Archive& ar) { setting.WriteOglFile(ar); },
                         QStringLiteral("fuzz.ogl"));
}

} // namespace

VEXTOR_FUZZ_TARGET(ogl)
{
    std::optional<OpenGLSetting> setting =
        readSetting(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!setting)
        return 0;
    const QByteArray written = writeSetting(*setting);
    const std::optional<OpenGLSetting> again = readSetting(written);
    FUZZ_CHECK(again && writeSetting(*again) == written);

    // The dialog takes the record's numbers into its controls and back.
    OpenGLDlg dialog(&*setting);
    dialog.TransferSettings(0);
    dialog.UpdateData(false);
    dialog.TransferSettings(1);
    return 0;
}
