/*
 * Edits an OpenGLSetting through three tables that tie each control id to a member of the setting
 * and to the frame the control sits in. The controls are built from those tables. Values move in
 * two steps: DoDataExchange moves them between the widgets and the m_nCheck, m_dEdit and m_nList
 * arrays, and TransferSettings moves them between those arrays and the setting, turning list
 * indexes into OpenGL blend factors and back. Every toggle, keystroke, list pick and spin arrow
 * writes straight into the setting, while m_bShowing stops this as the dialog fills its own
 * widgets. The File menu resets, opens or saves .ogl files and records the folder and file in the
 * profile.
 */
#include "laser/OpenGLDlg.h"

#include "laser/OpenGLSetting.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/Ddx.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/widgets/BuddySpin.h"
#include "platform/widgets/COperationParamDlg.h"
#include "platform/widgets/FieldEdit.h"
#include "platform/widgets/MenuBarKeys.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The frames the controls sit in.
enum Box { Beam, BeamLine, Triangle, Screen, ScreenLine, Point, SizeXY, Alone };

// Each row holds the id used in object names and lookups, the label, the setting member to edit
// and the frame to use. For lists, destination chooses which factor list fills the combo box.
struct CheckControl {
    int id;
    const char* label;
    int OpenGLSetting::*field;
    Box box;
};

struct EditControl {
    int id;
    const char* label;
    int spinId;
    double OpenGLSetting::*field;
    Box box;
};

struct ListControl {
    int id;
    const char* label;
    int OpenGLSetting::*field;
    bool destination;
    Box box;
};

// A row's position in a table is its index into the dialog's per-control arrays. TransferSettings
// walks the same tables, so the order of the rows must not depend on the layout.
const CheckControl kCheckControls[] = {
    {1873, "Enable beam simulation", &OpenGLSetting::m_bBeamOn, Beam},
    {1865, "Fog", &OpenGLSetting::m_bBeamLineFog, BeamLine},
    {1866, "Smooth", &OpenGLSetting::m_bBeamLineSmooth, BeamLine},
    {1868, "Fog", &OpenGLSetting::m_bTriangleFog, Triangle},
    {1867, "Smooth", &OpenGLSetting::m_bTriangleSmooth, Triangle},
    {1872, "Enable screen simulation", &OpenGLSetting::m_bScreenOn, Screen},
    {1870, "Smooth", &OpenGLSetting::m_bScreenLineSmooth, ScreenLine},
    {1869, "Smooth", &OpenGLSetting::m_bPointSmooth, Point},
    {1871, "Enable best quality (only if your video card supports OpenGL hardware accelleration)",
     &OpenGLSetting::m_bBestQuality, Alone},
};

// spinId names the arrow buddy of each edit; both ids get their own lookup entries.
const EditControl kEditControls[] = {
    {1853, "Alpha", 1092, &OpenGLSetting::m_dBeamLineAlpha, BeamLine},
    {1852, "Width", 1093, &OpenGLSetting::m_dBeamLineWidth, BeamLine},
    {1854, "Alpha", 1094, &OpenGLSetting::m_dTriangleAlpha, Triangle},
    {1857, "Alpha", 1098, &OpenGLSetting::m_dScreenLineAlpha, ScreenLine},
    {1858, "Line width", 1095, &OpenGLSetting::m_dScreenLineWidth, ScreenLine},
    {1855, "Alpha", 1096, &OpenGLSetting::m_dPointAlpha, Point},
    {1856, "Point size", 1097, &OpenGLSetting::m_dPointSize, Point},
    {1086, "X", 1090, &OpenGLSetting::m_dScaleX, SizeXY},
    {1087, "Y", 1091, &OpenGLSetting::m_dScaleY, SizeXY},
};

const ListControl kListControls[] = {
    {1859, "Blend source", &OpenGLSetting::m_nBeamLineSrc, false, BeamLine},
    {1862, "Blend destination", &OpenGLSetting::m_nBeamLineDst, true, BeamLine},
    {1860, "Blend source", &OpenGLSetting::m_nTriangleSrc, false, Triangle},
    {1863, "Blend destination", &OpenGLSetting::m_nTriangleDst, true, Triangle},
    {1861, "Blend source", &OpenGLSetting::m_nScreenSrc, false, ScreenLine},
    {1864, "Blend destination", &OpenGLSetting::m_nScreenDst, true, ScreenLine},
};

// A row added to a table must be matched by the count constant in OpenGLDlg, or the build fails
// here.
static_assert(std::size(kCheckControls) == OpenGLDlg::kChecks);
static_assert(std::size(kEditControls) == OpenGLDlg::kEdits);
static_assert(std::size(kListControls) == OpenGLDlg::kLists);

struct BlendFactor {
    const char* name;
    int value;
};

// The entries of the two lists, in list order, with their OpenGL values.
const BlendFactor kSourceFactors[] = {
    {"GL_ZERO", 0},
    {"GL_ONE", 1},
    {"GL_DST_COLOR", 0x0306},
    {"GL_ONE_MINUS_DST_COLOR", 0x0307},
    {"GL_SRC_ALPHA", 0x0302},
    {"GL_ONE_MINUS_SRC_ALPHA", 0x0303},
    {"GL_DST_ALPHA", 0x0304},
    {"GL_ONE_MINUS_DST_ALPHA", 0x0305},
    {"GL_SRC_ALPHA_SATURATE", 0x0308},
};
// The destination list has SRC_COLOR entries where the source list has DST_COLOR ones, and no
// SRC_ALPHA_SATURATE, giving 8 entries against 9. The same index can therefore mean a different
// factor in each list.
const BlendFactor kDestinationFactors[] = {
    {"GL_ZERO", 0},           {"GL_ONE", 1},
    {"GL_SRC_COLOR", 0x0300}, {"GL_ONE_MINUS_SRC_COLOR", 0x0301},
    {"GL_SRC_ALPHA", 0x0302}, {"GL_ONE_MINUS_SRC_ALPHA", 0x0303},
    {"GL_DST_ALPHA", 0x0304}, {"GL_ONE_MINUS_DST_ALPHA", 0x0305},
};

// A factor that is not in the list maps to index 0. For example, 0x0306 looked up in the
// destination list gives GL_ZERO.
template <std::size_t N> int factorToIndex(const BlendFactor (&list)[N], int factor)
{
    for (std::size_t i = 0; i < N; ++i)
        if (list[i].value == factor)
            return int(i);
    return 0;
}

template <std::size_t N> int indexToFactor(const BlendFactor (&list)[N], int index)
{
    // An index outside the list, such as −1 from an empty combo box, gives factor 0.
    return index >= 0 && index < int(N) ? list[index].value : 0;
}

const QString kFilter = QStringLiteral("OpenGL (*.OGL)| *.OGL|");

} // namespace

int OpenGLDlg::SrcBlendToIndex(int factor)
{
    return factorToIndex(kSourceFactors, factor);
}

int OpenGLDlg::IndexToSrcBlend(int index)
{
    return indexToFactor(kSourceFactors, index);
}

int OpenGLDlg::DstBlendToIndex(int factor)
{
    return factorToIndex(kDestinationFactors, factor);
}

int OpenGLDlg::IndexToDstBlend(int index)
{
    return indexToFactor(kDestinationFactors, index);
}

OpenGLDlg::OpenGLDlg(OpenGLSetting* setting, QWidget* parent) : QDialog(parent), m_pSetting(setting)
{
    setWindowTitle(QStringLiteral("Monitor preview setting (default.ogl as default)"));
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    // Filling the lists selects their first entries: not a change of the user's.
    m_bShowing = true;
    buildControls();
    buildMenu();
    m_bShowing = false;
    // This only copies the setting into the arrays; DoModal's UpdateData(false) puts them into the
    // widgets.
    TransferSettings(0);
}

QPushButton* OpenGLDlg::makeCheck(int index)
{
    const CheckControl& c = kCheckControls[index];
    // A checkable push button serves as the check box. clicked is emitted on user activation but
    // not by setChecked, so filling the widgets does not trigger a change.
    auto* button = new QPushButton(QString::fromLatin1(c.label), this);
    button->setObjectName(QStringLiteral("check%1").arg(c.id));
    button->setCheckable(true);
    // Enter never presses a toggle.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { OnControlChange(); });
    m_checks[index] = button;
    m_checkById.insert(c.id, button);
    return button;
}

QLineEdit* OpenGLDlg::makeEdit(int index)
{
    const EditControl& c = kEditControls[index];
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(c.id));
    edit->setMaxLength(511);
    // textChanged is also emitted when the text is set from code, so the m_bShowing guard in
    // OnControlChange is what stops a display update from writing back.
    connect(edit, &QLineEdit::textChanged, this, [this] { OnControlChange(); });
    auto* spin = new BuddySpin(this);
    spin->setObjectName(QStringLiteral("spin%1").arg(c.spinId));
    spin->setBuddy(edit);
    // The arrow passes the edit's id, not the spin's, and OnSpinDelta finds the table row from it.
    connect(spin, &BuddySpin::arrow, this,
            [this, id = c.id](int delta) { OnSpinDelta(id, delta); });
    m_edits[index] = edit;
    m_spins[index] = spin;
    m_editById.insert(c.id, edit);
    m_spinById.insert(c.spinId, spin);
    return edit;
}

QComboBox* OpenGLDlg::makeList(int index)
{
    const ListControl& c = kListControls[index];
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("combo%1").arg(c.id));
    if (c.destination)
        for (const BlendFactor& f : kDestinationFactors)
            combo->addItem(QString::fromLatin1(f.name));
    else
        for (const BlendFactor& f : kSourceFactors)
            combo->addItem(QString::fromLatin1(f.name));
    // currentIndexChanged is also emitted by addItem and setCurrentIndex, hence the guard while
    // building and showing.
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnControlChange(); });
    m_lists[index] = combo;
    m_comboById.insert(c.id, combo);
    return combo;
}

QWidget* OpenGLDlg::editWithSpin(int editId)
{
    auto* pair = new QWidget(this);
    auto* layout = new QHBoxLayout(pair);
    // With no margins or spacing, the arrows sit directly against their edit.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit(editId));
    for (const EditControl& c : kEditControls)
        if (c.id == editId)
            layout->addWidget(spin(c.spinId));
    return pair;
}

void OpenGLDlg::buildControls()
{
    for (int i = 0; i < kChecks; ++i)
        makeCheck(i);
    for (int i = 0; i < kEdits; ++i)
        makeEdit(i);
    for (int i = 0; i < kLists; ++i)
        makeList(i);

    // One frame per box: its edits, then its lists, then its toggles in a row.
    auto frame = [this](Box box, const char* title) {
        auto* group = new QGroupBox(QString::fromLatin1(title), this);
        auto* form = new QFormLayout(group);
        for (const EditControl& c : kEditControls)
            if (c.box == box)
                form->addRow(QString::fromLatin1(c.label), editWithSpin(c.id));
        for (const ListControl& c : kListControls)
            if (c.box == box)
                form->addRow(QString::fromLatin1(c.label), comboBox(c.id));
        auto* toggles = new QHBoxLayout;
        for (const CheckControl& c : kCheckControls)
            if (c.box == box)
                toggles->addWidget(checkBox(c.id));
        // The row layout has no parent until addRow takes it, so an empty one is deleted here.
        if (toggles->count())
            form->addRow(toggles);
        else
            delete toggles;
        return group;
    };
    auto simulator = [this, &frame](const char* title, int enableId, Box first,
                                    const char* firstTitle, Box second, const char* secondTitle) {
        auto* group = new QGroupBox(QString::fromLatin1(title), this);
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(checkBox(enableId));
        layout->addWidget(frame(first, firstTitle));
        layout->addWidget(frame(second, secondTitle));
        return group;
    };

    // The grid is two by two: beam simulator at top left, screen simulator at top right, SizeXY
    // below left, and the best-quality toggle below right.
    auto* grid = new QGridLayout;
    grid->addWidget(simulator("Laserbeam simulator", 1873, BeamLine, "Line", Triangle, "Triangle"),
                    0, 0);
    grid->addWidget(simulator("Grafic screen simulator", 1872, ScreenLine, "Line", Point, "Point"),
                    0, 1);
    grid->addWidget(frame(SizeXY, "SizeXY"), 1, 0);
    grid->addWidget(checkBox(1871), 1, 1);
    // This becomes the dialog's layout; buildMenu calls layout(), so it must run after
    // buildControls.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
}

void OpenGLDlg::buildMenu()
{
    m_menuBar = new QMenuBar(this);
    layout()->setMenuBar(m_menuBar);
    MenuBarKeys::keepWithinWindow(m_menuBar);
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    auto add = [this, file](int id, const char* text, void (OpenGLDlg::*handler)()) {
        QAction* action = file->addAction(QString::fromLatin1(text), this, handler);
        // The id is stored in the action's data and in m_actionById so that the action can be
        // found by its id.
        action->setData(id);
        m_actionById.insert(id, action);
    };
    add(ID_OGL_NEW, "&New OpenGL settings", &OpenGLDlg::OnNewSettings);
    add(ID_OGL_OPEN, "&Open...", &OpenGLDlg::OnOpen);
    add(ID_OGL_SAVE_AS, "Save &As (use filename default.ogl for your standard setting)...",
        &OpenGLDlg::OnSaveAs);
    file->addSeparator();
    // Exit goes through accept, which takes the widget values before closing.
    add(ID_OGL_EXIT, "E&xit", &OpenGLDlg::accept);
}

int OpenGLDlg::DoModal()
{
    UpdateData(false);
    // The size comes from 337 × 246 dialog units but is never smaller than the layout's size hint.
    resize(COperationParamDlg::dialogUnitsToPixels(this, QSize(337, 246)).expandedTo(sizeHint()));
    FieldEdit::selectOnEntry(this);
    return ParamDialog::run(*this);
}

void OpenGLDlg::DoDataExchange(Ddx& dx)
{
    for (int i = 0; i < kChecks; ++i)
        dx.check(m_checks[i], m_nCheck[i]);
    for (int i = 0; i < kLists; ++i) {
        QComboBox* combo = m_lists[i];
        // An empty combo box (index −1) is taken as 0. A stored index outside the list shows the
        // first entry.
        if (dx.isTaking())
            m_nList[i] = std::max(0, combo->currentIndex());
        else
            combo->setCurrentIndex(m_nList[i] >= 0 && m_nList[i] < combo->count() ? m_nList[i] : 0);
    }
    for (int i = 0; i < kEdits; ++i) {
        if (!dx.isTaking()) {
            // When showing, the value is passed through the clamped path with the range
            // kMin..kMax.
            dx.numberClamped(m_edits[i], m_dEdit[i], kMin, kMax);
            continue;
        }
        // Taken at every keystroke: text that is no number yet (a lone "-")
        // keeps the field's last value without a message, and the other
        // fields are still taken.
        Ddx field(Ddx::Take);
        field.setQuiet(true);
        field.numberClamped(m_edits[i], m_dEdit[i], kMin, kMax);
    }
}

bool OpenGLDlg::UpdateData(bool saveAndValidate)
{
    Ddx dx(saveAndValidate ? Ddx::Take : Ddx::Show);
    const bool wasShowing = m_bShowing;
    // Showing sets m_bShowing so that signals from the filled widgets are ignored. Taking keeps
    // whatever value the caller had, and the old value is restored afterwards.
    m_bShowing = !saveAndValidate || wasShowing;
    DoDataExchange(dx);
    m_bShowing = wasShowing;
    return dx.ok();
}

void OpenGLDlg::TransferSettings(int save)
{
    OpenGLSetting& s = *m_pSetting;
    // save takes the widgets into the arrays, then the arrays into the setting. The other branch
    // fills only the arrays, so callers must follow it with UpdateData(false).
    if (save) {
        UpdateData(true);
        for (int i = 0; i < kChecks; ++i)
            s.*kCheckControls[i].field = m_nCheck[i];
        for (int i = 0; i < kEdits; ++i)
            s.*kEditControls[i].field = m_dEdit[i];
        for (int i = 0; i < kLists; ++i)
            s.*kListControls[i].field = kListControls[i].destination ? IndexToDstBlend(m_nList[i])
                                                                     : IndexToSrcBlend(m_nList[i]);
        return;
    }
    for (int i = 0; i < kChecks; ++i)
        m_nCheck[i] = s.*kCheckControls[i].field;
    for (int i = 0; i < kEdits; ++i)
        m_dEdit[i] = s.*kEditControls[i].field;
    for (int i = 0; i < kLists; ++i)
        m_nList[i] = kListControls[i].destination ? DstBlendToIndex(s.*kListControls[i].field)
                                                  : SrcBlendToIndex(s.*kListControls[i].field);
}

void OpenGLDlg::OnControlChange()
{
    // Without this guard, filling the widgets would write half-filled values back into the
    // setting.
    if (m_bShowing)
        return;
    TransferSettings(1);
}

void OpenGLDlg::OnSpinDelta(int editId, int delta)
{
    // When no row matches the id, the arrow does nothing; if several rows matched, the last one
    // would win.
    int index = -1;
    for (int i = 0; i < kEdits; ++i)
        if (kEditControls[i].id == editId)
            index = i;
    if (index < 0)
        return;
    // Taking first keeps what the user has typed. Showing sets m_bShowing, so the refreshed text
    // does not trigger a second transfer.
    UpdateData(true);
    // A negative delta raises the value and a positive one lowers it; for example, a delta of −1
    // with a step of 0.1 turns 0.5 into 0.6.
    m_dEdit[index] += delta < 0 ? m_dSpinStep : -m_dSpinStep;
    UpdateData(false);
    TransferSettings(1);
}

void OpenGLDlg::OnNewSettings()
{
    // The defaults go from the setting to the arrays and then to the widgets.
    m_pSetting->SetOglDefaults();
    TransferSettings(0);
    UpdateData(false);
}

void OpenGLDlg::OnOpen()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    // The folder comes from the profile, with the data folder as fallback; the starting name is
    // the setting's current name.
    request.folder =
        Profile::getString(OpenGLProfile::kSection, OpenGLProfile::kPath, g_strDataPath);
    request.fileName = m_pSetting->m_strName;
    request.filter = kFilter;
    // Lower case: a bare "default" names the standard "default.ogl".
    request.defaultExtension = QStringLiteral("ogl");
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    // A file that cannot be read (or is no file) is reported and changes
    // nothing: it does not become the standard setting that every new
    // record loads.
    if (!m_pSetting->LoadOglFile(path))
        return;
    // The profile is written only after a successful load.
    Profile::writeString(OpenGLProfile::kSection, OpenGLProfile::kPath, GetPathDirectory(path));
    Profile::writeString(OpenGLProfile::kSection, OpenGLProfile::kFile, path);
    TransferSettings(0);
    UpdateData(false);
}

void OpenGLDlg::OnSaveAs()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.folder =
        Profile::getString(OpenGLProfile::kSection, OpenGLProfile::kPath, g_strDataPath);
    request.fileName = m_pSetting->m_strName;
    request.filter = kFilter;
    request.defaultExtension = QStringLiteral("ogl");
    request.overwritePrompt = true;
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    // The folder is recorded even when the save then fails; the file is recorded only after a
    // successful save.
    Profile::writeString(OpenGLProfile::kSection, OpenGLProfile::kPath, GetPathDirectory(path));
    try {
        m_pSetting->SaveOglFile(path);
    } catch (const ArchiveError& e) {
        MessageBox::error(e.message(), this);
        return;
    }
    Profile::writeString(OpenGLProfile::kSection, OpenGLProfile::kFile, path);
}

void OpenGLDlg::accept()
{
    // The result of the take is not checked; the dialog closes either way.
    UpdateData(true);
    QDialog::accept();
}

void EditOpenGLSetting(OpenGLSetting& setting, QWidget* parent)
{
    // The result of the modal run is ignored, because every change has already been written into
    // the setting.
    OpenGLDlg dlg(&setting, parent);
    dlg.DoModal();
}
