#include "editor/dialogs/CAttributDlg.h"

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
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("AttributDlg");

// An arrow pointing along (dx, dy), y down, for the direction pad.
QIcon arrowIcon(const QWidget* w, int dx, int dy)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = w->palette().color(QPalette::ButtonText);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.translate(8, 8);
    p.rotate(std::atan2(dy, dx) * 180.0 / M_PI);
    p.drawLine(QPointF(-6, 0), QPointF(5, 0));
    QPainterPath head;
    head.moveTo(6.5, 0);
    head.lineTo(1.5, -4);
    head.lineTo(1.5, 4);
    head.closeSubpath();
    p.fillPath(head, ink);
    return QIcon(pm);
}

struct Direction {
    int id;
    const char* text;
    int dx, dy, dz; // in steps
};

// Y grows downward on the screen, so north is -Y.
constexpr Direction kDirections[] = {
    {CAttributDlg::IDC_NORTH, "N", 0, -1, 0},       {CAttributDlg::IDC_SOUTH, "S", 0, +1, 0},
    {CAttributDlg::IDC_WEST, "W", -1, 0, 0},        {CAttributDlg::IDC_EAST, "E", +1, 0, 0},
    {CAttributDlg::IDC_NORTHWEST, "nw", -1, -1, 0}, {CAttributDlg::IDC_NORTHEAST, "ne", +1, -1, 0},
    {CAttributDlg::IDC_SOUTHEAST, "se", +1, +1, 0}, {CAttributDlg::IDC_SOUTHWEST, "sw", -1, +1, 0},
    {CAttributDlg::IDC_ZPLUS, "Z+", 0, 0, +1},      {CAttributDlg::IDC_ZMINUS, "Z-", 0, 0, -1},
};

const Direction* directionOf(int id)
{
    for (const Direction& d : kDirections)
        if (d.id == id)
            return &d;
    return nullptr;
}

} // namespace

CAttributDlg::CAttributDlg(EditorDocument* doc, QWidget* parent)
    : EditingWindow(QStringLiteral("Attribut"), parent,
                    Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      m_pDoc(doc)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    connectControls();
    OnInitDialog();
    showOnFirstField();
}

void CAttributDlg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);

    // One attribute: its edit with the up-down beside it, the bar below.
    auto attribute = [&](const QString& title, int editId, int upDownId, int barId, int max) {
        auto* group = new QGroupBox(title, this);
        auto* rows = new QVBoxLayout(group);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        QLineEdit* e = makeEdit(editId, true);
        row->addWidget(e);
        row->addWidget(makeUpDown(upDownId, e, 0, max));
        rows->addLayout(row);
        rows->addWidget(makeBar(barId, 0, max));
        layout->addWidget(group);
    };
    attribute(QStringLiteral("ColorIndex"), IDC_COLORINDEX, IDC_SPIN_COLORINDEX, IDC_BAR_COLORINDEX,
              63);
    attribute(QStringLiteral("Repeats"), IDC_REPEATS, IDC_SPIN_REPEATS, IDC_BAR_REPEATS, 15);
    attribute(QStringLiteral("Part"), IDC_PART, IDC_SPIN_PART, IDC_BAR_PART, 7);

    QGroupBox* xyz = makeCoordinateGroup(
        QStringLiteral("XYZ"), {{IDC_X, IDC_SPIN_X}, {IDC_Y, IDC_SPIN_Y}, {IDC_Z, IDC_SPIN_Z}});
    layout->addWidget(xyz);

    layout->addWidget(makeToggle(IDC_BLANK, QStringLiteral("Blank")));

    // The pad: nw N ne Z+ / W fine E / sw S se Z-.
    auto* pad = new QGridLayout;
    pad->setSpacing(2);
    const int grid[3][4] = {{IDC_NORTHWEST, IDC_NORTH, IDC_NORTHEAST, IDC_ZPLUS},
                            {IDC_WEST, IDC_FINE, IDC_EAST, 0},
                            {IDC_SOUTHWEST, IDC_SOUTH, IDC_SOUTHEAST, IDC_ZMINUS}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const int id = grid[r][c];
            if (id == IDC_FINE) {
                pad->addWidget(makeToggle(IDC_FINE, QString()), r, c);
            } else if (const Direction* d = directionOf(id)) {
                QPushButton* b = makeButton(id, QString::fromLatin1(d->text));
                b->setMinimumWidth(0);
                pad->addWidget(b, r, c);
            }
        }
    layout->addLayout(pad);
    layout->addWidget(makeButton(IDC_COLOR, QStringLiteral("Color")));
    layout->addStretch();
    tightenGroups();
}

void CAttributDlg::connectControls()
{
    for (int id :
         {int(IDC_COLORINDEX), int(IDC_REPEATS), int(IDC_PART), int(IDC_X), int(IDC_Y), int(IDC_Z)})
        onEdited(edit(id), [this, id] { OnAttributeChange(id); });
    onClicked(button(IDC_BLANK), [this] { OnBlank(); });
    onClicked(button(IDC_FINE), [this] { OnFine(); });
    onClicked(button(IDC_COLOR), [this] { OnColor(); });
    for (const Direction& d : kDirections)
        onClicked(button(d.id), [this, id = d.id] { OnDirection(id); });
    for (int id : {int(IDC_SPIN_X), int(IDC_SPIN_Y), int(IDC_SPIN_Z)})
        onArrow(arrows(id), [this, id](int delta) { OnCoordinateArrow(id, delta); });
}

void CAttributDlg::OnInitDialog()
{
    UpdateData(false);
    restorePlacement();
    // The direction buttons show arrows; their names stay as tool tips.
    for (const Direction& d : kDirections) {
        if (d.dz != 0)
            continue;
        QAbstractButton* b = button(d.id);
        b->setIcon(arrowIcon(this, d.dx, d.dy));
        b->setToolTip(b->text());
        b->setText(QString());
    }
}

void CAttributDlg::restorePlacement()
{
    int cx = Profile::getInt(kSection, QStringLiteral("cx"), 0);
    int cy = Profile::getInt(kSection, QStringLiteral("cy"), 0);
    if (cx <= 0) {
        // Never closed before: the default place.
        WindowPosition::place(*this, std::nullopt);
        return;
    }
    const QSize area = screenSize();
    if (!area.isEmpty()) {
        cx = std::min(cx, area.width());
        cy = std::min(cy, area.height());
    }
    resize(cx, std::max(cy, 1));
    WindowPosition::place(*this, WindowPosition::stored(kSection));
}

void CAttributDlg::closeEvent(QCloseEvent* event)
{
    // A value typed into a field not yet left still goes to the points.
    FieldEdit::takeTyped(this);
    WindowPosition::store(kSection, *this);
    Profile::writeInt(kSection, QStringLiteral("cx"), width());
    Profile::writeInt(kSection, QStringLiteral("cy"), height());
    event->accept();
}

void CAttributDlg::reject()
{
    close();
}

void CAttributDlg::DoDataExchange(Ddx& dx)
{
    dx.check(button(IDC_BLANK), m_nBlank);
    dx.integer(edit(IDC_COLORINDEX), m_nColorIndex, 0, 63);
    dx.integer(edit(IDC_PART), m_nPart, 0, 7);
    dx.integer(edit(IDC_REPEATS), m_nRepeats, 0, 15);
    dx.check(button(IDC_FINE), m_nFine);
    dx.coordinate(edit(IDC_X), m_dX);
    dx.coordinate(edit(IDC_Y), m_dY);
    dx.coordinate(edit(IDC_Z), m_dZ);
}

template <typename F> void CAttributDlg::forSelected(F&& f)
{
    C3DObject& layer = m_pDoc->CurrentLayer();
    for (int i = 1; i <= layer.GetPointCount(); ++i)
        if (layer.IsActive(i))
            f(layer, i);
}

void CAttributDlg::OnAttributeChange(int editId)
{
    // A refused field (reported, the focus back in it) changes nothing.
    if (!UpdateData(true))
        return;
    m_pDoc->SaveUndo();
    // A value below its range can only come from a pasted or scripted text;
    // the picture's setters cap the top, so hold the bottom here.
    const int color = std::max(m_nColorIndex, 0);
    const int repeats = std::max(m_nRepeats, 0);
    const int part = std::max(m_nPart, 0);
    switch (editId) {
    case IDC_COLORINDEX:
        forSelected([&](C3DObject& l, int i) { l.SetColor(i, color); });
        setBar(bar(IDC_BAR_COLORINDEX), m_nColorIndex);
        break;
    case IDC_REPEATS:
        forSelected([&](C3DObject& l, int i) { l.SetRepeats(i, repeats); });
        setBar(bar(IDC_BAR_REPEATS), m_nRepeats);
        break;
    case IDC_PART:
        forSelected([&](C3DObject& l, int i) { l.SetPart(i, part); });
        setBar(bar(IDC_BAR_PART), m_nPart);
        break;
    case IDC_X: forSelected([&](C3DObject& l, int i) { l.SetX(i, m_dX); }); break;
    case IDC_Y: forSelected([&](C3DObject& l, int i) { l.SetY(i, m_dY); }); break;
    case IDC_Z: forSelected([&](C3DObject& l, int i) { l.SetZ(i, m_dZ); }); break;
    default: break;
    }
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
}

void CAttributDlg::OnBlank()
{
    if (!UpdateData(true))
        return;
    m_pDoc->SaveUndo();
    forSelected([&](C3DObject& l, int i) { l.SetBlank(i, m_nBlank != 0); });
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
}

void CAttributDlg::OnDirection(int buttonId)
{
    const Direction* d = directionOf(buttonId);
    if (!d)
        return;
    m_pDoc->SaveUndo();
    // The points move freely, also out of the unit cube.
    forSelected([&](C3DObject& l, int i) {
        l.SetX(i, l.GetX(i) + d->dx * m_dStep);
        l.SetY(i, l.GetY(i) + d->dy * m_dStep);
        l.SetZ(i, l.GetZ(i) + d->dz * m_dStep);
    });
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
}

void CAttributDlg::OnFine()
{
    m_nFine = button(IDC_FINE)->isChecked() ? 1 : 0;
    m_dStep = m_nFine ? 0.001 : 0.01;
}

void CAttributDlg::OnCoordinateArrow(int upDownId, int delta)
{
    if (!UpdateData(true))
        return;
    double& value = upDownId == IDC_SPIN_X ? m_dX : upDownId == IDC_SPIN_Y ? m_dY : m_dZ;
    value += delta > 0 ? m_dStep : -m_dStep;
    UpdateData(false);
    OnAttributeChange(upDownId == IDC_SPIN_X ? IDC_X : upDownId == IDC_SPIN_Y ? IDC_Y : IDC_Z);
}

void CAttributDlg::OnColor()
{
    if (!UpdateData(true))
        return;
    m_pDoc->SaveUndo();
    const std::optional<QColor> chosen = ParamDialog::chooseColor(
        QStringLiteral("Color"),
        QColor(std::clamp(m_nR, 0, 255), std::clamp(m_nG, 0, 255), std::clamp(m_nB, 0, 255)), this);
    if (!chosen)
        return;
    m_nR = chosen->red();
    m_nG = chosen->green();
    m_nB = chosen->blue();
    forSelected([&](C3DObject& l, int i) {
        C3DPoint p;
        l.GetPoint(i, p);
        p.SetRGB((unsigned char)m_nR, (unsigned char)m_nG, (unsigned char)m_nB);
        l.SetPoint(i, p);
    });
    m_pDoc->RedrawAllViews();
    m_pDoc->UpdateLaser();
}
