#include "editor/dialogs/PrintSetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The papers a PDF file can take: the common sheet sizes.
const QPageSize::PageSizeId kPdfPapers[] = {
    QPageSize::A4, QPageSize::Letter, QPageSize::Legal,     QPageSize::A3,
    QPageSize::A5, QPageSize::B5,     QPageSize::Executive, QPageSize::Tabloid,
};

} // namespace

QString PrintSetupDlg::PdfEntry()
{
    return QStringLiteral("Print to File (PDF)");
}

PrintSetupDlg::PrintSetupDlg(QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_printer(printer)
{
    setWindowTitle(QStringLiteral("Print Setup"));

    m_printers = new QComboBox(this);
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    m_printers->addItem(PdfEntry());
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    const int current = pdf ? m_printers->count() - 1 : m_printers->findText(printer.printerName());
    m_printers->setCurrentIndex(std::max(current, 0));

    m_papers = new QComboBox(this);
    FillPapers();
    connect(m_printers, &QComboBox::currentIndexChanged, this, [this] { FillPapers(); });

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    m_landscape = new QRadioButton(QStringLiteral("L&andscape"), orientation);
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)
        ->setChecked(true);
    auto* orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), m_printers);
    form->addRow(QStringLiteral("Paper si&ze:"), m_papers);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(buttons);
}

void PrintSetupDlg::FillPapers()
{
    const QPageSize::PageSizeId wanted =
        m_papers->count() > 0 ? QPageSize::PageSizeId(m_papers->currentData().toInt())
                              : m_printer.pageLayout().pageSize().id();
    QList<QPageSize> sizes;
    if (m_printers->currentText() != PdfEntry())
        sizes = QPrinterInfo::printerInfo(m_printers->currentText()).supportedPageSizes();
    if (sizes.isEmpty())
        for (QPageSize::PageSizeId id : kPdfPapers)
            sizes << QPageSize(id);
    m_papers->clear();
    for (const QPageSize& size : sizes)
        if (size.id() != QPageSize::Custom)
            m_papers->addItem(size.name(), int(size.id()));
    const int index = m_papers->findData(int(wanted));
    m_papers->setCurrentIndex(std::max(index, 0));
}

void PrintSetupDlg::accept()
{
    if (m_printers->currentText() == PdfEntry()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(m_printers->currentText());
    }
    m_printer.setPageSize(QPageSize(QPageSize::PageSizeId(m_papers->currentData().toInt())));
    m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
    QDialog::accept();
}
