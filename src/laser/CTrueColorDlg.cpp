/*
 * Edits one TrueColorEntry: the constructor copies its six levels and name into m_nLevel and
 * m_strName and registers every control by id in m_controls, and DoModal must then fill the fields
 * before running. Each ended edit or spin step goes through onFieldChanged to ApplyToEntry, which
 * takes all fields with UpdateData(true) and, when none is refused, writeEntry copies them into
 * the entry and has the owner's Apply(true) send them. OK takes the fields once more the same way,
 * while filling the fields raises m_nQuiet so that showing values never writes them back.
 */
#include "laser/CTrueColorDlg.h"

#include "laser/CGlobalSettingDlg.h"
#include "laser/ChannelPicture.h"
#include "laser/TrueColorEntry.h"
#include "platform/widgets/BuddySpin.h"

#include "platform/Ddx.h"
#include "platform/widgets/FieldEdit.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CTrueColorDlg::CTrueColorDlg(TrueColorEntry* entry, CGlobalSettingDlg* owner, QWidget* parent)
    : QDialog(parent), m_pEntry(entry), m_pOwner(owner)
{
    // The members are the source for UpdateData(false) in OnInitDialog; until DoModal runs, the
    // fields stay empty.
    for (int c = 0; c < 6; ++c)
        m_nLevel[c] = entry->C[c];
    m_strName = entry->name;
    setWindowTitle(QStringLiteral("Edit True Color Balance"));

    // control() finds widgets through this map; each also gets the object name "c<id>", such as
    // "c1153" for the name field.
    auto add = [this](int id, QWidget* w) {
        w->setObjectName(QStringLiteral("c%1").arg(id));
        m_controls.insert(id, w);
        return w;
    };
    auto* nameEdit = new QLineEdit(this);
    add(IdName, nameEdit);
    auto* select = new QPushButton(QStringLiteral("Select Monitor RGB-Color..."), this);
    select->setAutoDefault(false);
    add(IdSelectColor, select);
    auto* nameGroup = new QGroupBox(QStringLiteral("RGB Color Name"), this);
    auto* nameRow = new QHBoxLayout(nameGroup);
    nameRow->addWidget(nameEdit, 1);
    nameRow->addWidget(select);

    auto* levels = new QGroupBox(QStringLiteral("True Color Laser Output"), this);
    auto* grid = new QGridLayout(levels);
    for (int c = 0; c < 6; ++c) {
        auto* e = new QLineEdit(this);
        e->setFixedWidth(52);
        // Edits take IdLevel0 + 2c and their spins the id one above, so channel 2 has edit
        // IdLevel0 + 4 and spin IdLevel0 + 5; levelEdit and the spin connection below rely on this
        // pairing.
        add(IdLevel0 + 2 * c, e);
        auto* spin = new BuddySpin(this);
        spin->setBuddy(e);
        add(IdLevel0 + 2 * c + 1, spin);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(e);
        pair->addWidget(spin);
        pair->addStretch();
        // Channels 0 to 2 fill columns 0 and 1 and channels 3 to 5 columns 2 and 3, in row c % 3:
        // channel 4 puts its picture in row 1, column 2, and its field in column 3.
        const int column = c < 3 ? 0 : 2;
        grid->addWidget(newChannelPicture(c, this), c % 3, column);
        grid->addLayout(pair, c % 3, column + 1);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    add(IdOk, ok);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    add(IdCancel, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(nameGroup);
    top->addWidget(levels);
    top->addLayout(buttons);

    // Typed values are read when their editing ends; Enter is OK's. A spin
    // step ends the editing of its level.
    FieldEdit::onEditEnded(
        nameEdit, this, [this] { onFieldChanged(); }, FieldEdit::Enter::PressesOk);
    for (int c = 0; c < 6; ++c) {
        FieldEdit::onEditEnded(
            levelEdit(c), this, [this] { onFieldChanged(); }, FieldEdit::Enter::PressesOk);
        connect(static_cast<BuddySpin*>(control(IdLevel0 + 2 * c + 1)), &BuddySpin::integerChanged,
                this, [this, c] {
                    levelEdit(c)->setModified(false);
                    onFieldChanged();
                });
    }
    connect(select, &QPushButton::clicked, this, [this] { OnSelectMonitorColor(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    FieldEdit::closesWithoutReading(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CTrueColorDlg::~CTrueColorDlg() = default;

QLineEdit* CTrueColorDlg::levelEdit(int channel) const
{
    return static_cast<QLineEdit*>(control(IdLevel0 + 2 * channel));
}

void CTrueColorDlg::OnInitDialog()
{
    // Runs with m_nQuiet raised, so filling the fields does not call onFieldChanged and write the
    // entry back.
    UpdateData(false);
    for (int c = 0; c < 6; ++c)
        static_cast<BuddySpin*>(control(IdLevel0 + 2 * c + 1))->setIntegerRange(0, 255, false);
}

int CTrueColorDlg::DoModal()
{
    // The fields must be filled before selectOnEntry and the run; constructing the dialog alone
    // shows nothing.
    OnInitDialog();
    FieldEdit::selectOnEntry(this);
    return ParamDialog::run(*this);
}

bool CTrueColorDlg::UpdateData(bool saveAndValidate)
{
    // m_nQuiet is a count, so nested fills stay quiet until the outermost one ends; dx.ok()
    // reports whether every field was taken, each level within 0 to 255.
    Ddx dx(saveAndValidate ? Ddx::Take : Ddx::Show);
    if (!saveAndValidate)
        ++m_nQuiet;
    DoDataExchange(dx);
    if (!saveAndValidate)
        --m_nQuiet;
    return dx.ok();
}

void CTrueColorDlg::DoDataExchange(Ddx& dx)
{
    for (int c = 0; c < 6; ++c)
        dx.integer(levelEdit(c), m_nLevel[c], 0, 255);
    dx.text(static_cast<QLineEdit*>(control(IdName)), m_strName);
}

void CTrueColorDlg::onFieldChanged()
{
    // A call arriving while one is still applying is dropped rather than nested.
    if (m_nQuiet > 0 || m_bBusy)
        return;
    m_bBusy = true;
    ApplyToEntry();
    m_bBusy = false;
}

void CTrueColorDlg::ApplyToEntry()
{
    // A refused level is reported (the focus back in it) and nothing is applied.
    if (!UpdateData(true))
        return;
    writeEntry();
}

void CTrueColorDlg::writeEntry()
{
    // The clamp comes before the narrowing cast, so an int of 300 is stored as 255.
    for (int c = 0; c < 6; ++c)
        m_pEntry->C[c] = std::uint8_t(std::clamp(m_nLevel[c], 0, 255));
    m_pEntry->name = m_strName;
    // With a null owner, only the entry changes and nothing is sent.
    if (m_pOwner)
        m_pOwner->Apply(true);
}

void CTrueColorDlg::OnSelectMonitorColor()
{
    // Taking the fields first means a refused level stops the picker, and writeEntry below also
    // writes levels typed so far.
    if (!UpdateData(true))
        return;
    const auto chosen = ParamDialog::chooseColor(
        QStringLiteral("Color"), QColor(m_pEntry->R, m_pEntry->G, m_pEntry->B), this);
    // A cancelled picker leaves the entry as it was.
    if (!chosen)
        return;
    m_pEntry->R = std::uint8_t(chosen->red());
    m_pEntry->G = std::uint8_t(chosen->green());
    m_pEntry->B = std::uint8_t(chosen->blue());
    writeEntry();
}

void CTrueColorDlg::accept()
{
    // OK reads the fields (also one that Enter ended) and applies them.
    if (m_bBusy || !UpdateData(true))
        return;
    writeEntry();
    QDialog::accept();
}

void CTrueColorDlg::reject()
{
    FieldEdit::takeTyped(this);
    QDialog::reject();
}
