/*
 * Edits one scanner's global settings in a modal dialog that sends each accepted change to the
 * engine at once. The values live in m_settings; the DoubleControl table ties each double setting
 * to its edit and, where present, a spin and a slider. DoDataExchange moves all values between the
 * controls and the record in one pass, either showing them or taking and validating them. Every
 * control handler runs through guarded, which drops calls while the dialog writes its own controls
 * or while another handler runs. Cancel restores the copy taken after loading; OK writes the file
 * and the profile before closing.
 */
#include "laser/CGlobalSettingDlg.h"

#include "laser/CClippingWnd.h"
#include "laser/CLaserDlg.h"
#include "laser/CTrueColorDlg.h"
#include "laser/ScanningParameters.h"
#include "platform/widgets/BuddySpin.h"

#include "engine/halvern.h"
#include "model/EngineFrames.h"
#include "model/Globals.h"
#include "platform/Archive.h"
#include "platform/Ddx.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/FieldEdit.h"
#include "platform/widgets/KeyboardOrder.h"
#include "platform/widgets/ParamDialogRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using R = GlobalSettingRecord;

// The sleep time lives in the profile, not in the settings file, and is held to 0..20.
const char* const kEngineSection = "Engine";
const char* const kSleepKey = "RunThreadPriority";
constexpr int kSleepMax = 20;

// The slider position of a setting: the fraction of the slider's range
// maximum, held to the slider's range before it becomes an integer.
int sliderPosition(double value, int min, int max)
{
    if (std::isnan(value))
        return min;
    return int(std::clamp(std::trunc(max * value), double(min), double(max)));
}

// Draws each line of the true-colour list as its entry, with the focus frame
// on the selected line.
class TrueColorDelegate : public QStyledItemDelegate {
public:
    TrueColorDelegate(const R& settings, QObject* parent)
        : QStyledItemDelegate(parent), m_settings(settings)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const int row = index.row();
        // Rows beyond the true-colour entries are painted as plain items.
        if (row < 0 || row >= R::kTrueColors) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        m_settings.trueColors[std::size_t(row)].Draw(*painter, option.rect, row);
        if (option.state & QStyle::State_Selected) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state | QStyle::State_KeyboardFocusChange;
            focus.backgroundColor = option.palette.color(QPalette::Base);
            const QWidget* w = option.widget;
            QStyle* style = w ? w->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, w);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Each row is one font line plus 4 pixels high, as wide as the view offers.
        return QSize(option.rect.width(), option.fontMetrics.height() + 4);
    }

private:
    const R& m_settings;
};

} // namespace

// The zone windows get pointers into m_settings before anything else, and the controls are built
// before they are connected.
CGlobalSettingDlg::CGlobalSettingDlg(int scanner, QWidget* parent)
    : QDialog(parent), m_settings(scanner), m_nScanner(scanner)
{
    m_pZone1 = new CClippingWnd(this);
    m_pZone2 = new CClippingWnd(this);
    m_pZone1->SetOwner(this);
    m_pZone1->SetCorners(&m_settings.zone1[0], &m_settings.zone1[1], &m_settings.zone1[2],
                         &m_settings.zone1[3]);
    m_pZone2->SetOwner(this);
    m_pZone2->SetCorners(&m_settings.zone2[0], &m_settings.zone2[1], &m_settings.zone2[2],
                         &m_settings.zone2[3]);
    buildDoubleTable();
    buildControls();
    connectControls();

    m_strPath = GlobalSettingPath(scanner);
    m_nListSel = 0;
    m_settings.trueColorEnabled = 0;
    // Defaults are set before loading, so a failed load leaves the dialog on the defaults.
    ResetDefaults();
    // A damaged file opens the dialog on the defaults (reported), so that the
    // user can correct them and store a sound file with OK.
    m_strLoadError = m_settings.LoadStored(scanner);

    // The test picture goes into the scanner's edit frame, the picture the
    // editor's laser update fills, so the output shows it while the settings
    // are adjusted; the library's frames stay as they are.
    const QString testPicture = scanning::defaultTestPicture();
    // The picture is loaded only when a data path is set and the file exists;
    // RunGlobalSettingDialog reports whether it was.
    if (!g_strDataPath.isEmpty() && QFileInfo(testPicture).isFile()) {
        displayloadpic(scanner, QFile::encodeName(testPicture).constData(),
                       engineframes::kEditFrame);
        m_bTestPictureLoaded = true;
    }
    // The copy is taken after loading, so Cancel returns to the stored settings rather than the
    // defaults.
    m_opened = m_settings;
    // The controls are not yet filled, so the record is sent without being read from them.
    Apply(false);
}

CGlobalSettingDlg::~CGlobalSettingDlg() = default;

QLineEdit* CGlobalSettingDlg::edit(int id) const
{
    return control<QLineEdit>(id);
}

QAbstractButton* CGlobalSettingDlg::button(int id) const
{
    return control<QAbstractButton>(id);
}

QComboBox* CGlobalSettingDlg::combo(int id) const
{
    return control<QComboBox>(id);
}

QSlider* CGlobalSettingDlg::slider(int id) const
{
    return control<QSlider>(id);
}

// A linear search that matches an edit, spin or slider id; a spin or slider id of 0 means none and
// never matches. Returns nullptr for an unknown id.
const CGlobalSettingDlg::DoubleControl* CGlobalSettingDlg::doubleFor(int id) const
{
    for (const DoubleControl& d : m_doubles)
        if (d.edit == id || (d.spin != 0 && d.spin == id) || (d.slider != 0 && d.slider == id))
            return &d;
    return nullptr;
}

// Skips the handler while m_nQuiet shows the dialog is writing its own controls, or while a
// handler already runs. Writing controls inside a handler emits their signals, which would
// otherwise re-enter. The Reset guard clears m_bBusy even when the handler throws.
template <typename F> void CGlobalSettingDlg::guarded(F handler)
{
    if (m_nQuiet > 0 || m_bBusy)
        return;
    m_bBusy = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_bBusy};
    handler();
}

void CGlobalSettingDlg::connectControls()
{
    // Typed values are read when their editing ends; Enter is OK's, which
    // reads every field. A spin that writes its buddy's integer ends the
    // buddy's editing at each step.
    QMap<QLineEdit*, std::function<void()>> editActions;
    // Each edit's handler is also recorded, so that an integer spin on that edit can run the same
    // handler.
    auto onEdit = [&](int editId, std::function<void()> handler) {
        QLineEdit* e = edit(editId);
        editActions.insert(e, handler);
        FieldEdit::onEditEnded(e, this, std::move(handler), FieldEdit::Enter::PressesOk);
    };
    for (const DoubleControl& d : m_doubles) {
        const int editId = d.edit;
        onEdit(editId, [this, editId] { OnEditChanged(editId); });
        if (d.spin) {
            const int spinId = d.spin;
            connect(control<BuddySpin>(spinId), &BuddySpin::arrow, this,
                    [this, spinId](int delta) { OnArrow(spinId, delta); });
        }
        if (d.slider) {
            const int sliderId = d.slider;
            connect(slider(sliderId), &QSlider::valueChanged, this,
                    [this, sliderId](int pos) { OnSliderMoved(sliderId, pos); });
        }
    }
    for (int id : {int(IdSleepTime), int(IdColourShift)})
        onEdit(id, [this, id] { OnEditChanged(id); });
    for (int id : {int(IdSleepSlider), int(IdColourShiftSlider)})
        connect(slider(id), &QSlider::valueChanged, this,
                [this, id](int pos) { OnSliderMoved(id, pos); });
    for (int id : {int(IdSizeLock), int(IdInvertColours), int(IdInvertX), int(IdInvertY),
                   int(IdSwapXY), int(IdAnalogBlanking), int(IdTrueColorEnable)})
        connect(button(id), &QAbstractButton::toggled, this, [this, id] { OnEditChanged(id); });
    for (int id : {int(IdDmxOutCombo), int(IdDmxInCombo), int(IdRepeatCombo)})
        connect(combo(id), &QComboBox::currentIndexChanged, this,
                [this, id] { OnMappingSelected(id); });
    for (int id : {int(IdDmxOutValue), int(IdDmxInValue), int(IdRepeatValue)})
        onEdit(id, [this, id] { OnMappingValueChanged(id); });
    for (BuddySpin* spin : findChildren<BuddySpin*>()) {
        QLineEdit* buddy = spin->buddy();
        if (!spin->hasIntegerRange() || !editActions.contains(buddy))
            continue;
        // The handler is copied into the connection because editActions is destroyed when this
        // function returns.
        connect(spin, &BuddySpin::integerChanged, this, [buddy, action = editActions[buddy]] {
            buddy->setModified(false);
            action();
        });
    }
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnListDoubleClicked(); });
    connect(button(IdReset), &QAbstractButton::clicked, this, [this] { OnReset(); });
    connect(button(IdOk), &QAbstractButton::clicked, this, [this] { OnOK(); });
    FieldEdit::closesWithoutReading(button(IdCancel));
    connect(button(IdCancel), &QAbstractButton::clicked, this, &QDialog::reject);
}

// The rows are empty strings because the delegate draws each entry. Adding them and selecting the
// row happen under m_nQuiet, so no handler runs.
void CGlobalSettingDlg::OnInitDialog()
{
    m_pList->setItemDelegate(new TrueColorDelegate(m_settings, m_pList));
    ++m_nQuiet;
    m_pList->clear();
    for (int i = 0; i < R::kTrueColors; ++i)
        m_pList->addItem(QString());
    --m_nQuiet;
    UpdateData(false);
    setWindowTitle(QStringLiteral("GlobalSetting for scanner %1").arg(m_nScanner));
    FillMappingCombos();
    UpdateSliders();
    ++m_nQuiet;
    // The stored selection is held to the valid rows.
    m_pList->setCurrentRow(std::clamp(m_nListSel, 0, R::kTrueColors - 1));
    --m_nQuiet;
    m_pZone1->update();
    m_pZone2->update();
}

int CGlobalSettingDlg::DoModal()
{
    OnInitDialog();
    // Tab follows each column top to bottom; the keys start in the first
    // number field, its text selected so that typing replaces it.
    KeyboardOrder::chain(KeyboardOrder::inLayout(layout()));
    FieldEdit::selectOnEntry(this);
    FieldEdit::enter(edit(IdRedWeightC0));
    return ParamDialog::run(*this);
}

// The mapping editors start on entry 0 of each map and show its value.
void CGlobalSettingDlg::ResetDefaults()
{
    m_settings.ResetDefaults(m_nScanner);
    m_nSleepTime = std::clamp(Profile::getInt(kEngineSection, kSleepKey, 0), 0, kSleepMax);
    m_nDmxInIndex = m_nDmxOutIndex = m_nRepeatIndex = 0;
    m_nDmxInValue = m_settings.dmxIn[0];
    m_nDmxOutValue = m_settings.dmxOut[0];
    m_nRepeatValue = m_settings.repeatMap[0];
}

void CGlobalSettingDlg::LoadSettingsFile(const QString& path)
{
    m_settings.LoadFile(path);
}

// A refused field returns false before anything is written; SaveFile may throw ArchiveError, which
// OnOK reports.
bool CGlobalSettingDlg::SaveSettingsFile(const QString& path)
{
    if (!UpdateData(true))
        return false;
    StoreSettings(path);
    return true;
}

void CGlobalSettingDlg::StoreSettings(const QString& path)
{
    m_settings.SaveFile(path);
    Profile::writeInt(kEngineSection, kSleepKey, m_nSleepTime);
}

// Showing raises m_nQuiet, so the signals the writes emit are ignored by guarded. The result is
// false once any field has been refused while taking.
bool CGlobalSettingDlg::UpdateData(bool saveAndValidate)
{
    Ddx dx(saveAndValidate ? Ddx::Take : Ddx::Show);
    if (!saveAndValidate)
        ++m_nQuiet;
    DoDataExchange(dx);
    if (!saveAndValidate)
        --m_nQuiet;
    return dx.ok();
}

// Fields are taken in this order, and the first refused field stops the exchange of the later ones
// that check dx.ok(). Every id passed to exchangeDouble must have an entry in the table.
void CGlobalSettingDlg::DoDataExchange(Ddx& dx)
{
    R& s = m_settings;
    auto exchangeDouble = [&](int editId) {
        const DoubleControl* d = doubleFor(editId);
        if (d->clamped)
            dx.numberClamped(edit(d->edit), *d->value, d->min, d->max);
        else
            dx.number(edit(d->edit), *d->value);
    };
    // Skipped once an earlier field was refused, so the index keeps its last good value.
    auto exchangeIndex = [&](int comboId, int& index, int count) {
        if (!dx.ok())
            return;
        QComboBox* c = combo(comboId);
        if (dx.isTaking())
            index = std::clamp(c->currentIndex(), 0, count - 1);
        else
            c->setCurrentIndex(std::clamp(index, 0, count - 1));
    };

    exchangeDouble(IdDelta);
    dx.check(button(IdSizeLock), s.sizeLock)
        .check(button(IdInvertColours), s.invertColours)
        .check(button(IdInvertX), s.invertX)
        .check(button(IdInvertY), s.invertY)
        .check(button(IdSwapXY), s.swapXY)
        .check(button(IdAnalogBlanking), s.analogBlanking);
    for (int k = 0; k < R::kOutputs; ++k)
        dx.check(button(IdOutput1 + k), s.outputs[k]);
    exchangeIndex(IdDmxInCombo, m_nDmxInIndex, R::kDmxChannels);
    exchangeIndex(IdDmxOutCombo, m_nDmxOutIndex, R::kDmxChannels);
    // DMX targets must be 1..kDmxChannels, repeat targets 0..kRepeats-1.
    dx.integer(edit(IdDmxInValue), m_nDmxInValue, 1, R::kDmxChannels)
        .integer(edit(IdDmxOutValue), m_nDmxOutValue, 1, R::kDmxChannels);
    exchangeIndex(IdRepeatCombo, m_nRepeatIndex, R::kRepeats);
    dx.integer(edit(IdRepeatValue), m_nRepeatValue, 0, R::kRepeats - 1)
        .integer(edit(IdSleepTime), m_nSleepTime, 0, kSleepMax)
        .integer(edit(IdColourShift), s.colourShift);
    exchangeDouble(1272);
    exchangeDouble(1274);
    // The list selection is exchanged only while every field so far was accepted.
    if (dx.ok()) {
        if (dx.isTaking())
            m_nListSel = std::clamp(m_pList->currentRow(), 0, R::kTrueColors - 1);
        else
            m_pList->setCurrentRow(std::clamp(m_nListSel, 0, R::kTrueColors - 1));
    }
    dx.check(button(IdTrueColorEnable), s.trueColorEnabled);
    exchangeDouble(1270);
    // The matrix channel by channel: blue, green, intensity, red.
    for (int c = 0; c < R::kChannels; ++c)
        for (int first : {2108, 2096, 2120, 2048})
            exchangeDouble(first + c);
    for (int id : {1084, 1085, 1086, 1087})
        exchangeDouble(id);
    for (int id : {2142, 2140, 2146, 2138}) // maxima: blue, green, intensity, red
        exchangeDouble(id);
    for (int id : {2136, 2134, 2144, 2132}) // minima
        exchangeDouble(id);
    exchangeDouble(2148);
}

// Setting a slider emits valueChanged; m_nQuiet keeps that from reaching OnSliderMoved. The colour
// shift slider is held to 0..31.
void CGlobalSettingDlg::UpdateSliders()
{
    ++m_nQuiet;
    for (const DoubleControl& d : m_doubles)
        if (d.slider)
            slider(d.slider)->setValue(sliderPosition(*d.value, d.sliderMin, d.sliderMax));
    slider(IdSleepSlider)->setValue(std::clamp(m_nSleepTime, 0, kSleepMax));
    slider(IdColourShiftSlider)->setValue(std::clamp(m_settings.colourShift, 0, 31));
    --m_nQuiet;
}

void CGlobalSettingDlg::FillMappingCombos()
{
    const R& s = m_settings;
    auto fill = [](QComboBox* c, int count, auto text) {
        // Rewrites only the lines whose text differs, so a change of one map
        // entry does not rebuild the whole list.
        if (c->count() != count) {
            c->clear();
            QStringList lines;
            for (int i = 0; i < count; ++i)
                lines << text(i);
            c->addItems(lines);
            return;
        }
        for (int i = 0; i < count; ++i) {
            const QString line = text(i);
            if (c->itemText(i) != line)
                c->setItemText(i, line);
        }
    };
    // All combos are filled and reselected under m_nQuiet, so OnMappingSelected does not run.
    ++m_nQuiet;
    fill(combo(IdDmxOutCombo), R::kDmxChannels, [&s](int i) {
        return QStringLiteral("Map DMX out channel %1 to %2").arg(i + 1).arg(s.dmxOut[i]);
    });
    fill(combo(IdDmxInCombo), R::kDmxChannels, [&s](int i) {
        return QStringLiteral("Map DMX in channel %1 to %2").arg(i + 1).arg(s.dmxIn[i]);
    });
    // The index is set after filling because clearing a combo drops its selection.
    combo(IdDmxOutCombo)->setCurrentIndex(std::clamp(m_nDmxOutIndex, 0, R::kDmxChannels - 1));
    combo(IdDmxInCombo)->setCurrentIndex(std::clamp(m_nDmxInIndex, 0, R::kDmxChannels - 1));
    fill(combo(IdRepeatCombo), R::kRepeats, [&s](int i) {
        return QStringLiteral("Map point repeat %1 to %2").arg(i).arg(s.repeatMap[i]);
    });
    combo(IdRepeatCombo)->setCurrentIndex(std::clamp(m_nRepeatIndex, 0, R::kRepeats - 1));
    --m_nQuiet;
}

// Sliders follow the taken values, the engine gets the record, and the list is repainted because
// the delegate reads the record.
void CGlobalSettingDlg::applyTaken()
{
    UpdateSliders();
    sendToEngine();
    m_pList->viewport()->update();
}

void CGlobalSettingDlg::sendToEngine()
{
    m_settings.ToEngine(m_nScanner);
    if (g_pLaserDlg)
        g_pLaserDlg->Redraw();
}

// Only clamped doubles, and only when the id is the edit itself. If the typed number differs from
// the stored one, the field shows the stored value. For example, 1.5 typed with a maximum of 1
// becomes "1", while "0.50" for 0.5 keeps its text.
void CGlobalSettingDlg::showTakenValue(int editId)
{
    const DoubleControl* d = doubleFor(editId);
    if (!d || !d->clamped || d->edit != editId)
        return;
    QLineEdit* field = edit(editId);
    bool isNumber = false;
    const double typed = field->text().trimmed().toDouble(&isNumber);
    if (isNumber && typed == *d->value)
        return;
    ++m_nQuiet;
    field->setText(Ddx::formatNumber(*d->value));
    --m_nQuiet;
}

// With fromControls false, the record is sent as it stands, without reading any field.
void CGlobalSettingDlg::Apply(bool fromControls)
{
    if (fromControls) {
        // A refused field (reported) sends nothing.
        if (UpdateData(true))
            applyTaken();
        return;
    }
    sendToEngine();
}

// The other size takes the edited size's magnitude but keeps its own sign. With sizeX edited to
// -0.8, a sizeY of 0.5 becomes 0.8 and a sizeY of -0.5 becomes -0.8.
void CGlobalSettingDlg::keepSizeLock(int changedEdit)
{
    R& s = m_settings;
    if (!s.sizeLock)
        return;
    auto follow = [](double source, double& target) {
        const double magnitude = std::fabs(source);
        target = target >= 0.0 ? magnitude : -magnitude;
    };
    if (changedEdit == 1086)
        follow(s.sizeX, s.sizeY);
    else if (changedEdit == 1087)
        follow(s.sizeY, s.sizeX);
}

// A negative delta is the upper arrow. Fields are taken first, so a number just typed is the base.
// With a step of 0.01, 0.5 becomes 0.51.
void CGlobalSettingDlg::OnArrow(int spinId, int delta)
{
    guarded([&] {
        const DoubleControl* d = doubleFor(spinId);
        if (!d)
            return;
        if (!UpdateData(true))
            return;
        // The upper arrow adds the step (a negative step then subtracts).
        if (delta < 0)
            *d->value += m_settings.delta;
        else
            *d->value -= m_settings.delta;
        keepSizeLock(d->edit);
        // Rewriting clamps the clamped settings; the values then go out as
        // the controls show them.
        UpdateData(false);
        Apply(true);
    });
}

// A refused field aborts the move, and the slider is set back to the value it represents.
void CGlobalSettingDlg::OnSliderMoved(int sliderId, int position)
{
    guarded([&] {
        if (!UpdateData(true)) {
            UpdateSliders(); // the slider goes back to its setting
            return;
        }
        if (sliderId == IdSleepSlider) {
            m_nSleepTime = position;
        } else if (sliderId == IdColourShiftSlider) {
            m_settings.colourShift = position;
        } else if (const DoubleControl* d = doubleFor(sliderId)) {
            *d->value = double(position) / d->sliderMax;
            keepSizeLock(d->edit);
        }
        // The values are shown, then taken again by Apply, so what is sent is what the fields
        // show.
        UpdateData(false);
        Apply(true);
    });
}

void CGlobalSettingDlg::OnEditChanged(int editId)
{
    guarded([&] {
        // A refused field (reported, the focus back in it) applies nothing.
        if (!UpdateData(true))
            return;
        // With the size lock on, editing one size also changes the other.
        if ((editId == 1086 || editId == 1087) && m_settings.sizeLock) {
            keepSizeLock(editId);
            // Only the other size is rewritten: the edit being typed in keeps
            // its text.
            const int other = editId == 1086 ? 1087 : 1086;
            ++m_nQuiet;
            edit(other)->setText(Ddx::formatNumber(*doubleFor(other)->value));
            --m_nQuiet;
        }
        showTakenValue(editId);
        applyTaken();
    });
}

void CGlobalSettingDlg::OnMappingSelected(int comboId)
{
    guarded([&] {
        // Takes the fields so the newly chosen index is read, then shows that map entry's value in
        // the value field.
        UpdateData(true);
        if (comboId == IdDmxOutCombo)
            m_nDmxOutValue = m_settings.dmxOut[std::size_t(m_nDmxOutIndex)];
        else if (comboId == IdDmxInCombo)
            m_nDmxInValue = m_settings.dmxIn[std::size_t(m_nDmxInIndex)];
        else
            m_nRepeatValue = m_settings.repeatMap[std::size_t(m_nRepeatIndex)];
        UpdateData(false);
    });
}

void CGlobalSettingDlg::OnMappingValueChanged(int editId)
{
    guarded([&] {
        // A refused value (no integer, or outside its range) is reported and
        // never reaches the map.
        if (!UpdateData(true))
            return;
        // The value is already range-checked against its map's bounds before it is stored.
        if (editId == IdDmxOutValue)
            m_settings.dmxOut[std::size_t(m_nDmxOutIndex)] = std::uint16_t(m_nDmxOutValue);
        else if (editId == IdDmxInValue)
            m_settings.dmxIn[std::size_t(m_nDmxInIndex)] = std::uint16_t(m_nDmxInValue);
        else
            m_settings.repeatMap[std::size_t(m_nRepeatIndex)] = std::uint8_t(m_nRepeatValue);
        applyTaken();
        // The combo lines show the map values, so the changed line is rewritten.
        FillMappingCombos();
    });
}

void CGlobalSettingDlg::OnListDoubleClicked()
{
    guarded([&] {
        if (!UpdateData(true))
            return;
        EditTrueColorEntry(m_nListSel);
    });
}

// Out-of-range entries are ignored. The true-colour dialog edits the entry in place through the
// pointer, and the list is repainted afterwards.
void CGlobalSettingDlg::EditTrueColorEntry(int entry)
{
    if (entry < 0 || entry >= R::kTrueColors)
        return;
    CTrueColorDlg dlg(&m_settings.trueColors[std::size_t(entry)], this, this);
    dlg.DoModal();
    m_pList->viewport()->update();
}

void CGlobalSettingDlg::OnReset()
{
    guarded([&] {
        if (!MessageBox::askYesNo(QStringLiteral("Reset global setting?"), this))
            return;
        // The order is: reset the record, then refresh sliders, combos and zone windows, show the
        // fields, and finally take them back and send.
        ResetDefaults();
        UpdateSliders();
        FillMappingCombos();
        m_pZone1->update();
        m_pZone2->update();
        UpdateData(false);
        Apply(true);
    });
}

void CGlobalSettingDlg::OnOK()
{
    // A number typed into the field being edited goes to the engine first,
    // so that the scanner runs on the settings that OK stores.
    FieldEdit::takeTyped(this);
    guarded([&] {
        // Every field is checked before anything is stored: a refused field
        // (already reported) writes neither the file nor the profile and
        // keeps the dialog open.
        try {
            if (!SaveSettingsFile(m_strPath))
                return;
        } catch (const ArchiveError& e) {
            MessageBox::error(e.message(), this);
            return;
        }
        // QDialog::accept is called directly because this class's accept() runs OnOK, which would
        // loop.
        QDialog::accept();
    });
}

// Enter and any other accept go through OnOK's validation and storing.
void CGlobalSettingDlg::accept()
{
    OnOK();
}

void CGlobalSettingDlg::reject()
{
    // The dialog sent every change at once; leaving without storing must not
    // leave the scanner running on settings the user discarded.
    m_settings = m_opened;
    sendToEngine();
    QDialog::reject();
}

// Any load error is shown before the dialog opens. The result says whether the test picture was
// put into the scanner's edit frame.
bool RunGlobalSettingDialog(int scanner, QWidget* parent)
{
    auto dlg = std::make_unique<CGlobalSettingDlg>(scanner, parent);
    if (!dlg->LoadError().isEmpty())
        MessageBox::error(dlg->LoadError(), parent);
    dlg->DoModal();
    return dlg->TestPictureLoaded();
}
