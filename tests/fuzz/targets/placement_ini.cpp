// The program's INI file with the main window's placement: whatever the file
// holds, a placement read from it is applied safely, and a placement written
// into it reads back as written while the file's other structures stay
// readable as they were.

#include "FuzzSupport.h"

#include "platform/PrivateProfile.h"
#include "platform/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <optional>

namespace {

std::optional<QByteArray> otherStruct()
{
    QByteArray bytes(4, '\0');
    if (!PrivateProfile::getStruct(QStringLiteral("Other"), QStringLiteral("Value"), bytes.data(),
                                   4))
        return std::nullopt;
    return bytes;
}

} // namespace

VEXTOR_FUZZ_TARGET(placement_ini)
{
    fuzz::freshProfile();
    {
        QDir().mkpath(QFileInfo(PrivateProfile::fileName()).absolutePath());
        QFile file(PrivateProfile::fileName());
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    WindowPlacement stored;
    if (PrivateProfile::getPlacement(QStringLiteral("Vextor"), QStringLiteral("Window"), &stored)) {
        (void)stored.normalRect();
        QWidget window;
        applyPlacement(window, stored, QRect(0, 0, 1600, 1000));
    }

    const std::optional<QByteArray> other = otherStruct();
    WindowPlacement placement;
    placement.showCmd = WindowPlacement::ShowMaximized;
    placement.setNormalRect(QRect(12, 34, 560, 780));
    FUZZ_CHECK(PrivateProfile::writePlacement(QStringLiteral("Vextor"), QStringLiteral("Window"),
                                              placement));
    WindowPlacement back;
    FUZZ_CHECK(
        PrivateProfile::getPlacement(QStringLiteral("Vextor"), QStringLiteral("Window"), &back));
    FUZZ_CHECK(back == placement);
    FUZZ_CHECK(otherStruct() == other);
    return 0;
}
