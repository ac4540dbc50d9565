/*
 * Edits one entry of a palette buffer in the engine: the constructor reads the entry's six channel
 * levels and its RGB colour for g_nTrack, keeps a copy for Cancel, builds the controls and shows
 * the window. A row's edit, spin or scroll bar leads to OnChangeChannel, which uses Apply to take
 * all six edits through DoDataExchange and, if none is refused, sends the entry with sendEntry and
 * moves that row's indicators. m_bShowing mutes control signals while the dialog writes its own
 * controls, and m_bApplying blocks re-entry while a refused channel's message is up. The File menu
 * clears, loads or saves the whole buffer and records the palette path in the profile.
 */
#include "editor/dialogs/CColorPaletteDlg.h"

#include "editor/CColorPalette.h"
#include "engine/halvern.h"
#include "model/EngineFileReport.h"
#include "model/Globals.h"
#include "platform/Ddx.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/COperationParamDlg.h"
#include "platform/widgets/FieldEdit.h"
#include "platform/widgets/MenuBarKeys.h"
#include "platform/widgets/ParamDialogRun.h"
#include "platform/widgets/ParamUpDown.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kPalette = QStringLiteral("Palette");
const QString kPaletteFilter = QStringLiteral("Palette files (*.pal)|*.pal|");

// The colour of each row's label square, in the order of the rows.
const QColor kRowColors[CColorPaletteDlg::kChannels] = {QColor(255, 0, 0),   QColor(0, 255, 0),
                                                        QColor(0, 0, 255),   QColor(0, 0, 128),
                                                        QColor(255, 255, 0), QColor(0, 255, 255)};

} // namespace

// The index is clamped into the palette's range, so an index of -3 edits entry 0.
CColorPaletteDlg::CColorPaletteDlg(CColorPalette* palette, int index)
    : QDialog(palette), m_pPalette(palette),
      m_nIndex(std::clamp(index, 0, CColorPalette::kEntries - 1))
{
    // The window deletes itself on closing, so nothing else owns it and several can be open at
    // once.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    // The engine calls take the buffer and entry as 8-bit numbers.
    const auto buffer = std::uint8_t(m_nBuffer);
    const auto entry = std::uint8_t(m_nIndex);
    displaygetcolorbuffer(g_nTrack, buffer, entry, &m_channel[0], &m_channel[1], &m_channel[2],
                          &m_channel[3], &m_channel[4], &m_channel[5]);
    displaygetcolorbufferrgb(g_nTrack, buffer, entry, &m_rgb[0], &m_rgb[1], &m_rgb[2]);
    // OnCancel sends these copies back to undo every change made while the window was open.
    m_origChannel = m_channel;
    m_origRGB = m_rgb;

    setWindowTitle(QStringLiteral("Color"));
    buildControls();
    // OnInitDialog needs the row controls, so it must run after buildControls.
    OnInitDialog();
    // The size is given in dialog units and is never smaller than what the layout asks for.
    resize(COperationParamDlg::dialogUnitsToPixels(this, QSize(160, 221)).expandedTo(sizeHint()));
    FieldEdit::selectOnEntry(this);
    show();
}

CColorPaletteDlg::~CColorPaletteDlg() = default;

void CColorPaletteDlg::buildControls()
{
    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    MenuBarKeys::keepWithinWindow(menuBar);
    // Each command is stored in m_actions at the slot that menuAction maps its id to, and the id
    // also becomes the action's object name.
    const auto addAction = [&](int slot, int id, const QString& text,
                               void (CColorPaletteDlg::*fn)()) {
        QAction* action = file->addAction(text);
        action->setObjectName(QStringLiteral("action%1").arg(id));
        connect(action, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        m_actions[std::size_t(slot)] = action;
    };
    addAction(0, ID_PALETTE_NEW, QStringLiteral("&New"), &CColorPaletteDlg::OnPaletteNew);
    addAction(1, ID_PALETTE_OPEN, QStringLiteral("&Open..."), &CColorPaletteDlg::OnPaletteOpen);
    addAction(2, ID_PALETTE_SAVE, QStringLiteral("&Save"), &CColorPaletteDlg::OnPaletteSave);
    file->addSeparator();
    addAction(3, ID_PALETTE_EXIT, QStringLiteral("E&xit"), &CColorPaletteDlg::OnPaletteExit);

    const QSize editSize = COperationParamDlg::dialogUnitsToPixels(this, QSize(32, 12));
    const QSize barSize = COperationParamDlg::dialogUnitsToPixels(this, QSize(84, 12));
    auto* laser = new QGroupBox(QStringLiteral("Laser"), this);
    auto* grid = new QGridLayout(laser);
    grid->setVerticalSpacing(2);
    for (int row = 0; row < kChannels; ++row) {
        auto* square = new QLabel(laser);
        QPixmap fill(20, 20);
        fill.fill(kRowColors[row]);
        square->setPixmap(fill);

        auto* edit = new QLineEdit(laser);
        edit->setObjectName(QStringLiteral("edit%1").arg(kEditIds[std::size_t(row)]));
        // Only digits get through, so no sign can be typed; the 0..255 range is checked later by
        // DoDataExchange.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setFixedWidth(editSize.width());
        // A channel is read when its editing ends (Enter belongs to OK) and
        // at each step of its spin.
        FieldEdit::onEditEnded(
            edit, this,
            [this, row] {
                // Edits written by the dialog itself must not send the entry back to the engine.
                if (!m_bShowing)
                    OnChangeChannel(row);
            },
            FieldEdit::Enter::PressesOk);

        auto* spin = new ParamUpDown(laser);
        spin->setObjectName(QStringLiteral("spin%1").arg(kSpinIds[std::size_t(row)]));
        // The stepped value is sent right away, so the edit's modified flag is cleared; otherwise
        // accept would count the text as pending and send it a second time.
        spin->onStepped = [this, row, edit] {
            edit->setModified(false);
            if (!m_bShowing)
                OnChangeChannel(row);
        };

        auto* progress = new QProgressBar(laser);
        progress->setObjectName(QStringLiteral("progress%1").arg(kProgressIds[std::size_t(row)]));
        progress->setTextVisible(false);
        // The progress bar is as wide as the edit and half its height, but never less than 4
        // pixels.
        progress->setFixedSize(editSize.width(), std::max(4, editSize.height() / 2));

        auto* bar = new QScrollBar(Qt::Horizontal, laser);
        bar->setObjectName(QStringLiteral("scroll%1").arg(kScrollIds[std::size_t(row)]));
        bar->setMinimumWidth(barSize.width());
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // valueChanged also fires when moveIndicators sets the bar; moveIndicators sets m_bShowing
        // during that, so the call stops here.
        connect(bar, &QScrollBar::valueChanged, this, [this, row](int position) {
            if (!m_bShowing)
                OnHScroll(row, position);
        });

        // Each channel takes two grid rows: the colour square spans both, and the progress bar
        // sits under the edit and the spin.
        grid->addWidget(square, 2 * row, 0, 2, 1, Qt::AlignTop);
        grid->addWidget(edit, 2 * row, 1);
        grid->addWidget(spin, 2 * row, 2);
        grid->addWidget(bar, 2 * row, 3);
        grid->addWidget(progress, 2 * row + 1, 1, 1, 2, Qt::AlignLeft);
        m_edits[std::size_t(row)] = edit;
        m_spins[std::size_t(row)] = spin;
        m_progress[std::size_t(row)] = progress;
        m_scrollBars[std::size_t(row)] = bar;
    }
    grid->setColumnStretch(3, 1);

    auto* canvas = new QGroupBox(QStringLiteral("Canvas"), this);
    auto* canvasLayout = new QHBoxLayout(canvas);
    m_rgbButton = new QPushButton(QStringLiteral("RGB..."), canvas);
    m_rgbButton->setObjectName(QStringLiteral("button%1").arg(IDC_RGB));
    // With auto-default off, Enter in an edit goes to OK and does not open the colour chooser.
    m_rgbButton->setAutoDefault(false);
    canvasLayout->addWidget(m_rgbButton);
    connect(m_rgbButton, &QPushButton::clicked, this, &CColorPaletteDlg::OnRgb);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &CColorPaletteDlg::accept);
    FieldEdit::closesWithoutReading(m_cancelButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &CColorPaletteDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(laser);
    layout->addWidget(canvas);
    layout->addStretch();
    layout->addLayout(buttons);
}

// The slots follow the order in which buildControls adds the actions; any other id gives nullptr.
QAction* CColorPaletteDlg::menuAction(int id) const
{
    switch (id) {
    case ID_PALETTE_NEW: return m_actions[0];
    case ID_PALETTE_OPEN: return m_actions[1];
    case ID_PALETTE_SAVE: return m_actions[2];
    case ID_PALETTE_EXIT: return m_actions[3];
    default: return nullptr;
    }
}

void CColorPaletteDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Edit color - [%1]").arg(m_nIndex));
    // Fills the six edits from the channels that were read in the constructor.
    UpdateData(false);
    // Signals stay muted while the ranges are set, since setting a range can move a control's
    // value.
    m_bShowing = true;
    for (int row = 0; row < kChannels; ++row) {
        spin(row)->setBuddy(edit(row));
        spin(row)->setRange(0, 255);
        progress(row)->setRange(0, 255);
        scrollBar(row)->setRange(0, 255);
    }
    // The indicators are moved only after their range is 0..255: a scroll bar still at its default
    // 0..99 would hold a level of 200 at 99.
    m_bShowing = false;
    for (int row = 0; row < kChannels; ++row)
        moveIndicators(row);
}

// When showing, m_bShowing is forced on while the edits are written and is then restored to what
// it was, so nested calls keep their caller's state. The result is false only when taking a value
// was refused.
bool CColorPaletteDlg::UpdateData(bool saveAndValidate)
{
    Ddx dx(saveAndValidate ? Ddx::Take : Ddx::Show);
    const bool wasShowing = m_bShowing;
    m_bShowing = m_bShowing || !saveAndValidate;
    DoDataExchange(dx);
    m_bShowing = wasShowing;
    return dx.ok();
}

void CColorPaletteDlg::DoDataExchange(Ddx& dx)
{
    // The exchange stops at the first refused row, and the rows after it keep their stored levels.
    for (int row = 0; row < kChannels && dx.ok(); ++row) {
        int value = m_channel[std::size_t(row)];
        dx.integer(edit(row), value, 0, 255);
        // A refused text leaves value as it was.
        m_channel[std::size_t(row)] = std::uint8_t(std::clamp(value, 0, 255));
    }
}

// Signals are muted here so that setting the scroll bar does not call OnHScroll again.
void CColorPaletteDlg::moveIndicators(int row)
{
    const int value = m_channel[std::size_t(row)];
    const bool wasShowing = m_bShowing;
    m_bShowing = true;
    progress(row)->setValue(value);
    scrollBar(row)->setValue(value);
    m_bShowing = wasShowing;
}

void CColorPaletteDlg::OnChangeChannel(int row)
{
    if (m_bApplying)
        return; // the message of a refused channel is up
    if (Apply())
        moveIndicators(row);
}

// The bar's position goes into the channel and all six edits are rewritten from m_channel. Text
// typed in another row that was not yet taken is therefore replaced by its last taken level before
// Apply reads everything back.
void CColorPaletteDlg::OnHScroll(int row, int position)
{
    m_channel[std::size_t(row)] = std::uint8_t(std::clamp(position, 0, 255));
    UpdateData(false);
    OnChangeChannel(row);
}

void CColorPaletteDlg::OnRgb()
{
    // A refused channel is reported here, and the colour chooser is not opened.
    if (!UpdateData(true))
        return;
    const std::optional<QColor> chosen = ParamDialog::chooseColor(
        QStringLiteral("Color"), QColor(m_rgb[0], m_rgb[1], m_rgb[2]), this);
    // Cancelling the chooser changes nothing and sends nothing.
    if (!chosen)
        return;
    m_rgb = {std::uint8_t(chosen->red()), std::uint8_t(chosen->green()),
             std::uint8_t(chosen->blue())};
    // The RGB value from the chooser is not checked by Ddx; Apply sends it together with the
    // channels it has just taken.
    Apply();
}

bool CColorPaletteDlg::Apply()
{
    // A refused channel (reported, the focus back in it) sends nothing.
    m_bApplying = true;
    const bool ok = UpdateData(true);
    m_bApplying = false;
    if (ok)
        sendEntry(m_rgb, m_channel);
    return ok;
}

// The RGB colour is set before the channels; the palette is then rebuilt, the display refreshed
// and the strip told.
void CColorPaletteDlg::sendEntry(const std::array<std::uint8_t, 3>& rgb,
                                 const std::array<std::uint8_t, kChannels>& channel)
{
    const auto buffer = std::uint8_t(m_nBuffer);
    const auto entry = std::uint8_t(m_nIndex);
    displaysetcolorbufferrgb(g_nTrack, buffer, entry, rgb[0], rgb[1], rgb[2]);
    displaysetcolorbuffer(g_nTrack, buffer, entry, channel[0], channel[1], channel[2], channel[3],
                          channel[4], channel[5]);
    displayupdatepal(g_nTrack, buffer);
    displayvisualupdate(g_nTrack);
    paletteChanged();
}

// m_pPalette is a QPointer, so it is null once the strip has been destroyed, and then only the
// engine is updated.
void CColorPaletteDlg::paletteChanged()
{
    if (m_pPalette)
        m_pPalette->PaletteChanged();
}

void CColorPaletteDlg::accept()
{
    // OK sends what is typed and not yet sent (also a channel that Enter
    // ended); what was sent before stays. A refused channel keeps the editor
    // open: with its message when OK is the first to read it, else quietly,
    // since the user was told when the field was left.
    if (m_bApplying)
        return;
    // An edit counts as pending when it was typed in but not yet taken by a step, a scroll or the
    // end of its editing.
    const bool pending = std::any_of(m_edits.begin(), m_edits.end(),
                                     [](const QLineEdit* e) { return e->isModified(); });
    if (pending) {
        const bool ok = Apply();
        // The flags are cleared whatever the outcome, so a second OK after a refusal takes the
        // quiet path below.
        for (QLineEdit* e : m_edits)
            e->setModified(false);
        if (!ok)
            return;
    } else {
        // Nothing is sent on this path: the check reports nothing and only moves the focus into
        // the field that was refused.
        Ddx dx(Ddx::Take);
        dx.setQuiet(true);
        DoDataExchange(dx);
        if (!dx.ok()) {
            dx.failedField()->setFocus();
            return;
        }
    }
    QDialog::accept();
}

// The close box and Escape both come here, so they undo the changes just as Cancel does.
void CColorPaletteDlg::reject()
{
    OnCancel();
}

// Exit keeps what was sent, exactly like OK.
void CColorPaletteDlg::OnPaletteExit()
{
    accept();
}

void CColorPaletteDlg::OnCancel()
{
    // The original entry is sent back even if nothing was changed.
    sendEntry(m_origRGB, m_origChannel);
    QDialog::reject();
}

void CColorPaletteDlg::OnPaletteNew()
{
    MessageRequest request;
    request.text = QStringLiteral("Clear palette?");
    request.title = QStringLiteral("Palette");
    request.icon = MessageRequest::Warning;
    request.buttons = MessageRequest::YesNo;
    // Yes blackens every entry and forgets the palette file: Enter must not.
    request.defaultAnswer = MessageAnswer::No;
    request.parent = this;
    // Any answer other than Yes, closing the box included, leaves the palette untouched.
    if (MessageBox::show(request) != MessageAnswer::Yes)
        return;
    const auto buffer = std::uint8_t(m_nBuffer);
    // Every entry is set to black RGB and zero channels, and the engine and the strip are
    // refreshed after each one.
    for (int i = 0; i < CColorPalette::kEntries; ++i) {
        displaysetcolorbufferrgb(g_nTrack, buffer, std::uint8_t(i), 0, 0, 0);
        displaysetcolorbuffer(g_nTrack, buffer, std::uint8_t(i), 0, 0, 0, 0, 0, 0);
        displayupdatepal(g_nTrack, buffer);
        displayvisualupdate(g_nTrack);
        paletteChanged();
    }
    // No palette file is loaded at the next start.
    Profile::writeString(kSettings, kPalette, QString());
    paletteChanged();
}

QString CColorPaletteDlg::paletteFolder() const
{
    // The global function is named with :: because this member's name hides it.
    return ::paletteFolder();
}

void CColorPaletteDlg::OnPaletteOpen()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.folder = paletteFolder();
    request.filter = kPaletteFilter;
    request.defaultExtension = QStringLiteral("PAL");
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // A file the engine cannot read leaves the buffer as it was; the next
    // start must not be pointed at it either.
    if (!ReportEngineFileResult(
            displayloadpal(g_nTrack, std::uint8_t(m_nBuffer), QFile::encodeName(path).constData()),
            path, this))
        return;
    Profile::writeString(kSettings, kPalette, path);
    paletteChanged();
}

// The overwrite prompt guards an existing file. Saving does not change the buffer, so the strip is
// not told, but the saved file becomes the one loaded at the next start.
void CColorPaletteDlg::OnPaletteSave()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    request.folder = paletteFolder();
    request.filter = kPaletteFilter;
    request.defaultExtension = QStringLiteral("PAL");
    request.overwritePrompt = true;
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    if (!ReportEngineFileResult(
            displaysavepal(g_nTrack, std::uint8_t(m_nBuffer), QFile::encodeName(path).constData()),
            path, this))
        return;
    Profile::writeString(kSettings, kPalette, path);
}
