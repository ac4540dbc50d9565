/*
 * Reads and writes pictures of points and animations of pictures in archive form, and runs the
 * file dialogs for animation files. CAnimation::Write writes its version, count, two names and a
 * zero word, then each picture through CPicture::Write; Read follows the same order. Both Read
 * methods refuse counts above the engine limits with a BadFormat error. They build the result in a
 * separate object, so a read that throws leaves the target unchanged. The dialogs start in the Ani
 * folder under the profile's data path and report archive errors in a message box.
 */
#include "model/Animation.h"

#include "model/ArchiveString.h"
#include "model/Globals.h"
#include "model/ProfileKeys.h"

#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

const char* const kAniFilter = "Laseranimation (*.ANI)| *.ANI||";

// Each point is x, y, z, five attribute bytes and a zero byte in the reserved place; count must
// not exceed points.size().
void writePoints(Archive& ar, const std::vector<PicPoint>& points, int count)
{
    for (int k = 0; k < count; ++k) {
        const PicPoint& p = points[std::size_t(k)];
        ar << p.x << p.y << p.z;
        ar.write(p.attr, 5);
        ar << quint8(0);
    }
}

PicPoint readPoint(Archive& ar)
{
    PicPoint p;
    ar >> p.x >> p.y >> p.z;
    ar.read(p.attr, 5);
    // The reserved byte is read to keep the position in step with writePoints, then dropped to 0.
    ar >> p.reserved;
    p.reserved = 0;
    return p;
}

QString aniFolder()
{
    return Profile::getString(keys::kPathToData, keys::kPath, g_strDataPath) +
           QStringLiteral("Ani");
}

} // namespace

void CPicture::Clear()
{
    m_nCount = 0;
    m_strName.clear();
    m_points.clear();
}

void CPicture::Write(Archive& ar) const
{
    // The written count never exceeds the points held: m_nCount 10 with 8 points writes 8, and a
    // negative count writes 0.
    const int count = std::clamp(m_nCount, 0, int(m_points.size()));
    ar << qint32(count);
    WriteArchiveString(ar, m_strName);
    writePoints(ar, m_points, count);
}

void CPicture::Read(Archive& ar)
{
    qint32 count = 0;
    ar >> count;
    // A negative count passes this check, reads no points and becomes 0 below.
    if (count > kMaxFramePoints)
        throw ArchiveError(ArchiveError::BadFormat, ar.fileName(),
                           QStringLiteral("a picture holds %1 points, more than the %2 a frame "
                                          "can take.")
                               .arg(count)
                               .arg(kMaxFramePoints));
    CPicture read;
    read.m_strName = ReadArchiveString(ar);
    // Grow with the data rather than trusting the count up front.
    for (qint32 k = 0; k < count; ++k)
        read.m_points.push_back(readPoint(ar));
    read.m_nCount = std::max(count, 0);
    *this = std::move(read);
}

void CAnimation::Clear()
{
    m_strFirstName.clear();
    m_strSecondName.clear();
    m_nCount = 0;
    m_pictures.clear();
}

void CAnimation::Write(Archive& ar) const
{
    // Clamped to the pictures held, as in CPicture::Write.
    const int count = m_pictures.empty() ? 0 : std::clamp(m_nCount, 0, int(m_pictures.size()));
    ar << qint32(m_nVersion) << qint32(count);
    WriteArchiveString(ar, m_strFirstName);
    WriteArchiveString(ar, m_strSecondName);
    // A zero word that Read reads into unused and discards.
    ar << qint32(0);
    for (int k = 0; k < count; ++k)
        m_pictures[std::size_t(k)].Write(ar);
}

void CAnimation::Read(Archive& ar)
{
    qint32 version = 0, count = 0, unused = 0;
    ar >> version >> count; // any version is read all the same
    if (count > kMaxPictures)
        throw ArchiveError(ArchiveError::BadFormat, ar.fileName(),
                           QStringLiteral("the animation holds %1 pictures, more than the %2 "
                                          "frames of the engine.")
                               .arg(count)
                               .arg(kMaxPictures));
    CAnimation read;
    read.m_strFirstName = ReadArchiveString(ar);
    read.m_strSecondName = ReadArchiveString(ar);
    ar >> unused;
    // Each picture is read in place at the back of the copy. A throw from CPicture::Read leaves
    // this animation untouched, since its members are assigned only after the loop.
    for (qint32 k = 0; k < count; ++k) {
        read.m_pictures.emplace_back();
        read.m_pictures.back().Read(ar);
    }
    read.m_nCount = std::max(count, 0);
    // m_nVersion is not set from the file; the version read above is discarded.
    m_strFirstName = std::move(read.m_strFirstName);
    m_strSecondName = std::move(read.m_strSecondName);
    m_nCount = read.m_nCount;
    m_pictures = std::move(read.m_pictures);
}

bool CAnimation::LoadDialog()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.folder = aniFolder();
    request.filter = kAniFilter;
    request.defaultExtension = QStringLiteral("ANI");
    const QString path = FileDialog::runSingle(request);
    // An empty path returns false without reading or storing anything.
    if (path.isEmpty())
        return false;
    // The folder is stored under section ANI before the file is read, so it is kept even when
    // loading fails.
    Profile::writeString(QStringLiteral("ANI"), keys::kPath, GetPathDirectory(path));
    try {
        Archive::loadFile(path, [this](Archive& ar) { Read(ar); });
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message());
        return false;
    }
    return true;
}

bool CAnimation::SaveDialog() const
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.folder = aniFolder();
    request.filter = kAniFilter;
    request.defaultExtension = QStringLiteral("ANI");
    request.overwritePrompt = true;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return false;
    try {
        // An archive error while storing goes to a message box and yields false, as in LoadDialog.
        Archive::storeFile(path, [this](Archive& ar) { Write(ar); });
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message());
        return false;
    }
    return true;
}
