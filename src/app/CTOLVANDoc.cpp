#include "app/CTOLVANDoc.h"

#include "app/AppGlobals.h"
#include "app/C3DObjectWnd.h"
#include "app/CAnimatorDlg.h"
#include "app/CommandIds.h"
#include "editor/CTOLVANView.h"
#include "editor/ScanningFlags.h"
#include "editor/dialogs/CActivePointDlg.h"
#include "editor/dialogs/ToolOptions.h"
#include "engine/halvern.h"
#include "laser/CLaserDlg.h"
#include "laser/GlobalSettingRecord.h"
#include "laser/ScanningParameterDlg.h"
#include "model/Globals.h"
#include "model/ScanningKeys.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <utility>

namespace {

const QString kSection = QStringLiteral("TOLVANDoc");

// Tool ids with their selection command, in the order of the tool table.
struct ToolCommand {
    int toolId;
    int command;
    enum Enabled { Always, Points, ActivePoints } enabled;
};

const ToolCommand kToolCommands[] = {
    {0, cmd::ToolSelect, ToolCommand::Points},
    {1, cmd::ToolSelectGroup, ToolCommand::Points},
    {2, cmd::ToolLine, ToolCommand::Always},
    {3, cmd::ToolPoint, ToolCommand::Always},
    {4, cmd::ToolRectangle, ToolCommand::Always},
    {5, cmd::ToolEllipse, ToolCommand::Always},
    {6, cmd::ToolDeletePoint, ToolCommand::Points},
    {7, cmd::ToolMovePoint, ToolCommand::Points},
    {8, cmd::ToolMove, ToolCommand::ActivePoints},
    {9, cmd::ToolScale, ToolCommand::ActivePoints},
    {10, cmd::ToolRotate, ToolCommand::ActivePoints},
    {11, cmd::ToolCopy, ToolCommand::ActivePoints},
    {12, cmd::ToolText, ToolCommand::Always},
    {13, cmd::ToolZoom, ToolCommand::Always},
    {14, cmd::ToolActivePoint, ToolCommand::Points},
    {15, cmd::ToolClonePoint, ToolCommand::Points},
    {16, cmd::ToolTransform, ToolCommand::Always},
    {17, cmd::ToolSpline, ToolCommand::Always},
    {18, cmd::ToolBrushPoint, ToolCommand::Points},
    {19, cmd::ToolFreehand, ToolCommand::Always},
    {20, cmd::ToolSpiral, ToolCommand::Always},
    {21, cmd::ToolWave, ToolCommand::Always},
    {22, cmd::ToolXCorners, ToolCommand::Always},
    {23, cmd::ToolStar, ToolCommand::Always},
};

// Tools whose re-selection runs their options dialog.
bool hasOptionsOnReselect(int toolId)
{
    switch (toolId) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 19:
    case 20:
    case 22:
    case 23: return true;
    default: return false;
    }
}

} // namespace

CTOLVANDoc::CTOLVANDoc()
{
    DisplayInit();
    SetModifiedFlag(false);
    g_strDataPath = dataPathFromProfile();
    m_nCurLayer = 0;
    m_nEditFrame = engineframes::kEditFrame;
    m_nEngineSub = 0;
    m_nTransformIndex = 0;
    m_nColorBuffer = 0;
    readSettings();
    m_nTool = 0;
    m_pTool = &m_selectTool;
    m_bMouseToLaser = false;
    BeginEngineSessions();
    // The output runs from the start with each scanner's stored global
    // settings, the values the Global Setting dialog shows.
    if (!g_bAutomationMode)
        SendStoredGlobalSettings();
    std::fill(std::begin(m_bShowBlanked), std::end(m_bShowBlanked), 1);
    registerCommands();
    registerEditCommands();
    registerTransformCommands();
    registerWindowCommands();
    registerLibraryCommands();
    m_editToolOptions = [this](int toolId) { EditToolOptions(this, toolId); };
}

CTOLVANDoc::~CTOLVANDoc()
{
    writeSettings();
    SavePreviewFlags();
    EndEngineSessions();
    DisplayExit();
}

void CTOLVANDoc::readSettings()
{
    m_bAutoOptimize = Profile::getInt(kSection, "AutoOptimize", 1) != 0;
    m_bCrosshairCursor = Profile::getInt(kSection, "CrosshairCursor", 0) != 0;
    m_clrActivePoint = COLORREF(Profile::getInt(kSection, "ActivePointColor", 0xFFFF00));
    m_clrView = COLORREF(Profile::getInt(kSection, "ViewColor", 0));
    m_clrGrid = COLORREF(Profile::getInt(kSection, "GridColor", 0xC0C0C0));
    m_bLaser = Profile::getInt(kSection, "Laser", 1) != 0;
}

void CTOLVANDoc::writeSettings() const
{
    Profile::writeInt(kSection, "CrosshairCursor", m_bCrosshairCursor);
    Profile::writeInt(kSection, "Laser", m_bLaser);
    Profile::writeInt(kSection, "AutoOptimize", m_bAutoOptimize);
    Profile::writeInt(kSection, "ActivePointColor", int(m_clrActivePoint));
    Profile::writeInt(kSection, "ViewColor", int(m_clrView));
    Profile::writeInt(kSection, "GridColor", int(m_clrGrid));
}

bool CTOLVANDoc::OnNewDocument()
{
    // New empties the current layer: undoable, unless there is nothing to
    // undo (an empty layer without a file, as at start-up). An empty new
    // layer holds nothing to save.
    if (CurrentLayer().GetPointCount() > 0 || !GetPathName().isEmpty())
        SaveUndoStep(TakeUndoStep(true));
    CurrentLayer().SetPointCount(0);
    SetPathName({});
    SetModifiedFlag(false);
    RedrawAllViews();
    UpdateLaser();
    m_pTool->OnActivate();
    LoadPreviewFlags();
    return true;
}

void CTOLVANDoc::Serialize(Archive& ar)
{
    WaitCursor wait;
    CurrentLayer().Serialize(ar, &m_nPointsLeftOut);
    UpdateLaser();
}

bool CTOLVANDoc::OnOpenDocument(const QString& path)
{
    m_nPointsLeftOut = 0;
    // The step is recorded only once the file was read: a failed read changes
    // nothing, not even the history.
    UndoStep before = TakeUndoStep(true);
    try {
        Archive::loadFile(path, [this](Archive& ar) { Serialize(ar); });
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message());
        return false;
    }
    SaveUndoStep(std::move(before));
    SetPathName(path);
    SetModifiedFlag(false);
    RedrawAllViews();
    // Saved again, the file would lose those points without a word.
    if (m_nPointsLeftOut > 0)
        MessageBox::warning(PointsLeftOutText(path, m_nPointsLeftOut));
    return true;
}

bool CTOLVANDoc::writeLayer(int n, const QString& path, bool* notReplaceable)
{
    try {
        if (n == m_nCurLayer)
            Archive::storeFile(path, [this](Archive& ar) { Serialize(ar); });
        else
            ReadLayer(n).SaveFile(path);
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message());
        if (notReplaceable)
            *notReplaceable = e.cause() == ArchiveError::NotReplaceable;
        return false;
    }
    // One file, one layer: a layer that held the file before lets go of it.
    int other;
    while ((other = LayerHoldingFile(path, n)) >= 0)
        ReleaseLayerFile(other);
    SetLayerPath(n, path);
    SetLayerModified(n, false);
    if (m_fileSaved)
        m_fileSaved(path);
    // The file keeps its layout, which has no room for points off the frame.
    if (const int outside = ReadLayer(n).PointsOutsideFrame(); outside > 0)
        MessageBox::warning(PointsOnEdgeText(path, QStringLiteral("Overlay %1").arg(n), outside));
    return true;
}

bool CTOLVANDoc::mayWriteLayerTo(int n, const QString& path)
{
    const int holder = LayerHoldingFile(path, n);
    if (holder < 0)
        return true;
    MessageRequest r;
    // The path goes in last, so that a "%" in it stays as it is.
    r.text = QStringLiteral("%3 is open in Overlay %1.\n\nSave Overlay %2 to it all the same? "
                            "Overlay %1 then keeps its picture without a file, and saving it "
                            "asks for a new name.")
                 .arg(holder)
                 .arg(n)
                 .arg(path);
    r.icon = MessageRequest::Warning;
    r.buttons = MessageRequest::YesNo;
    // Enter keeps the other overlay's file.
    r.defaultAnswer = MessageAnswer::No;
    return MessageBox::show(r) == MessageAnswer::Yes;
}

bool CTOLVANDoc::OnSaveDocument(const QString& path)
{
    return writeLayer(m_nCurLayer, path);
}

bool CTOLVANDoc::DoFileSave()
{
    return SaveLayer(m_nCurLayer);
}

bool CTOLVANDoc::SaveLayer(int n)
{
    // A copy: a save under another name changes the layer's path.
    const QString path = LayerPath(n);
    if (!path.isEmpty()) {
        // A file that cannot be replaced where it is (its folder may not be
        // written, a read-only mount, a sticky folder) is offered another
        // name once the user has read why.
        bool notReplaceable = false;
        if (writeLayer(n, path, &notReplaceable))
            return true;
        if (!notReplaceable)
            return false;
    }
    if (!m_promptSaveAs)
        return false;
    // A layer without a file proposes its own name, so that two of them
    // saved one after the other do not propose the same file.
    const QString proposed = !path.isEmpty()    ? path
                             : n == m_nCurLayer ? GetTitle()
                                                : QStringLiteral("Overlay%1").arg(n);
    const QString target = m_promptSaveAs(proposed);
    return !target.isEmpty() && mayWriteLayerTo(n, target) && writeLayer(n, target);
}

bool CTOLVANDoc::DoSave(const QString& path)
{
    QString target = path;
    if (target.isEmpty()) {
        if (!m_promptSaveAs)
            return false;
        target = m_promptSaveAs(GetPathName().isEmpty() ? GetTitle() : GetPathName());
        if (target.isEmpty())
            return false;
    }
    return mayWriteLayerTo(m_nCurLayer, target) && OnSaveDocument(target);
}

bool CTOLVANDoc::SaveModified()
{
    QList<int> layers;
    for (int n = 0; n < kLayers; ++n)
        if (LayerNeedsSaving(n))
            layers << n;
    return askToSave(layers);
}

bool CTOLVANDoc::SaveModifiedLayer(int n)
{
    return askToSave(LayerNeedsSaving(n) ? QList<int>{n} : QList<int>{});
}

bool CTOLVANDoc::askToSave(const QList<int>& layers)
{
    if (layers.isEmpty())
        return true;
    QStringList lines;
    for (int n : layers)
        lines << QStringLiteral("Overlay %1: %2")
                     .arg(n)
                     .arg(LayerPath(n).isEmpty() ? QStringLiteral("not saved to a file yet")
                                                 : LayerPath(n));
    MessageRequest r;
    r.text = QStringLiteral("Save changes to %1?\n\n%2")
                 .arg(layers.size() == 1 ? QStringLiteral("this overlay")
                                         : QStringLiteral("these overlays"),
                      lines.join(QLatin1Char('\n')));
    r.icon = MessageRequest::Warning;
    r.buttons = MessageRequest::YesNoCancel;
    switch (MessageBox::show(r)) {
    case MessageAnswer::Cancel: return false;
    case MessageAnswer::Yes:
        for (int n : layers)
            if (!SaveLayer(n))
                return false;
        return true;
    default: return true;
    }
}

void CTOLVANDoc::SetPathName(const QString& path)
{
    SetLayerPath(m_nCurLayer, path);
}

QString CTOLVANDoc::GetTitle() const
{
    return GetPathName().isEmpty() ? QStringLiteral("Untitled")
                                   : QFileInfo(GetPathName()).fileName();
}

void CTOLVANDoc::UpdateLaser()
{
    if (!m_bLaser)
        return;
    if (m_bAutoOptimize)
        CurrentLayer().Optimize();
    CurrentLayer().ToEngine(g_nTrack, std::uint16_t(m_nEditFrame));

    using namespace scanningkeys;
    displayopt2dval(g_nTrack, read(kOptimizeVal1), read(kOptimizeVal2), read(kOptimizeVal3),
                    read(kOptimizeVal4));
    displaydynamicint(g_nTrack, std::uint8_t(m_nEngineSub), std::uint8_t(read(kPostBlankingOff)),
                      std::uint8_t(read(kPostBlankingOn)), std::uint8_t(read(kPreBlankingOff)),
                      std::uint8_t(read(kPreBlankingOn)), std::uint16_t(read(kMaxdistBlanked)),
                      std::uint16_t(read(kMaxdistDrawn)));
    const std::uint16_t flags = scanningFlagWord(true);
    displayframe(g_nTrack, std::uint16_t(m_nEngineSub), std::uint16_t(m_nEditFrame));
    displayvisualupdate(g_nTrack);
    for (CTOLVANView* view : Views()) {
        view->m_bRGBDisplay = true;
        displayflags(g_nTrack, std::uint16_t(m_nEngineSub), flags);
        displayvisualupdate(g_nTrack);
        view->Invalidate();
    }
    InvalidatePreviewWindow();
    C3DObjectWnd::RepaintAll(); // the animator grids show the edit frame too
}

void CTOLVANDoc::SetViewRGBDisplay(int view, bool rgb)
{
    if (view < 0 || view >= int(Views().size()))
        return;
    Views()[std::size_t(view)]->m_bRGBDisplay = rgb;
    Views()[std::size_t(view)]->update();
}

void CTOLVANDoc::BeginEngineSessions()
{
    WaitCursor wait;
    if (g_bAutomationMode)
        return;
    // A bare name is the data folder's palette, wherever the program runs from.
    const QString palette = paletteFilePath(Profile::getString("Settings", "Palette", "ILDA.pal"));
    const bool havePalette = QFileInfo(palette).isFile();
    const QByteArray palettePath = QFile::encodeName(palette);
    for (int t = 1; t <= 19; ++t) {
        displaybeginsession(t);
        displayinittrack(t);
        for (int b = 0; b < 8; ++b)
            displaydefaultcolorbuffer(t, std::uint8_t(b));
        if (havePalette)
            displayloadpal(t, std::uint8_t(m_nColorBuffer), palettePath.constData());
        displayreset(t, 0);
        displaybeamparking(t, 0);
        displayworldsetshiftsize(t, 0, 0, 0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, 0.0);
    }
}

void CTOLVANDoc::EndEngineSessions()
{
    WaitCursor wait;
    if (g_bAutomationMode)
        return;
    for (int t = 1; t <= 19; ++t) {
        setnetworkdebug(t, 0);
        displaybeamparking(t, 1);
        displayinittrack(t);
        displayreset(t, 0);
        displayendsession(t);
    }
}

void CTOLVANDoc::SavePreviewFlags()
{
    for (int n = 1; n <= 8; ++n)
        Profile::writeInt("PreviewFlags", QStringLiteral("Beam_%1").arg(n),
                          displaygetbeamshowflag(n) ? 1 : 0);
    for (int n = 1; n <= 8; ++n)
        Profile::writeInt("PreviewFlags", QStringLiteral("Graphic_%1").arg(n),
                          displaygetgraficflag(n) ? 1 : 0);
}

void CTOLVANDoc::LoadPreviewFlags()
{
    for (int n = 1; n <= 8; ++n)
        displaysetbeamshowflag(
            n, Profile::getInt("PreviewFlags", QStringLiteral("Beam_%1").arg(n), 1) != 0);
    for (int n = 1; n <= 8; ++n)
        displaysetgraficflag(
            n, Profile::getInt("PreviewFlags", QStringLiteral("Graphic_%1").arg(n), 1) != 0);
}

void CTOLVANDoc::TogglePreviewWindow()
{
    if (g_pLaserDlg) {
        ClosePreviewWindow();
        Profile::writeInt("LaserPreview", "Mode", 0);
    } else {
        ::OpenPreviewWindow(m_pPreviewOwner);
        Profile::writeInt("LaserPreview", "Mode", 1);
    }
}

void CTOLVANDoc::OpenPreviewWindowAtStart()
{
    ::OpenPreviewWindow(m_pPreviewOwner, false);
}

bool CTOLVANDoc::IsPreviewWindowOpen() const
{
    return g_pLaserDlg != nullptr;
}

void CTOLVANDoc::InvalidatePreviewWindow()
{
    if (g_pLaserDlg)
        g_pLaserDlg->update();
}

bool CTOLVANDoc::CloseModelessWindow(ModelessWindow window)
{
    switch (window) {
    case ModelessWindow::Preview:
        if (!g_pLaserDlg)
            return false;
        ClosePreviewWindow();
        return true;
    case ModelessWindow::ScanningParameter: return CloseScanningParameterWindow();
    case ModelessWindow::ActivePoint: return DestroyActivePointWindow();
    }
    return false;
}

void CTOLVANDoc::OpenModelessWindow(ModelessWindow window)
{
    switch (window) {
    case ModelessWindow::Preview: ::OpenPreviewWindow(m_pPreviewOwner); break;
    case ModelessWindow::ScanningParameter:
        OpenScanningParameterWindow(this, m_pPreviewOwner);
        break;
    case ModelessWindow::ActivePoint: OpenActivePointWindow(this, m_pPreviewOwner); break;
    }
}

bool CTOLVANDoc::IsActivePointWindowOpen() const
{
    return g_pActivePointDlg != nullptr;
}

void CTOLVANDoc::RefreshActivePointWindow()
{
    if (g_pActivePointDlg)
        g_pActivePointDlg->RefreshFromCurrentPoint();
}

void CTOLVANDoc::OnOptionsLaser()
{
    m_bLaser = !m_bLaser;
    if (!m_bLaser) {
        displayreset(g_nTrack, 0);
        displayvisualupdate(g_nTrack);
        InvalidatePreviewWindow();
    } else {
        UpdateLaser();
    }
}

void CTOLVANDoc::ToggleLaserOutput()
{
    displayoutput(g_nTrack, !displaygetoutput(g_nTrack));
    UpdateLaser();
}

void CTOLVANDoc::OnScanner(int track)
{
    g_nTrack = track;
    CAnimatorDlg::ScannerChanged();
    UpdateLaser();
}

void CTOLVANDoc::SelectTool(int toolId)
{
    CTool* tool = ToolById(toolId);
    if (!tool)
        return;
    if (m_nTool == toolId && hasOptionsOnReselect(toolId) && m_editToolOptions) {
        m_editToolOptions(toolId);
        if (toolId == 2)
            RedrawAllViews();
    }
    SetCurrentTool(toolId);
    if (toolId >= 20) // spiral, wave, X-corners and star restart on every selection
        m_pTool->OnActivate();
    if (toolId == 14 && m_openActivePointWindow)
        m_openActivePointWindow();
}

void CTOLVANDoc::registerCommands()
{
    for (const ToolCommand& t : kToolCommands) {
        OnCommand(t.command, [this, id = t.toolId] { SelectTool(id); });
        OnUpdateUI(t.command, [this, t](CCmdUI& ui) {
            ui.SetCheck(m_nTool == t.toolId);
            if (t.enabled == ToolCommand::Points)
                ui.Enable(CurrentLayer().GetPointCount() > 0);
            else if (t.enabled == ToolCommand::ActivePoints)
                ui.Enable(CurrentLayer().HasActive());
        });
    }
    // The main toolbar's active-point button has no state handler.
    OnCommand(cmd::ToolActivePointButton, [this] { SelectTool(14); });

    OnCommand(cmd::ViewPreviewWindow, [this] { TogglePreviewWindow(); });
    OnUpdateUI(cmd::ViewPreviewWindow, [](CCmdUI& ui) { ui.SetCheck(g_pLaserDlg != nullptr); });
    OnCommand(cmd::OptionsLaser, [this] { OnOptionsLaser(); });
    OnUpdateUI(cmd::OptionsLaser, [this](CCmdUI& ui) { ui.SetCheck(m_bLaser); });
    OnCommand(cmd::ViewLaserOutput, [this] { ToggleLaserOutput(); });
    OnUpdateUI(cmd::ViewLaserOutput,
               [](CCmdUI& ui) { ui.SetCheck(displaygetoutput(g_nTrack) ? 1 : 0); });
    const std::pair<int, int> scanners[] = {{cmd::Scanner1, 1}, {cmd::Scanner2, 2},
                                            {cmd::Scanner3, 3}, {cmd::Scanner4, 4},
                                            {cmd::Scanner5, 5}, {cmd::Scanner6, 6}};
    for (const auto& [id, track] : scanners) {
        OnCommand(id, [this, track = track] { OnScanner(track); });
        OnUpdateUI(id, [track = track](CCmdUI& ui) { ui.SetCheck(g_nTrack == track); });
    }
}
