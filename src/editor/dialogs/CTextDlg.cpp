#include "editor/dialogs/CTextDlg.h"

#include "editor/dialogs/CImageStatic.h"
#include "model/Globals.h"
#include "platform/Ddx.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>

namespace {

const QString kSection = QStringLiteral("Text");
const QString kSizeKey = QStringLiteral("Size");
const QString kFamilyKey = QStringLiteral("TTFFont");
const QString kLaserFontKey = QStringLiteral("LaserFont");
const QString kFontFolder = QLatin1String(kLaserFontFolder);

QString dataFolder()
{
    return g_strDataPath.isEmpty() ? dataPathFromProfile() : g_strDataPath;
}

QSlider* makeSlider(QWidget* parent, int id)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("slider%1").arg(id));
    return slider;
}

QLabel* makeLabel(QWidget* parent, int id, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("label%1").arg(id));
    return label;
}

} // namespace

CTextDlg::CTextDlg(CTextTool* tool, QWidget* parent)
    : COperationParamDlg(IDD, QStringLiteral("Text"), QSize(466, 250), parent), m_pTool(tool),
      m_nSize(Profile::getInt(kSection, kSizeKey, 75))
{
    QLineEdit* text = makeEdit(IDC_TEXT);
    addGroup(QStringLiteral("Text"), {text}, 0, 0);
    addGroup(QStringLiteral("Letter space"), {makeEdit(IDC_SPACING)}, 0, 1);
    addGroup(QStringLiteral("SizeX"), {makeEdit(IDC_SIZEX)}, 0, 2);
    addGroup(QStringLiteral("SizeY"), {makeEdit(IDC_SIZEY)}, 0, 3);

    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("button%1").arg(IDC_BROWSE));
    QGroupBox* font = addGroup(QStringLiteral("Font"), {makeEdit(IDC_FONT), m_browse}, 1, 0);
    body()->addWidget(font, 1, 0, 1, 4);

    // TrueType: the switch, the family and style lists and the two sliders.
    auto* trueType = new QGroupBox(this);
    auto* grid = new QGridLayout(trueType);
    m_ttf = new QCheckBox(QStringLiteral("     Use TTF True Type Font"), trueType);
    m_ttf->setObjectName(QStringLiteral("check%1").arg(IDC_TTF));
    m_family = new QListWidget(trueType);
    m_family->setObjectName(QStringLiteral("list%1").arg(IDC_FAMILY));
    m_family->setSortingEnabled(true);
    m_style = new QListWidget(trueType);
    m_style->setObjectName(QStringLiteral("list%1").arg(IDC_STYLE));
    m_size = makeSlider(trueType, IDC_SIZE);
    m_flatness = makeSlider(trueType, IDC_FLATNESS);
    m_sizeValue = makeLabel(trueType, IDC_SIZE_VALUE);
    m_flatnessValue = makeLabel(trueType, IDC_FLATNESS_VALUE);
    grid->addWidget(m_ttf, 0, 0, 1, 3);
    grid->addWidget(m_family, 1, 0, 1, 3);
    grid->addWidget(m_style, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Size:"), trueType), 3, 0);
    grid->addWidget(m_size, 3, 1);
    grid->addWidget(m_sizeValue, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Interpolation:"), trueType), 4, 0);
    grid->addWidget(m_flatness, 4, 1);
    grid->addWidget(m_flatnessValue, 4, 2);
    body()->addWidget(trueType, 2, 0);

    // The preview. Its note for laser fonts stays hidden: the preview draws
    // them too and says itself when a folder holds none.
    m_preview = new CImageStatic(this);
    m_preview->setObjectName(QStringLiteral("preview%1").arg(IDC_PREVIEW));
    m_preview->setFixedSize(dialogUnitsToPixels(this, QSize(324, 150)));
    m_previewNote = makeLabel(this, IDC_PREVIEW_NOTE, QStringLiteral("Preview only for TTF-Fonts"));
    m_previewNote->setAlignment(Qt::AlignCenter);
    m_previewNote->hide();
    auto* previewArea = new QGridLayout;
    previewArea->addWidget(m_previewNote, 0, 0);
    previewArea->addWidget(m_preview, 0, 0);
    body()->addLayout(previewArea, 2, 1, 1, 3);

    connect(text, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    // The laser font and its spacing change only a laser-font preview.
    for (const int id : {IDC_FONT, IDC_SPACING})
        connect(edit(id), &QLineEdit::textChanged, this, [this] {
            if (!m_ttf->isChecked())
                UpdatePreview();
        });
    connect(m_family, &QListWidget::currentRowChanged, this, [this] { OnSelchangeFamily(); });
    connect(m_style, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
    connect(m_size, &QSlider::valueChanged, this, [this] { OnHScroll(m_size); });
    connect(m_flatness, &QSlider::valueChanged, this, [this] { OnHScroll(m_flatness); });
    connect(m_ttf, &QCheckBox::toggled, this, [this] { OnUseTTF(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowseLaserFont(); });
}

QString CTextDlg::DefaultLaserFont()
{
    return dataFolder() + kFontFolder + QLatin1Char('/');
}

void CTextDlg::DoDataExchange(Ddx& dx)
{
    dx.text(edit(IDC_TEXT), m_strText)
        .text(edit(IDC_FONT), m_strFont)
        .number(edit(IDC_SPACING), m_dSpacing, 0.0, 1.0)
        .number(edit(IDC_SIZEX), m_dSizeX)
        .number(edit(IDC_SIZEY), m_dSizeY)
        .check(m_ttf, m_nTTF);
    if (!dx.ok())
        return;
    if (dx.isTaking()) {
        m_nFlatness = m_flatness->value();
        m_nSize = m_size->value();
    } else {
        m_flatness->setValue(m_nFlatness);
        m_size->setValue(m_nSize);
    }
    m_sizeValue->setText(QString::number(m_size->value()));
    m_flatnessValue->setText(QString::number(m_flatness->value()));
}

void CTextDlg::OnInitDialog()
{
    edit(IDC_TEXT)->setFocus();
    {
        // The ranges move the sliders into them, which is no choice of a value.
        const QSignalBlocker blockSize(m_size);
        const QSignalBlocker blockFlatness(m_flatness);
        m_size->setRange(kMinSize, kMaxSize);
        m_flatness->setRange(kMinFlatness, kMaxFlatness);
    }
    const QStringList families = QFontDatabase::families();
    const QString chosenFamily = Profile::getString(kSection, kFamilyKey, QStringLiteral("Arial"));
    m_strFont = Profile::getString(kSection, kLaserFontKey, DefaultLaserFont());

    COperationParamDlg::OnInitDialog();

    {
        // Selecting the stored family is no user choice: the style list is
        // filled below, once.
        const QSignalBlocker block(m_family);
        m_family->addItems(families);
        const QList<QListWidgetItem*> found = m_family->findItems(chosenFamily, Qt::MatchExactly);
        if (!found.isEmpty())
            m_family->setCurrentItem(found.first());
        else if (m_family->count() > 0)
            m_family->setCurrentRow(0);
    }
    OnSelchangeFamily();
    ShowTrueTypeState();
}

void CTextDlg::UpdatePreview()
{
    if (!m_ttf->isChecked()) {
        // As typed, like the TrueType text; a spacing that is no number yet
        // counts as none, one outside its range as the nearest end.
        double spacing = 0;
        Ddx dx(Ddx::Take);
        dx.setQuiet(true);
        dx.numberClamped(edit(IDC_SPACING), spacing, 0.0, 1.0);
        m_preview->SetLaserText(edit(IDC_TEXT)->text(), edit(IDC_FONT)->text(), spacing);
        return;
    }
    const QListWidgetItem* family = m_family->currentItem();
    const QListWidgetItem* style = m_style->currentItem();
    m_preview->SetText(edit(IDC_TEXT)->text(), family ? family->text() : QString(),
                       style ? style->data(Qt::UserRole).toInt() : -1, m_nSize, m_nFlatness);
}

void CTextDlg::OnSelchangeFamily()
{
    {
        const QSignalBlocker block(m_style);
        m_style->clear();
        if (const QListWidgetItem* family = m_family->currentItem()) {
            static const char* const names[] = {"Regular", "Bold", "Italic", "Bold and Italic"};
            for (int style = StyleRegular; style <= StyleBoldItalic; ++style) {
                if (!FamilyHasStyle(family->text(), style))
                    continue;
                auto* item = new QListWidgetItem(QString::fromLatin1(names[style]), m_style);
                item->setData(Qt::UserRole, style);
            }
        }
        if (m_style->count() > 0)
            m_style->setCurrentRow(0);
    }
    UpdatePreview();
}

void CTextDlg::OnHScroll(QSlider* slider)
{
    if (slider == m_size) {
        m_nSize = slider->value();
        m_sizeValue->setText(QString::number(m_nSize));
    } else {
        m_nFlatness = slider->value();
        m_flatnessValue->setText(QString::number(m_nFlatness));
    }
    UpdatePreview();
}

void CTextDlg::OnUseTTF()
{
    ShowTrueTypeState();
    UpdatePreview();
}

void CTextDlg::ShowTrueTypeState()
{
    const bool on = m_ttf->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_flatness),
                       static_cast<QWidget*>(m_family), static_cast<QWidget*>(m_style)})
        w->setEnabled(on);
}

void CTextDlg::OnBrowseLaserFont()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.folder = dataPathFromProfile() + kFontFolder;
    request.filter = QStringLiteral("Font files (*.pic)|*.pic|");
    request.defaultExtension = QStringLiteral("PIC");
    request.parent = this;
    const QString path = FileDialog::runSingle(request);
    if (path.isEmpty())
        return;
    // A laser font is a folder of glyph pictures: the file only points at it.
    const QString folder = GetPathDirectory(path);
    Profile::writeString(kSection, kLaserFontKey, folder);
    edit(IDC_FONT)->setText(folder);
}

void CTextDlg::accept()
{
    // The tool would place the outline of an earlier text: ask for a shorter one.
    if (m_ttf->isChecked() && m_preview->IsTooLong()) {
        const QString& text = m_preview->Text();
        const int fits = m_preview->FittingLength();
        MessageBox::warning(
            QStringLiteral("The text is too long: its outline has more than %1 points. Only its "
                           "first %2 of %3 characters fit (\"%4\"). Shorten the text, lower the "
                           "size or raise the interpolation.")
                .arg(CImageStatic::kMaxOutline)
                .arg(fits)
                .arg(text.size())
                .arg(text.left(fits)),
            this);
        edit(IDC_TEXT)->setFocus();
        return;
    }
    if (m_ttf->isChecked()) {
        m_nTTF = 1;
        m_outline = m_preview->Outline();
    } else {
        m_nTTF = 0;
    }
    // Nothing of the dialog is stored while one of its values is refused.
    if (!UpdateData(true))
        return;
    if (const QListWidgetItem* family = m_family->currentItem())
        Profile::writeString(kSection, kFamilyKey, family->text());
    Profile::writeInt(kSection, kSizeKey, m_size->value());
    QDialog::accept();
}
