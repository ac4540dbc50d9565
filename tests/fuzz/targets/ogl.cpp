// OpenGL preview settings (OGL files): a record that reads writes back to
// bytes that read again the same, and the settings dialog shows and takes
// back whatever values it holds.

#include "FuzzSupport.h"

#include "laser/OpenGLDlg.h"
#include "laser/OpenGLSetting.h"
#include "platform/Archive.h"

#include <QBuffer>

#include <optional>

namespace {

std::optional<OpenGLSetting> readSetting(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    OpenGLSetting setting;
    try {
        Archive ar(&buffer, Archive::Load, QStringLiteral("fuzz.ogl"));
        setting.ReadOglFile(ar);
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
    return setting;
}

QByteArray writeSetting(const OpenGLSetting& setting)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store, QStringLiteral("fuzz.ogl"));
    setting.WriteOglFile(ar);
    ar.flush();
    return bytes;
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
