// The animator's file commands: picture catalogues, ILDA, QRB and KVT
// exchange files, single frames as picture files, and the clipboard of frames
// (a folder of numbered picture files that every animator window shares).
// Files are read and written by the engine; when it fails or reads only part
// of a file, its reason is shown.

#include "app/CAnimatorDlg.h"

#include "app/AnimatorCommandIds.h"
#include "app/FrameClipboard.h"
#include "engine/halvern.h"
#include "engine/halvern_host.h"
#include "model/EngineFileReport.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "model/ProfileKeys.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace {

const QString kSection = QStringLiteral("Animator");
const QString kClipboard = QStringLiteral("clipboard");
const QString kIldaFilter = QStringLiteral("ILDA files (*.ild)|*.ild|");
const QString kPicFilter = QStringLiteral("Pic files (*.pic)|*.pic|");
// Library commands stop at the library's last frame: the frames above are
// the program's own.
constexpr int kLastFrame = engineframes::kLastLibraryFrame;

// A path as the engine takes it: 8-bit text in the file-system encoding.
QByteArray enginePath(const QString& path)
{
    return QFile::encodeName(path);
}

FileDialogRequest request(FileDialogRequest::Mode mode, const QString& extension,
                          const QString& filter, const QString& folder)
{
    FileDialogRequest r;
    r.mode = mode;
    r.defaultExtension = extension;
    r.filter = filter;
    r.folder = folder;
    r.overwritePrompt = mode == FileDialogRequest::Save;
    return r;
}

// The data folder of the profile, read at each use.
QString dataFolder()
{
    return dataPathFromProfile();
}

// The folder of the clipboard of frames, created when missing so that a copy
// is not lost for want of it.
QString clipboardFolder()
{
    const QString folder = g_strDataPath + kClipboard + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

QString numberedPic(const QString& prefix, int frame)
{
    return prefix + QString::number(frame) + QStringLiteral(".pic");
}

// Saves a frame as a picture file; false when the file could not be written,
// which ends a run of saves (the next ones would fail the same way).
bool savePicture(EngineFileReports& reports, const QString& file, int frame)
{
    return reports.add(displaysavepic(g_nTrack, enginePath(file).constData(), std::uint16_t(frame)),
                       file);
}

void writeClipboardTop(int top)
{
    Profile::writeInt(kClipboard, "top", std::clamp(top, 0, 32768));
}

// The range From..To as engine frame numbers; empty (first > last) when From
// is above To.
std::pair<int, int> engineRange(int from, int to)
{
    return {std::clamp(from, 0, kLastFrame), std::clamp(to, 0, kLastFrame)};
}

// What a command over consecutive frames could not do because the library
// ends ("2 further files were not loaded").
QString libraryEndNote(int left, const QString& noun, const QString& verb)
{
    return QStringLiteral("The library ends at frame %1: %2 further %3%4 not %5.")
        .arg(kLastFrame)
        .arg(left)
        .arg(noun, left == 1 ? QStringLiteral(" was") : QStringLiteral("s were"), verb);
}

// Frame numbers as runs: "1-3, 7".
QString frameRuns(const std::vector<int>& frames)
{
    constexpr int kMaxRuns = 12; // a longer list would not fit in the box
    QStringList runs;
    for (std::size_t k = 0; k < frames.size();) {
        std::size_t end = k;
        while (end + 1 < frames.size() && frames[end + 1] == frames[end] + 1)
            ++end;
        if (runs.size() == kMaxRuns) {
            runs << QStringLiteral("...");
            break;
        }
        runs << (end == k ? QString::number(frames[k])
                          : QStringLiteral("%1-%2").arg(frames[k]).arg(frames[end]));
        k = end + 1;
    }
    return runs.join(QStringLiteral(", "));
}

} // namespace

bool CAnimatorDlg::selectedFrameWord(int& frame) const
{
    frame = m_wndFrames.m_nSelFrame;
    return frame >= 0 && frame <= kLastFrame;
}

void CAnimatorDlg::registerFileCommands()
{
    using namespace animcmd;
    OnCommand(FileNew, [this] { OnFileNew(); });
    OnCommand(FileOpen, [this] { OnFileOpen(); });
    OnCommand(FileSave, [this] { OnFileSave(); });
    OnCommand(FileSaveAs, [this] { OnFileSaveAs(); });
    OnCommand(ImportIlda, [this] { OnImportIlda(); });
    OnCommand(ImportQrb, [this] { OnImportQrb(); });
    OnCommand(ImportKvt, [this] { OnImportKvt(); });
    OnCommand(ExportIlda, [this] { OnExportIlda(); });
    OnCommand(LoadPic, [this] { OnLoadPic(); });
    OnCommand(SavePic, [this] { OnSavePic(); });
    OnCommand(SaveFromToPics, [this] { OnSaveFromToPics(); });
    OnCommand(Cut, [this] { OnEditCut(); });
    OnCommand(Copy, [this] { OnEditCopy(); });
    OnCommand(Paste, [this] { OnEditPaste(); });
    OnCommand(Clear, [this] { OnEditClear(); });
    OnCommand(ClearClipboard, [this] { OnClearClipboard(); });
    OnCommand(ExportFromUntilToPic, [this] { OnExportFromUntilToPic(); });
}

void CAnimatorDlg::OnFileNew()
{
    if (!SaveLibraryModified(this))
        return;
    MessageRequest r;
    r.text = QStringLiteral("Clear all pictures in memory?");
    r.title = QStringLiteral("Animator");
    r.icon = MessageRequest::Warning;
    r.buttons = MessageRequest::YesNo;
    // Yes clears the whole library: Enter must not do it.
    r.defaultAnswer = MessageAnswer::No;
    r.parent = this;
    if (MessageBox::show(r) != MessageAnswer::Yes)
        return;
    WaitCursor wait;
    clearpicmem(g_nTrack);
    repaintFrames();
}

void CAnimatorDlg::OnFileOpen()
{
    if (!SaveLibraryModified(this))
        return;
    FileDialogRequest r =
        request(FileDialogRequest::Open, QStringLiteral("CAT"), kCatalogueFilter, {});
    // "catdir" holds the last catalogue itself: the dialog starts in its folder.
    const QString catdir = Profile::getString(kSection, "catdir", dataFolder() + "CAT/");
    r.folder = QFileInfo(catdir).isDir() ? catdir : GetPathDirectory(catdir);
    r.fileName = g_strCatFileName[LibraryIndex(g_nTrack)];
    r.parent = this;
    const QString path = FileDialog::runSingle(r);
    if (path.isEmpty())
        return;
    bool ok = false;
    {
        WaitCursor wait;
        ok = loadcat(g_nTrack, enginePath(path).constData());
        repaintFrames();
    }
    // A catalogue that could not be read does not become the one that Save
    // writes over.
    if (!ReportEngineFileResult(ok, path, this))
        return;
    g_strCatFileName[LibraryIndex(g_nTrack)] = path;
    g_strCatFileInMemory[LibraryIndex(g_nTrack)] = path;
    Profile::writeString(kSection, "catdir", path);
}

void CAnimatorDlg::OnFileSave()
{
    SaveLibrary(this);
}

void CAnimatorDlg::OnFileSaveAs()
{
    SaveLibraryAs(this);
}

void CAnimatorDlg::OnImportIlda()
{
    const QString folder = Profile::getString(kSection, "ILDA import", QString());
    FileDialogRequest r = request(FileDialogRequest::OpenMultiple, QStringLiteral("ild"),
                                  kIldaFilter, startFolderOr(folder, dataFolder() + "ILDA/"));
    r.parent = this;
    const QStringList files = FileDialog::run(r);
    if (files.isEmpty())
        return;
    EngineFileReports reports;
    int left = 0;
    {
        WaitCursor wait;
        for (const QString& file : files) {
            // Once the frames are full, a further file would only start again
            // at frame 0 and overwrite the frames there.
            if (m_wndFrames.m_nSelFrame > kLastFrame) {
                ++left;
                continue;
            }
            const int n = countdisplayimportilda(g_nTrack, enginePath(file).constData(),
                                                 std::uint16_t(m_wndFrames.m_nSelFrame));
            m_wndFrames.m_nSelFrame += std::max(n, 0);
            reports.add(n > 0 || EngineFileMessage().isEmpty(), file);
        }
    }
    if (left > 0)
        reports.note(libraryEndNote(left, QStringLiteral("file"), QStringLiteral("imported")));
    m_wndFrames.m_nSelFrame = std::min(m_wndFrames.m_nSelFrame, kLastFrame);
    Profile::writeString(kSection, "ILDA import", folder);
    repaintFrames();
    reports.show(this);
}

namespace {

// The QRB and KVT imports: one file from the selected frame on.
template <typename Import>
void importOne(CAnimatorDlg& dlg, int frame, const char* key, const char* extension,
               const QString& filter, Import import)
{
    // These files have no folder of their own in the data folder.
    FileDialogRequest r =
        request(FileDialogRequest::Open, QString::fromLatin1(extension), filter,
                startFolderOr(Profile::getString(kSection, QString::fromLatin1(key), QString()),
                              dataFolder()));
    r.parent = &dlg;
    const QString file = FileDialog::runSingle(r);
    if (file.isEmpty())
        return;
    bool ok = false;
    {
        WaitCursor wait;
        ok = import(g_nTrack, enginePath(file).constData(), std::uint16_t(frame));
        dlg.Frames().update();
    }
    ReportEngineFileResult(ok, file, &dlg);
}

} // namespace

void CAnimatorDlg::OnImportQrb()
{
    int frame = 0;
    if (selectedFrameWord(frame))
        importOne(*this, frame, "QRB import", "qrb", QStringLiteral("QRB files (*.qrb)|*.qrb|"),
                  displayimportqrb);
}

void CAnimatorDlg::OnImportKvt()
{
    int frame = 0;
    if (selectedFrameWord(frame))
        importOne(*this, frame, "KVT import", "kvt", QStringLiteral("KVT files (*.kvt)|*.kvt|"),
                  displayimportkvt);
}

void CAnimatorDlg::OnExportIlda()
{
    // A refused From, To or Frame stops the command.
    if (!UpdateData(true))
        return;
    FileDialogRequest r =
        request(FileDialogRequest::Save, QStringLiteral("ild"), kIldaFilter,
                startFolderOr(Profile::getString(kSection, "ILDA export", QString()),
                              dataFolder() + "ILDA/"));
    r.parent = this;
    const QString file = FileDialog::runSingle(r);
    if (file.isEmpty())
        return;
    const auto [from, to] = engineRange(m_nFrom, m_nTo);
    bool ok = false;
    {
        WaitCursor wait;
        ok = displayexportilda(g_nTrack, enginePath(file).constData(), std::uint16_t(from),
                               std::uint16_t(to));
    }
    ReportEngineFileResult(ok, file, this);
}

void CAnimatorDlg::OnLoadPic()
{
    const QString data =
        withTrailingSlash(Profile::getString(keys::kPathToData, keys::kPath, g_strDataPath));
    FileDialogRequest r = request(FileDialogRequest::OpenMultiple, QStringLiteral("Pic"),
                                  kPicFilter, data + QStringLiteral("PIC"));
    r.parent = this;
    const QStringList files = FileDialog::run(r);
    if (files.isEmpty())
        return;
    Profile::writeString(kSection, "PIC", GetPathDirectory(files.front()));
    EngineFileReports reports;
    int left = 0;
    {
        WaitCursor wait;
        for (const QString& file : files) {
            // Past the last frame a picture would overwrite frame 0 and on.
            if (m_wndFrames.m_nSelFrame > kLastFrame) {
                ++left;
                continue;
            }
            reports.add(displayloadpic(g_nTrack, enginePath(file).constData(),
                                       std::uint16_t(m_wndFrames.m_nSelFrame)),
                        file);
            ++m_wndFrames.m_nSelFrame;
        }
        m_wndFrames.m_nSelFrame = std::min(m_wndFrames.m_nSelFrame, kLastFrame);
        repaintFrames();
    }
    if (left > 0)
        reports.note(libraryEndNote(left, QStringLiteral("file"), QStringLiteral("loaded")));
    reports.show(this);
}

void CAnimatorDlg::OnSavePic()
{
    int frame = 0;
    if (!selectedFrameWord(frame))
        return;
    // "PIC" holds the folder of the last single picture file itself.
    const QString folder =
        Profile::getString(kSection, "PIC", g_strDataPath + QStringLiteral("PIC"));
    FileDialogRequest r =
        request(FileDialogRequest::Save, QStringLiteral("Pic"), kPicFilter, folder);
    r.parent = this;
    const QString file = FileDialog::runSingle(r);
    if (file.isEmpty())
        return;
    Profile::writeString(kSection, "PIC", GetPathDirectory(file));
    bool ok = false;
    {
        WaitCursor wait;
        ok = displaysavepic(g_nTrack, enginePath(file).constData(), std::uint16_t(frame));
    }
    ReportEngineFileResult(ok, file, this);
}

namespace {

// The numbered picture files of a range: the chosen name's folder and title
// followed by the frame number ("show.pic" gives show3.pic, show4.pic, ...).
QString askNumberedPicPrefix(QWidget* parent)
{
    FileDialogRequest r = request(FileDialogRequest::Save, QStringLiteral("Pic"), kPicFilter,
                                  dataFolder() + QStringLiteral("PIC"));
    r.parent = parent;
    const QString file = FileDialog::runSingle(r);
    if (file.isEmpty())
        return {};
    return GetPathDirectory(file) + GetPathFileTitle(file);
}

} // namespace

void CAnimatorDlg::OnSaveFromToPics()
{
    if (!UpdateData(true))
        return;
    const QString prefix = askNumberedPicPrefix(this);
    if (prefix.isEmpty())
        return;
    EngineFileReports reports;
    {
        WaitCursor wait;
        const auto [from, to] = engineRange(m_nFrom, m_nTo);
        for (int i = from; i <= to; ++i)
            if (!savePicture(reports, numberedPic(prefix, i), i))
                break;
    }
    reports.show(this);
}

int CAnimatorDlg::copyRangeToClipboard(EngineFileReports& reports)
{
    WaitCursor wait;
    const auto [from, to] = engineRange(m_nFrom, m_nTo);
    const QString folder = clipboardFolder();
    FrameClipboard clipboard(folder, FrameClipboard::Writing);
    // Until the copy has ended the clipboard holds none of its frames, so
    // that a copy cut short (a failed frame, a killed program) never leaves
    // a range over frames of two copies.
    const int none = m_nFrom > m_nTo ? m_nTo : m_nFrom - 1;
    if (!clipboard.held() || !clipboard.setRange(m_nFrom, none)) {
        reports.note(clipboard.error());
        return from - 1;
    }
    const int top = Profile::getInt(kClipboard, "top", 0);
    // The range ends at the first frame that is not written whole: Paste
    // gives exactly what this copy wrote, never a file left from an earlier
    // one.
    int last = from - 1;
    for (int i = from; i <= to; ++i) {
        const QString file = numberedPic(folder, i);
        const bool ok = displaysavepic(g_nTrack, enginePath(file).constData(), std::uint16_t(i));
        // A note with a success: the file holds only part of the frame.
        const bool whole = ok && EngineFileMessage().isEmpty();
        reports.add(ok, file);
        if (!whole)
            break;
        last = i;
    }
    if (last >= from && !clipboard.setRange(m_nFrom, last)) {
        reports.note(clipboard.error());
        last = from - 1;
    }
    // The settings keep the range too, where earlier versions read it.
    Profile::writeInt(kClipboard, "ifrom", m_nFrom);
    Profile::writeInt(kClipboard, "ito", last >= from ? last : none);
    writeClipboardTop(top);
    return last;
}

void CAnimatorDlg::OnEditCopy()
{
    if (!UpdateData(true))
        return;
    EngineFileReports reports;
    const int last = copyRangeToClipboard(reports);
    const auto [from, to] = engineRange(m_nFrom, m_nTo);
    if (last < to)
        reports.note(
            last < from ? QStringLiteral("The clipboard holds no frame.")
            : last == from
                ? QStringLiteral("The clipboard holds frame %1 only.").arg(from)
                : QStringLiteral("The clipboard holds frames %1-%2 only.").arg(from).arg(last));
    reports.show(this);
}

void CAnimatorDlg::OnEditClear()
{
    if (!UpdateData(true))
        return;
    WaitCursor wait;
    const auto [from, to] = engineRange(m_nFrom, m_nTo);
    for (int i = from; i <= to; ++i)
        displaysetpic(g_nTrack, std::uint16_t(i), 0);
    repaintFrames();
}

void CAnimatorDlg::OnEditCut()
{
    // A refused value must not leave a Clear without its Copy.
    if (!UpdateData(true))
        return;
    EngineFileReports reports;
    const int last = copyRangeToClipboard(reports);
    // Library frames have no undo: only the frames that the clipboard holds
    // whole may go.
    std::vector<int> kept;
    {
        WaitCursor wait;
        const auto [from, to] = engineRange(m_nFrom, m_nTo);
        for (int i = from; i <= to; ++i) {
            if (i <= last)
                displaysetpic(g_nTrack, std::uint16_t(i), 0);
            else
                kept.push_back(i);
        }
        repaintFrames();
    }
    if (!kept.empty())
        reports.note(kept.size() == 1
                         ? QStringLiteral("Frame %1 was not cut: the clipboard does not hold it "
                                          "whole, so it stays in the library.")
                               .arg(kept.front())
                         : QStringLiteral("Frames %1 were not cut: the clipboard does not hold "
                                          "them whole, so they stay in the library.")
                               .arg(frameRuns(kept)));
    reports.show(this);
}

void CAnimatorDlg::OnEditPaste()
{
    if (!UpdateData(true))
        return;
    EngineFileReports reports;
    int left = 0;
    {
        WaitCursor wait;
        const QString folder = clipboardFolder();
        FrameClipboard clipboard(folder, FrameClipboard::Reading);
        FrameClipboard::Range stored;
        if (clipboard.held())
            stored = clipboard.range();
        // A clipboard filled before its range was kept beside the frames
        // has it in the settings.
        if (clipboard.held() && stored.state == FrameClipboard::Range::Missing) {
            stored.from = Profile::getInt(kClipboard, "ifrom", 0);
            stored.to = Profile::getInt(kClipboard, "ito", 0);
        } else if (!clipboard.held() || stored.state == FrameClipboard::Range::Unreadable) {
            reports.note(clipboard.error());
            reports.show(this);
            return;
        }
        // Held to the engine's frames. A range that ends before it starts (a
        // copy that wrote no frame whole) holds nothing.
        const int ifrom = std::clamp(stored.from, 0, kLastFrame);
        const int ito = stored.to < stored.from ? ifrom - 1 : std::clamp(stored.to, 0, kLastFrame);
        const int first = m_wndFrames.m_nSelFrame;
        for (int k = 0; k <= ito - ifrom; ++k) {
            if (first + k > kLastFrame) {
                left = ito - ifrom + 1 - k;
                break;
            }
            const QString file = numberedPic(folder, ifrom + k);
            reports.add(
                displayloadpic(g_nTrack, enginePath(file).constData(), std::uint16_t(first + k)),
                file);
        }
        repaintFrames();
    }
    if (left > 0)
        reports.note(libraryEndNote(left, QStringLiteral("frame"), QStringLiteral("pasted")));
    reports.show(this);
}

void CAnimatorDlg::OnClearClipboard()
{
    MessageRequest r;
    r.text = QStringLiteral("Clear clipboard?");
    r.title = QStringLiteral("Clipboard");
    r.icon = MessageRequest::Warning;
    r.buttons = MessageRequest::YesNo;
    r.defaultAnswer = MessageAnswer::No;
    r.parent = this;
    if (MessageBox::show(r) == MessageAnswer::Yes)
        Profile::writeInt(kClipboard, "top", 0);
}

void CAnimatorDlg::OnExportFromUntilToPic()
{
    if (!UpdateData(true))
        return;
    const int top = Profile::getInt(kClipboard, "top", 0);
    // The clipboard's range stays that of the last Cut or Copy: the export
    // writes its frames elsewhere, and Paste would otherwise bring back the
    // frames of an older copy.
    const QString prefix = askNumberedPicPrefix(this);
    if (prefix.isEmpty())
        return;
    EngineFileReports reports;
    {
        WaitCursor wait;
        const auto [from, to] = engineRange(m_nFrom, m_nTo);
        for (int i = from; i <= to; ++i) {
            displaygetpic(g_nTrack, std::uint16_t(i));
            std::uint16_t count = 0;
            displaygetpiccnt(g_nTrack, &count);
            if (count > 0 && !savePicture(reports, numberedPic(prefix, i), i))
                break;
        }
        writeClipboardTop(top);
    }
    reports.show(this);
}
