// The controls of the scanning-parameter window and their arrangement:
// the blanking and distance fields on the left, the optimisation values and
// the output size and offset in the middle, the corner-repeat chart on the
// right, the flag switches, the test picture and the buttons below.

#include "laser/CornerRepeatCurve.h"
#include "laser/ScanningParameterDlg.h"
#include "platform/widgets/BuddySpin.h"
#include "platform/widgets/KeyboardOrder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// A fixed-width edit with no validator, so it accepts signs and decimal points; the size and both
// offsets use it directly, and digitsEdit builds on it.
QLineEdit* numberEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(64);
    return edit;
}

// An edit for non-negative integers: only digits can be typed.
QLineEdit* digitsEdit(const char* name, QWidget* parent)
{
    QLineEdit* edit = numberEdit(name, parent);
    // The pattern also matches empty text, so a field can be cleared while typing, but a sign or
    // decimal point can never be entered.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// A spin bound to the edit it steps, named after the edit with "Spin" appended: the "World" edit
// gets "WorldSpin". The size and offset spins are made with this alone and get no integer range
// here.
BuddySpin* spinFor(QLineEdit* buddy, QWidget* parent)
{
    auto* spin = new BuddySpin(parent);
    spin->setObjectName(buddy->objectName() + QStringLiteral("Spin"));
    spin->setBuddy(buddy);
    return spin;
}

// The bounds and the wrap flag go to the spin together; wrap is false only for the point-rate
// spin, which runs from 5 to 40.
BuddySpin* intSpinFor(QLineEdit* buddy, int min, int max, bool wrap, QWidget* parent)
{
    BuddySpin* spin = spinFor(buddy, parent);
    spin->setIntegerRange(min, max, wrap);
    return spin;
}

QCheckBox* checkBox(const char* text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(const char* text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter applies the flags; it never presses a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Appends a row below those the grid already has, with the label in column 0 and the edit with its
// spin in column 1. Spacing 0 keeps the spin against its edit, and the stretch holds the pair at
// the left.
void addRow(QGridLayout* grid, const char* label, QLineEdit* edit, BuddySpin* spin)
{
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(edit);
    pair->addWidget(spin);
    pair->addStretch();
    grid->addLayout(pair, row, 1);
}

} // namespace

// Creates every control with the window as parent, then the nested layouts. The member pointers
// are set only here, so this must run before any code that reads or connects the controls.
void CScanningParameterDlg::buildControls()
{
    m_editMaxdistDrawn = digitsEdit("MaxDistDrawn", this);
    m_editMaxdistBlanked = digitsEdit("MaxDistBlanked", this);
    m_editPreBlankingOn = digitsEdit("PreBlankOn", this);
    m_editPostBlankingOff = digitsEdit("PostOff", this);
    m_editPreBlankingOff = digitsEdit("PreOff", this);
    m_editPostBlankingOn = digitsEdit("PostOn", this);
    m_editToStartPoint = digitsEdit("ToStartPoints", this);
    m_editPointRate = digitsEdit("Scanspeed", this);
    m_editWorld = digitsEdit("World", this);
    m_editOptimizeVal1 = digitsEdit("MaxRepeats", this);
    m_editOptimizeVal2 = digitsEdit("CorneroptExpo", this);
    m_editOptimizeVal3 = digitsEdit("CorneroptScale", this);
    m_editOptimizeVal4 = digitsEdit("LengthOpt", this);
    m_editSize = numberEdit("Size", this);
    m_editOffsetX = numberEdit("OffsetX", this);
    m_editOffsetY = numberEdit("OffsetY", this);

    // Each spin is made after its edit, because spinFor derives its object name from the edit's.
    m_spinMaxdistDrawn = intSpinFor(m_editMaxdistDrawn, 100, 30000, true, this);
    m_spinMaxdistBlanked = intSpinFor(m_editMaxdistBlanked, 100, 30000, true, this);
    m_spinPreBlankingOn = intSpinFor(m_editPreBlankingOn, 0, 31, true, this);
    m_spinPostBlankingOff = intSpinFor(m_editPostBlankingOff, 0, 31, true, this);
    m_spinPreBlankingOff = intSpinFor(m_editPreBlankingOff, 0, 31, true, this);
    m_spinPostBlankingOn = intSpinFor(m_editPostBlankingOn, 0, 31, true, this);
    m_spinToStartPoint = intSpinFor(m_editToStartPoint, 0, 100, true, this);
    m_spinPointRate = intSpinFor(m_editPointRate, 5, 40, false, this);
    m_spinWorld = intSpinFor(m_editWorld, 0, 31, true, this);
    m_spinOptimizeVal1 = intSpinFor(m_editOptimizeVal1, 1, 15, true, this);
    m_spinOptimizeVal2 = intSpinFor(m_editOptimizeVal2, 0, 1000, true, this);
    m_spinOptimizeVal3 = intSpinFor(m_editOptimizeVal3, 0, 1000, true, this);
    m_spinOptimizeVal4 = intSpinFor(m_editOptimizeVal4, 0, 1000, true, this);
    m_spinSize = spinFor(m_editSize, this);
    m_spinOffsetX = spinFor(m_editOffsetX, this);
    m_spinOffsetY = spinFor(m_editOffsetY, this);

    // The invert buttons are checkable toggles, narrow enough to sit beside the size field.
    m_btnInvertX = button("X", "InvertX", this);
    m_btnInvertY = button("Y", "InvertY", this);
    for (QPushButton* b : {m_btnInvertX, m_btnInvertY}) {
        b->setCheckable(true);
        b->setFixedWidth(24);
    }
    m_chkHiddenSurface = checkBox("HiddenSurface", "HiddenSurface", this);
    m_chkSoftColorLabel = checkBox("SoftColor", "SoftColor", this);
    m_chkSoftBlankLabel = checkBox("SoftBlank", "SoftBlank", this);
    m_chkDepthCue = checkBox("DepthCue", "DepthCue", this);
    m_chkRGB = checkBox("RGB", "RGB", this);
    m_chkOptimize = checkBox("Optimize", "Optimize", this);
    m_chkShowTestPic = checkBox("Show Testpic", "ShowTestpic", this);
    m_editTestPicture = new QLineEdit(this);
    m_editTestPicture->setObjectName(QStringLiteral("Testpicture"));
    // Read-only: the path shown changes only from code, never by typing.
    m_editTestPicture->setReadOnly(true);
    m_btnBrowse = button("...", "Browse", this);
    m_btnBrowse->setFixedWidth(28);
    m_btnDefault = button("Default", "Default", this);
    m_btnClose = button("Close", "Close", this);
    m_pCurve = new CornerRepeatCurve(this);
    m_pCurve->setObjectName(QStringLiteral("CornerRepeat"));

    auto* blanking = new QGridLayout;
    // The rows appear top to bottom in the order of these calls.
    addRow(blanking, "MaxDistDrawn", m_editMaxdistDrawn, m_spinMaxdistDrawn);
    addRow(blanking, "MaxDistBlanked", m_editMaxdistBlanked, m_spinMaxdistBlanked);
    addRow(blanking, "PreBlankOn", m_editPreBlankingOn, m_spinPreBlankingOn);
    addRow(blanking, "PostOff", m_editPostBlankingOff, m_spinPostBlankingOff);
    addRow(blanking, "PreOff", m_editPreBlankingOff, m_spinPreBlankingOff);
    addRow(blanking, "PostOn", m_editPostBlankingOn, m_spinPostBlankingOn);
    addRow(blanking, "ToStartPoints", m_editToStartPoint, m_spinToStartPoint);
    addRow(blanking, "Scanspeed", m_editPointRate, m_spinPointRate);
    addRow(blanking, "World", m_editWorld, m_spinWorld);
    // An empty stretching row below the last keeps the rows packed at the top when the middle
    // column is taller.
    blanking->setRowStretch(blanking->rowCount(), 1);

    auto* optimise = new QGridLayout;
    addRow(optimise, "Max. Repeats", m_editOptimizeVal1, m_spinOptimizeVal1);
    addRow(optimise, "Corneropt. Expo", m_editOptimizeVal2, m_spinOptimizeVal2);
    addRow(optimise, "Corneropt. Scale", m_editOptimizeVal3, m_spinOptimizeVal3);
    addRow(optimise, "Length Opt.", m_editOptimizeVal4, m_spinOptimizeVal4);
    // The size and offset rows hold more than one edit and spin, so they are built by hand in the
    // manner of addRow, each at the next free row.
    int row = optimise->rowCount();
    optimise->addWidget(new QLabel(QStringLiteral("Size / Invert")), row, 0);
    auto* size = new QHBoxLayout;
    size->setSpacing(0);
    size->addWidget(m_editSize);
    size->addWidget(m_spinSize);
    size->addSpacing(6);
    size->addWidget(m_btnInvertX);
    size->addWidget(m_btnInvertY);
    size->addStretch();
    optimise->addLayout(size, row, 1);
    // The row is read again because the size row has just taken the previous one.
    row = optimise->rowCount();
    optimise->addWidget(new QLabel(QStringLiteral("Offset X/Y")), row, 0);
    auto* offset = new QHBoxLayout;
    offset->setSpacing(0);
    offset->addWidget(m_editOffsetX);
    offset->addWidget(m_spinOffsetX);
    offset->addSpacing(6);
    offset->addWidget(m_editOffsetY);
    offset->addWidget(m_spinOffsetY);
    offset->addStretch();
    optimise->addLayout(offset, row, 1);
    optimise->setRowStretch(optimise->rowCount(), 1);

    auto* chart = new QVBoxLayout;
    chart->addWidget(new QLabel(QStringLiteral("Corner Repeat")));
    chart->addWidget(m_pCurve);
    // The spaces spread the two marks so that 0 and 100 Deg. fall at the left and right under the
    // chart.
    chart->addWidget(
        new QLabel(QStringLiteral("0                                                  100 Deg.")));
    chart->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(blanking);
    top->addSpacing(12);
    top->addLayout(optimise);
    top->addSpacing(12);
    top->addLayout(chart);

    auto* flags = new QHBoxLayout;
    // The seven switches share one row in this order, which the keyboard chain below also follows.
    for (QCheckBox* box : {m_chkHiddenSurface, m_chkSoftColorLabel, m_chkSoftBlankLabel,
                           m_chkDepthCue, m_chkRGB, m_chkOptimize, m_chkShowTestPic})
        flags->addWidget(box);
    flags->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Testpicture")));
    // Stretch factor 1 gives the path field all the spare width of the bottom row.
    bottom->addWidget(m_editTestPicture, 1);
    bottom->addWidget(m_btnBrowse);
    bottom->addSpacing(24);
    bottom->addWidget(m_btnDefault);
    bottom->addWidget(m_btnClose);

    // Installing the outer layout on the window reparents the parentless labels to it.
    // SetFixedSize pins the window to the layouts' size hint, so it cannot be resized.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(flags);
    all->addLayout(bottom);
    all->setSizeConstraint(QLayout::SetFixedSize);
    // Tab walks the fields as they stand, row by row: the invert buttons
    // beside the size, before the offsets below them.
    KeyboardOrder::chain(KeyboardOrder::inLayout(all));
}
