#include "laser/OpenGLSetting.h"

#include "model/ArchiveString.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QFileInfo>

#include <cstdint>

namespace {

// The file's fields after the name, in file order. One list serves reading
// and writing so that the two can never disagree.
template <typename Setting, typename IntOp, typename DoubleOp>
void forEachField(Setting& s, IntOp intField, DoubleOp doubleField)
{
    intField(s.m_bBestQuality);
    intField(s.m_bBeamOn);
    intField(s.m_bScreenOn);
    doubleField(s.m_dDragX);
    doubleField(s.m_dDragY);
    doubleField(s.m_dScaleX);
    doubleField(s.m_dScaleY);
    doubleField(s.m_dReserved1);
    doubleField(s.m_dReserved2);
    doubleField(s.m_dBeamLineWidth);
    doubleField(s.m_dBeamLineAlpha);
    intField(s.m_nBeamLineSrc);
    intField(s.m_nBeamLineDst);
    intField(s.m_bBeamLineFog);
    intField(s.m_bBeamLineSmooth);
    intField(s.m_bTriangleFog);
    intField(s.m_bTriangleSmooth);
    doubleField(s.m_dTriangleAlpha);
    intField(s.m_nTriangleSrc);
    intField(s.m_nTriangleDst);
    doubleField(s.m_dPointAlpha);
    doubleField(s.m_dPointSize);
    intField(s.m_bPointSmooth);
    intField(s.m_bScreenLineSmooth);
    doubleField(s.m_dScreenLineAlpha);
    doubleField(s.m_dScreenLineWidth);
    intField(s.m_nScreenSrc);
    intField(s.m_nScreenDst);
}

constexpr int kSrcAlpha = 770; // GL_SRC_ALPHA
constexpr int kOne = 1;        // GL_ONE

} // namespace

QString defaultOglFile()
{
    return dataPathFromProfile() + QStringLiteral("OpenGL/default.ogl");
}

OpenGLSetting::OpenGLSetting()
{
    SetOglDefaults();
    const QString path =
        Profile::getString(OpenGLProfile::kSection, OpenGLProfile::kFile, defaultOglFile());
    LoadOglFile(path);
}

void OpenGLSetting::SetOglDefaults()
{
    m_strName = QStringLiteral("Default");
    m_bBestQuality = 1;
    m_bBeamOn = 1;
    m_bScreenOn = 1;
    m_dScaleX = 1.0;
    m_dScaleY = -1.0;
    m_dDragX = 0.0;
    m_dDragY = 0.0;
    m_dReserved1 = 0.0;
    m_dReserved2 = 0.0;
    m_dScreenLineWidth = 1.5;
    m_dBeamLineWidth = 1.0;
    m_dPointSize = 1.5;
    m_dScreenLineAlpha = 0.9;
    m_dBeamLineAlpha = 0.05;
    m_dPointAlpha = 0.9;
    m_dTriangleAlpha = 0.03;
    m_nBeamLineSrc = kSrcAlpha;
    m_nBeamLineDst = kOne;
    m_nTriangleSrc = kSrcAlpha;
    m_nTriangleDst = kOne;
    m_nScreenSrc = kSrcAlpha;
    m_nScreenDst = kOne;
    m_bTriangleFog = 0;
    m_bBeamLineFog = 0;
    m_bScreenLineSmooth = 1;
    m_bPointSmooth = 1;
    m_bBeamLineSmooth = 0;
    m_bTriangleSmooth = 0;
}

bool OpenGLSetting::TryLoadOglFile(const QString& path, QString* error)
{
    // Only a missing file is passed over; anything else under the name (a
    // device, a socket, a pipe) is refused by the gate and reported.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    try {
        OpenGLSetting loaded = *this;
        Archive::loadFile(path, [&loaded](Archive& ar) { loaded.ReadOglFile(ar); });
        *this = loaded;
        return true;
    } catch (const ArchiveError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool OpenGLSetting::LoadOglFile(const QString& path)
{
    QString error;
    if (TryLoadOglFile(path, &error))
        return true;
    MessageBox::error(error);
    return false;
}

void OpenGLSetting::SaveOglFile(const QString& path) const
{
    Archive::storeFile(path, [this](Archive& ar) { WriteOglFile(ar); });
}

void OpenGLSetting::ReadOglFile(Archive& ar)
{
    m_strName = ReadArchiveString(ar);
    forEachField(
        *this,
        [&ar](int& v) {
            std::int32_t raw;
            ar >> raw;
            v = raw;
        },
        [&ar](double& v) { ar >> v; });
}

void OpenGLSetting::WriteOglFile(Archive& ar) const
{
    WriteArchiveString(ar, m_strName);
    forEachField(
        *this, [&ar](const int& v) { ar << std::int32_t(v); }, [&ar](const double& v) { ar << v; });
}
