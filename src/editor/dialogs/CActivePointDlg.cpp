#include "editor/dialogs/CActivePointDlg.h"

#include "editor/CTOLVANView.h"
#include "editor/EditorDocument.h"
#include "platform/Ddx.h"
#include "platform/Profile.h"
#include "platform/widgets/ArrowUpDown.h"
#include "platform/widgets/FieldEdit.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/ParamUpDown.h"
#include "platform/widgets/WindowPosition.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

CActivePointDlg* g_pActivePointDlg = nullptr;

namespace {

const QString kSection = QStringLiteral("ActivePointDlg");
// The highest number the point-number field takes.
constexpr int kMaxPointNumber = 10000;

// A colour byte from a value that may have failed its range check.
unsigned char colorByte(int v)
{
    return (unsigned char)std::clamp(v, 0, 255);
}

} // namespace

CActivePointDlg* OpenActivePointWindow(EditorDocument* doc, QWidget* parent)
{
    if (!g_pActivePointDlg)
        g_pActivePointDlg = new CActivePointDlg(doc, parent);
    else
        WindowPosition::showActive(*g_pActivePointDlg);
    return g_pActivePointDlg;
}

bool CloseActivePointWindow()
{
    if (!g_pActivePointDlg)
        return false;
    g_pActivePointDlg->close();
    return true;
}

bool DestroyActivePointWindow()
{
    if (!g_pActivePointDlg)
        return false;
    delete g_pActivePointDlg;
    return true;
}

CActivePointDlg::CActivePointDlg(EditorDocument* doc, QWidget* parent)
    : EditingWindow(QStringLiteral("Active point attributes"), parent,
                    Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      m_pDoc(doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    connectControls();
    OnInitDialog();
    m_dStep = 0.01;
    m_nRedrawListener = m_pDoc->AddRedrawListener([this] { followDocument(); });
    showOnFirstField();
}

CActivePointDlg::~CActivePointDlg()
{
    leaveDocument();
}

void CActivePointDlg::leaveDocument()
{
    if (m_bLeft)
        return;
    m_bLeft = true;
    if (g_pActivePointDlg == this)
        g_pActivePointDlg = nullptr;
    m_pDoc->RemoveRedrawListener(m_nRedrawListener);
    m_pDoc->CurrentLayer().m_nCurrent = 0;
}

void CActivePointDlg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A digits edit with its up-down, and a bar below when it has one.
    auto number = [&](QLayout* into, const QString& title, int editId, int upDownId, int max,
                      int barId) {
        auto* group = new QGroupBox(title, this);
        auto* rows = new QVBoxLayout(group);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        QLineEdit* e = makeEdit(editId, true);
        row->addWidget(e);
        row->addWidget(makeUpDown(upDownId, e, 0, max));
        rows->addLayout(row);
        if (barId)
            rows->addWidget(makeBar(barId, 0, max));
        into->addWidget(group);
    };
    number(layout, QStringLiteral("Active point number"), IDC_POINTNUMBER, IDC_SPIN_POINTNUMBER,
           kMaxPointNumber, 0);
    number(layout, QStringLiteral("Color index number"), IDC_COLORINDEX, IDC_SPIN_COLORINDEX, 63,
           IDC_BAR_COLORINDEX);
    number(layout, QStringLiteral("Part number"), IDC_PART, IDC_SPIN_PART, 7, IDC_BAR_PART);
    number(layout, QStringLiteral("Repeats"), IDC_REPEATS, IDC_SPIN_REPEATS, 15, IDC_BAR_REPEATS);

    layout->addWidget(makeToggle(IDC_BLANK, QStringLiteral("Blank")));
    layout->addWidget(makeToggle(IDC_ACTIVE, QStringLiteral("Active")));
    layout->addWidget(makeToggle(IDC_FLAG, QStringLiteral("Normal vector flag")));

    QGroupBox* xyz =
        makeCoordinateGroup(QStringLiteral("XYZ coordinate [0..1]"),
                            {{IDC_X, IDC_SPIN_X}, {IDC_Y, IDC_SPIN_Y}, {IDC_Z, IDC_SPIN_Z}});
    layout->addWidget(xyz);
    layout->addWidget(makeButton(IDC_DELETE, QStringLiteral("Delete this point")));
    layout->addWidget(makeButton(IDC_CLONE, QStringLiteral("Clone this point")));

    auto* rgb = new QGroupBox(QStringLiteral("RGB"), this);
    auto* rgbRows = new QVBoxLayout(rgb);
    for (auto [editId, upDownId, barId] :
         {std::tuple{IDC_R, IDC_SPIN_R, IDC_BAR_R}, std::tuple{IDC_G, IDC_SPIN_G, IDC_BAR_G},
          std::tuple{IDC_B, IDC_SPIN_B, IDC_BAR_B}}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        QLineEdit* e = makeEdit(editId, true);
        row->addWidget(e);
        row->addWidget(makeUpDown(upDownId, e, 0, 255));
        row->addSpacing(4);
        row->addWidget(makeBar(barId, 0, 255), 1);
        rgbRows->addLayout(row);
    }
    layout->addWidget(rgb);
    layout->addWidget(makeButton(IDC_COLOR, QStringLiteral("Color")));
    tightenGroups();
}

void CActivePointDlg::connectControls()
{
    onEdited(edit(IDC_POINTNUMBER), [this] { OnPointNumberChange(); });
    // The point follows its number as it is typed. A number that the field
    // cannot take (none yet, or above the range) waits for the end of the
    // editing, which reports it.
    connect(edit(IDC_POINTNUMBER), &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n > kMaxPointNumber)
            return;
        edit(IDC_POINTNUMBER)->setModified(false);
        act([this] { OnPointNumberChange(); });
    });
    for (int id : {int(IDC_COLORINDEX), int(IDC_PART), int(IDC_REPEATS), int(IDC_X), int(IDC_Y),
                   int(IDC_Z), int(IDC_R), int(IDC_G), int(IDC_B)})
        onEdited(edit(id), [this, id] { OnAttributeChange(id); });
    for (int id : {int(IDC_BLANK), int(IDC_ACTIVE), int(IDC_FLAG)})
        onClicked(button(id), [this, id] { OnAttributeChange(id); });
    for (int id : {int(IDC_SPIN_X), int(IDC_SPIN_Y), int(IDC_SPIN_Z)})
        onArrow(arrows(id), [this, id](int delta) { OnCoordinateArrow(id, delta); });
    onClicked(button(IDC_DELETE), [this] { OnDeletePoint(); });
    onClicked(button(IDC_CLONE), [this] { OnClonePoint(); });
    onClicked(button(IDC_COLOR), [this] { OnColor(); });
    watchKeys(this);
}

void CActivePointDlg::watchKeys(QObject* object)
{
    object->installEventFilter(this);
    for (QWidget* child : object->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CActivePointDlg::OnInitDialog()
{
    WindowPosition::place(*this, WindowPosition::stored(kSection));
    m_nMemoryR = m_nMemoryG = m_nMemoryB = 255;
    RefreshFromCurrentPoint();
}

void CActivePointDlg::closeEvent(QCloseEvent* event)
{
    // A value typed into a field not yet left still goes to the point.
    FieldEdit::takeTyped(this);
    WindowPosition::store(kSection, *this);
    // The window is gone for the document from now on, although the object
    // is deleted a moment later: a new window may open at once.
    leaveDocument();
    event->accept();
}

void CActivePointDlg::reject()
{
    close();
}

void CActivePointDlg::DoDataExchange(Ddx& dx)
{
    dx.check(button(IDC_ACTIVE), m_nActive);
    dx.check(button(IDC_BLANK), m_nBlank);
    dx.check(button(IDC_FLAG), m_nFlag);
    dx.integer(edit(IDC_POINTNUMBER), m_nPointNumber, 0, kMaxPointNumber);
    dx.integer(edit(IDC_COLORINDEX), m_nColorIndex, 0, 63);
    dx.integer(edit(IDC_PART), m_nPart, 0, 7);
    dx.integer(edit(IDC_REPEATS), m_nRepeats, 0, 15);
    dx.coordinate(edit(IDC_X), m_dX);
    dx.coordinate(edit(IDC_Y), m_dY);
    dx.coordinate(edit(IDC_Z), m_dZ);
    dx.integer(edit(IDC_B), m_nB, 0, 255);
    dx.integer(edit(IDC_G), m_nG, 0, 255);
    dx.integer(edit(IDC_R), m_nR, 0, 255);
}

C3DObject& CActivePointDlg::picture()
{
    C3DObject& layer = m_pDoc->CurrentLayer();
    const int count = layer.GetPointCount();
    // Closing the window leaves the layer without a current point, and
    // deleting the last point leaves the index past the end: the window
    // shows and edits a point of the picture, or the spare record of an
    // empty picture.
    layer.m_nCurrent = count == 0 ? 0 : std::clamp(layer.m_nCurrent, 1, count);
    return layer;
}

void CActivePointDlg::setColorBars()
{
    setBar(bar(IDC_BAR_R), m_nR);
    setBar(bar(IDC_BAR_G), m_nG);
    setBar(bar(IDC_BAR_B), m_nB);
}

void CActivePointDlg::setCurrentRGB()
{
    C3DObject& layer = picture();
    layer.SetCurR(colorByte(m_nR));
    layer.SetCurG(colorByte(m_nG));
    layer.SetCurB(colorByte(m_nB));
    setColorBars();
}

void CActivePointDlg::RefreshFromCurrentPoint()
{
    m_pDoc->SetCurrentTool(0);
    showCurrentPoint();
}

void CActivePointDlg::followDocument()
{
    if (isActing() || m_bFollowPending)
        return;
    m_bFollowPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bFollowPending = false;
        if (m_bLeft)
            return;
        // A layer that had no current point gets one: the views mark it.
        const int before = m_pDoc->CurrentLayer().m_nCurrent;
        showCurrentPoint();
        if (m_pDoc->CurrentLayer().m_nCurrent != before)
            for (CTOLVANView* view : m_pDoc->Views())
                view->Invalidate();
    });
}

void CActivePointDlg::showCurrentPoint()
{
    const C3DObject& layer = picture();
    m_nPointNumber = layer.m_nCurrent;
    m_dX = layer.GetCurX();
    m_dY = layer.GetCurY();
    m_dZ = layer.GetCurZ();
    m_nColorIndex = layer.GetCurColor();
    m_nBlank = layer.GetCurBlank();
    m_nFlag = layer.GetCurFlag();
    m_nActive = layer.GetCurActive();
    m_nRepeats = layer.GetCurRepeats();
    m_nPart = layer.GetCurPart();
    m_nR = layer.GetCurR();
    m_nG = layer.GetCurG();
    m_nB = layer.GetCurB();
    setBar(bar(IDC_BAR_COLORINDEX), m_nColorIndex);
    setBar(bar(IDC_BAR_REPEATS), m_nRepeats);
    setBar(bar(IDC_BAR_PART), m_nPart);
    setColorBars();
    UpdateData(false);
}

void CActivePointDlg::OnPointNumberChange()
{
    if (!UpdateData(true))
        return;
    m_pDoc->CurrentLayer().SetCurrentPoint(m_nPointNumber);
    m_pDoc->RedrawAllViews();
    RefreshFromCurrentPoint();
}

void CActivePointDlg::OnAttributeChange(int controlId)
{
    // A refused field (reported, the focus back in it) changes nothing.
    if (!UpdateData(true))
        return;
    m_pDoc->SaveUndo();
    C3DObject& layer = picture();
    switch (controlId) {
    case IDC_COLORINDEX:
        layer.SetCurColor(std::max(m_nColorIndex, 0));
        setBar(bar(IDC_BAR_COLORINDEX), m_nColorIndex);
        break;
    case IDC_PART:
        layer.SetCurPart(std::max(m_nPart, 0));
        setBar(bar(IDC_BAR_PART), m_nPart);
        break;
    case IDC_REPEATS:
        layer.SetCurRepeats(std::max(m_nRepeats, 0));
        setBar(bar(IDC_BAR_REPEATS), m_nRepeats);
        break;
    case IDC_X: layer.SetCurX(m_dX); break;
    case IDC_Y: layer.SetCurY(m_dY); break;
    case IDC_Z: layer.SetCurZ(m_dZ); break;
    case IDC_R:
        layer.SetCurR(colorByte(m_nR));
        setBar(bar(IDC_BAR_R), m_nR);
        break;
    case IDC_G:
        layer.SetCurG(colorByte(m_nG));
        setBar(bar(IDC_BAR_G), m_nG);
        break;
    case IDC_B:
        layer.SetCurB(colorByte(m_nB));
        setBar(bar(IDC_BAR_B), m_nB);
        break;
    case IDC_BLANK: layer.SetCurBlank(m_nBlank != 0); break;
    case IDC_ACTIVE: layer.SetCurActive(m_nActive != 0); break;
    case IDC_FLAG: layer.SetCurFlag(m_nFlag != 0); break;
    default: break;
    }
    m_pDoc->RedrawAllViews();
    // The selection does not reach the laser.
    if (controlId != IDC_ACTIVE)
        m_pDoc->UpdateLaser();
}

void CActivePointDlg::OnCoordinateArrow(int upDownId, int delta)
{
    if (!UpdateData(true))
        return;
    double& value = upDownId == IDC_SPIN_X ? m_dX : upDownId == IDC_SPIN_Y ? m_dY : m_dZ;
    value += delta > 0 ? m_dStep : -m_dStep;
    UpdateData(false);
    OnAttributeChange(upDownId == IDC_SPIN_X ? IDC_X : upDownId == IDC_SPIN_Y ? IDC_Y : IDC_Z);
}

void CActivePointDlg::OnDeletePoint()
{
    // An empty picture has no point to delete: nothing to record or mark.
    if (picture().GetPointCount() == 0)
        return;
    if (!UpdateData(true))
        return;
    m_pDoc->SaveUndo();
    picture().DeletePoint(m_nPointNumber);
    // The window goes on with a point of the picture: the one that took the
    // deleted point's place, or the new last point when the last one went.
    // The views then draw the current-point marker where the window is.
    RefreshFromCurrentPoint();
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
}

void CActivePointDlg::OnClonePoint()
{
    m_pDoc->SaveUndo();
    C3DObject& layer = picture();
    // An empty picture has no point to clone (its current record is the spare).
    if (layer.GetPointCount() > 0) {
        C3DPoint p;
        layer.GetPoint(layer.m_nCurrent, p);
        layer.InsertPoint(layer.m_nCurrent, p);
    }
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
}

void CActivePointDlg::OnColor()
{
    m_pDoc->SaveUndo();
    const std::optional<QColor> chosen = ParamDialog::chooseColor(
        QStringLiteral("Color"), QColor(colorByte(m_nR), colorByte(m_nG), colorByte(m_nB)), this);
    if (!chosen)
        return;
    m_nR = chosen->red();
    m_nG = chosen->green();
    m_nB = chosen->blue();
    setCurrentRGB();
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
    UpdateData(false);
}

bool CActivePointDlg::OnKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // An empty layer has no point to step to.
        if (m_pDoc->CurrentLayer().GetPointCount() == 0)
            return true;
        m_nPointNumber += key == Qt::Key_Left ? -1 : +1;
        UpdateData(false);
        OnPointNumberChange();
        return true;
    case Qt::Key_A:
    case Qt::Key_B: {
        if (!UpdateData(true))
            return true;
        m_pDoc->SaveUndo();
        C3DObject& layer = picture();
        if (key == Qt::Key_A)
            layer.SetCurActive(!layer.GetCurActive());
        else
            layer.SetCurBlank(!layer.GetCurBlank());
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
        RefreshFromCurrentPoint();
        return true;
    }
    case Qt::Key_C:
        m_nMemoryR = m_nR;
        m_nMemoryG = m_nG;
        m_nMemoryB = m_nB;
        return true;
    case Qt::Key_D: OnDeletePoint(); return true;
    case Qt::Key_V:
        m_pDoc->SaveUndo();
        m_nR = m_nMemoryR;
        m_nG = m_nMemoryG;
        m_nB = m_nMemoryB;
        UpdateData(false);
        setCurrentRGB();
        m_pDoc->RedrawAllViews();
        m_pDoc->UpdateLaser();
        return true;
    default: return false;
    }
}

bool CActivePointDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A key press travels from the focused control up to the window; a
    // release ends it.
    if (event->type() == QEvent::KeyRelease)
        m_pLastKey = nullptr;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool seen =
            m_pLastKey == key && m_nLastKeyCode == key->key() && m_nLastKeyTime == key->timestamp();
        // With Ctrl, Alt or Meta held a key is a command of the control (Ctrl+V
        // pastes into an edit), not one of the window's letters or arrows.
        const bool plain =
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!seen && plain) {
            m_pLastKey = key;
            m_nLastKeyCode = key->key();
            m_nLastKeyTime = key->timestamp();
            // The key's usual work follows: a letter still goes into an edit.
            act([&] { OnKey(key->key()); });
        }
    }
    return EditingWindow::eventFilter(watched, event);
}
