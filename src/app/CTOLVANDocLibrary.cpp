// The document's picture-library, import, export and visualiser commands:
// the animator windows, the picture catalogue, the plot-file import through
// the "Brelmo" plug-in, the ILDA export of what the engine outputs, and the
// switches of the external visualiser.

#include "app/CTOLVANDoc.h"

#include "app/CAnimatorDlg.h"
#include "app/CommandIds.h"
#include "engine/halvern.h"
#include "laser/CGlobalSettingDlg.h"
#include "model/EngineFileReport.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/PluginLoader.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The frame of the current track that the ILDA export of the output fills.
constexpr std::uint16_t kCaptureFrame = engineframes::kCaptureFrame;
constexpr int kVisualiserChannels = 4;
// Bit 6 of the first attribute byte of an engine point, and of the status of
// a visualiser vector: the point is reached with the beam off.
constexpr std::uint8_t kBlankBit = 0x40;

void showStop(const QString& text)
{
    MessageRequest r;
    r.text = text;
    r.icon = MessageRequest::Error;
    MessageBox::show(r);
}

// The plot-file import: the plug-in writes the picture file, which then
// replaces the current layer. The file is read whole first, so a failed read
// leaves the layer and the undo history alone; a good one is undoable.
void onFileOpenPlt(CTOLVANDoc& doc)
{
    const QString plugin = QStringLiteral("Brelmo.dll");
    if (!PluginLoader::load(plugin)) {
        showStop(PluginLoader::missingPluginMessage(QStringLiteral("Can not load Brelmo.dll"),
                                                    plugin,
                                                    QStringLiteral("The plot-file reader")));
        return;
    }
    using GetPlt = int (*)();
    const auto getPlt = reinterpret_cast<GetPlt>(PluginLoader::resolve(plugin, "Get_PLT"));
    if (!getPlt) {
        showStop(QStringLiteral("Function Get_PLT not found in Brelmo.dll"));
        return;
    }
    if (getPlt() == 0)
        return;
    auto imported = std::make_unique<C3DObject>();
    try {
        imported->LoadFile(dataPathFromProfile() + QStringLiteral("Temp/import.pic"));
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message());
        return;
    }
    doc.SaveUndo();
    // Only the points change: the layer keeps its current point and its
    // corner table, as a load into it would.
    C3DObject& layer = doc.CurrentLayer();
    layer.SetPointCount(imported->GetPointCount());
    for (int i = 1; i <= layer.GetPointCount(); ++i) {
        C3DPoint p;
        imported->GetPoint(i, p);
        layer.SetPoint(i, p);
    }
    layer.Optimize();
    doc.RedrawAllViews();
    doc.UpdateLaser();
}

// Captures the visualiser feed of the current track into the capture frame
// and writes that frame as an ILDA file.
void onExportIlda()
{
    for (int i = 0; i < kVisualiserChannels; ++i)
        SetVistrel(i, 1);
    displayvisualupdate(g_nTrack);
    std::uint16_t count = 0;
    displaygetvistrelbuffercnt(g_nTrack, &count);
    for (int k = 0; k < count; ++k) {
        int x = 0, y = 0;
        std::uint8_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
        displaygetvistrelbuffervector(g_nTrack, std::uint16_t(k), &x, &y, &c1, &c2, &c3, &c4);
        // Engine words are signed 16-bit: keep the vector inside them.
        x = std::clamp(x, -32768, 32767);
        y = std::clamp(y, -32768, 32767);
        // The vector's status carries the blank bit: a blanked move must stay
        // dark in the file, or other programs draw it as a line.
        const std::uint8_t blank = c1 & kBlankBit;
        DisplaySetPicPoint(g_nTrack, std::uint16_t(k), std::uint16_t(x), std::uint16_t(y), 0, blank,
                           0, c2, c3, c4);
    }
    displaysetpic(g_nTrack, kCaptureFrame, count);
    C3DObjectWnd::RepaintAll();
    for (int i = 0; i < kVisualiserChannels; ++i)
        SetVistrel(i, 0);

    FileDialogRequest r;
    r.mode = FileDialogRequest::Save;
    r.defaultExtension = QStringLiteral("ild");
    r.filter = QStringLiteral("ILDA files (*.ild)|*.ild|");
    r.overwritePrompt = true;
    const QString ildaFolder = dataPathFromProfile() + QStringLiteral("ILDA/");
    if (Profile::getInt("KeeplastPath", "KeepIt", 0) == 0)
        r.folder = ildaFolder;
    else
        r.folder = startFolderOr(Profile::getString("FilePath", "ILDA", {}), ildaFolder);
    const QString path = FileDialog::runSingle(r);
    if (path.isEmpty())
        return;
    bool ok = false;
    {
        WaitCursor wait;
        Profile::writeString("FilePath", "ILDA", GetPathDirectory(path));
        ok = displayexportilda(g_nTrack, QFile::encodeName(path).constData(), kCaptureFrame,
                               kCaptureFrame);
    }
    ReportEngineFileResult(ok, path);
}

void showNotSupported()
{
    MessageRequest r;
    r.text = QStringLiteral("Not supported by this Version");
    MessageBox::show(r);
}

// The animator windows point at the document: they are closed before it goes
// away. The guard is held by the commands that open them, so it dies with the
// document's command table.
struct AnimatorWindowsGuard {
    const CTOLVANDoc* doc;
    ~AnimatorWindowsGuard() { CAnimatorDlg::CloseWindowsOf(doc); }
};

} // namespace

void CTOLVANDoc::registerLibraryCommands()
{
    auto guard = std::make_shared<AnimatorWindowsGuard>(AnimatorWindowsGuard{this});
    // The global settings of the current scanner, modal.
    OnCommand(cmd::GlobalSetting, [this] {
        // The dialog shows its test picture in place of the edited one; the
        // edited picture goes back on the output when it closes.
        if (RunGlobalSettingDialog(g_nTrack, m_pPreviewOwner))
            UpdateLaser();
    });
    // Every use opens another window, which deletes itself when closed.
    OnCommand(cmd::ViewAnimator, [this, guard] { new CAnimatorDlg(this, m_pPreviewOwner); });
    OnCommand(cmd::FileOpenCat, [this, guard] {
        Profile::writeInt("Animator", "Frame", 0);
        auto* animator = new CAnimatorDlg(this, m_pPreviewOwner);
        animator->OnFileOpen();
    });
    OnCommand(cmd::FileOpenPlt, [this] { onFileOpenPlt(*this); });
    OnCommand(cmd::ExportDravikPal, [] { showNotSupported(); });
    OnCommand(cmd::ExportDravikRgb, [] { showNotSupported(); });
    OnCommand(cmd::ExportIlda, [] { onExportIlda(); });
    OnCommand(cmd::VisualizerOff, [] { DisplayVisualisation(0, 0); });
    OnCommand(cmd::VisualizerVistrelQuandor, [] { DisplayVisualisation(0, 1); });
    OnCommand(cmd::VisualizerCapture, [] { DisplayVisualisation(1, 1); });

    // Repeated points out of the current layer: the Transform menu's
    // "Remove Double Points" and the same command sent by its own id.
    for (int id : {int(cmd::SfxRemoveDoublePoints), int(cmd::RemoveDoublePoints)}) {
        OnCommand(id, [this] {
            SaveUndo();
            CurrentLayer().RemoveDoublePoints();
            RedrawAllViews();
            UpdateLaser();
        });
    }
}
