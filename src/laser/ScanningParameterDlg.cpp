/*
 * Runs the single tool window that edits the laser scanning parameters of the current track,
 * sending each change to the engine as soon as it is made. A global pointer holds the one open
 * window, and the open, close and destroy functions create, raise or tear it down through that
 * pointer. Each control is connected to a handler that first takes the fields into m_values
 * through DoDataExchange, then makes the matching engine call and repaints the visual output and
 * the preview. The guarded wrapper and the m_bBusy and m_bClosing flags keep handlers from running
 * inside one another or after closing has begun. OnClose stores the values, puts the edited
 * picture back on the output and schedules the window's deletion.
 */
#include "laser/ScanningParameterDlg.h"

#include "laser/CornerRepeatCurve.h"
#include "laser/ScanningDocument.h"
#include "platform/widgets/BuddySpin.h"
#include "platform/widgets/FieldEdit.h"

#include "engine/halvern.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/Ddx.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/WindowPosition.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

// The open window, or null. The destructor, DestroyScanningParameterWindow and OnClose each clear
// it, so it never names a window that has been deleted.
CScanningParameterDlg* g_pScanningParameterDlg = nullptr;

namespace {

const QString kPlacementSection = QStringLiteral("ScanningParameterDlg");
const QString kSettingSection = QStringLiteral("Setting");
const QString kTestPictureKey = QStringLiteral("TestPicture");

// Converts a path to the local 8-bit file-name encoding that the engine's C-string calls take.
QByteArray engineText(const QString& path)
{
    return QFile::encodeName(path);
}

// The extension of a path's file name from its last dot, "" without one.
QString fileExtension(const QString& path)
{
    // The folders are dropped first, so a dot in a folder name never counts: "a/b.tar.PIC" gives
    // ".PIC", and "a.dir/file" gives "".
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

// A function-local static, so the hooks exist from first use and are shared by every window. A
// hook left empty is skipped by repaintPreview and repaintPaletteStrip.
ScanningParameterHooks& scanningParameterHooks()
{
    static ScanningParameterHooks hooks;
    return hooks;
}

// Only the first call creates the window. Later calls raise and activate it, so it keeps the
// document it was first given. Either way the open window is returned.
CScanningParameterDlg* OpenScanningParameterWindow(ScanningDocument* doc, QWidget* parent)
{
    if (!g_pScanningParameterDlg)
        g_pScanningParameterDlg = new CScanningParameterDlg(doc, parent);
    else
        WindowPosition::showActive(*g_pScanningParameterDlg);
    return g_pScanningParameterDlg;
}

// Deletes the window at once without OnClose, so nothing is stored and the output is left as it
// is. The pointer is cleared before the delete, so the destructor finds it already null. Returns
// false when no window is open.
bool DestroyScanningParameterWindow()
{
    CScanningParameterDlg* dlg = g_pScanningParameterDlg;
    if (!dlg)
        return false;
    g_pScanningParameterDlg = nullptr;
    delete dlg;
    return true;
}

// Returns false when no window is open. OnClose hides the window and defers its deletion, so dlg
// stays valid until control returns to the event loop.
bool CloseScanningParameterWindow()
{
    CScanningParameterDlg* dlg = g_pScanningParameterDlg;
    if (!dlg)
        return false;
    // Closing takes what the user has typed into the field being edited.
    dlg->OnClose();
    return true;
}

CScanningParameterDlg::CScanningParameterDlg(ScanningDocument* doc, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("ScanningParameter"));
    buildControls();
    // Every value and all six flag switches from the profile.
    LoadSettings(true);
    // These are set after the profile is read, and LoadSettings does not touch them. Size,
    // offsets, inversion and the arrow step therefore always start from these values.
    m_dStep = 0.01;
    m_bInvertX = m_bInvertY = 0;
    m_dSize = 1.0;
    m_dOffsetX = m_dOffsetY = 0.0;
    connectControls();
    // Shows the values, reads the profile again without the soft switches, and sends the flags, so
    // the engine matches the window before it appears.
    OnInitDialog();
    FieldEdit::selectOnEntry(this);
    // Focus starts in the drawn maximum-distance field, and select-on-entry makes typing replace
    // its text.
    FieldEdit::enter(m_editMaxdistDrawn);
    WindowPosition::showActive(*this);
}

CScanningParameterDlg::~CScanningParameterDlg()
{
    // The pointer is cleared only if it still names this window, so deleting a window that was
    // already replaced leaves the global alone.
    if (g_pScanningParameterDlg == this)
        g_pScanningParameterDlg = nullptr;
}

void CScanningParameterDlg::connectControls()
{
    using D = CScanningParameterDlg;
    // A field counts as modified from the user's typing until it is taken.
    auto onEdit = [this](QLineEdit* edit, void (D::*handler)()) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, handler] {
            if (FieldEdit::endsUnread(edit))
                return;
            edit->setModified(false);
            guarded(handler);
        });
        FieldEdit::setTakeAction(edit, this, [this, handler] { guarded(handler); });
    };
    // A spin's integer change runs the same handler as its field.
    auto onSpin = [this](BuddySpin* spin, void (D::*handler)()) {
        connect(spin, &BuddySpin::integerChanged, this, [this, handler] { guarded(handler); });
    };
    for (QLineEdit* e : {m_editMaxdistDrawn, m_editMaxdistBlanked, m_editPreBlankingOn,
                         m_editPostBlankingOff, m_editPreBlankingOff, m_editPostBlankingOn})
        onEdit(e, &D::OnBlankingChange);
    for (BuddySpin* s : {m_spinMaxdistDrawn, m_spinMaxdistBlanked, m_spinPreBlankingOn,
                         m_spinPostBlankingOff, m_spinPreBlankingOff, m_spinPostBlankingOn})
        onSpin(s, &D::OnBlankingChange);
    onEdit(m_editToStartPoint, &D::ApplyToStartPoint);
    onSpin(m_spinToStartPoint, &D::ApplyToStartPoint);
    onEdit(m_editPointRate, &D::ApplyPointRate);
    onSpin(m_spinPointRate, &D::ApplyPointRate);
    onEdit(m_editWorld, &D::ApplyWorld);
    onSpin(m_spinWorld, &D::ApplyWorld);
    for (QLineEdit* e :
         {m_editOptimizeVal1, m_editOptimizeVal2, m_editOptimizeVal3, m_editOptimizeVal4})
        onEdit(e, &D::ApplyOptimizeValues);
    for (BuddySpin* s :
         {m_spinOptimizeVal1, m_spinOptimizeVal2, m_spinOptimizeVal3, m_spinOptimizeVal4})
        onSpin(s, &D::ApplyOptimizeValues);
    // Size and offsets are taken only when their fields are edited. Their spins step the value
    // through the arrow handlers below.
    for (QLineEdit* e : {m_editSize, m_editOffsetX, m_editOffsetY})
        onEdit(e, &D::OnShiftSizeChange);
    for (QPushButton* b : {m_btnInvertX, m_btnInvertY})
        connect(b, &QPushButton::clicked, this, [this] { guarded(&D::OnShiftSizeChange); });
    // Arrows pass a signed delta, and guarded takes only handlers without arguments, so the same
    // busy and closing check is repeated inline.
    auto onArrow = [this](BuddySpin* spin, void (D::*handler)(int)) {
        connect(spin, &BuddySpin::arrow, this, [this, handler](int delta) {
            if (m_bBusy || m_bClosing)
                return;
            m_bBusy = true;
            (this->*handler)(delta);
            m_bBusy = false;
        });
    };
    onArrow(m_spinSize, &D::OnSpinSize);
    onArrow(m_spinOffsetX, &D::OnSpinOffsetX);
    onArrow(m_spinOffsetY, &D::OnSpinOffsetY);
    for (QCheckBox* box : {m_chkHiddenSurface, m_chkSoftColorLabel, m_chkSoftBlankLabel,
                           m_chkDepthCue, m_chkRGB, m_chkOptimize})
        connect(box, &QCheckBox::clicked, this, [this] { guarded(&D::ApplyFlags); });
    connect(m_chkShowTestPic, &QCheckBox::clicked, this,
            [this] { guarded(&D::OnShowTestPicture); });
    connect(m_btnBrowse, &QPushButton::clicked, this, [this] { guarded(&D::OnBrowseTestPicture); });
    connect(m_btnDefault, &QPushButton::clicked, this, [this] { guarded(&D::OnDefault); });
    // The field that loses focus to Close is not read on the way out; OnClose takes it itself. The
    // click is not guarded, so it closes even while a handler is busy.
    FieldEdit::closesWithoutReading(m_btnClose);
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnClose(); });
}

// m_bBusy stops a handler from running another one inside it, for example through signals raised
// while UpdateData(false) rewrites fields or a message box takes focus. m_bClosing drops every
// handler once OnClose has started.
void CScanningParameterDlg::guarded(void (CScanningParameterDlg::*handler)())
{
    if (m_bBusy || m_bClosing)
        return;
    m_bBusy = true;
    (this->*handler)();
    m_bBusy = false;
}

void CScanningParameterDlg::OnInitDialog()
{
    UpdateData(false);
    LoadSettings(false);
    ApplyFlags();

    WindowPosition::place(*this, WindowPosition::stored(kPlacementSection));

    // A test picture that was showing when the window last closed is loaded again, checked first
    // by refuseTestPicture.
    if (m_values.showTestPic)
        ReloadTestPicture();
}

void CScanningParameterDlg::DoDataExchange(Ddx& dx)
{
    using namespace scanning;
    ScanningValues& v = m_values;
    auto integer = [&dx](QLineEdit* edit, int& value, Range range) {
        dx.integer(edit, value, range.min, range.max);
    };
    // The optimisation values are not refused: they are held to their ranges.
    auto held = [&dx](QLineEdit* edit, int& value, Range range) {
        // Integer fields go through the range check. For example, an optimisation value typed
        // above kOptimizeRange.max is taken as that maximum.
        dx.integerClamped(edit, value, range.min, range.max);
    };
    integer(m_editMaxdistBlanked, v.maxdistBlanked, kDistanceRange);
    integer(m_editMaxdistDrawn, v.maxdistDrawn, kDistanceRange);
    integer(m_editPostBlankingOff, v.postBlankingOff, kBlankingRange);
    integer(m_editPostBlankingOn, v.postBlankingOn, kBlankingRange);
    integer(m_editPreBlankingOff, v.preBlankingOff, kBlankingRange);
    integer(m_editPreBlankingOn, v.preBlankingOn, kBlankingRange);
    integer(m_editPointRate, v.pointRate, kPointRateRange);
    integer(m_editToStartPoint, v.toStartPoint, kToStartPointRange);
    held(m_editOptimizeVal1, v.optimizeVal1, kMaxRepeatsRange);
    held(m_editOptimizeVal2, v.optimizeVal2, kOptimizeRange);
    held(m_editOptimizeVal3, v.optimizeVal3, kOptimizeRange);
    held(m_editOptimizeVal4, v.optimizeVal4, kOptimizeRange);
    dx.check(m_btnInvertX, m_bInvertX);
    dx.check(m_btnInvertY, m_bInvertY);
    integer(m_editWorld, v.world, kWorldRange);
    // Size and offsets are doubles in [kShiftSizeMin, kShiftSizeMax], the same bounds that
    // stepShiftSize clamps to.
    dx.number(m_editSize, m_dSize, kShiftSizeMin, kShiftSizeMax);
    dx.number(m_editOffsetX, m_dOffsetX, kShiftSizeMin, kShiftSizeMax);
    dx.number(m_editOffsetY, m_dOffsetY, kShiftSizeMin, kShiftSizeMax);
    exchangeSwitches(dx);
    dx.check(m_chkShowTestPic, v.showTestPic);
    dx.text(m_editTestPicture, m_strTestPictureName);
}

// The switches that make up the flag word sent to the engine.
void CScanningParameterDlg::exchangeSwitches(Ddx& dx)
{
    ScanningValues& v = m_values;
    dx.check(m_chkHiddenSurface, v.hiddenSurface);
    dx.check(m_chkSoftBlankLabel, v.softColor);
    dx.check(m_chkSoftColorLabel, v.softBlank);
    dx.check(m_chkDepthCue, v.deepthue);
    dx.check(m_chkRGB, v.rgbFlag);
    dx.check(m_chkOptimize, v.optimize);
}

bool CScanningParameterDlg::UpdateData(bool bSaveAndValidate)
{
    Ddx dx(bSaveAndValidate ? Ddx::Take : Ddx::Show);
    DoDataExchange(dx);
    // The curve gets the first three optimisation values after every exchange, in either
    // direction, and even when dx reports a failure.
    m_pCurve->setValues(m_values.optimizeVal1, m_values.optimizeVal2, m_values.optimizeVal3);
    return dx.ok();
}

void CScanningParameterDlg::LoadSettings(bool withSoftSwitches)
{
    // The current values are handed in as the base. The flag decides whether the six soft switches
    // are read as well: true in the constructor, false in OnInitDialog and OnDefault.
    m_values = scanning::readWindowValues(m_values, withSoftSwitches);
    m_strTestPicture =
        Profile::getString(kSettingSection, kTestPictureKey,
                           g_strDataPath + QStringLiteral("Testpictures/Testpic.pic"));
    // The field shows only the file name, while m_strTestPicture keeps the full path. The default
    // is Testpictures/Testpic.pic under the data path.
    m_strTestPictureName = QFileInfo(m_strTestPicture).fileName();
    // Every load repaints the views and updates the laser, so opening the window does this twice.
    m_pDoc->RedrawScanningViews();
    m_pDoc->UpdateScanningLaser();
}

void CScanningParameterDlg::repaintPreview()
{
    if (scanningParameterHooks().repaintPreview)
        scanningParameterHooks().repaintPreview();
}

void CScanningParameterDlg::repaintPaletteStrip()
{
    if (scanningParameterHooks().repaintPaletteStrip)
        scanningParameterHooks().repaintPaletteStrip();
}

void CScanningParameterDlg::OnBlankingChange()
{
    UpdateData(true);
    // The blanking values are stored when the window closes.
    scanning::sendBlanking(g_nTrack, 0, m_values);
    displayvisualupdate(g_nTrack);
    repaintPreview();
}

void CScanningParameterDlg::ApplyPointRate()
{
    UpdateData(true);
    // Unlike blanking, the point rate is written to the profile as soon as it is taken.
    scanning::writePointRate(m_values);
    scanning::sendPointRate(g_nTrack, m_values);
    displayvisualupdate(g_nTrack);
    repaintPreview();
}

void CScanningParameterDlg::ApplyToStartPoint()
{
    UpdateData(true);
    scanning::sendToStartPoint(g_nTrack, m_values);
    displayvisualupdate(g_nTrack);
    repaintPreview();
}

void CScanningParameterDlg::ApplyWorld()
{
    UpdateData(true);
    // Sent with the document's sub-track. This handler does no visual update or preview repaint.
    scanning::sendWorld(g_nTrack, m_pDoc->ScanningSub(), m_values);
}

void CScanningParameterDlg::ApplyOptimizeValues()
{
    UpdateData(true);
    scanning::sendOptimizeValues(g_nTrack, m_values);
    displayupdate(g_nTrack);
    displayvisualupdate(g_nTrack);
    scanning::writeOptimizeValues(m_values);
    repaintPreview();
    // A value held to its range shows what was sent; the chart follows at once.
    Ddx show(Ddx::Show);
    // Only the four optimisation fields are rewritten, not the whole window, so another field the
    // user is typing in keeps its text.
    show.integer(m_editOptimizeVal1, m_values.optimizeVal1)
        .integer(m_editOptimizeVal2, m_values.optimizeVal2)
        .integer(m_editOptimizeVal3, m_values.optimizeVal3)
        .integer(m_editOptimizeVal4, m_values.optimizeVal4);
    m_pCurve->setValues(m_values.optimizeVal1, m_values.optimizeVal2, m_values.optimizeVal3);
    m_pCurve->repaint();
}

void CScanningParameterDlg::OnShiftSizeChange()
{
    UpdateData(true);
    ApplyWorldShiftSize();
}

void CScanningParameterDlg::ApplyWorldShiftSize()
{
    scanning::ShiftSize s;
    s.size = m_dSize;
    s.offsetX = m_dOffsetX;
    s.offsetY = m_dOffsetY;
    s.invertX = m_bInvertX;
    s.invertY = m_bInvertY;
    // The world value is the one last taken into m_values, and no field is read here, so callers
    // take the fields first.
    scanning::sendWorldShiftSize(g_nTrack, m_values.world, s);
    displayvisualupdate(g_nTrack);
    repaintPreview();
}

void CScanningParameterDlg::stepShiftSize(double& value, int delta)
{
    // value refers to one of the shift members, so taking the fields first folds any typed text
    // into it before it is stepped.
    UpdateData(true);
    // A negative delta steps up: 0.30 with delta -1 becomes 0.31, and with delta +1 becomes 0.29.
    const double stepped = value + (delta < 0 ? m_dStep : -m_dStep);
    // Held to the range the field accepts, and rounded so that repeated
    // steps do not collect binary fractions (0.3 + 0.01 shows as 0.31).
    value = std::clamp(std::round(stepped * 1e12) / 1e12, scanning::kShiftSizeMin,
                       scanning::kShiftSizeMax);
    // The stepped value is shown in its field before the shift and size go to the engine.
    UpdateData(false);
    ApplyWorldShiftSize();
}

void CScanningParameterDlg::OnSpinSize(int delta)
{
    stepShiftSize(m_dSize, delta);
}

void CScanningParameterDlg::OnSpinOffsetX(int delta)
{
    stepShiftSize(m_dOffsetX, delta);
}

void CScanningParameterDlg::OnSpinOffsetY(int delta)
{
    stepShiftSize(m_dOffsetY, delta);
}

void CScanningParameterDlg::ApplyFlags()
{
    if (m_bClosing) {
        // Closing reads no field (one left empty would be complained about
        // as the window goes), only the switches whose state goes out.
        Ddx dx(Ddx::Take);
        exchangeSwitches(dx);
    } else {
        UpdateData(true);
    }
    // Built from the six switches just taken.
    const std::uint16_t word = scanning::flagWord(m_values);
    scanning::writeFlagKeys(m_values);
    // The engine gets the blanking and optimisation values the window shows,
    // not the stored ones: blanking typed since the window opened is stored
    // only when it closes, and must not be undone by ticking a box.
    const int sub = m_pDoc->ScanningSub();
    scanning::sendOptimizeValues(g_nTrack, m_values);
    scanning::sendBlanking(g_nTrack, sub, m_values);
    // The flag word is sent and the output updated once for each view. With no views, the flags
    // are not sent at all, though the blanking and optimisation values above still are.
    for (int view = 0; view < m_pDoc->ScanningViewCount(); ++view) {
        m_pDoc->SetViewRGBDisplay(view, m_values.rgbFlag != 0);
        scanning::sendFlags(g_nTrack, sub, word);
        displayvisualupdate(g_nTrack);
    }
    repaintPreview();
}

void CScanningParameterDlg::OnOK()
{
    // Enter only applies the flags; the window stays open.
    ApplyFlags();
}

void CScanningParameterDlg::OnDefault()
{
    // The values in the window are replaced by what LoadSettings reads, and the fields are
    // rewritten to show it. Typed values that were not yet stored are lost.
    LoadSettings(false);
    UpdateData(false);
    repaintPreview();
}

namespace {

// Why the test picture at path cannot be output, or nothing when it can. It
// is looked at through the file gate: nothing waits on a named pipe, and
// what is no file, or a file the user may not read, is called what it is.
QString testPictureRefusal(const QString& path)
{
    // A missing file gets a not-found message without being opened. Otherwise loadFile is given a
    // reader that does nothing, only to find out whether the file can be opened. An empty result
    // means the file can be used.
    if (!QFileInfo::exists(path))
        return ArchiveError(ArchiveError::FileNotFound, path).message();
    try {
        Archive::loadFile(path, [](Archive&) {});
    } catch (const ArchiveError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Returns true after showing a warning box with the reason, and false when the picture can be
// used.
bool CScanningParameterDlg::refuseTestPicture(const QString& path)
{
    const QString refusal = testPictureRefusal(path);
    if (refusal.isEmpty())
        return false;
    MessageRequest box;
    box.text = refusal;
    box.icon = MessageRequest::Warning;
    box.parent = this;
    MessageBox::show(box);
    return true;
}

void CScanningParameterDlg::loadTestPictureFile(const QString& path)
{
    // The extension is compared case-insensitively. A .pic file is loaded with the stored values,
    // and a .ild file is imported with the ILDA palette on sub-track 0. Any other extension loads
    // nothing.
    const QString ext = fileExtension(path);
    const int track = g_nTrack;
    const QByteArray file = engineText(path);
    if (ext.compare(QStringLiteral(".pic"), Qt::CaseInsensitive) == 0) {
        displayloadpic(track, file.constData(), scanning::kTestPictureFrame);
        // The test picture runs with the stored values; the window keeps its own.
        const ScanningValues stored = scanning::readStoredValues();
        scanning::sendOptimizeValues(track, stored);
        scanning::sendBlanking(track, 0, stored);
        scanning::sendFlags(track, 0, scanning::kTestPictureFlags);
    } else if (ext.compare(QStringLiteral(".ild"), Qt::CaseInsensitive) == 0) {
        displayimportilda(track, file.constData(), scanning::kTestPictureFrame);
        displaydynamicint(track, 0, 0, 0, 0, 0, 65535, 65535);
        const QString palette = paletteFolder() + QStringLiteral("ILDA.pal");
        displayloadpal(track, 0, engineText(palette).constData());
        scanning::sendFlags(track, 0, scanning::kTestIldaFlags);
        // The ILDA palette replaced the one on sub-track 0, so the palette strip is repainted.
        repaintPaletteStrip();
    }
}

void CScanningParameterDlg::ReloadTestPicture()
{
    // The path comes from the profile, with scanning::defaultTestPicture() when the key is absent.
    // The test frame is then shown on sub-track 0.
    const QString path =
        Profile::getString(kSettingSection, kTestPictureKey, scanning::defaultTestPicture());
    // Without its file the test picture would be an empty output that looks
    // like a fault of the laser: say so, and keep the edited picture on.
    if (refuseTestPicture(path))
        return;
    loadTestPictureFile(path);
    displayframe(g_nTrack, 0, scanning::kTestPictureFrame);
    displayvisualupdate(g_nTrack);
}

void CScanningParameterDlg::OnShowTestPicture()
{
    // Reads only the checkbox, not the whole window, so other fields being typed are not taken.
    m_values.showTestPic = m_chkShowTestPic->isChecked() ? 1 : 0;
    if (m_values.showTestPic) {
        ReloadTestPicture();
        return;
    }
    // With the box cleared, the document's sub-track and frame go back on the output.
    displayframe(g_nTrack, std::uint16_t(m_pDoc->ScanningSub()),
                 std::uint16_t(m_pDoc->ScanningFrame()));
    displayvisualupdate(g_nTrack);
    m_pDoc->UpdateScanningLaser();
}

void CScanningParameterDlg::OnBrowseTestPicture()
{
    // Starts the dialog from the stored path, with an empty fallback. The folder comes from the
    // Curve Path key.
    m_strTestPicture = Profile::getString(kSettingSection, kTestPictureKey, QString());
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.fileName = m_strTestPicture;
    request.defaultExtension = QStringLiteral("PIC");
    request.filter = QStringLiteral("Testpictures(*.pic;*.ild;)|*.pic;*.ild");
    request.folder = Profile::getString(QStringLiteral("Curve"), QStringLiteral("Path"),
                                        g_strDataPath + QStringLiteral("Testpictures"));
    request.parent = this;
    const QString chosen = FileDialog::runSingle(request);
    // A cancelled dialog returns an empty path and changes nothing.
    if (chosen.isEmpty())
        return;
    // A choice that cannot be read keeps the last test picture, on the
    // output and in the profile.
    if (refuseTestPicture(chosen))
        return;
    m_strTestPicture = chosen;
    m_strTestPictureName = QFileInfo(chosen).fileName();
    // Stored only after the check, so a refused choice never reaches the profile.
    Profile::writeString(kSettingSection, kTestPictureKey, chosen);

    const int track = g_nTrack;
    displayreset(track, 0);
    displayinittrack(0);
    // The path is read back from the key just written, with the choice as fallback.
    loadTestPictureFile(Profile::getString(kSettingSection, kTestPictureKey, chosen));
    displayframe(track, 0, scanning::kTestPictureFrame);
    // Point rate and world are sent again after the track reset, then the fields are rewritten to
    // show the new file name.
    scanning::sendPointRate(track, m_values);
    scanning::sendWorld(track, m_pDoc->ScanningSub(), m_values);
    displayvisualupdate(track);
    repaintPreview();
    UpdateData(false);
}

void CScanningParameterDlg::OnClose()
{
    if (m_bClosing)
        return;
    // The field being edited still goes to the engine and is stored with
    // the others; one left empty keeps its last value.
    FieldEdit::takeTyped(this);
    m_bClosing = true;
    const int track = g_nTrack;
    const int sub = m_pDoc->ScanningSub();
    // The values as last taken: closing reads no other field.
    scanning::writeOnClose(m_values);
    scanning::sendBlanking(track, sub, m_values);

    const QString palette = paletteFilePath(Profile::getString(
        QStringLiteral("Settings"), QStringLiteral("Palette"), QStringLiteral("RGB_DPSS.pal")));
    // The palette named in Settings/Palette, with RGB_DPSS.pal as fallback, goes back onto the
    // document's sub-track, replacing any ILDA palette a test picture loaded.
    displayloadpal(track, std::uint8_t(sub), engineText(palette).constData());
    repaintPaletteStrip();
    displayinittrack(0);

    // The edited picture goes back on the output, also after a test picture.
    displayframe(track, std::uint16_t(sub), std::uint16_t(m_pDoc->ScanningFrame()));
    displayvisualupdate(track);
    m_pDoc->UpdateScanningLaser();
    // With m_bClosing set, ApplyFlags takes only the six switches and sends them with the stored
    // values.
    ApplyFlags();

    WindowPosition::store(kPlacementSection, *this);

    hide();
    if (g_pScanningParameterDlg == this)
        g_pScanningParameterDlg = nullptr;
    // Deletion waits until control returns to the event loop, so the current handler can finish. A
    // close event arriving after this point is accepted, because m_bClosing is set.
    deleteLater();
}

void CScanningParameterDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape are handled here, before QDialog's own key handling sees them.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter applies the flags and leaves the window open.
        guarded(&CScanningParameterDlg::OnOK);
        return;
    case Qt::Key_Escape: OnClose(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void CScanningParameterDlg::closeEvent(QCloseEvent* event)
{
    // The first close request is ignored and routed to OnClose, which hides the window and deletes
    // it later. Once closing has begun, close requests are accepted.
    if (m_bClosing) {
        event->accept();
        return;
    }
    event->ignore();
    OnClose();
}

void CScanningParameterDlg::reject()
{
    // Any path that rejects the dialog goes through OnClose, so the values are stored and the
    // edited picture is restored.
    OnClose();
}
